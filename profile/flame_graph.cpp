// Drawing the flame graph.
#include "profile/flame_graph.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <vector>

#include "profile/folded_stacks.h"
#include "profile/function_costs.h"
#include "profile/text_escape.h"

namespace {

constexpr double width = 1200, margin = 10, frame_height = 16, top = 56, bottom = 10;
constexpr double character_width = 7;  // of the 12-pixel font, about
constexpr double narrowest = 0.1;      // boxes narrower are left out

// A warm colour that a name always gets (FNV-1a of it, three bytes).
std::string colour(std::string_view name) {
    uint32_t hash = 2166136261u;
    for (char c : name) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    char text[32];
    std::snprintf(text, sizeof text, "rgb(%u,%u,%u)", 205 + (hash & 0xFF) * 50 / 255,
                  (hash >> 8 & 0xFF) * 230 / 255, (hash >> 16 & 0xFF) * 55 / 255);
    return text;
}

std::string number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

// The name as it fits into a box `box_width` wide, shortened with "..".
std::string label(const std::string& name, double box_width) {
    const auto fits = static_cast<size_t>(std::max(0.0, (box_width - 6) / character_width));
    if (fits < 3) return "";
    return name.size() <= fits ? name : name.substr(0, fits - 2) + "..";
}

}  // namespace

std::string flame_graph_svg(const run_profile& profile) {
    const std::vector<profile_context>& contexts = profile.contexts;
    const std::vector<uint64_t> totals = subtree_totals(contexts);
    std::vector<uint32_t> depth(contexts.size());
    std::vector<std::vector<uint32_t>> children(contexts.size());
    uint32_t deepest = 0;
    for (uint32_t i = 1; i < contexts.size(); ++i) {
        depth[i] = depth[contexts[i].parent] + 1;
        if (totals[i]) deepest = std::max(deepest, depth[i]);
        children[contexts[i].parent].push_back(i);
    }
    for (std::vector<uint32_t>& list : children)
        std::sort(list.begin(), list.end(), [&](uint32_t a, uint32_t b) {
            return stack_name(profile, contexts[a].function) < stack_name(profile, contexts[b].function);
        });
    const uint64_t total = contexts.empty() ? 0 : totals[0];
    const double height = top + (deepest + 1) * frame_height + bottom;
    const double scale = total ? (width - 2 * margin) / static_cast<double>(total) : 0;

    std::string svg =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n"
        "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" +
        number(width) + "\" height=\"" + number(height) + "\" viewBox=\"0 0 " + number(width) + " " +
        number(height) + "\" font-family=\"Verdana, DejaVu Sans, sans-serif\" font-size=\"12\">\n";
    svg += "<rect x=\"0\" y=\"0\" width=\"" + number(width) + "\" height=\"" + number(height) +
           "\" fill=\"#f8f8f0\"/>\n";
    svg += "<text x=\"" + number(width / 2) +
           "\" y=\"24\" text-anchor=\"middle\" font-size=\"17\">Flame graph of " +
           xml_text(profile.image_name) + "</text>\n";
    svg += "<text x=\"" + number(width / 2) + "\" y=\"44\" text-anchor=\"middle\" fill=\"#555\">TOTAL " +
           std::to_string(profile.total) +
           " instructions; each box is as wide as the instructions run in its function and the calls it made"
           " from there; point at one for its counts</text>\n";

    struct placed {
        uint32_t context;
        double x;
    };
    std::vector<placed> to_draw{{0, margin}};
    while (!to_draw.empty()) {
        const placed p = to_draw.back();
        to_draw.pop_back();
        const double box = static_cast<double>(totals[p.context]) * scale;
        if (box < narrowest) continue;
        const double y = top + (deepest - depth[p.context]) * frame_height;
        const std::string name = p.context ? stack_name(profile, contexts[p.context].function) : "all";
        char counts[160];
        std::snprintf(
            counts, sizeof counts, ": %" PRIu64 " instructions, %.2f%%, %" PRIu64 " of them its own",
            totals[p.context],
            total ? 100.0 * static_cast<double>(totals[p.context]) / static_cast<double>(total) : 0.0,
            contexts[p.context].instructions);
        svg += "<g><title>" + xml_text(name) + counts + "</title><rect x=\"" + number(p.x) + "\" y=\"" +
               number(y) + "\" width=\"" + number(box) + "\" height=\"" + number(frame_height - 1) +
               "\" rx=\"2\" fill=\"" + (p.context ? colour(name) : "rgb(230,180,120)") + "\"/>";
        const std::string text = label(name, box);
        if (!text.empty())
            svg += "<text x=\"" + number(p.x + 3) + "\" y=\"" + number(y + frame_height - 4) + "\">" +
                   xml_text(text) + "</text>";
        svg += "</g>\n";
        double x = p.x;
        for (uint32_t child : children[p.context]) {
            to_draw.push_back({child, x});
            x += static_cast<double>(totals[child]) * scale;
        }
    }
    return svg + "</svg>\n";
}
