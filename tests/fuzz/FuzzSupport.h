#pragma once

// What the fuzz targets share: a quiet log, a scratch folder of their own
// and a small page image for readers that name one. Built only with
// -DFEATHERPOP_FUZZER.

#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/platform/FileUtils.h"
#include "engine/platform/Log.h"

namespace fuzz {

// Log lines are the expected answer to bad input; printing them would only
// slow the fuzzer down. FUZZ_VERBOSE=1 keeps them, to see why an input failed.
inline void quietLog() {
    if (std::getenv("FUZZ_VERBOSE")) return;
    quill::setLogSink([](const std::string&) {});
}

// A fresh folder for this process, on shared memory when there is one, so
// the targets that go through files are not held up by the disk.
inline const std::string& scratchDir() {
    static const std::string dir = [] {
        std::string base = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
        std::string pattern = base + "/featherpop-fuzz-XXXXXX";
        if (!mkdtemp(pattern.data())) std::abort();
        return pattern + "/";
    }();
    return dir;
}

inline void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string asText(const std::uint8_t* data, std::size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

// For the targets that read the player's data: the scratch folder is the
// writable directory, and each input starts from it holding only `keep`
// (what the previous inputs left of the other store).
inline void startFromScratch(const std::string& keep) {
    static bool ready = [] {
        quietLog();
        quill::FileUtils::getInstance()->setSearchPaths({});
        quill::FileUtils::getInstance()->setWritablePath(scratchDir());
        return true;
    }();
    (void)ready;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(scratchDir(), ec))
        if (entry.path().filename() != keep) std::filesystem::remove(entry.path(), ec);
}

// A 64 x 64 white PNG.
inline void writePageImage(const std::string& path) {
    static const char kPng[] =
        "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52"
        "\x00\x00\x00\x40\x00\x00\x00\x40\x08\x06\x00\x00\x00\xaa\x69\x71"
        "\xde\x00\x00\x00\x92\x49\x44\x41\x54\x78\x9c\xed\xd0\x41\x11\x00"
        "\x00\x08\x80\x30\xfb\x97\xd6\x18\x7b\xc8\x12\x70\xcc\x3e\x37\x3a"
        "\x40\x6b\x80\x0e\xd0\x1a\xa0\x03\xb4\x06\xe8\x00\xad\x01\x3a\x40"
        "\x6b\x80\x0e\xd0\x1a\xa0\x03\xb4\x06\xe8\x00\xad\x01\x3a\x40\x6b"
        "\x80\x0e\xd0\x1a\xa0\x03\xb4\x06\xe8\x00\xad\x01\x3a\x40\x6b\x80"
        "\x0e\xd0\x1a\xa0\x03\xb4\x06\xe8\x00\xad\x01\x3a\x40\x6b\x80\x0e"
        "\xd0\x1a\xa0\x03\xb4\x06\xe8\x00\xad\x01\x3a\x40\x6b\x80\x0e\xd0"
        "\x1a\xa0\x03\xb4\x06\xe8\x00\xad\x01\x3a\x40\x6b\x80\x0e\xd0\x1a"
        "\xa0\x03\xb4\x06\xe8\x00\xad\x01\x3a\x40\x6b\x80\x0e\xd0\x1a\xa0"
        "\x03\xb4\x06\xe8\x00\xed\x00\x46\xd0\xc3\xb2\xa5\xde\xdf\xbc\x00"
        "\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82";
    writeFile(path, std::string(kPng, sizeof kPng - 1));
}

}  // namespace fuzz
