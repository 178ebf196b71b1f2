// The instruction trace and the traced run.
#include "simulate/trace.h"

#include <unistd.h>

#include <cerrno>
#include <cinttypes>

#include "disasm/disassembler.h"
#include "isa/codes.h"
#include "simulate/image_symbols.h"
#include "simulate/machine.h"
#include "simulate/semantics.h"
#include "simulate/statistics.h"
#include "simulate/stop_requests.h"

namespace {

// The lines are held here and written with write(2), which a SIGINT that
// stops the run may interrupt: such a write is tried again.
FILE* trace_out;
std::string held;
int trace_error;  // errno of the first failed write, or 0
constexpr size_t held_lines_bytes = 1 << 16;
std::optional<uint32_t> trace_start;  // pc not yet reached: nothing traced so far
address_names labels;

std::string hex(uint32_t value, int digits) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%0*" PRIX32, digits, value);
    return text;
}

std::string register_item(unsigned r) { return "r" + std::to_string(r) + "=" + hex(reg[r], 8); }

// Whether the branch `word` is taken; registers are as it found them, since
// no branch writes one.
bool branch_taken(uint32_t word) {
    const instruction_fields f = decode_fields(word);
    switch (op(word)) {
        case opcode::BEI: return semantics::bei(f);
        case opcode::BNEI: return semantics::bnei(f);
        case opcode::BLI: return semantics::bli(f);
        case opcode::BGEI: return semantics::bgei(f);
        case opcode::BE: return semantics::be(f);
        case opcode::BNE: return semantics::bne(f);
        case opcode::BL: return semantics::bl(f);
        case opcode::BGE: return semantics::bge(f);
        case opcode::FBL: return semantics::fbl(f);
        default: return semantics::fbge(f);
    }
}

// What the instruction `word` at `address` did, read from the machine after it.
std::string effect(uint32_t address, uint32_t word) {
    const instruction_fields f = decode_fields(word);
    switch (op(word)) {
        case opcode::ADDI:
        case opcode::LOAD: return register_item(f.rt);
        case opcode::STORE: {
            const uint32_t w = semantics::data_address(f);
            return "mem[" + std::to_string(w) + "]=" + hex(mem[w], 8);
        }
        case opcode::JAL:
            return register_item(f.rt) + " jump=" + std::to_string(jump_target(address, f) & address_mask);
        case opcode::JR: return "jump=" + std::to_string(semantics::jr(f) & address_mask);
        case opcode::CALC: break;
        default: return branch_taken(word) ? "taken=yes" : "taken=no";
    }
    if (!fnct_label[fnct(word)]) return "";  // undefined: nothing but its message
    const std::string written = register_item(f.rd);
    switch (fnct(word)) {
        case function_code::GET:
            return written + (reg[f.rd] > 0xFF ? " get=EOF" : " get=" + hex(reg[f.rd], 2));
        case function_code::PUT:
            return written + (reg[f.rd] > 0xFF ? " put=failed" : " put=" + hex(reg[f.rd], 2));
        default: return written;
    }
}

int64_t executed_so_far() {
    int64_t total = 0;
    for (int64_t count : op_count) total += count;
    return total;
}

}  // namespace

void start_trace(FILE* out, std::optional<uint32_t> from) {
    std::fflush(out);  // what the stream held comes first
    trace_out = out;
    held.clear();
    trace_error = 0;
    trace_start = from;
    const symbol_map* map = image_symbols();
    labels = map ? map->labels_by_address() : address_names{};
}

bool stop_trace() {
    const bool written = flush_trace();
    trace_out = nullptr;
    return written;
}

bool tracing() { return trace_out != nullptr; }

bool flush_trace() {
    if (!trace_out) return true;
    size_t written = 0;
    while (written < held.size() && !trace_error) {
        const ssize_t n = ::write(fileno(trace_out), held.data() + written, held.size() - written);
        if (n > 0)
            written += static_cast<size_t>(n);
        else if (n == 0 || errno != EINTR)
            trace_error = n == 0 ? EIO : errno;
    }
    held.clear();
    if (trace_error) errno = trace_error;
    return trace_error == 0;
}

std::string trace_line(uint64_t count, uint32_t address, uint32_t word) {
    return std::to_string(count) + '\t' + std::to_string(address) + '\t' + hex(word, 8) + '\t' +
           disassemble(word, address, labels.empty() ? nullptr : &labels) + '\t' + effect(address, word);
}

stop_reason run_traced(uint64_t& limit) {
    uint64_t count = static_cast<uint64_t>(executed_so_far());
    for (bool first = true;; first = false) {
        if (std::optional<stop_reason> stop = stop_before_instruction(limit, first)) return *stop;
        const uint32_t address = static_cast<uint32_t>(pc);
        const uint32_t word = mem[address];
        step_instruction();
        --limit;
        ++count;
        if (trace_start == address) trace_start.reset();
        if (!trace_start) {
            held += trace_line(count, address, word);
            held += '\n';
            if (held.size() >= held_lines_bytes) flush_trace();
        }
        if (status) return stop_reason::message;
        if (dpc == 0) return stop_reason::ended;
    }
}
