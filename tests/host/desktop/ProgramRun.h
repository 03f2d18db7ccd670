#pragma once

// For tests that run the built program itself, headless, in a temporary
// folder of their own.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace featherpop_test {

inline std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// docs/scripts/level1-win.txt up to its win dialog: the lines up to and
// including "state won" (empty when the script has no such line).
inline std::string levelOneWinUpToItsDialog() {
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

}  // namespace featherpop_test
