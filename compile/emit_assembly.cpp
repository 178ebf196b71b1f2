// The assembly of one function.
#include "compile/emit_assembly.h"

#include "compile/target_registers.h"
#include "isa/abi.h"

std::string target::register_name(int r) { return abi_name(static_cast<unsigned>(r)); }

namespace {

using target::register_name;

// The local label of the stub through which a function of long code calls.
constexpr const char* far_stub = "999999";

bool fits_immediate(int64_t v) { return v >= -32768 && v <= 32767; }

class emitter {
public:
    emitter(const function_code& f, bool far_calls) : f_(f), far_calls_(far_calls) {}

    emitted_function run(const std::string& heading) {
        lay_out_frame();
        std::string body;
        std::swap(body, out_);
        prologue();
        for (size_t b = 0; b < f_.blocks.size(); ++b) {
            if (b > 0 && labelled_[b]) out_ += std::to_string(b) + ":\n";
            const auto& code = f_.blocks[b].code;
            for (size_t k = 0; k < code.size(); ++k) emit(code[k], static_cast<int>(b));
        }
        // The switch tables go before the function, where their targets
        // are the next local labels of these numbers.
        // Code too long for JAL's reach calls through a stub of its own
        // before each function, within reach of all its calls.
        std::string stub;
        if (far_calls_) {
            stub = std::string(far_stub) + ":\n        JR    " + r(target::scratch) + ", 0\n";
            ++result_.words;
        }
        // The function's words before its first statement's line (its
        // entry) come from that line too; a function of no C source (the
        // library's) names none, and no line of another goes on into it.
        std::string first_line = "        .loc\n";
        for (const basic_block& block : f_.blocks)
            for (const instruction& i : block.code)
                if (i.op == opcode::line && first_line == "        .loc\n")
                    first_line = i.file.empty() ? first_line
                                                : "        .loc " + quoted_file(i.file) + ", " +
                                                      std::to_string(i.line) + "\n";
        result_.text = "\n; " + heading + "\n" + tables_text_ + stub + first_line + f_.label + ":\n" + out_;
        return std::move(result_);
    }

private:
    void lay_out_frame() {
        labelled_.assign(f_.blocks.size(), false);
        for (const basic_block& b : f_.blocks)
            for (int t : b.code.back().targets) labelled_[static_cast<size_t>(t)] = true;
        int64_t offset = f_.outgoing_words;
        for (const frame_slot& s : f_.slots) {
            slot_offsets_.push_back(offset);
            offset += s.words;
        }
        locals_ = offset;
        saved_ = static_cast<int64_t>(f_.saved_registers.size());
        has_frame_ = f_.makes_calls || locals_ > 0 || saved_ > 0;
        // Below the frame record: the saved registers, then the locals.
        frame_ = locals_ + saved_;
        incoming_ = has_frame_ ? frame_ + 2 : 0;
    }

    // The local label of block `b` as an instruction in block `from` names it.
    static std::string block_label(int b, int from) { return std::to_string(b) + (b > from ? "f" : "b"); }

    // A file name as an assembler string: its quotes and backslashes escaped.
    static std::string quoted_file(const std::string& name) {
        std::string text = "\"";
        for (char c : name) text += c == '"' || c == '\\' ? std::string{'\\', c} : std::string(1, c);
        return text + "\"";
    }
    void line(const std::string& text) { out_ += "        " + text + "\n"; }
    void op(const std::string& mnemonic, const std::string& operands) {
        result_.words += mnemonic == "LI" ? 3 : mnemonic == "ENTER" ? 4 : mnemonic == "LEAVE" ? 3 : 1;
        std::string m = mnemonic;
        if (operands.empty()) return line(m);
        while (m.size() < 6) m += ' ';
        line(m + operands);
    }
    static std::string r(int n) { return register_name(n); }

    void add_to_sp(int64_t amount) {
        if (amount == 0) return;
        if (fits_immediate(amount)) {
            op("ADDI",
               r(target::stack_pointer) + ", " + r(target::stack_pointer) + ", " + std::to_string(amount));
        } else {
            op("LI", r(target::scratch) + ", " + std::to_string(amount));
            op("ADD", r(target::stack_pointer) + ", " + r(target::stack_pointer) + ", " + r(target::scratch));
        }
    }

