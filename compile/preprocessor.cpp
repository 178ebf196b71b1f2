// The preprocessor. Tokens wait on a stack (the next on top); a macro's
// expansion goes back on top of it, so that it is read again with what
// follows, and an included file's tokens go on top with an end token that
// closes the file. Each token carries the set of macros it came out of
// (its hide set), which do not expand again in it.
#include "compile/preprocessor.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>

#include "compile/lexer.h"
#include "compile/preprocessor_expression.h"

namespace {

constexpr size_t include_depth_limit = 64;
constexpr size_t nested_expansion_limit = 256;
constexpr size_t expansion_token_limit = size_t{1} << 20;

struct macro {
    std::string name;
    bool function_like = false;
    std::vector<std::string> parameters;
    bool variadic = false;  // the last parameter is __VA_ARGS__ (or NAME...)
    std::vector<token> body;
    source_position defined_at;
    enum { ordinary, file_name, line_number } special = ordinary;
};

bool same_definition(const macro& a, const macro& b) {
    if (a.function_like != b.function_like || a.parameters != b.parameters || a.variadic != b.variadic ||
        a.body.size() != b.body.size())
        return false;
    for (size_t i = 0; i < a.body.size(); ++i)
        if (a.body[i].text != b.body[i].text || (i > 0 && a.body[i].space_before != b.body[i].space_before))
            return false;
    return true;
}

std::string quoted_text(const std::string& text) {
    std::string s = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') s += '\\';
        s += c;
    }
    return s + "\"";
}

class preprocessor {
public:
    preprocessor(source_texts& files, const preprocessor_options& options, diagnostics& errors)
        : files_(files), options_(options), errors_(errors) {
        hide_sets_.push_back({});
        add_special("__FILE__", macro::file_name);
        add_special("__LINE__", macro::line_number);
        for (const std::string& d : options.definitions) define_from_command_line(d);
    }

    std::vector<token> run(int file) {
        enter_file(file);
        std::vector<token> out;
        for (;;) {
            if (errors_.at_limit() || overflowed_) {
                token end;
                out.push_back(end);
                return out;
            }
            token t = pop();
            if (t.kind == token_kind::end) {
                leave_file();
                if (open_files_.empty()) {
                    out.push_back(t);
                    return out;
                }
                continue;
            }
            if (t.line_start && t.is("#") && t.hidden == 0 && !t.macro) {
                directive(t);
                continue;
            }
            if (expand(t)) continue;
            if (t.error) errors_.error(t.at, t.error, t.macro_name());
            out.push_back(std::move(t));
        }
    }

private:
    struct open_file {
        int file;
        size_t conditions;  // conditions_ open when the file was entered
    };
    struct condition {
        source_position at;
        bool taking;      // this group's lines count
        bool any_taken;   // some group of this #if counted
        bool after_else;  // #else seen
    };

    // --- the token stack ------------------------------------------------

    token pop() {
        token t = std::move(pending_.back());
        pending_.pop_back();
        return t;
    }
    const token& peek() const { return pending_.back(); }
    void push_all(std::vector<token>&& tokens) {
        for (size_t i = tokens.size(); i-- > 0;) pending_.push_back(std::move(tokens[i]));
    }

    // The rest of a directive's line.
    std::vector<token> line_rest() {
        std::vector<token> line;
        while (!peek().line_start && peek().kind != token_kind::end) line.push_back(pop());
        return line;
    }

    // --- files ----------------------------------------------------------

    void enter_file(int file) {
        std::vector<token> tokens = lex_file(files_, file, errors_);
        open_files_.push_back({file, conditions_.size()});
        push_all(std::move(tokens));
    }

    void leave_file() {
        open_file closing = open_files_.back();
        while (conditions_.size() > closing.conditions) {
            errors_.error(conditions_.back().at, "unterminated conditional directive (no #endif)");
            conditions_.pop_back();
        }
        open_files_.pop_back();
    }

    // The file of the current directive.
    int current_file() const { return open_files_.back().file; }

