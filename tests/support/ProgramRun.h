#pragma once

// For tests that run the real program on a script in a folder of their own
// and read back what it wrote: the folder, the files and the state dumps,
// and a fixture that runs the built program headless or in a window.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>

namespace quill::test {

// A state dump or any JSON file; a discarded value when it is missing or broken.
[[nodiscard]] inline nlohmann::json readJson(const std::filesystem::path& p) {
    std::ifstream in(p);
    return nlohmann::json::parse(in, nullptr, /*allow_exceptions=*/false);
}

// A fresh folder under the system's temporary one, named from prefix, and
// removed with everything in it when the object goes.
class ScratchDir {
public:
    explicit ScratchDir(const std::string& prefix) {
        std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
        if (mkdtemp(pattern.data())) path_ = pattern;
        EXPECT_FALSE(path_.empty()) << "no temporary folder for " << prefix;
    }
    ~ScratchDir() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

[[nodiscard]] inline std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// docs/scripts/level1-win.txt up to its win dialog: the lines up to and
// including "state won" (empty when the script has no such line).
[[nodiscard]] inline std::string levelOneWinUpToItsDialog() {
    std::string script =
        readFile(std::filesystem::path(FEATHERPOP_SOURCE_DIR) / "docs/scripts/level1-win.txt");
    const std::string won = "\nstate won\n";
    std::size_t at = script.find(won);
    return at == std::string::npos ? std::string() : script.substr(0, at + won.size());
}

struct ProgramRun : ::testing::Test {
    inline static const std::string kProgram = std::string(FEATHERPOP_BINARY_DIR) + "/featherpop";
    std::filesystem::path dir;

    void SetUp() override {
        if (!std::filesystem::exists(kProgram)) GTEST_SKIP() << kProgram << " is not built";
        std::string pattern = (std::filesystem::temp_directory_path() / "featherpop-run-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override {
        std::error_code ec;
        if (!dir.empty()) std::filesystem::remove_all(dir, ec);
    }
    // Runs the program headless; returns its exit code and leaves its output in dir/out.txt.
    int run(const std::string& args) { return runCommand("'" + kProgram + "' --headless " + args); }
    // The same in a real window, on SDL's offscreen video driver (no display needed).
    int runInWindow(const std::string& args) {
        return runCommand("SDL_VIDEODRIVER=offscreen '" + kProgram + "' " + args);
    }
    // A file in dir, quoted for the command line.
    std::string path(const std::string& name) const { return "'" + (dir / name).string() + "'"; }

private:
    int runCommand(const std::string& command) {
        int status = std::system((command + " > '" + (dir / "out.txt").string() + "' 2>&1").c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
};

}  // namespace quill::test
