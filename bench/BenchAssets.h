#pragma once

// Where a benchmark finds the built game's assets, and the files the game
// reads from its writable directory, put there as an installer would.
#include <filesystem>
#include <string>
#include <system_error>

namespace bench {

// The build's assets folder, beside bench/ where the programs are.
inline std::string assetRoot() {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    return (exe.parent_path().parent_path() / "assets").string() + "/";
}

// The birds' skeletons, atlases and pages: without them play has no bird on
// the launcher, and a frame of play would be missing one of its pictures.
inline void installBirds(const std::string& writableDir) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::create_directories(fs::path(writableDir) / "spine", ec);
    for (fs::directory_iterator it(assetRoot() + "spine", ec), end; !ec && it != end; it.increment(ec))
        if (std::error_code copy; it->path().filename().string().rfind("niao00", 0) == 0)
            fs::copy_file(it->path(), fs::path(writableDir) / "spine" / it->path().filename(),
                          fs::copy_options::overwrite_existing, copy);
}

}  // namespace bench