    void include(const token& hash, std::vector<token> line) {
        if (line.empty()) {
            errors_.error(hash.at, "#include expects \"FILENAME\" or <FILENAME>");
            return;
        }
        if (line[0].error) {
            errors_.error(line[0].at, line[0].error);
            return;
        }
        if (line[0].kind != token_kind::string && !line[0].is("<")) line = expand_list(std::move(line));
        std::string name;
        bool angled = false;
        size_t after = 1;
        if (!line.empty() && line[0].kind == token_kind::string && line[0].text.size() >= 2) {
            name = line[0].text.substr(1, line[0].text.size() - 2);
        } else if (!line.empty() && line[0].is("<")) {
            angled = true;
            for (after = 1; after < line.size() && !line[after].is(">"); ++after)
                name += (after > 1 && line[after].space_before ? " " : "") + line[after].text;
            if (after == line.size()) {
                errors_.error(line[0].at, "missing '>' after the header name");
                return;
            }
            ++after;
        } else {
            errors_.error(line.empty() ? hash.at : line[0].at, "#include expects \"FILENAME\" or <FILENAME>");
            return;
        }
        if (after < line.size()) errors_.error(line[after].at, "extra tokens after the #include file name");
        if (name.empty()) {
            errors_.error(line[0].at, "empty file name in #include");
            return;
        }
        if (open_files_.size() >= include_depth_limit) {
            errors_.error(hash.at, "#include nested deeper than " + std::to_string(include_depth_limit));
            return;
        }
        found_file found = find_include(name, angled);
        if (!found.error.empty()) {
            errors_.error(line[0].at, found.error);
            return;
        }
        if (once_.count(found.identity)) return;
        int file = files_.add(found.name, std::move(found.text), hash.at);
        identities_[file] = found.identity;
        enter_file(file);
    }

    struct found_file {
        std::string name, text, identity, error;
    };

    found_file find_include(const std::string& name, bool angled) {
        namespace fs = std::filesystem;
        std::vector<std::string> candidates;
        if (fs::path(name).is_absolute()) {
            candidates.push_back(name);
        } else {
            // A library header has no folder of its own to look in.
            const std::string& including = files_.name(current_file());
            if (!angled && including.front() != '<') {
                fs::path here = fs::path(including).parent_path();
                candidates.push_back(here.empty() ? name : (here / name).string());
            }
            for (const std::string& dir : options_.include_directories)
                candidates.push_back((fs::path(dir) / name).string());
        }
        for (const std::string& path : candidates) {
            included_text t = options_.read_include(path);
            if (!t.exists) continue;
            if (!t.error.empty()) return {"", "", "", "cannot read " + path + ": " + t.error};
            return {path, std::move(t.text), t.identity, ""};
        }
        if (options_.library_headers) {
            auto it = options_.library_headers->find(name);
            if (it != options_.library_headers->end())
                return {"<" + name + ">", it->second, "<" + name + ">", ""};
        }
        return {"", "", "", "cannot find " + (angled ? "<" + name + ">" : "\"" + name + "\"")};
    }

    // --- directives -----------------------------------------------------

    void directive(const token& hash) {
        if (peek().line_start || peek().kind == token_kind::end) return;  // the null directive
        token name = pop();
        std::vector<token> line = line_rest();
        const std::string& d = name.text;
        if (name.kind != token_kind::identifier) {
            errors_.error(name.at, "invalid preprocessing directive");
        } else if (d == "define") {
            define(name, line);
        } else if (d == "undef") {
            if (line.empty() || line[0].kind != token_kind::identifier)
                errors_.error(line.empty() ? name.at : line[0].at, "macro name missing after #undef");
            else
                macros_.erase(line[0].text);
        } else if (d == "include") {
            include(hash, std::move(line));
        } else if (d == "if" || d == "ifdef" || d == "ifndef") {
            bool value = d == "if" ? condition_value(name, std::move(line)) : defined_name(name, line, d);
            conditions_.push_back({hash.at, value, value, false});
            if (!value) skip_group();
        } else if (d == "elif" || d == "else") {
            if (!open_condition(hash, d)) return;
            condition& c = conditions_.back();
            if (c.after_else) errors_.error(name.at, "#" + d + " after #else");
            if (d == "else") {
                c.after_else = true;
                if (!line.empty()) errors_.error(line[0].at, "extra tokens after #else");
            }
            // The group before was taken: this one and the rest are skipped.
            c.taking = false;
            if (!c.any_taken) {
                c.taking = d == "else" || condition_value(name, std::move(line));
                c.any_taken = c.taking;
            }
            if (!c.taking) skip_group();
        } else if (d == "endif") {
            if (!open_condition(hash, d)) return;
            if (!line.empty()) errors_.error(line[0].at, "extra tokens after #endif");
            conditions_.pop_back();
        } else if (d == "error" || d == "warning") {
            std::string text;
            for (const token& t : line) text += (text.empty() ? "" : t.space_before ? " " : "") + t.text;
            if (d == "error")
                errors_.error(name.at, "#error " + text);
            else
                errors_.warning(name.at, "#warning " + text);
        } else if (d == "pragma") {
            if (!line.empty() && line[0].is_name("once")) once_.insert(identities_[current_file()]);
        } else if (d == "line") {
            // Accepted; positions stay those of the file as written.
        } else {
            errors_.error(name.at, "unknown directive '#" + d + "'");
        }
    }

