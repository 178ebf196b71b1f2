// The translated code's mapping and its two states.
#include "simulate/engines/code_memory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace {

uintptr_t page_size() {
    static const uintptr_t size = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    return size;
}

// Sets the protection of the pages that [from, to) touches; a refusal
// leaves nothing sound to run, so it ends the process.
void protect(const uint8_t* from, const uint8_t* to, int protection) {
    const uintptr_t first = reinterpret_cast<uintptr_t>(from) & ~(page_size() - 1);
    const uintptr_t end = (reinterpret_cast<uintptr_t>(to) + page_size() - 1) & ~(page_size() - 1);
    if (mprotect(reinterpret_cast<void*>(first), end - first, protection) != 0) {
        std::perror("simulate: translated code");
        std::abort();
    }
}

}  // namespace

uint8_t* code_memory() {
    static uint8_t* const base = [] {
        void* p =
            mmap(nullptr, code_memory_size, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        return p == MAP_FAILED ? nullptr : static_cast<uint8_t*>(p);
    }();
    return base;
}

void make_writable(const uint8_t* from, const uint8_t* to) { protect(from, to, PROT_READ | PROT_WRITE); }
void make_executable(const uint8_t* from, const uint8_t* to) { protect(from, to, PROT_READ | PROT_EXEC); }
