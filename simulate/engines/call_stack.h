// Calls and returns, as a program of this machine makes them: a JAL whose
// link register is not r0 calls its target, and a JR through the register
// that holds the innermost call's link returns from it (CALL and RET are
// JAL r63 and JR r63). A JAL through r0 is a plain jump, and so is a JR
// through any other register. The shadow stack of calls follows the
// instructions executed with that rule; the profile keeps one.
#pragma once

#include <cstdint>
#include <vector>

#include "isa/codes.h"
#include "isa/encoding.h"
#include "simulate/machine.h"

constexpr bool is_call(uint32_t word) { return op(word) == opcode::JAL && rt(word) != 0; }
// Where the call at `address` goes (within memory).
constexpr uint32_t call_target(uint32_t address, uint32_t word) {
    return relative_target(address, imm(word)) & address_mask;
}
constexpr bool is_register_jump(uint32_t word) { return op(word) == opcode::JR; }

struct call_frame {
    uint32_t call_site;  // the JAL's address
    uint32_t entry;      // its target
    uint8_t link;        // the register holding the return address
    uint32_t tag;        // the owner's, for the frame (the profile: its call context)
};

class call_stack {
public:
    // Calls nested deeper are not followed (nor their returns, but for the
    // register rule that may pop an outer frame early).
    static constexpr size_t max_depth = 1 << 20;

    enum class event { none, call, return_from_call };

    // The instruction `word` at `address` has just executed. A call pushes
    // a frame tagged `tag`; a return pops the innermost frame.
    event follow(uint32_t address, uint32_t word, uint32_t tag = 0) {
        if (is_call(word)) {
            if (frames_.size() == max_depth) return event::none;
            frames_.push_back({address, call_target(address, word), static_cast<uint8_t>(rt(word)), tag});
            return event::call;
        }
        if (is_register_jump(word) && !frames_.empty() && frames_.back().link == rs(word)) {
            frames_.pop_back();
            return event::return_from_call;
        }
        return event::none;
    }

    // The calls under way, the outermost first.
    const std::vector<call_frame>& frames() const { return frames_; }
    call_frame& innermost() { return frames_.back(); }
    bool empty() const { return frames_.empty(); }
    void clear() { frames_.clear(); }

private:
    std::vector<call_frame> frames_;
};
