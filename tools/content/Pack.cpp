/*
 * Writes pack files under the assets folder, replacing old content; text takes the same path as
 * bytes.
 */
#include "tools/content/Pack.h"

#include <fstream>
#include <stdexcept>

namespace content {

void Pack::writeBytes(std::string_view rel, const void* data, size_t size) const {
    auto path = assets() / std::filesystem::path(rel);
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    // A failed open also ends here, since writing to an unopened stream leaves it failed.
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

void Pack::writeText(std::string_view rel, std::string_view text) const {
    writeBytes(rel, text.data(), text.size());
}

} // namespace content
