// Finding an image's functions from its calls.
#include "profile/image_functions.h"

#include <set>

#include "isa/codes.h"
#include "isa/encoding.h"
#include "isa/program_image.h"

std::vector<profile_function> image_functions(const std::vector<uint32_t>& code, const symbol_map* map) {
    std::set<uint32_t> starts{0};
    for (uint32_t address = 0; address < code.size(); ++address) {
        const uint32_t word = code[address];
        if (op(word) != opcode::JAL || rt(word) == 0 || (map && map->range_at(address))) continue;
        starts.insert(relative_target(address, imm(word)) & (memory_words - 1));
    }
    const std::map<uint32_t, std::string_view> labels =
        map ? map->labels_by_address() : std::map<uint32_t, std::string_view>{};
    std::vector<profile_function> functions;
    for (auto at = starts.begin(); at != starts.end(); ++at) {
        const auto next = std::next(at);
        const auto label = labels.find(*at);
        functions.push_back({label != labels.end() ? std::string(label->second) : "@" + std::to_string(*at),
                             *at, next != starts.end() ? *next : memory_words});
    }
    return functions;
}
