// The instruction trace and the traced run.
#include "simulate/debugger/trace.h"

#include <unistd.h>

#include <cerrno>
#include <cinttypes>

#include "disasm/disassembler.h"
#include "isa/codes.h"
#include "isa/instruction_set.h"
#include "simulate/core/semantics.h"
#include "simulate/core/statistics.h"
#include "simulate/debugger/image_symbols.h"
#include "simulate/engines/engine.h"
#include "simulate/machine.h"

namespace {

// The lines are held here and written with write(2), which a SIGINT that
// stops the run may interrupt: such a write is tried again.
FILE* trace_out;
std::string held;
int trace_error;  // errno of the first failed write, or 0
constexpr size_t held_lines_bytes = 1 << 16;
std::optional<uint32_t> trace_start;  // pc not yet reached: nothing traced so far
uint64_t trace_limit;                 // the most lines it holds
uint64_t lines_left;                  // before the trace ends at its limit

std::string hex(uint32_t value, int digits) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%0*" PRIX32, digits, value);
    return text;
}

std::string register_item(unsigned r) { return "r" + std::to_string(r) + "=" + hex(reg[r], 8); }

// What the instruction `word` at `address` did, read from the machine after
// it: what its format writes, where it went, what it read or wrote outside.
// A branch writes no register, so its condition reads them as it found them.
std::string effect(uint32_t address, uint32_t word) {
    const instruction_form* form = form_of(word);
    if (!form) return "";  // an undefined function code: nothing but its message
    const instruction_fields f = decode_fields(word);
    const format_traits& t = traits(form->layout);
    std::string items;
    auto add = [&items](const std::string& item) { items += (items.empty() ? "" : " ") + item; };
    switch (t.destination) {
        case written::rt: add(register_item(f.rt)); break;
        case written::rd: add(register_item(f.rd)); break;
        case written::memory: {
            const uint32_t w = semantics::data_address(f);
            add("mem[" + std::to_string(w) + "]=" + hex(mem[w], 8));
            break;
        }
        case written::nothing: break;
    }
    if (t.control == flow::branch) add(semantics::branch_conditions[op(word)](f) ? "taken=yes" : "taken=no");
    if (t.control == flow::jump) {
        const bool relative = operand_list(form->layout).back() == operand::target;
        add("jump=" + std::to_string((relative ? jump_target(address, f) : semantics::jr(f)) & address_mask));
    }
    if (t.control == flow::input) add(reg[f.rd] > 0xFF ? "get=EOF" : "get=" + hex(reg[f.rd], 2));
    if (op(word) == opcode::CALC && fnct(word) == function_code::PUT)
        add(reg[f.rd] > 0xFF ? "put=failed" : "put=" + hex(reg[f.rd], 2));
    return items;
}

int64_t executed_so_far() {
    int64_t total = 0;
    for (int64_t count : op_count) total += count;
    return total;
}

// The engines' observer while tracing: the line of every instruction once pc
// has reached the first one traced.
void trace_instruction(const executed_instruction& executed) {
    if (trace_start == executed.address) trace_start.reset();
    if (trace_start) return;
    held += trace_line(static_cast<uint64_t>(executed_so_far()), executed.address, executed.word);
    held += '\n';
    if (--lines_left == 0) {
        // The last line says why the trace ends here; the run goes on
        // untraced, on its own engine.
        held += "# the trace ends here: its limit of " + std::to_string(trace_limit) + " lines is reached\n";
        stop_observing(trace_instruction);
    }
    if (held.size() >= held_lines_bytes) flush_trace();
}

}  // namespace

void start_trace(FILE* out, std::optional<uint32_t> from, uint64_t limit) {
    std::fflush(out);  // what the stream held comes first
    trace_out = out;
    held.clear();
    trace_error = 0;
    trace_start = from;
    trace_limit = limit;
    lines_left = limit;
    observe_instructions(trace_instruction);
}

bool stop_trace() {
    const bool written = flush_trace();
    trace_out = nullptr;
    stop_observing(trace_instruction);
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
    const address_names& labels = image_labels();
    return std::to_string(count) + '\t' + std::to_string(address) + '\t' + hex(word, 8) + '\t' +
           disassemble(word, address, labels.empty() ? nullptr : &labels) + '\t' + effect(address, word);
}
