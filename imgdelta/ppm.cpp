#include "imgdelta/ppm.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <type_traits>

#include "imgdelta/byte_stream.h"
#include "imgdelta/netpbm_reader.h"
#include "imgdelta/png_file.h"

namespace {

// The most bytes that the pixels of one picture may take: the machine's
// memory, or less under a limit.
std::uint64_t most_bytes_in_memory() {
    std::uint64_t bytes = UINT64_MAX;
    const long pages = sysconf(_SC_PHYS_PAGES), page_size = sysconf(_SC_PAGE_SIZE);
    if (pages > 0 && page_size > 0)
        bytes = static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(page_size);
    rlimit limit;
    if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
        bytes = std::min<std::uint64_t>(bytes, limit.rlim_cur);
    return bytes;
}

ppm read_picture(byte_stream& in) { return in.peek() == png_first_byte ? read_png(in) : read_netpbm(in); }

}  // namespace

std::size_t ppm::size() const {
    return std::visit(
        [](const auto& elements) {
            using element = typename std::decay_t<decltype(elements)>::value_type;
            return std::is_same_v<element, pixel> ? elements.size() : elements.size() / 3;
        },
        store);
}

std::vector<pixel> ppm::pixels() const {
    const std::size_t count = size();
    std::vector<pixel> all;
    all.reserve(count);
    std::visit(
        [&](const auto& elements) {
            for (std::size_t i = 0; i < count; ++i) all.push_back(pixel_at(elements.data(), i));
        },
        store);
    return all;
}

void check_room_in_memory(std::uint64_t count, std::size_t size) {
    if (count > most_bytes_in_memory() / size) throw std::runtime_error("picture too large");
}

ppm parse_ppm(std::string_view bytes) {
    byte_stream in(bytes);
    return read_picture(in);
}

ppm read_ppm(const char* name) {
    byte_stream in(name);
    return read_picture(in);
}