    bool open_condition(const token& hash, const std::string& d) {
        if (conditions_.size() > open_files_.back().conditions) return true;
        errors_.error(hash.at, "#" + d + " without #if");
        return false;
    }

    bool defined_name(const token& at, const std::vector<token>& line, const std::string& d) {
        if (line.empty() || line[0].kind != token_kind::identifier) {
            errors_.error(line.empty() ? at.at : line[0].at, "macro name missing after #" + d);
            return false;
        }
        if (line.size() > 1) errors_.error(line[1].at, "extra tokens after #" + d + " " + line[0].text);
        bool defined = macros_.count(line[0].text) > 0;
        return d == "ifdef" ? defined : !defined;
    }

    // Skips lines up to the #elif, #else or #endif that ends the group,
    // leaving that directive to be read.
    void skip_group() {
        int depth = 0;
        for (;;) {
            if (peek().kind == token_kind::end) return;
            token t = pop();
            if (!(t.line_start && t.is("#")) || peek().line_start || peek().kind != token_kind::identifier)
                continue;
            const std::string& d = peek().text;
            if (d == "if" || d == "ifdef" || d == "ifndef") {
                ++depth;
            } else if (d == "endif" || d == "elif" || d == "else") {
                if (depth == 0) {
                    pending_.push_back(std::move(t));
                    return;
                }
                if (d == "endif") --depth;
            }
        }
    }

    bool condition_value(const token& at, std::vector<token> line) {
        // `defined NAME` and `defined ( NAME )` before the line is expanded.
        std::vector<token> replaced;
        for (size_t i = 0; i < line.size(); ++i) {
            if (!line[i].is_name("defined")) {
                replaced.push_back(std::move(line[i]));
                continue;
            }
            token value = line[i];
            value.kind = token_kind::number;
            size_t n = i + 1;
            bool parenthesised = n < line.size() && line[n].is("(");
            if (parenthesised) ++n;
            if (n >= line.size() || line[n].kind != token_kind::identifier) {
                errors_.error(line[i].at, "'defined' expects a macro name");
                return false;
            }
            value.text = macros_.count(line[n].text) ? "1" : "0";
            if (parenthesised && (++n >= line.size() || !line[n].is(")"))) {
                errors_.error(line[i].at, "missing ')' after 'defined'");
                return false;
            }
            i = n;
            replaced.push_back(std::move(value));
        }
        std::vector<token> expanded = expand_list(std::move(replaced));
        if (expanded.empty()) {
            errors_.error(at.at, "#" + at.text + " with no expression");
            return false;
        }
        preprocessor_value v = evaluate_condition(expanded, errors_);
        return v.value != 0;
    }

    // --- definitions ----------------------------------------------------

    void add_special(const char* name, decltype(macro::special) kind) {
        macro m;
        m.name = name;
        m.special = kind;
        macros_[name] = m;
    }

    void define_from_command_line(const std::string& definition) {
        size_t equals = definition.find('=');
        std::string text = "#define " + definition.substr(0, equals) + " " +
                           (equals == std::string::npos ? "1" : definition.substr(equals + 1)) + "\n";
        int file = files_.add("<command line>", text);
        std::vector<token> tokens = lex_file(files_, file, errors_);
        if (tokens.size() < 3) return;
        std::vector<token> line(tokens.begin() + 2, tokens.end() - 1);
        define(tokens[1], line);
    }

