// Lowering a function: its blocks, its entry (where the arguments arrive),
// and its statements.
#include <filesystem>

#include "compile/argument_layout.h"
#include "compile/lowering.h"
#include "compile/target_registers.h"

function_code lower_function(const function_definition& definition, const program_facts& facts) {
    return function_lowering(definition, facts).run();
}

function_lowering::function_lowering(const function_definition& definition, const program_facts& facts)
    : definition_(definition), facts_(facts) {}

int function_lowering::new_block() {
    code_.blocks.emplace_back();
    code_.blocks.back().loop_depth = loop_depth_;
    return static_cast<int>(code_.blocks.size() - 1);
}

void function_lowering::enter(int block) {
    current_ = block;
    open_ = true;
}

instruction& function_lowering::emit(instruction i) {
    // Code after a jump, before any label, runs never: it goes to a block of
    // its own that nothing reaches.
    if (!open_) enter(new_block());
    std::vector<instruction>& code = code_.blocks[current_].code;
    code.push_back(std::move(i));
    opcode op = code.back().op;
    if (op == opcode::jump || op == opcode::branch || op == opcode::jump_table || op == opcode::ret)
        open_ = false;
    return code.back();
}

void function_lowering::emit_op(opcode op, int d, int a, int b) {
    instruction i;
    i.op = op;
    i.d = d;
    i.a = a;
    i.b = b;
    emit(std::move(i));
}

void function_lowering::emit_immediate(opcode op, int d, int a, int64_t imm) {
    instruction i;
    i.op = op;
    i.d = d;
    i.a = a;
    i.imm = imm;
    emit(std::move(i));
}

void function_lowering::jump(int target) {
    instruction i;
    i.op = opcode::jump;
    i.targets = {target};
    emit(std::move(i));
}

void function_lowering::branch(condition c, int a, int b, int if_true, int if_false) {
    instruction i;
    i.op = opcode::branch;
    i.cond = c;
    i.a = a;
    i.b = b;
    i.targets = {if_true, if_false};
    emit(std::move(i));
}

void function_lowering::branch_immediate(condition c, int a, int64_t imm, int if_true, int if_false) {
    instruction i;
    i.op = opcode::branch;
    i.cond = c;
    i.a = a;
    i.imm = imm;
    i.immediate = true;
    i.targets = {if_true, if_false};
    emit(std::move(i));
}

int function_lowering::constant(int64_t value) {
    int32_t v = static_cast<int32_t>(static_cast<uint32_t>(value));
    if (v == 0) return target::zero;
    instruction i;
    i.op = opcode::constant;
    i.imm = v;
    if (loop_depth_ > 0) {
        // A constant inside a loop is made once, at the function's entry.
        auto it = hoisted_constants_.find(v);
        if (it != hoisted_constants_.end()) return it->second;
        i.d = new_register();
        auto& entry_code = code_.blocks[0].code;
        entry_code.insert(entry_code.begin(), i);
        hoisted_constants_[v] = i.d;
        return i.d;
    }
    i.d = new_register();
    int d = i.d;
    emit(std::move(i));
    return d;
}

int function_lowering::new_slot(int64_t words) {
    code_.slots.push_back({words});
    return static_cast<int>(code_.slots.size() - 1);
}

void function_lowering::mark_line(source_position at) {
    if (at.line <= 0) return;
    instruction i;
    i.op = opcode::line;
    i.line = at.line;
    if (facts_.files) {
        i.text = std::string(facts_.files->line(at));
        // By its full path, which holds wherever the assembly is written;
        // the library's own sources ("<stdio.c>") are no files.
        if (at.file >= 0 && facts_.files->name(at.file).rfind('<', 0) != 0)
            i.file = std::filesystem::absolute(facts_.files->name(at.file)).lexically_normal().string();
    }
    emit(std::move(i));
}

