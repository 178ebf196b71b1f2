// The epoch: a count that grows whenever something changes that a fast
// engine may have taken for granted while it ran: a tag of the fetch model
// (a miss, a reset of the statistics), or a request that a run stop (an
// interrupt, from a signal handler). An engine that noted the epoch when its
// fetch look-ups all hit knows that they hit again while the epoch stands
// there, and it finds a stop request the next time it looks at the epoch:
// its hot path looks for nothing else.
//
// The epoch grows only through advance_epoch(), one indivisible instruction
// that a signal cannot split, and engines read it through current_epoch(),
// from memory.
#pragma once

#include <atomic>
#include <cstdint>

alignas(std::atomic_ref<uint64_t>::required_alignment) extern uint64_t epoch;

inline void advance_epoch() { std::atomic_ref<uint64_t>(epoch).fetch_add(1, std::memory_order_relaxed); }
inline uint64_t current_epoch() { return *static_cast<volatile uint64_t*>(&epoch); }
