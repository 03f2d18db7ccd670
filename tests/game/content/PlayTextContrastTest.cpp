// Every text play draws on its art reads at 4.5:1 or better against what is
// really behind it. The real play scene of the first five levels (one of each
// stage kind) is drawn headless at a phone's usual size and at a tall one:
// the HUD with a score, coins and the level's own counters, a toast over it,
// the stage guide card and the tutorial's tips. Each time every text is
// hidden for one frame, and a text's fill is compared with the mean colour
// of its box in that frame. Digit strips are read by their fill, as their
// thin edge does not carry the shape at a glance. With FEATHERPOP_SHEETS_DIR
// set the frames are written there (play-text-*.png) to be looked at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/OffscreenRenderer.h"
#include "engine/text/Label.h"
#include "game/data/XmlDataMgr.h"
#include "game/playui/PopupToolsLayer.h"
#include "game/playui/TransparentLayer.h"
#include "game/playui/UIGuideLayer.h"
#include "game/playui/UiGameLayer.h"
#include "game/shops/DaoJuPopLayer.h"
#include "tests/game/content/Contrast.h"
#include "tests/game/play/PlayFixture.h"

using namespace quill;

namespace {

// The digit strips by their cell height, which is a one-line label's height.
const std::map<int, const char*> kStripsByHeight = {{16, "img/num/shuzi11.png"},
                                                    {17, "img/num/shuzi2.png"},
                                                    {28, "img/num/shuzi3.png"},
                                                    {50, "img/num/shuzi4.png"}};

// The layouts play shows its texts in, read as the layouts' own test reads
// them: a text with a thick outline is read against that outline.
std::map<std::string, contrast::TextEntry> layoutTexts() {
    std::map<std::string, contrast::TextEntry> out;
    std::ifstream in(FEATHERPOP_SOURCE_DIR "/assets/res/UIGuideLayer.csb");
    const nlohmann::json doc = nlohmann::json::parse(in, nullptr, true, true);
    for (const contrast::TextEntry& t : contrast::textsOf(doc["root"])) out[t.name] = t;
    return out;
}

bool drawn(const Node* n) {
    for (; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

void forEachLabel(Node* n, const std::function<void(Label*)>& f) {
    if (auto* l = dynamic_cast<Label*>(n)) f(l);
    for (const Ref<Node>& c : n->getChildren()) forEachLabel(c.get(), f);
}

template <class T>
T* findFirst(Node* n) {
    if (auto* t = dynamic_cast<T*>(n)) return t;
    for (const Ref<Node>& c : n->getChildren())
        if (T* t = findFirst<T>(c.get())) return t;
    return nullptr;
}

struct PlayTextContrastTest : playtest::PlayFixture, ::testing::WithParamInterface<float> {
    OffscreenRenderer* target = nullptr;
    Size screen{480.f, GetParam()};
    int measured = 0;
    const std::map<std::string, contrast::TextEntry> layouts = layoutTexts();

    HeadlessHarness::Options harnessOptions() override {
        HeadlessHarness::Options o;
        o.pixels = screen;
        auto r = std::make_unique<OffscreenRenderer>(screen);
        target = r.get();
        o.renderer = std::move(r);
        return o;
    }
    void SetUp() override {
        PlayFixture::SetUp();
        XmlDataMgr::getInstance()->initXmlData();
    }

    Color4B at(float x, float y) const { return target->readPixel(int(x), int(screen.height - y)); }

    // The fill the player reads: the strip's fill or the TrueType colour,
    // under the node's tint.
    static Color3B fillOf(const Label* l) {
        const Color3B tint = l->getDisplayedColor();
        if (l->getKind() == Label::Kind::TrueType) {
            const Color4B c = l->getTextColor();
            return contrast::tinted({c.r, c.g, c.b}, tint);
        }
        const auto strip = kStripsByHeight.find(int(l->getContentSize().height + 0.5f));
        if (strip == kStripsByHeight.end()) {
            ADD_FAILURE() << "digits of an unknown strip: \"" << l->getString() << "\"";
            return {255, 255, 255};
        }
        return contrast::tinted(contrast::stripFill(strip->second), tint);
    }

    // Every text drawn under `from`, read against the frame drawn with every
    // text of the scene hidden.
    void expectTextsRead(Node* from, const std::string& shot) {
        std::vector<Label*> texts;
        forEachLabel(from, [&](Label* l) {
            if (drawn(l) && !l->getString().empty() && l->getDisplayedOpacity() > 0) texts.push_back(l);
        });
        Director::getInstance()->drawScene();
        if (const char* dir = std::getenv("FEATHERPOP_SHEETS_DIR")) {
            EXPECT_TRUE(target->saveScreenshot(std::string(dir) + "/play-text-" + shot + ".png"));
        }
        std::vector<Label*> hidden;
        forEachLabel(h->scene(), [&](Label* l) {
            if (l->isVisible()) hidden.push_back(l), l->setVisible(false);
        });
        Director::getInstance()->drawScene();
        for (Label* l : hidden) l->setVisible(true);

        for (const Label* l : texts) {
            const Size s = l->getContentSize();
            const Vec2 a = l->convertToWorldSpace({0.f, 0.f}),
                       b = l->convertToWorldSpace({s.width, s.height});
            const Color3B behind = contrast::meanIn([this](float x, float y) { return at(x, y); },
                                                    contrast::boxBetween(a, b), screen);
            const Color3B fill = fillOf(l);
            const auto layout = l->getParent() ? layouts.find(l->getParent()->getName()) : layouts.end();
            if (layout != layouts.end() && layout->second.outlined) {
                EXPECT_GE(contrast::ratio(fill, layout->second.outline), 4.5)
                    << shot << ": " << layout->first;
                ++measured;
                continue;
            }
            EXPECT_GE(contrast::ratio(fill, behind), 4.5)
                << shot << ": \"" << l->getString() << "\" at (" << int(a.x) << ", " << int(a.y)
                << "), fill rgb(" << int(fill.r) << ", " << int(fill.g) << ", " << int(fill.b) << ") on rgb("
                << int(behind.r) << ", " << int(behind.g) << ", " << int(behind.b) << ")";
            ++measured;
        }
    }

    // The game's own level, as play reads it from the record's folder.
    PhysicsScene* playLevel(int level) {
        const std::string file =
            FEATHERPOP_BINARY_DIR "/assets/chapterjson/level" + std::to_string(level) + ".json";
        return play(FileUtils::getInstance()->getStringFromFile(file), level - 1);
    }

    std::string shotName(int level, const char* what) const {
        return "level" + std::to_string(level) + "-" + what + "-" + std::to_string(int(screen.height));
    }
};

}  // namespace

// The HUD of each stage kind under way, with coins collected and a toast.
TEST_P(PlayTextContrastTest, theHudAndAToastReadOnThePlayScene) {
    for (int level = 1; level <= 5; ++level) {
        SCOPED_TRACE(level);
        PhysicsScene* p = playLevel(level);
        start(p);
        h->runSeconds(1.0);  // the slingshot loaded, the time board slid in
        UiGameLayer* hud = p->getUiGameLayer();
        ASSERT_TRUE(hud);
        PopupToolsLayer::showToast(hud, XmlDataMgr::getInstance()->getPropValue(2, XmlDataMgr::kBuyInfo),
                                   "fonts/Marker Felt.ttf");
        h->runSeconds(PopupToolsLayer::getToastTime() / 5);  // faded in
        // The widest values the plates must stretch to. Play sets the counts
        // from its own every frame: these hold for the frames drawn without
        // one run, and a kind without a counter keeps it hidden.
        hud->setFenshu(98480);
        hud->setCoins(137);
        hud->setButterfly(12, 12);
        hud->setShengYuQiuShuValue(123);
        expectTextsRead(h->scene(), shotName(level, "hud"));
    }
    EXPECT_GT(measured, 0);
}

// The purchase popup a prop button opens during play when none is left, with
// too few coins: the title, description, quantity, total and warning.
TEST_P(PlayTextContrastTest, thePurchasePopupReadsOverPlay) {
    PhysicsScene* p = playLevel(1);
    start(p);
    h->runSeconds(1.0);
    GameData::shared()->pJinbiNumber = 0;
    GameData::shared()->pPropsNum_QiCai = 0;
    UiGameLayer* hud = p->getUiGameLayer();
    hud->menuSkillCallback(hud->getPropButton(2));
    DaoJuPopLayer* popup = findFirst<DaoJuPopLayer>(hud);
    ASSERT_TRUE(popup);
    h->runSeconds(0.5);
    ASSERT_TRUE(popup->isNotEnough());
    expectTextsRead(popup, "purchase-popup-" + std::to_string(int(screen.height)));
}

// The stage guide card of each kind that has one (the timed run of level 5
// has none), and the tutorial tips that follow it on the first levels.
TEST_P(PlayTextContrastTest, theGuideCardsAndTipsReadOnThePlayScene) {
    tutorial = true;
    int tips = 0;
    for (int level = 1; level <= 4; ++level) {
        SCOPED_TRACE(level);
        PhysicsScene* p = playLevel(level);
        // The scene left behind still runs the frame the new one starts in.
        h->runFrames(1);
        GameData::shared()->guideShown = false;
        for (int i = 0; i < 60 * 6 && !findFirst<UIGuideLayer>(p); ++i) h->runFrames(1);
        UIGuideLayer* card = findFirst<UIGuideLayer>(p);
        ASSERT_TRUE(card);
        h->runSeconds(0.8);  // in place
        expectTextsRead(card, shotName(level, "card"));
        h->tap({240.f, 400.f});
        h->runSeconds(1.0);
        // The first levels go on with a tip of the tutorial.
        TransparentLayer* tip = nullptr;
        for (int i = 0; i < 60 * 6 && !(tip = findFirst<TransparentLayer>(p)); ++i) h->runFrames(1);
        if (tip) {
            h->runSeconds(0.5);
            expectTextsRead(tip, shotName(level, "tip"));
            ++tips;
        }
    }
    EXPECT_GT(tips, 0);
}

INSTANTIATE_TEST_SUITE_P(Screens, PlayTextContrastTest, ::testing::Values(800.f, 1040.f),
                         [](const ::testing::TestParamInfo<float>& i) {
                             return "h" + std::to_string(int(i.param));
                         });
