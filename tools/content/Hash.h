#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace content {

// 64-bit FNV-1a: enough to notice that a source changed.
class Hash {
public:
    void add(const void* data, std::size_t size);
    void add(const std::string& s) { add(s.data(), s.size()); }
    // The file's bytes, or its absence; a folder adds every file below it, sorted.
    void addPath(const std::filesystem::path& p);
    std::uint64_t value() const { return h_; }
    std::string hex() const;

private:
    std::uint64_t h_ = 1469598103934665603ULL;
};

}  // namespace content
