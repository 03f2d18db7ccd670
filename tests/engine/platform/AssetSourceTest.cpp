#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>

#include "engine/platform/AssetSource.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Texture.h"
#include "engine/text/TrueTypeText.h"
#include "tests/engine/platform/PlatformFixture.h"

using namespace quill;

namespace {

// Content packed somewhere that is not a folder, the way an APK holds it.
struct PackedAssets : AssetSource {
    std::map<std::string, std::string> files;

    bool isFile(const std::string& name) const override { return files.count(name) > 0; }
    bool isDirectory(const std::string& name) const override {
        std::string prefix = name.back() == '/' ? name : name + "/";
        for (const auto& [path, bytes] : files)
            if (path.compare(0, prefix.size(), prefix) == 0) return true;
        return false;
    }
    bool read(const std::string& name, std::string& out) const override {
        auto it = files.find(name);
        if (it == files.end()) {
            errno = ENOENT;
            return false;
        }
        out = it->second;
        return true;
    }
};

struct AssetSourceTest : platform_test::PlatformFixture {
    FileUtils* files = FileUtils::getInstance();
    std::shared_ptr<PackedAssets> packed = std::make_shared<PackedAssets>();

    void SetUp() override {
        PlatformFixture::SetUp();
        packed->files = {{"img/a.png", std::string("png\0bytes", 9)}, {"shared.txt", "packed"}};
        files->setAssetSource(packed);
    }
    void TearDown() override {
        files->setAssetSource(nullptr);
        PlatformFixture::TearDown();
    }
};

}  // namespace

TEST_F(AssetSourceTest, packedFilesComeAfterTheFoldersAndBeforeTheWritableDirectory) {
    ASSERT_TRUE(files->createDirectory(dir + "root"));
    ASSERT_TRUE(files->createDirectory(dir + "w/img"));
    writeRaw(dir + "root/shared.txt", "folder");
    writeRaw(dir + "w/shared.txt", "saved");
    writeRaw(dir + "w/img/a.png", "saved image");
    files->setSearchPaths({dir + "root"});
    files->setWritablePath(dir + "w");

    EXPECT_EQ(files->getStringFromFile("shared.txt"), "folder");
    const std::string full = files->fullPathForFilename("img/a.png");
    EXPECT_EQ(full, std::string(AssetSource::kAssetPathPrefix) + "img/a.png");
    // Bytes as they are, NUL included, through every reader.
    EXPECT_EQ(files->getStringFromFile("img/a.png"), std::string("png\0bytes", 9));
    EXPECT_EQ(files->getDataFromFile(full).size(), 9u);
    std::string out;
    EXPECT_TRUE(files->readFileAt(full, out));
    EXPECT_EQ(out.size(), 9u);
    EXPECT_TRUE(files->isFileExist(full));
    EXPECT_TRUE(files->isDirectoryExist("img"));
    EXPECT_FALSE(files->isDirectoryExist("sound"));

    // What the source does not have: the writable directory as before, and
    // a missing packed path is simply missing, logged by nobody.
    EXPECT_EQ(files->fullPathForFilename("nothing.txt"), "");
    EXPECT_FALSE(files->readFileAt(std::string(AssetSource::kAssetPathPrefix) + "nothing.txt", out));
    EXPECT_EQ(errno, ENOENT);
    EXPECT_TRUE(logLines.empty());

    // Without the source its names are plain names again.
    files->setAssetSource(nullptr);
    EXPECT_EQ(files->getStringFromFile("img/a.png"), "saved image");
}

// The readers above FileUtils take packed files too: a font that exists only
// in the source opens and lays out text, as it must on a phone.
TEST_F(AssetSourceTest, aPackedFontOpensLikeOneInAFolder) {
    std::ifstream in(FEATHERPOP_BINARY_DIR "/assets/fonts/plantc.ttf", std::ios::binary);
    ASSERT_TRUE(in) << "the built assets hold no font";
    packed->files["fonts/packed.ttf"] = {std::istreambuf_iterator<char>(in),
                                         std::istreambuf_iterator<char>()};
    std::string full = files->fullPathForFilename("fonts/packed.ttf");
    ASSERT_EQ(full.rfind(AssetSource::kAssetPathPrefix, 0), 0u) << full;
    EXPECT_TRUE(TrueTypeText::openFont(full, 24));
    EXPECT_GT(TrueTypeText::lineSkip(full, 24), 0);
}
