// Integer, memory, branch and jump instructions. Arithmetic is 32-bit and
// wraps; data addresses wrap within the memory.
#include "simulate/machine.h"
#include "simulate/statistics.h"

namespace {

// A taken branch continues at pc + 1 + imm.
inline void branch_if(bool taken) {
    if (taken) dpc += imm(inst);
}

inline int32_t signed_rs() { return static_cast<int32_t>(reg[rs(inst)]); }
inline int32_t signed_rt() { return static_cast<int32_t>(reg[rt(inst)]); }
inline uint32_t data_address() { return (reg[rs(inst)] + imm(inst)) & address_mask; }

}  // namespace

// FBL's order of float words: a word with the sign bit set is below every word
// without it; two non-negative words compare by magnitude (a < b), two
// negative words by reversed magnitude, equal ones included (a <= b).
bool float_word_less(uint32_t a, uint32_t b) {
    constexpr uint32_t sign = 0x80000000;
    return (a | sign) < (b ^ sign) || a >= (b | sign);
}

void addi() { reg[rt(inst)] = reg[rs(inst)] + imm(inst); }

void load() {
    uint32_t w = data_address();
    reg[rt(inst)] = mem[w];
    load_cache_lookup(w);
}

void store() {
    uint32_t w = data_address();
    mem[w] = reg[rt(inst)];
    store_cache_record(w);
}

void bei() { branch_if(signed_rs() == cimm(inst)); }
void bnei() { branch_if(signed_rs() != cimm(inst)); }
void bli() { branch_if(signed_rs() < cimm(inst)); }
void bgei() { branch_if(signed_rs() >= cimm(inst)); }
void be() { branch_if(reg[rs(inst)] == reg[rt(inst)]); }
void bne() { branch_if(reg[rs(inst)] != reg[rt(inst)]); }
void bl() { branch_if(signed_rs() < signed_rt()); }
void bge() { branch_if(signed_rs() >= signed_rt()); }
void fbl() { branch_if(float_word_less(reg[rs(inst)], reg[rt(inst)])); }
void fbge() { branch_if(!float_word_less(reg[rs(inst)], reg[rt(inst)])); }

void jal() {
    reg[rt(inst)] = static_cast<uint32_t>(pc) + 1;
    dpc += imm(inst);
}

void jr() { dpc = static_cast<int32_t>(reg[rs(inst)] + imm(inst) - static_cast<uint32_t>(pc)); }

void add() { reg[rd(inst)] = reg[rs(inst)] + reg[rt(inst)]; }
void sub() { reg[rd(inst)] = reg[rs(inst)] - reg[rt(inst)]; }
void sll() { reg[rd(inst)] = reg[rs(inst)] << shamt(inst); }
void srr() { reg[rd(inst)] = static_cast<uint32_t>(signed_rs() >> shamt(inst)); }
void and_() { reg[rd(inst)] = reg[rs(inst)] & reg[rt(inst)]; }
void or_() { reg[rd(inst)] = reg[rs(inst)] | reg[rt(inst)]; }
void xor_() { reg[rd(inst)] = reg[rs(inst)] ^ reg[rt(inst)]; }
void xnor() { reg[rd(inst)] = ~(reg[rs(inst)] ^ reg[rt(inst)]); }