    void define(const token& directive_name, std::vector<token>& line) {
        if (line.empty() || line[0].kind != token_kind::identifier) {
            errors_.error(line.empty() ? directive_name.at : line[0].at, "macro name missing after #define");
            return;
        }
        macro m;
        m.name = line[0].text;
        m.defined_at = line[0].at;
        if (m.name == "defined") {
            errors_.error(line[0].at, "'defined' cannot be a macro name");
            return;
        }
        size_t i = 1;
        if (i < line.size() && line[i].is("(") && !line[i].space_before) {
            m.function_like = true;
            ++i;
            for (bool first = true;; first = false) {
                if (i >= line.size()) {
                    errors_.error(line[0].at, "missing ')' in the parameters of macro '" + m.name + "'");
                    return;
                }
                if (first && line[i].is(")")) break;
                if (line[i].is("...")) {
                    m.variadic = true;
                    m.parameters.push_back("__VA_ARGS__");
                    ++i;
                } else if (line[i].kind == token_kind::identifier && line[i].text != "__VA_ARGS__") {
                    if (std::find(m.parameters.begin(), m.parameters.end(), line[i].text) !=
                        m.parameters.end()) {
                        errors_.error(line[i].at, "duplicate macro parameter '" + line[i].text + "'");
                        return;
                    }
                    m.parameters.push_back(line[i].text);
                    if (++i < line.size() && line[i].is("...")) {
                        m.variadic = true;
                        ++i;
                    }
                } else {
                    errors_.error(line[i].at, "expected a parameter name in macro '" + m.name + "'");
                    return;
                }
                if (i < line.size() && line[i].is(")")) break;
                if (m.variadic || i >= line.size() || !line[i].is(",")) {
                    errors_.error(i < line.size() ? line[i].at : line[0].at,
                                  "expected ',' or ')' in the parameters of macro '" + m.name + "'");
                    return;
                }
                ++i;
            }
            ++i;
        }
        m.body.assign(line.begin() + static_cast<long>(i), line.end());
        if (!m.body.empty()) m.body[0].space_before = false;
        for (size_t b = 0; b < m.body.size(); ++b) {
            const token& t = m.body[b];
            if (t.is("##") && (b == 0 || b + 1 == m.body.size())) {
                errors_.error(t.at, "'##' cannot be at either end of a macro's replacement");
                return;
            }
            if (m.function_like && t.is("#") &&
                (b + 1 == m.body.size() || parameter_index(m, m.body[b + 1]) < 0)) {
                errors_.error(t.at, "'#' is not followed by a macro parameter");
                return;
            }
        }
        auto it = macros_.find(m.name);
        if (it != macros_.end() && it->second.special != macro::ordinary) {
            errors_.error(line[0].at, "'" + m.name + "' cannot be redefined");
            return;
        }
        if (it != macros_.end() && !same_definition(it->second, m))
            errors_.warning(line[0].at, "'" + m.name + "' redefined");
        macros_[m.name] = std::move(m);
    }

    static int parameter_index(const macro& m, const token& t) {
        if (t.kind != token_kind::identifier) return -1;
        for (size_t i = 0; i < m.parameters.size(); ++i)
            if (m.parameters[i] == t.text) return static_cast<int>(i);
        return -1;
    }

    // --- hide sets ------------------------------------------------------

    int hide_set_of(std::vector<int> names) {
        std::sort(names.begin(), names.end());
        names.erase(std::unique(names.begin(), names.end()), names.end());
        auto [it, fresh] = hide_set_index_.try_emplace(names, static_cast<int>(hide_sets_.size()));
        if (fresh) hide_sets_.push_back(names);
        return it->second;
    }
    int name_id(const std::string& name) {
        auto [it, fresh] = name_ids_.try_emplace(name, static_cast<int>(name_ids_.size()));
        return it->second;
    }
    bool hides(int set, const std::string& name) {
        auto it = name_ids_.find(name);
        if (it == name_ids_.end()) return false;
        const std::vector<int>& s = hide_sets_[set];
        return std::binary_search(s.begin(), s.end(), it->second);
    }
    int with(int set, int name) {
        std::vector<int> s = hide_sets_[set];
        s.push_back(name);
        return hide_set_of(std::move(s));
    }
    int united(int a, int b) {
        if (a == 0) return b;
        if (b == 0 || a == b) return a;
        auto [it, fresh] = unions_.try_emplace({a, b}, 0);
        if (fresh) {
            std::vector<int> s = hide_sets_[a];
            s.insert(s.end(), hide_sets_[b].begin(), hide_sets_[b].end());
            it->second = hide_set_of(std::move(s));
        }
        return it->second;
    }
    int intersected(int a, int b) {
        if (a == b) return a;
        std::vector<int> s;
        std::set_intersection(hide_sets_[a].begin(), hide_sets_[a].end(), hide_sets_[b].begin(),
                              hide_sets_[b].end(), std::back_inserter(s));
        return hide_set_of(std::move(s));
    }