// A small struct or union whose address nothing takes, without arrays,
// whose words can each live in a register of its own.
bool function_lowering::in_registers(const symbol* s) {
    if (s->address_taken || !is_record(s->object_type)) return false;
    if (s->kind == storage_kind::parameter && size_of(s->object_type) > 2) return false;
    std::function<bool(const type*)> plain = [&](const type* t) {
        if (is_array(t)) return false;
        if (!is_record(t)) return true;
        for (const record_member& m : t->record->members)
            if (!plain(m.member_type)) return false;
        return true;
    };
    return size_of(s->object_type) <= 8 && plain(s->object_type);
}

function_code function_lowering::run() {
    const symbol* f = definition_.function;
    code_.label = f->label;
    enter(new_block());
    entry();
    statement_code(*definition_.body);
    if (open_) {
        instruction r;
        r.op = opcode::ret;
        const type* result = f->object_type->target;
        if (f->name == "main" && f->link == linkage::external && is_integer(result)) {
            // main without a return returns 0.
            emit_op(opcode::copy, target::first_argument, target::zero, -1);
            r.uses = {target::first_argument};
        }
        mark_line(definition_.end);
        emit(std::move(r));
    }
    return std::move(code_);
}

void function_lowering::entry() {
    const type* ft = definition_.function->object_type;
    locals_.resize(definition_.locals.size());
    for (const symbol* s : definition_.locals) {
        place& p = locals_[static_cast<size_t>(s->index)];
        if (is_scalar(s->object_type) && !s->address_taken) {
            p.in_register = true;
            p.reg = new_register();
        } else if (in_registers(s)) {
            p.words = std::make_shared<std::vector<int>>();
            for (int64_t w = 0; w < size_of(s->object_type); ++w) p.words->push_back(new_register());
        } else {
            p.base = target::stack_pointer;
            p.slot = new_slot(size_of(s->object_type));
        }
    }
    std::vector<int64_t> words;
    bool hidden = is_record(ft->target) && size_of(ft->target) > 2;
    if (hidden) words.push_back(1);
    for (const symbol* p : definition_.parameters) words.push_back(argument_words(p->object_type));
    argument_layout layout = lay_out_arguments(words, words.size());
    size_t first = 0;
    if (hidden) {
        return_address_register_ = new_register();
        emit_op(opcode::copy, return_address_register_, target::first_argument, -1);
        first = 1;
    }
    // The word of argument position `at`: its register, or a load of it from the caller's frame.
    auto arriving = [&](const argument_place& where, int64_t word) {
        if (where.in_register) return static_cast<int>(target::first_argument + where.position + word);
        int r = new_register();
        instruction i;
        i.op = opcode::load;
        i.d = r;
        i.a = target::stack_pointer;
        i.slot = incoming_slot;
        i.imm = where.position + word;
        emit(std::move(i));
        return r;
    };
    for (size_t n = 0; n < definition_.parameters.size(); ++n) {
        const symbol* s = definition_.parameters[n];
        const argument_place& where = layout.places[first + n];
        place& home = locals_[static_cast<size_t>(s->index)];
        const type* t = s->object_type;
        if (home.in_register) {
            int v = arriving(where, 0);
            emit_op(opcode::copy, home.reg, v, -1);
        } else if (is_record(t) && size_of(t) > 2) {
            // A large record arrives as the address of the caller's copy.
            int pointer = new_register();
            emit_op(opcode::copy, pointer, arriving(where, 0), -1);
            home = place{};
            home.base = pointer;
        } else if (!where.in_register) {
            // An argument on the stack stays where the caller put it.
            home = place{};
            home.base = target::stack_pointer;
            home.slot = incoming_slot;
            home.offset = where.position;
        } else {
            for (int64_t w = 0; w < size_of(t); ++w) store(offset_place(home, w), arriving(where, w));
        }
    }
    variadic_offset_ = layout.stack_words;
    code_.inlinable = definition_.function->link != linkage::external && layout.stack_words == 0 && !hidden &&
                      !definition_.uses_va_start;
}

