// The handlers of the integer, memory, branch and jump instructions: each
// decodes inst and runs the instruction's semantics (semantics.h). Only dpc
// steers the control flow: a taken branch or JAL goes to jump_target.
#include "simulate/machine.h"
#include "simulate/semantics.h"

namespace {

inline instruction_fields fields() { return decode_fields(inst); }

inline uint32_t address() { return static_cast<uint32_t>(pc); }

inline void go_to(uint32_t target) { dpc = static_cast<int32_t>(target - address()); }

inline void branch_if(bool taken) {
    if (taken) go_to(jump_target(address(), fields()));
}

}  // namespace

void addi() { semantics::addi(fields()); }
void load() { semantics::load(fields()); }
void store() { semantics::store(fields()); }

void bei() { branch_if(semantics::bei(fields())); }
void bnei() { branch_if(semantics::bnei(fields())); }
void bli() { branch_if(semantics::bli(fields())); }
void bgei() { branch_if(semantics::bgei(fields())); }
void be() { branch_if(semantics::be(fields())); }
void bne() { branch_if(semantics::bne(fields())); }
void bl() { branch_if(semantics::bl(fields())); }
void bge() { branch_if(semantics::bge(fields())); }
void fbl() { branch_if(semantics::fbl(fields())); }
void fbge() { branch_if(semantics::fbge(fields())); }

void jal() {
    semantics::jal(fields(), address());
    go_to(jump_target(address(), fields()));
}

void jr() { go_to(semantics::jr(fields())); }

void add() { semantics::add(fields()); }
void sub() { semantics::sub(fields()); }
void sll() { semantics::sll(fields()); }
void srr() { semantics::srr(fields()); }
void and_() { semantics::and_(fields()); }
void or_() { semantics::or_(fields()); }
void xor_() { semantics::xor_(fields()); }
void xnor() { semantics::xnor(fields()); }