    // --- expansion ------------------------------------------------------

    // Expands `tokens` alone, as if they were all the input: a macro
    // argument before it is put in place, or the line of #if and #include.
    std::vector<token> expand_list(std::vector<token> tokens) {
        std::vector<token> out;
        if (nesting_ >= nested_expansion_limit) {
            errors_.error(tokens.empty() ? source_position{} : tokens[0].at,
                          "macro arguments nested deeper than " + std::to_string(nested_expansion_limit));
            overflowed_ = true;
            return out;
        }
        ++nesting_;
        std::vector<token> saved = std::move(pending_);
        pending_.clear();
        token end;
        end.line_start = true;
        pending_.push_back(end);
        push_all(std::move(tokens));
        while (peek().kind != token_kind::end && !overflowed_) {
            token t = pop();
            if (!expand(t)) out.push_back(std::move(t));
        }
        pending_ = std::move(saved);
        --nesting_;
        return out;
    }

    // The argument tokens of a use of `m` after its name, through the ')';
    // false (and nothing taken) when no '(' follows.
    bool read_arguments(const macro& m, const token& name, std::vector<std::vector<token>>& arguments,
                        token& close) {
        if (peek().kind == token_kind::end || !peek().is("(")) return false;
        pop();
        arguments.assign(1, {});
        int depth = 0;
        for (;;) {
            if (peek().kind == token_kind::end) {
                errors_.error(name.at, "unterminated argument list of macro '" + m.name + "'",
                              name.macro_name());
                return false;
            }
            token t = pop();
            if (t.is("(")) ++depth;
            if (t.is(")") && depth-- == 0) {
                close = t;
                break;
            }
            bool last_is_variadic = m.variadic && arguments.size() == m.parameters.size();
            if (t.is(",") && depth == 0 && !last_is_variadic) {
                arguments.emplace_back();
                continue;
            }
            arguments.back().push_back(std::move(t));
        }
        // f() is one empty argument, which a macro of no parameters takes as none.
        if (m.parameters.empty() && arguments.size() == 1 && arguments[0].empty()) arguments.clear();
        if (m.variadic && arguments.size() + 1 == m.parameters.size()) arguments.emplace_back();
        if (arguments.size() != m.parameters.size()) {
            errors_.error(name.at,
                          "macro '" + m.name + "' takes " + std::to_string(m.parameters.size()) +
                              " argument" + (m.parameters.size() == 1 ? "" : "s") + ", given " +
                              std::to_string(arguments.size()),
                          name.macro_name());
            return false;
        }
        return true;
    }

    token stringized(const std::vector<token>& argument, const token& at) {
        std::string text;
        for (const token& t : argument) {
            if (!text.empty() && t.space_before) text += ' ';
            text += t.text;
        }
        token s = at;
        s.kind = token_kind::string;
        s.text = quoted_text(text);
        return s;
    }

    // `left` ## `right`: one token from both spellings.
    token pasted(const token& left, const token& right, const token& use) {
        std::string text = left.text + right.text;
        std::vector<token> lexed = lex_text(text, use.at);
        if (lexed.size() != 1) {
            errors_.error(
                use.at,
                "pasting \"" + left.text + "\" and \"" + right.text + "\" does not give a valid token",
                use.macro ? *use.macro : use.text);
            return left;
        }
        token t = lexed[0];
        t.space_before = left.space_before;
        return t;
    }

