// The two runs of a comparison, and the program maker of the fuzz target.
#include "testing/engine_comparison.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "isa/codes.h"
#include "isa/formats.h"
#include "isa/instruction_words.h"
#include "isa/program_image.h"
#include "profile/image_functions.h"
#include "simulate/core/console.h"
#include "simulate/core/statistics.h"
#include "simulate/core/write_file.h"
#include "simulate/engines/run.h"
#include "simulate/engines/shadow_stack.h"
#include "simulate/engines/stop_requests.h"
#include "simulate/machine.h"

namespace {

std::string* recorded_commands;

int record_command(const char* command) {
    *recorded_commands += command;
    *recorded_commands += '\n';
    return 0;
}

FILE* stream_of(std::string& bytes) {
    FILE* stream = fmemopen(bytes.data(), bytes.size(), "rb");
    if (!stream) std::abort();
    return stream;
}

// read_file, unbuffered, requesting an interrupt during one of its reads.
struct interrupting_reader {
    const std::string* bytes;
    size_t at;
    unsigned reads_left;  // before the one that requests it
};

ssize_t read_interrupting(void* cookie, char* buffer, size_t size) {
    interrupting_reader& reader = *static_cast<interrupting_reader*>(cookie);
    if (reader.reads_left > 0 && --reader.reads_left == 0) request_interrupt();
    if (size == 0 || reader.at == reader.bytes->size()) return 0;
    *buffer = (*reader.bytes)[reader.at++];
    return 1;
}

FILE* interrupting_stream(interrupting_reader& reader) {
    cookie_io_functions_t functions{};
    functions.read = read_interrupting;
    FILE* stream = fopencookie(&reader, "rb", functions);
    if (!stream) std::abort();
    std::setvbuf(stream, nullptr, _IONBF, 0);
    return stream;
}

std::string contents(int fd) {
    std::string bytes;
    char buffer[4096];
    lseek(fd, 0, SEEK_SET);
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) bytes.append(buffer, static_cast<size_t>(n));
    return bytes;
}

const char* end_name(run_end end) {
    switch (end) {
        case run_end::ended: return "ended";
        case run_end::aborted: return "aborted";
        case run_end::output_failed: return "output failed";
        case run_end::limit: return "limit";
        case run_end::breakpoint: return "breakpoint";
        case run_end::watch: return "watch";
        case run_end::interrupt: return "interrupt";
        case run_end::requested: return "requested";
    }
    return "?";
}

}  // namespace

