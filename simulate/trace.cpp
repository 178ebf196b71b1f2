// The instruction trace and the traced run.
#include "simulate/trace.h"

#include <cinttypes>

#include "disasm/disassembler.h"
#include "isa/codes.h"
#include "simulate/image_symbols.h"
#include "simulate/machine.h"
#include "simulate/semantics.h"
#include "simulate/statistics.h"
#include "simulate/stop_requests.h"

namespace {

FILE* trace_out;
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
    trace_out = out;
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

bool flush_trace() { return !trace_out || (std::fflush(trace_out) == 0 && !std::ferror(trace_out)); }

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
            const std::string line = trace_line(count, address, word);
            std::fwrite(line.data(), 1, line.size(), trace_out);
            std::fputc('\n', trace_out);
        }
        if (status) return stop_reason::message;
        if (dpc == 0) return stop_reason::ended;
    }
}
