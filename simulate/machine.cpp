// Machine state, program loading and the fetch-execute loop.
#include "simulate/machine.h"

#include <sys/mman.h>

#include <bit>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "simulate/console.h"
#include "simulate/statistics.h"
#include "simulate/write_file.h"

static_assert(std::endian::native == std::endian::little,
              "images are loaded byte for byte into little-endian words");

uint32_t reg[register_count];
// Aligned to 2 MiB so that the kernel can back the memory with two huge pages:
// filling 4 MiB page by page costs a thousand page faults, several times the
// cost of a whole process start.
alignas(1 << 21) uint32_t mem[memory_words];
int32_t pc;
int32_t dpc;
uint32_t inst;
const char* status;
FILE* fpx;
FILE* fpr;
uint32_t image_length;

const char pc_out_of_range_message[] = "Message: PC out of range detected\n";

namespace {

char raised_messages[128];  // the texts raised since the last stop, in order
bool raised_since_stop;

}  // namespace

void raise_message(const char* message) {
    // A message kept from an earlier stop (an answer other than 'a', 'b' or
    // 'c') is replaced, not added to.
    if (status != raised_messages || !raised_since_stop) raised_messages[0] = '\0';
    std::strncat(raised_messages, message, sizeof raised_messages - 1 - std::strlen(raised_messages));
    status = raised_messages;
    raised_since_stop = true;
}

void messages_shown() { raised_since_stop = false; }

void load_image(FILE* image) {
    madvise(mem, sizeof mem, MADV_HUGEPAGE);  // only advice: without it the fill is just slower
    std::memset(mem, unloaded_byte, sizeof mem);
    image_length = static_cast<uint32_t>(std::fread(mem, 1, memory_bytes, image));
}

namespace {

// One instruction: fetch, count, dispatch, advance, fetch-cache model.
inline void execute_instruction() {
    const uint32_t address = static_cast<uint32_t>(pc);  // no handler writes pc
    inst = mem[address];
    dpc = 1;
    ++op_count[op(inst)];
    op_behavior[op(inst)]();
    const uint32_t next = address + static_cast<uint32_t>(dpc);
    pc = static_cast<int32_t>(next);
    // Every tag of the fetch model is an address within memory, so a hit
    // also tells that pc stayed inside; only a miss needs the range test.
    if (fcache_tbl[next & 0xFFF] == next) [[likely]]
        return;
    // A pc that leaves memory wraps like a data address, and says so.
    if (next > address_mask) {
        pc = static_cast<int32_t>(next & address_mask);
        raise_message(pc_out_of_range_message);
    }
    fetch_cache_lookup();
}

}  // namespace

void run() {
    do {
        execute_instruction();
        if (status && step_console() == console_answer::abort) finish_simulation(0);
    } while (dpc != 0);
}

uint64_t run_until_stop(uint64_t budget) {
    uint64_t executed = 0;
    while (executed < budget) {
        execute_instruction();
        ++executed;
        if (status || dpc == 0) break;
    }
    return executed;
}

void reset_machine() {
    std::memset(reg, 0, sizeof reg);
    std::memset(mem, 0, sizeof mem);
    pc = dpc = 0;
    inst = 0;
    status = nullptr;
    raised_since_stop = false;
    image_length = 0;
    reset_statistics();
}

void finish_simulation(int exit_status) {
    flush_write_file();
    if (int error = write_file_error()) {
        std::fprintf(stderr, "simulate: cannot write %s: %s\n", write_file_name, std::strerror(error));
        exit_status = 1;
    }
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fprintf(stderr, "simulate: cannot write standard output: %s\n", std::strerror(errno));
        exit_status = 1;
    }
    std::exit(exit_status);
}