run_outcome run_on(engine_kind engine, const comparison_input& input) {
    run_outcome outcome;
    std::string image = input.image, read_bytes = input.read_file, answers = input.answers;
    reset_machine();
    fpx = stream_of(image);
    interrupting_reader reader{&read_bytes, 0, input.interrupt_at_read};
    fpr = input.interrupt_at_read ? interrupting_stream(reader) : stream_of(read_bytes);
    if (input.interrupt_at_read) enable_interrupt_requests();
    console_input = stream_of(answers);
    int written = memfd_create("write_file", 0);
    if (written < 0) std::abort();
    attach_write_file(written, "write_file");
    recorded_commands = &outcome.commands;
    int (*shell)(const char*) = run_shell_command;
    run_shell_command = record_command;
    char* output = nullptr;
    size_t output_length = 0;
    std::fflush(stdout);
    FILE* real_stdout = stdout;
    stdout = open_memstream(&output, &output_length);  // the C library lets stdout be set

    load_image(fpx);
    track_calls(input.calls_tracked);
    pipeline_events_wanted = true;
    if (input.profiled) {
        std::vector<uint32_t> starts;
        const std::vector<uint32_t> code(mem, mem + (image_length + 3) / 4);
        for (const profile_function& f : image_functions(code, nullptr)) starts.push_back(f.start);
        start_profile(std::move(starts));
    }
    for (uint32_t address : input.breakpoints) set_breakpoint(address);
    for (uint32_t address : input.watched) watch_word(address);
    // Every stop request is answered by going on, until the run ends or
    // the limit runs out.
    uint64_t left = input.limit;
    for (;;) {
        run_end end = run(engine, left);
        char line[96];
        std::snprintf(line, sizeof line, "%s at pc %d after 0x%08X\n", end_name(end), pc, inst);
        outcome.stops += line;
        if (end == run_end::ended) print_statistics();
        if (end != run_end::breakpoint && end != run_end::watch && end != run_end::interrupt) break;
    }

    std::fclose(stdout);
    stdout = real_stdout;
    outcome.output.assign(output, output_length);
    std::free(output);
    run_shell_command = shell;
    flush_write_file();
    outcome.written = contents(written);
    attach_write_file(-1, "none");
    close(written);
    std::fclose(fpx);
    std::fclose(fpr);
    std::fclose(console_input);
    fpx = fpr = nullptr;
    console_input = stdin;

    char text[128];
    for (unsigned r = 0; r < register_count; ++r) {
        std::snprintf(text, sizeof text, "r%u=%08X ", r, reg[r]);
        outcome.registers += text;
    }
    std::snprintf(text, sizeof text, "pc=%d dpc=%d inst=%08X status=", pc, dpc, inst);
    outcome.registers += text;
    outcome.registers += status ? status : "(none)";
    outcome.shadow_calls = "depth " + std::to_string(call_depth()) + ":";
    for (size_t n = 0; n < frames_held(); ++n) {
        const shadow_frame f = frame_from_top(n);
        std::snprintf(text, sizeof text, " %u/%u", f.return_address, f.caller_sp);
        outcome.shadow_calls += text;
    }
    outcome.counters.assign(op_count, op_count + opcode_count);
    outcome.counters.insert(outcome.counters.end(), fnct_count, fnct_count + function_count);
    outcome.counters.insert(outcome.counters.end(),
                            {fcache_count, pfcache_count, lcache_count, taken_branch_count, load_use_count});
    outcome.tags.assign(fcache_tbl, fcache_tbl + cache_lines);
    outcome.tags.insert(outcome.tags.end(), lcache_tbl, lcache_tbl + cache_lines);
    outcome.memory.assign(mem, mem + memory_words);
    if (input.profiled) {
        settle_profile();
        for (uint32_t address = 0; address < memory_words; ++address) {
            const word_counts& c = profiled_words[address];
            if (c.executions || c.ferr || c.lerr) outcome.profile_words.push_back({address, c});
        }
        outcome.contexts = call_contexts();
        outcome.calls = function_calls();
        stop_profile();
    }
    return outcome;
}

namespace {

std::string profile_difference(const run_outcome& a, const run_outcome& b) {
    if (a.profile_words.size() != b.profile_words.size()) return "the profile's words";
    for (size_t i = 0; i < a.profile_words.size(); ++i) {
        const word_counts &x = a.profile_words[i].counts, &y = b.profile_words[i].counts;
        if (a.profile_words[i].address != b.profile_words[i].address || x.executions != y.executions ||
            x.weighted != y.weighted || x.taken != y.taken || x.load_uses != y.load_uses ||
            x.ferr != y.ferr || x.pferr != y.pferr || x.lerr != y.lerr)
            return "the profile's counts of word " + std::to_string(a.profile_words[i].address);
    }
    if (a.contexts.size() != b.contexts.size()) return "the profile's call contexts";
    for (size_t i = 0; i < a.contexts.size(); ++i) {
        const call_context &x = a.contexts[i], &y = b.contexts[i];
        if (x.parent != y.parent || x.function != y.function || x.instructions != y.instructions ||
            x.calls != y.calls)
            return "the profile's call context " + std::to_string(i);
    }
    if (a.calls != b.calls) return "the profile's calls between functions";
    return "";
}

}  // namespace

std::string first_difference(const run_outcome& a, const run_outcome& b) {
    if (a.stops != b.stops) return "stops:\n" + a.stops + "against\n" + b.stops;
    if (a.registers != b.registers) return "registers:\n" + a.registers + "\nagainst\n" + b.registers;
    if (a.shadow_calls != b.shadow_calls)
        return "shadow stack:\n" + a.shadow_calls + "\nagainst\n" + b.shadow_calls;
    for (size_t i = 0; i < a.counters.size(); ++i)
        if (a.counters[i] != b.counters[i])
            return "counter " + std::to_string(i) +
                   " (op_count, fnct_count, FERR, PFERR, LERR, taken, load-use): " +
                   std::to_string(a.counters[i]) + " against " + std::to_string(b.counters[i]);
    for (size_t i = 0; i < a.tags.size(); ++i)
        if (a.tags[i] != b.tags[i])
            return std::string(i < cache_lines ? "fetch" : "load") + " tag " +
                   std::to_string(i % cache_lines) + ": " + std::to_string(a.tags[i]) + " against " +
                   std::to_string(b.tags[i]);
    for (size_t i = 0; i < a.memory.size(); ++i)
        if (a.memory[i] != b.memory[i])
            return "memory word " + std::to_string(i) + ": " + std::to_string(a.memory[i]) + " against " +
                   std::to_string(b.memory[i]);
    if (a.output != b.output) return "standard output:\n" + a.output + "\nagainst\n" + b.output;
    if (const std::string profile = profile_difference(a, b); !profile.empty()) return profile;
    if (a.written != b.written) return "write_file differs";
    if (a.commands != b.commands) return "step commands:\n" + a.commands + "against\n" + b.commands;
    return "";
}