    void prologue() {
        if (!has_frame_) return;
        const std::string sp = r(target::stack_pointer), fp = r(target::frame_pointer), lr = r(target::link);
        op("ENTER", "");
        add_to_sp(-frame_);
        for (int64_t i = 0; i < saved_; ++i)
            op("STORE", r(f_.saved_registers[static_cast<size_t>(i)]) + ", " + std::to_string(-1 - i) + "(" +
                            fp + ")");
    }

    void epilogue() {
        if (has_frame_) {
            const std::string sp = r(target::stack_pointer), fp = r(target::frame_pointer),
                              lr = r(target::link);
            for (int64_t i = 0; i < saved_; ++i)
                op("LOAD", r(f_.saved_registers[static_cast<size_t>(i)]) + ", " + std::to_string(-1 - i) +
                               "(" + fp + ")");
            op("LEAVE", "");
        }
        op("RET", "");
    }

    // The immediate of a memory operand, as text; empty when it does not fit
    // and `far` holds it as a number instead.
    std::string memory_immediate(const instruction& i, int64_t& far) {
        if (!i.symbol.empty())
            return i.symbol + (i.imm > 0   ? "+" + std::to_string(i.imm)
                               : i.imm < 0 ? std::to_string(i.imm)
                                           : "");
        int64_t v = i.imm;
        if (i.slot == incoming_slot)
            v += incoming_;
        else if (i.slot >= 0)
            v += slot_offsets_[static_cast<size_t>(i.slot)];
        if (fits_immediate(v)) return std::to_string(v);
        far = v;
        return "";
    }

    void memory(const std::string& mnemonic, int value_register, const instruction& i) {
        int64_t far = 0;
        std::string imm = memory_immediate(i, far);
        if (!imm.empty()) {
            op(mnemonic, r(value_register) + ", " + imm + "(" + r(i.a) + ")");
            return;
        }
        const std::string s = r(target::scratch);
        op("LI", s + ", " + std::to_string(far));
        op("ADD", s + ", " + s + ", " + r(i.a));
        op(mnemonic, r(value_register) + ", 0(" + s + ")");
    }

    static const char* branch_mnemonic(condition c, bool immediate) {
        switch (c) {
            case condition::equal: return immediate ? "BEI" : "BE";
            case condition::not_equal: return immediate ? "BNEI" : "BNE";
            case condition::less: return immediate ? "BLI" : "BL";
            case condition::greater_equal: return immediate ? "BGEI" : "BGE";
            case condition::float_less: return "FBL";
            case condition::float_greater_equal: return "FBLE";
        }
        return "";
    }
    static condition inverted(condition c) {
        switch (c) {
            case condition::equal: return condition::not_equal;
            case condition::not_equal: return condition::equal;
            case condition::less: return condition::greater_equal;
            case condition::greater_equal: return condition::less;
            case condition::float_less: return condition::float_greater_equal;
            case condition::float_greater_equal: return condition::float_less;
        }
        return c;
    }

    void branch_to(condition c, const instruction& i, int target, int from) {
        std::string second = i.immediate ? std::to_string(i.imm) : r(i.b);
        op(branch_mnemonic(c, i.immediate), r(i.a) + ", " + second + ", " + block_label(target, from));
    }