int function_lowering::label_block(const std::string& name) {
    auto it = labels_.find(name);
    if (it != labels_.end()) return it->second;
    int b = new_block();
    labels_[name] = b;
    return b;
}

void function_lowering::statement_code(const statement& s) {
    switch (s.kind) {
        case statement_kind::compound:
            for (const statement_ptr& item : s.items) statement_code(*item);
            return;
        case statement_kind::empty: return;
        case statement_kind::expression:
            mark_line(s.at);
            discard(*s.value);
            return;
        case statement_kind::initialise:
            mark_line(s.at);
            initialise(s);
            return;
        case statement_kind::if_statement: {
            mark_line(s.at);
            int then_block = new_block(), after = new_block();
            int else_block = s.otherwise ? new_block() : after;
            test(*s.value, then_block, else_block);
            enter(then_block);
            statement_code(*s.body);
            if (open_) jump(after);
            if (s.otherwise) {
                enter(else_block);
                statement_code(*s.otherwise);
                if (open_) jump(after);
            }
            enter(after);
            return;
        }
        case statement_kind::while_loop:
        case statement_kind::for_loop: {
            bool is_for = s.kind == statement_kind::for_loop;
            mark_line(s.at);
            for (const statement_ptr& item : s.items) statement_code(*item);
            if (s.init) discard(*s.init);
            ++loop_depth_;
            int body = new_block(), next = new_block(), after = new_block();
            // The condition before the first round and after each: one
            // branch a round.
            if (s.value)
                test(*s.value, body, after);
            else
                jump(body);
            enter(body);
            targets_.push_back({after, next});
            statement_code(*s.body);
            targets_.pop_back();
            if (open_) jump(next);
            enter(next);
            if (is_for && s.step) {
                mark_line(s.step->at);
                discard(*s.step);
            }
            if (s.value)
                test(*s.value, body, after);
            else
                jump(body);
            --loop_depth_;
            enter(after);
            return;
        }
        case statement_kind::do_loop: {
            ++loop_depth_;
            int body = new_block(), next = new_block(), after = new_block();
            jump(body);
            enter(body);
            targets_.push_back({after, next});
            statement_code(*s.body);
            targets_.pop_back();
            if (open_) jump(next);
            enter(next);
            mark_line(s.value->at);
            test(*s.value, body, after);
            --loop_depth_;
            enter(after);
            return;
        }
        case statement_kind::switch_statement:
            mark_line(s.at);
            switch_code(s);
            return;
        case statement_kind::case_label:
        case statement_kind::default_label: {
            int b = case_blocks_.at(&s);
            if (open_) jump(b);
            enter(b);
            statement_code(*s.body);
            return;
        }
        case statement_kind::break_statement:
            mark_line(s.at);
            jump(targets_.back().break_to);
            return;
        case statement_kind::continue_statement: {
            mark_line(s.at);
            for (size_t i = targets_.size(); i-- > 0;)
                if (targets_[i].continue_to >= 0) {
                    jump(targets_[i].continue_to);
                    break;
                }
            return;
        }
        case statement_kind::return_statement:
            mark_line(s.at);
            return_code(s);
            return;
        case statement_kind::goto_statement:
            mark_line(s.at);
            jump(label_block(s.label));
            return;
        case statement_kind::labelled: {
            int b = label_block(s.label);
            if (open_) jump(b);
            enter(b);
            statement_code(*s.body);
            return;
        }
    }
}

void function_lowering::initialise(const statement& s) {
    place home = variable_place(s.local);
    int64_t words = size_of(s.local->object_type);
    if (s.zero_rest) {
        // Only the words no value goes to need a zero.
        std::vector<bool> given(static_cast<size_t>(words), false);
        for (const initial_word& w : s.initial) {
            int64_t n = is_record(w.value->value_type) ? size_of(w.value->value_type) : 1;
            for (int64_t k = 0; k < n && w.offset + k < words; ++k)
                given[static_cast<size_t>(w.offset + k)] = true;
        }
        int64_t missing = 0;
        for (bool g : given) missing += !g;
        if (missing > 16) {
            zero_words(home, words);
        } else {
            for (int64_t k = 0; k < words; ++k)
                if (!given[static_cast<size_t>(k)]) store(offset_place(home, k), target::zero);
        }
    }
    for (const initial_word& w : s.initial) {
        if (is_record(w.value->value_type)) {
            copy_words(offset_place(home, w.offset), record_value(*w.value), size_of(w.value->value_type));
        } else {
            int v = value(*w.value);
            store(offset_place(home, w.offset), v);
        }
    }
}

