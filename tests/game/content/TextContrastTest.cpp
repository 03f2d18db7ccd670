// Every text of the dialog layouts reads at 4.5:1 or better against what is
// drawn behind it. Each layout is loaded by the real layout reader over the
// built assets, above the dimmed sky the dialogs show over, and drawn once per
// text with every text hidden and that text's panels shown: the mean colour
// of its box is what the player reads it against. A text with an outline of 2
// points or more is read against its outline. Digit strips are read by their
// fill, as their thin edge does not carry the shape at a glance.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/scene/Layer.h"
#include "engine/ui/Helper.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"
#include "tests/engine/render/RenderTestSupport.h"
#include "tests/game/content/Contrast.h"

namespace {

using namespace quill;
using namespace quill::test;
using contrast::TextEntry;
using contrast::textsOf;

const char* const kAtlases[] = {"img/texture",     "img/goldTexture", "img/plistGift", "img/plistGuide",
                                "img/plistUi",     "img/plistUi1",    "img/plistUi2",  "img/plistShop",
                                "img/plistReward", "img/plistMapBar"};

void forEachText(Node* n, const std::function<void(Node*)>& f) {
    for (const Ref<Node>& child : n->getChildren()) {
        if (dynamic_cast<ui::Text*>(child.get()) || dynamic_cast<ui::TextAtlas*>(child.get())) f(child.get());
        forEachText(child.get(), f);
    }
}

}  // namespace

TEST(TextContrast, everyTextOfTheDialogsReadsAgainstWhatIsBehindIt) {
    PixelScene screen;
    FileUtils::getInstance()->setSearchPaths({FEATHERPOP_BINARY_DIR "/assets/"});
    for (const char* a : kAtlases)
        SpriteFrameCache::getInstance()->addSpriteFramesWithFile(std::string(a) + ".plist");
    screen.scene().addChild(LayerColor::create({124, 200, 248, 255}), -10);
    screen.scene().addChild(LayerColor::create({0, 0, 0, 128}), -5);

    const std::filesystem::path res = FEATHERPOP_SOURCE_DIR "/assets/res";
    int checked = 0;
    for (const auto& file : std::filesystem::directory_iterator(res)) {
        if (file.path().extension() != ".csb") continue;
        SCOPED_TRACE(file.path().filename().string());
        std::ifstream in(file.path());
        const nlohmann::json doc = nlohmann::json::parse(in, nullptr, true, true);
        const std::string layout = "res/" + file.path().filename().string();
        for (const TextEntry& entry : textsOf(doc["root"])) {
            // The level info dialog puts a red badge under each prop count
            // when it fills them in; the layout alone has none.
            if (entry.name == "BtnItemNum") continue;
            // A fresh copy per text: its panels shown, every panel beside
            // them that holds texts of its own hidden, and no text drawn.
            Ref<Node> root = ui::LayoutReader::createNodeWithFile(layout);
            ASSERT_TRUE(root);
            screen.scene().addChild(root);
            Node* node = ui::Helper::seekNodeByName(root.get(), entry.name);
            ASSERT_TRUE(node) << entry.name;
            forEachText(root.get(), [](Node* t) { t->setVisible(false); });
            for (Node* up = node->getParent(); up && up != root.get(); up = up->getParent()) {
                up->setVisible(true);
                for (const Ref<Node>& beside : up->getParent()->getChildren()) {
                    bool holdsTexts = false;
                    forEachText(beside.get(), [&](Node*) { holdsTexts = true; });
                    if (beside.get() != up && holdsTexts) beside->setVisible(false);
                }
            }
            screen.draw();
            const Rect box = node->getBoundingBox();
            const Vec2 a = node->getParent()->convertToWorldSpace(box.origin);
            const Vec2 b = node->getParent()->convertToWorldSpace({box.getMaxX(), box.getMaxY()});
            int n = 0;
            const Color3B behind = contrast::meanIn([&](float x, float y) { return screen.at(x, y); },
                                                    contrast::boxBetween(a, b), Size{480.f, 800.f}, &n);
            root->removeFromParent();
            if (n == 0) continue;  // off screen: nothing to read
            const double ratio = entry.outlined ? contrast::ratio(entry.fill, entry.outline)
                                                : contrast::ratio(entry.fill, behind);
            EXPECT_GE(ratio, 4.5) << entry.name << (entry.outlined ? " against its outline" : "")
                                  << ", behind it rgb(" << int(behind.r) << ", " << int(behind.g) << ", "
                                  << int(behind.b) << ")";
            ++checked;
        }
    }
    EXPECT_GT(checked, 0);
}
