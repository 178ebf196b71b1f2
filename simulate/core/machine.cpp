// Machine state, its messages and program loading.
#include "simulate/machine.h"

#include <sys/mman.h>

#include <bit>
#include <cstring>

#include "simulate/core/epoch.h"
#include "simulate/core/flagged_words.h"
#include "simulate/core/statistics.h"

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
alignas(std::atomic_ref<uint64_t>::required_alignment) uint64_t epoch;

const char usb_exception_message[] = "Message: USB exception detected\n";
const char undefined_function_message[] = "Message: Undefined function detected\n";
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
    memory_changed(0, memory_words);
    std::memset(mem, unloaded_byte, sizeof mem);
    image_length = static_cast<uint32_t>(std::fread(mem, 1, memory_bytes, image));
}

void clear_machine_state() {
    std::memset(reg, 0, sizeof reg);
    std::memset(mem, 0, sizeof mem);
    pc = dpc = 0;
    inst = 0;
    status = nullptr;
    raised_since_stop = false;
    image_length = 0;
    reset_statistics();
}