std::string engines_differ(const comparison_input& input, std::span<const engine_kind> engines) {
    std::vector<run_outcome> outcomes;
    for (engine_kind engine : engines) outcomes.push_back(run_on(engine, input));
    for (size_t a = 0; a < outcomes.size(); ++a)
        for (size_t b = a + 1; b < outcomes.size(); ++b)
            if (std::string difference = first_difference(outcomes[a], outcomes[b]); !difference.empty())
                return std::string(engine_name(engines[a])) + " and " + engine_name(engines[b]) + ": " +
                       difference;
    return "";
}

namespace {

// The input's bytes one at a time; zeros once they are used up.
class byte_source {
public:
    byte_source(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool empty() const { return at_ == size_; }
    uint8_t next() { return at_ < size_ ? data_[at_++] : 0; }
    uint32_t word() { return next() | next() << 8 | next() << 16 | static_cast<uint32_t>(next()) << 24; }
    int small(int range) { return static_cast<int>(next() % (2 * range + 1)) - range; }  // -range..range

private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

// Codes taken from the instruction lists.
struct code_list {
    unsigned codes[function_count];
    unsigned size;
    unsigned pick(uint8_t byte) const { return codes[byte % size]; }
};

// The function codes of the ALU records: every one of the list but those
// that read from outside (GET has records of its own).
constexpr code_list alu_functions = [] {
    code_list list{};
#define FUNCTION(code, mnemonic, name, form, effect) \
    if (!may_raise_message(format::form)) list.codes[list.size++] = code;
#include "isa/functions.def"
#undef FUNCTION
    return list;
}();

constexpr code_list branch_opcodes = [] {
    code_list list{};
#define OPCODE(code, mnemonic, name, form, effect) \
    if (is_branch(format::form)) list.codes[list.size++] = code;
#include "isa/opcodes.def"
#include "simulate/engines/engine.h"
#undef OPCODE
    return list;
}();

constexpr uint32_t max_program_words = 6 * cache_lines;

}  // namespace

comparison_input program_from_bytes(const uint8_t* data, size_t size) {
    byte_source in(data, size);
    comparison_input input;
    for (int n = in.next() % 16; n > 0; --n) input.read_file += static_cast<char>(in.next());
    // Mostly 'b' and 'c', now and then another character or 'a'.
    for (int n = in.next() % 32; n > 0; --n) input.answers += "bbbbcccxa "[in.next() % 10];
    input.limit = 64 + 400 * static_cast<uint64_t>(in.next());

    std::vector<uint32_t> words;
    uint32_t at = 0;
    auto emit = [&](uint32_t word) {
        if (at >= max_program_words) return;
        if (words.size() <= at) words.resize(at + 1, encode::no_op);
        words[at++] = word;
    };
    auto reg = [&] { return static_cast<unsigned>(in.next() % 8); };
    const uint8_t requests = in.next();
    for (int n = requests >> 6; n > 0; --n) input.breakpoints.push_back(in.next() % 96);
    for (int n = (requests >> 4) & 3; n > 0; --n) input.watched.push_back(in.next() % 96);
    input.profiled = requests & 8;
    if ((requests & 3) == 1) input.interrupt_at_read = 1 + in.next() % 4;

    // A loop that rewrites a word of code (an ADDI whose constant grows by one
    // each round) and runs it again, a thousand times or more: the word lies
    // behind the STORE in the loop's block, ahead of it, or in a routine the
    // loop calls. r8 to r11 and r59 are its own.
    auto rewriting_loop = [&](unsigned where, uint32_t rounds) {
        auto patch = [&](uint32_t index, uint32_t word) {
            if (index < words.size()) words[index] = word;
        };
        constexpr uint32_t rewritten = encode::addi(11, 11, 1);
        emit(encode_calc(function_code::XOR, 8, 8, 8));  // r8 = 0, the base
        emit(encode::addi(9, 8, static_cast<int32_t>(rounds)));
        const uint32_t load_at = at;
        emit(0);  // LOAD r10, data(r8), once data's address is known
        const uint32_t loop = at;
        uint32_t target = 0, call_at = 0;
        switch (where) {
            case 0:
                target = at;
                emit(rewritten);
                emit(encode::addi(10, 10, 1));
                emit(encode::store(10, static_cast<int32_t>(target), 8));
                break;
            case 1:
                emit(encode::addi(10, 10, 1));
                emit(encode::store(10, static_cast<int32_t>(at + 1), 8));
                target = at;
                emit(rewritten);
                break;
            default:
                call_at = at;
                emit(0);  // JAL r59, the routine
                emit(encode::addi(10, 10, 1));
                emit(0);  // STORE r10, the routine(r8)
                break;
        }
        emit(encode::addi(9, 9, -1));
        emit(encode_word(opcode::BNEI, 9, 0, static_cast<int32_t>(loop) - static_cast<int32_t>(at + 1)));
        if (call_at) {
            emit(encode_word(opcode::JAL, 0, 0, 2));  // over the routine
            target = at;
            emit(rewritten);
            emit(encode_word(opcode::JR, 59, 0, 0));
            patch(call_at, encode_word(opcode::JAL, 0, 59, static_cast<int32_t>(target - (call_at + 1))));
            patch(call_at + 2, encode::store(10, static_cast<int32_t>(target), 8));
        }
        emit(encode_word(opcode::JAL, 0, 0, 1));  // over the data word
        patch(load_at, encode::load(10, static_cast<int32_t>(at), 8));
        emit(rewritten);
    };
    input.calls_tracked = requests & 4;

    while (!in.empty() && at < max_program_words) {
        const uint8_t kind = in.next() % 23;
        switch (kind) {
            case 0: emit(in.word()); break;
            case 1:
            case 2:
            case 3:
            case 4: {
                unsigned f = alu_functions.pick(in.next());
                emit(encode_calc(f, reg(), reg(), reg(), in.next()));
                break;
            }
            case 5:
            case 6: emit(encode::addi(reg(), reg(), in.small(8))); break;
            case 7:
            case 8: {
                // Any conditional branch, a few words forward or back: into
                // the middle of blocks, or to itself.
                unsigned branch = branch_opcodes.pick(in.next());
                emit(encode_word(branch, reg(), reg(), in.small(6)));
                break;
            }
            case 9: emit(encode_word(opcode::JAL, 0, 60 + in.next() % 4, in.small(8))); break;
            case 10: emit(encode_word(opcode::JR, 60 + in.next() % 4, 0, in.small(2))); break;
            case 11:
            case 12: {
                // A store into the code around it: behind, its own word,
                // its own block, ahead. Registers hold numbers and copied words.
                emit(encode::store(reg(), static_cast<int32_t>(at) + in.small(8), 0));
                break;
            }
            case 13: emit(encode::load(reg(), static_cast<int32_t>(at) + in.small(12), 0)); break;
            case 14: emit(encode::get(reg())); break;
            case 15: emit(encode::undefined_function); break;
            case 16: {
                // A straight run longer than a block.
                for (int n = 20 + in.next() % 50; n > 0; --n) emit(encode::addi(1, 1, 1));
                break;
            }
            case 17: {
                // On at a distance of whole fetch-model sizes: the lines of the
                // code there collide with those here.
                int32_t distance = static_cast<int32_t>(cache_lines) * (1 + in.next() % 2) + in.small(4);
                emit(encode_word(opcode::JAL, 0, 0, distance - 1));
                at += static_cast<uint32_t>(distance - 1);
                break;
            }
            case 18: emit(in.next() % 2 ? encode::end_of_run : encode_word(opcode::BE, 0, 0, -1)); break;
            case 19: {
                bool store = in.next() % 2;
                emit(encode_word(store ? opcode::STORE : opcode::LOAD, reg(), reg(),
                                 static_cast<int16_t>(in.word())));
                break;
            }
            case 20:
                // A store into code that ran before, in another block.
                emit(encode::store(reg(), static_cast<int32_t>(in.next() * at / 256), 0));
                break;
            case 21:
            case 22: rewriting_loop(in.next() % 3, 1000 + 8 * in.next()); break;
        }
    }
    if (in.next() % 4 != 3) emit(encode::end_of_run);  // else it runs on into the memory beyond
    input.image = words_to_bytes(words);
    return input;
}