    void emit(const instruction& i, int block) {
        const std::string d = i.d >= 0 ? r(i.d) : "";
        const std::string a = r(i.a);
        const std::string b = i.b >= 0 ? r(i.b) : "";
        const int next = block + 1;
        switch (i.op) {
            case opcode::line: {
                std::string text = i.text;
                size_t start = text.find_first_not_of(" \t");
                text = start == std::string::npos ? "" : text.substr(start);
                const std::string comment = "; " + std::to_string(i.line) + ": " + text;
                // The same line again, with no code between, says nothing new.
                if (out_.size() >= comment.size() + 9 &&
                    out_.compare(out_.size() - comment.size() - 1, comment.size() + 1, comment + "\n") == 0)
                    return;
                // The words that follow came from this line of the C source:
                // the symbol map says so, and the debugger shows it.
                if (!i.file.empty()) line(".loc " + quoted_file(i.file) + ", " + std::to_string(i.line));
                line(comment);
                return;
            }
            case opcode::copy: op("MOV", d + ", " + a); return;
            case opcode::constant: op("LI", d + ", " + std::to_string(static_cast<int32_t>(i.imm))); return;
            case opcode::address:
                op("LI", d + ", " + i.symbol +
                             (i.imm > 0   ? "+" + std::to_string(i.imm)
                              : i.imm < 0 ? std::to_string(i.imm)
                                          : ""));
                return;
            case opcode::frame_address: {
                int64_t far = 0;
                std::string imm = memory_immediate(i, far);
                if (!imm.empty()) {
                    op("ADDI", d + ", " + a + ", " + imm);
                } else {
                    op("LI", r(target::scratch) + ", " + std::to_string(far));
                    op("ADD", d + ", " + a + ", " + r(target::scratch));
                }
                return;
            }
            case opcode::add: op("ADD", d + ", " + a + ", " + b); return;
            case opcode::sub: op("SUB", d + ", " + a + ", " + b); return;
            case opcode::and_: op("AND", d + ", " + a + ", " + b); return;
            case opcode::or_: op("OR", d + ", " + a + ", " + b); return;
            case opcode::xor_: op("XOR", d + ", " + a + ", " + b); return;
            case opcode::xnor: op("XNOR", d + ", " + a + ", " + b); return;
            case opcode::add_immediate: op("ADDI", d + ", " + a + ", " + std::to_string(i.imm)); return;
            case opcode::shift_left: op("SLL", d + ", " + a + ", " + std::to_string(i.imm)); return;
            case opcode::shift_right: op("SRR", d + ", " + a + ", " + std::to_string(i.imm)); return;
            case opcode::fadd: op("FADD", d + ", " + a + ", " + b); return;
            case opcode::fsub: op("FSUB", d + ", " + a + ", " + b); return;
            case opcode::fmul: op("FMUL", d + ", " + a + ", " + b); return;
            case opcode::finv: op("FINV", d + ", " + a); return;
            case opcode::fsqrt: op("FSQRT", d + ", " + a); return;
            case opcode::sin: op("SIN", d + ", " + a); return;
            case opcode::cos: op("COS", d + ", " + a); return;
            case opcode::atan: op("ATAN", d + ", " + a); return;
            case opcode::load: memory("LOAD", i.d, i); return;
            case opcode::store: memory("STORE", i.b, i); return;
            case opcode::get: op("GET", d); return;
            case opcode::put: op("PUT", d + ", " + b); return;
            case opcode::call:
                if (far_calls_) {
                    if (!i.symbol.empty()) op("LI", r(target::scratch) + ", " + i.symbol);
                    op("CALL", std::string(far_stub) + "b");
                } else {
                    op("CALL", i.symbol.empty() ? std::string("__call_t22") : i.symbol);
                }
                return;
            case opcode::ret: epilogue(); return;
            case opcode::jump:
                if (i.targets[0] != next) op("B", block_label(i.targets[0], block));
                return;
            case opcode::branch:
                if (i.targets[1] == next) {
                    branch_to(i.cond, i, i.targets[0], block);
                } else if (i.targets[0] == next) {
                    branch_to(inverted(i.cond), i, i.targets[1], block);
                } else {
                    branch_to(i.cond, i, i.targets[0], block);
                    op("B", block_label(i.targets[1], block));
                }
                return;
            case opcode::jump_table: {
                // The table's label: a local one, numbered after the blocks.
                const std::string label =
                    std::to_string(f_.blocks.size() + 1 + static_cast<size_t>(tables_++));
                tables_text_ += label + ":\n";
                result_.words += static_cast<int64_t>(i.targets.size());
                for (size_t k = 0; k < i.targets.size(); k += 8) {
                    tables_text_ += "        .word ";
                    for (size_t n = k; n < i.targets.size() && n < k + 8; ++n)
                        tables_text_ += (n > k ? ", " : "") + std::to_string(i.targets[n]) + "f";
                    tables_text_ += "\n";
                }
                const std::string s = r(target::scratch);
                // An immediate reaches a table below 32,768.
                line(".if " + label + "b >> 15");
                op("LI", s + ", " + label + "b");
                op("ADD", s + ", " + s + ", " + a);
                op("LOAD", s + ", 0(" + s + ")");
                line(".else");
                op("LOAD", s + ", " + label + "b(" + a + ")");
                line(".endif");
                op("JR", s + ", 0");
                return;
            }
        }
    }

    const function_code& f_;
    const bool far_calls_;
    std::string out_, tables_text_;
    emitted_function result_;
    std::vector<bool> labelled_;
    std::vector<int64_t> slot_offsets_;
    int64_t locals_ = 0, saved_ = 0, frame_ = 0, incoming_ = 0;
    bool has_frame_ = false;
    int tables_ = 0;
};

}  // namespace

emitted_function emit_function(const function_code& f, const std::string& heading, bool far_calls) {
    return emitter(f, far_calls).run(heading);
}