    std::vector<token> substituted(const macro& m, const std::vector<std::vector<token>>& arguments) {
        std::vector<std::vector<token>> expanded(arguments.size());
        std::vector<bool> done(arguments.size(), false);
        auto expanded_argument = [&](size_t p) -> const std::vector<token>& {
            if (!done[p]) {
                expanded[p] = expand_list(arguments[p]);
                done[p] = true;
            }
            return expanded[p];
        };
        std::vector<token> out;
        bool placemarker = false;  // the last thing placed was an empty argument before ##
        const std::vector<token>& body = m.body;
        for (size_t i = 0; i < body.size(); ++i) {
            const token& t = body[i];
            int p = parameter_index(m, t);
            if (m.function_like && t.is("#") && i + 1 < body.size()) {
                token s = stringized(arguments[static_cast<size_t>(parameter_index(m, body[i + 1]))], t);
                s.space_before = t.space_before;
                out.push_back(s);
                ++i;
                placemarker = false;
                continue;
            }
            if (t.is("##") && i + 1 < body.size()) {
                const token& r = body[i + 1];
                int rp = parameter_index(m, r);
                std::vector<token> right =
                    rp >= 0 ? arguments[static_cast<size_t>(rp)] : std::vector<token>{r};
                ++i;
                bool variable_arguments = m.function_like && rp >= 0 && m.variadic &&
                                          static_cast<size_t>(rp) + 1 == m.parameters.size();
                if (variable_arguments && !placemarker && !out.empty() && out.back().is(",")) {
                    // , ## __VA_ARGS__: the comma goes with no variable arguments, and stays before them.
                    if (right.empty())
                        out.pop_back();
                    else
                        out.insert(out.end(), right.begin(), right.end());
                    continue;
                }
                if (right.empty()) continue;
                if (placemarker || out.empty()) {
                    right[0].space_before = false;
                    out.insert(out.end(), right.begin(), right.end());
                } else {
                    out.back() = pasted(out.back(), right[0], t);
                    out.insert(out.end(), right.begin() + 1, right.end());
                }
                placemarker = false;
                continue;
            }
            if (p >= 0) {
                bool before_paste = i + 1 < body.size() && body[i + 1].is("##");
                const std::vector<token>& a = before_paste ? arguments[static_cast<size_t>(p)]
                                                           : expanded_argument(static_cast<size_t>(p));
                size_t first = out.size();
                out.insert(out.end(), a.begin(), a.end());
                if (first < out.size()) out[first].space_before = t.space_before;
                placemarker = before_paste && a.empty();
                continue;
            }
            out.push_back(t);
            placemarker = false;
        }
        return out;
    }

    // When `t` names a macro that may expand here, puts its expansion back
    // on the stack and returns true.
    bool expand(const token& t) {
        if (t.kind != token_kind::identifier) return false;
        auto it = macros_.find(t.text);
        if (it == macros_.end() || hides(t.hidden, t.text)) return false;
        const macro& m = it->second;
        const std::string* outermost = t.macro ? t.macro : files_.intern(t.text);
        if (m.special != macro::ordinary) {
            token v = t;
            v.macro = outermost;
            if (m.special == macro::file_name) {
                v.kind = token_kind::string;
                v.text = quoted_text(t.at.file >= 0 ? files_.name(t.at.file) : "");
            } else {
                v.kind = token_kind::number;
                v.text = std::to_string(t.at.line);
            }
            pending_.push_back(v);
            return true;
        }
        std::vector<token> out;
        int hidden;
        if (m.function_like) {
            std::vector<std::vector<token>> arguments;
            token close;
            if (!read_arguments(m, t, arguments, close)) return false;
            hidden = with(intersected(t.hidden, close.hidden), name_id(m.name));
            out = substituted(m, arguments);
        } else {
            hidden = with(t.hidden, name_id(m.name));
            out = substituted(m, {});
        }
        produced_ += out.size();
        if (produced_ > expansion_token_limit) {
            errors_.error(
                t.at, "macro expansion makes more than " + std::to_string(expansion_token_limit) + " tokens",
                *outermost);
            overflowed_ = true;
            return true;
        }
        for (size_t i = 0; i < out.size(); ++i) {
            token& o = out[i];
            o.hidden = united(o.hidden, hidden);
            o.at = t.at;
            o.macro = outermost;
            o.line_start = false;
            if (i == 0) o.space_before = t.space_before;
        }
        push_all(std::move(out));
        return true;
    }

    source_texts& files_;
    const preprocessor_options& options_;
    diagnostics& errors_;
    std::map<std::string, macro> macros_;
    std::vector<token> pending_;
    std::vector<open_file> open_files_;
    std::vector<condition> conditions_;
    std::map<int, std::string> identities_;
    std::set<std::string> once_;
    std::vector<std::vector<int>> hide_sets_;
    std::map<std::vector<int>, int> hide_set_index_;
    std::map<std::string, int> name_ids_;
    std::map<std::pair<int, int>, int> unions_;
    size_t nesting_ = 0, produced_ = 0;
    bool overflowed_ = false;
};

}  // namespace

std::vector<token> preprocess(source_texts& files, int file, const preprocessor_options& options,
                              diagnostics& errors) {
    preprocessor p(files, options, errors);
    return p.run(file);
}