void function_lowering::return_code(const statement& s) {
    instruction r;
    r.op = opcode::ret;
    const type* result = definition_.function->object_type->target;
    if (s.value && is_record(result)) {
        place from = record_value(*s.value);
        int64_t words = size_of(result);
        if (words > 2) {
            place to;
            to.base = return_address_register_;
            copy_words(to, from, words);
            emit_op(opcode::copy, target::first_argument, return_address_register_, -1);
            r.uses = {target::first_argument};
        } else {
            std::vector<int> loaded;
            for (int64_t w = 0; w < words; ++w) loaded.push_back(load(offset_place(from, w)));
            for (int64_t w = 0; w < words; ++w) {
                emit_op(opcode::copy, target::first_argument + static_cast<int>(w),
                        loaded[static_cast<size_t>(w)], -1);
                r.uses.push_back(target::first_argument + static_cast<int>(w));
            }
        }
    } else if (s.value) {
        int v = value(*s.value);
        emit_op(opcode::copy, target::first_argument, v, -1);
        r.uses = {target::first_argument};
    } else if (s.value == nullptr && definition_.function->name == "main") {
        emit_op(opcode::copy, target::first_argument, target::zero, -1);
        r.uses = {target::first_argument};
    }
    emit(std::move(r));
}

void function_lowering::switch_code(const statement& s) {
    int v = value(*s.value);
    int after = new_block();
    int otherwise = after;
    if (s.default_case) {
        otherwise = new_block();
        case_blocks_[s.default_case] = otherwise;
    }
    int64_t low = INT64_MAX, high = INT64_MIN;
    for (const statement* c : s.cases) {
        case_blocks_[c] = new_block();
        low = std::min(low, c->case_value);
        high = std::max(high, c->case_value);
    }
    const int64_t count = static_cast<int64_t>(s.cases.size());
    if (count >= 4 && high - low < 4096 && high - low + 1 <= 3 * count + 8) {
        // A table of the blocks, indexed by the value less the lowest case.
        int index = v;
        if (low != 0) {
            index = new_register();
            if (-low >= -32768 && -low <= 32767)
                emit_immediate(opcode::add_immediate, index, v, -low);
            else
                emit_op(opcode::sub, index, v, constant(low));
        }
        int above_low = new_block(), in_range = new_block();
        branch_immediate(condition::less, index, 0, otherwise, above_low);
        enter(above_low);
        int64_t size = high - low + 1;
        if (size <= 31)
            branch_immediate(condition::greater_equal, index, size, otherwise, in_range);
        else
            branch(condition::greater_equal, index, constant(size), otherwise, in_range);
        enter(in_range);
        instruction table;
        table.op = opcode::jump_table;
        table.a = index;
        table.targets.assign(static_cast<size_t>(size), otherwise);
        for (const statement* c : s.cases)
            table.targets[static_cast<size_t>(c->case_value - low)] = case_blocks_[c];
        emit(std::move(table));
    } else {
        for (const statement* c : s.cases) {
            int next = new_block();
            if (c->case_value >= -32 && c->case_value <= 31)
                branch_immediate(condition::equal, v, c->case_value, case_blocks_[c], next);
            else
                branch(condition::equal, v, constant(c->case_value), case_blocks_[c], next);
            enter(next);
        }
        jump(otherwise);
    }
    targets_.push_back({after, -1});
    open_ = false;
    statement_code(*s.body);
    targets_.pop_back();
    if (open_) jump(after);
    enter(after);
}
