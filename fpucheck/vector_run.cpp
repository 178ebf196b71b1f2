#include "fpucheck/vector_run.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <span>
#include <stdexcept>

#include "files/output_file.h"
#include "fpucheck/edge_cases.h"
#include "fpucheck/mersenne_twister.h"
#include "fpucheck/report.h"
#include "fpucheck/test_vectors.h"

namespace {

constexpr size_t longest_line = 4096;

// The report's name of an operation: its mnemonic without the F of the
// floating-point unit ("add", "sqrt", "sin").
std::string label_of(const unit_operation& op) {
    std::string name = op.name;
    return name[0] == 'f' ? name.substr(1) : name;
}

bool show(const std::string& text) {
    if (std::fputs(text.c_str(), stdout) >= 0) return true;
    std::fprintf(stderr, "fpucheck: cannot write standard output: %s\n", std::strerror(errno));
    return false;
}

struct check_count {
    uint64_t checked = 0, differing = 0;
};

std::string summary(const std::string& file, uint64_t results, uint64_t differing,
                    const std::vector<check_count>& counts) {
    auto line = [](const std::string& name, const std::string& value) {
        std::string padded = name;
        padded.resize(std::max<size_t>(name.size(), 15), ' ');
        return padded + ": " + value + "\n";
    };
    std::string text = std::string(72, '-') + "\nCHECK SUMMARY\n" + line("file", file) +
                       line("results", std::to_string(results));
    std::span<const unit_operation> operations = unit_operations();
    for (size_t i = 0; i < operations.size(); ++i) {
        if (counts[i].checked == 0) continue;
        std::string name = label_of(operations[i]);
        text += line(name + " checked", std::to_string(counts[i].checked));
        text += line(name + " differing", std::to_string(counts[i].differing));
    }
    return text + line("differing", std::to_string(differing));
}

}  // namespace

int write_vectors(const std::string& file, const std::vector<const unit_operation*>& operations,
                  uint64_t pairs, uint32_t seed) {
    std::vector<std::vector<operand_pair>> edges;
    uint64_t count = 0;
    std::string names;
    for (const unit_operation* op : operations) {
        edges.push_back(edge_cases(*op));
        count += edges.back().size() + pairs;
        names += std::string(names.empty() ? "" : " ") + op->name;
    }
    try {
        output_file out(file, {});
        std::string text = "// fpucheck --vectors: seed " + std::to_string(seed) + ", operations " + names +
                           ", " + std::to_string(count) + " vectors (per operation its edge cases, then " +
                           std::to_string(pairs) + " random pairs)\n" +
                           "// function code, operand a, operand b (0 for one operand), expected result\n";
        auto add = [&](const unit_operation& op, operand_pair pair) {
            uint32_t b = op.operands == 2 ? pair.b : 0;
            text += vector_line({op.function_code, pair.a, b, op.result(pair.a, b)});
            if (text.size() >= 1 << 16) {
                out.append(text.data(), text.size());
                text.clear();
            }
        };
        for (size_t i = 0; i < operations.size(); ++i) {
            for (operand_pair pair : edges[i]) add(*operations[i], pair);
            mtsrand(seed);
            for (uint64_t n = 0; n < pairs; ++n) add(*operations[i], draw_pair());
        }
        out.append(text.data(), text.size());
        out.commit();
    } catch (const std::runtime_error& e) {
        std::fprintf(stderr, "fpucheck: %s\n", e.what());
        return 2;
    }
    return 0;
}

int check_results(const std::string& file) {
    FILE* in = std::fopen(file.c_str(), "r");
    if (!in) {
        std::fprintf(stderr, "fpucheck: cannot read %s: %s\n", file.c_str(), std::strerror(errno));
        return 2;
    }
    std::span<const unit_operation> operations = unit_operations();
    std::vector<check_count> counts(operations.size());
    uint64_t results = 0, differing = 0, number = 0;
    std::string line, error;
    bool failed = false;
    for (int c = 0; !failed && c != EOF;) {
        line.clear();
        while ((c = std::getc(in)) != EOF && c != '\n' && line.size() <= longest_line)
            line += static_cast<char>(c);
        if (c == EOF && line.empty()) break;
        ++number;
        test_vector v;
        line_kind kind = line.size() > longest_line ? line_kind::malformed : read_vector_line(line, v, error);
        if (line.size() > longest_line) error = "longer than " + std::to_string(longest_line) + " characters";
        if (kind == line_kind::malformed) {
            std::fprintf(stderr, "fpucheck: %s:%llu: %s\n", file.c_str(),
                         static_cast<unsigned long long>(number), error.c_str());
            failed = true;
        }
        if (kind != line_kind::vector) continue;
        const unit_operation& op = *unit_operation_of(v.function_code);
        size_t index = static_cast<size_t>(&op - operations.data());
        ++results;
        ++counts[index].checked;
        uint32_t b = op.operands == 2 ? v.b : 0;
        uint32_t expected = op.result(v.a, b);
        if (expected == v.result) continue;
        ++differing;
        ++counts[index].differing;
        if (!show(mismatch_block(label_of(op).c_str(), number, v.a, b, v.result, expected))) failed = true;
    }
    if (!failed && std::ferror(in)) {
        std::fprintf(stderr, "fpucheck: cannot read %s: %s\n", file.c_str(), std::strerror(errno));
        failed = true;
    }
    std::fclose(in);
    if (failed) return 2;
    if (results == 0) {
        std::fprintf(stderr, "fpucheck: %s holds no results\n", file.c_str());
        return 2;
    }
    if (!show(summary(file, results, differing, counts)) || std::fflush(stdout) != 0) return 2;
    return differing == 0 ? 0 : 1;
}
