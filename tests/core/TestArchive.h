#pragma once
// Test support: the bytes of a small archive of named entries, written without the packer: the
// header, 48-byte directory entries, then the entries' bytes in order, plain.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace zel::testing {

inline std::string ArchiveOf(const std::vector<std::pair<std::string, std::string>>& entries) {
    auto little = [](std::uint32_t v, int bytes) {
        std::string out;
        for (int i = 0; i < bytes; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
        return out;
    };
    const auto count = static_cast<std::uint32_t>(entries.size());
    std::string head = little(12345, 2) + little(0, 2) + little(count, 2) + little(count ^ 0xFFFF, 2);
    std::string data;
    for (const auto& [name, bytes] : entries) {
        std::string item = static_cast<char>(name.size()) + name;
        item.resize(36, '\0');
        head += item + little(static_cast<std::uint32_t>(data.size()), 4) +
                little(static_cast<std::uint32_t>(bytes.size()), 4) + little(0, 4);
        data += bytes;
    }
    return head + data;
}

}  // namespace zel::testing
