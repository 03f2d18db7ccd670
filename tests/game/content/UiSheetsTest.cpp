// The built interface art of play, put together the way the screens place
// it and drawn by the real engine: the HUD of a timed and of a rescue stage,
// the question box and the toast, every tutorial card through the layout
// reader, and the digit strips and tips font.
//
// With FEATHERPOP_SHEETS_DIR set, each screen is also written there as a PNG
// (ui-hud-*.png, ui-popup.png, ui-guide-*.png, ui-text.png), to be looked at
// after changing the art.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/core/Director.h"
#include "engine/draw/ProgressTimer.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Log.h"
#include "engine/render/OffscreenRenderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/sprites/Sprite.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/text/BitmapFont.h"
#include "engine/text/Label.h"
#include "engine/text/TrueTypeText.h"
#include "engine/ui/Helper.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemSprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextBMFont.h"
#include "tests/support/HeadlessHarness.h"

namespace {

using namespace quill;

constexpr float W = 480, H = 800;
const char* const kMyAtlases[] = {"img/plistGift", "img/plistGuide", "img/plistUi", "img/plistUi1",
                                  "img/plistUi2"};

// The frame lines of our manifest fragment.
std::vector<std::string> manifestFrames() {
    std::ifstream in(FEATHERPOP_SOURCE_DIR "/assets/manifest/ui.txt");
    std::vector<std::string> out;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line.substr(0, line.find('#')));
        std::string kind, name;
        if (words >> kind >> name && kind == "frame") out.push_back(name);
    }
    return out;
}

// The engine booted headless over the built asset root, one pixel per
// design point, with the game's atlases loaded as the loading scene does.
class Screen {
public:
    Screen() {
        HeadlessHarness::Options o;
        o.pixels = {W, H};
        auto target = std::make_unique<OffscreenRenderer>(o.pixels);
        target_ = target.get();
        o.renderer = std::move(target);
        harness_ = std::make_unique<HeadlessHarness>(std::move(o));
        savedPaths_ = FileUtils::getInstance()->getSearchPaths();
        FileUtils::getInstance()->setSearchPaths({FEATHERPOP_BINARY_DIR "/assets/"});
        scene_ = Scene::create();
        harness_->runScene(scene_);
    }
    ~Screen() {
        scene_ = nullptr;
        harness_.reset();
        SpriteFrameCache::getInstance()->removeSpriteFrames();
        BitmapFont::purgeCache();
        TrueTypeText::clearCache();
        TextureCache::getInstance()->removeAllTextures();
        FileUtils::getInstance()->setSearchPaths(savedPaths_);
    }
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    // Ours must load; the board's own atlas only dresses the screenshots.
    void loadAtlases() {
        auto* cache = SpriteFrameCache::getInstance();
        cache->addSpriteFramesWithFile("img/texture.plist");
        for (const char* a : kMyAtlases)
            EXPECT_TRUE(cache->addSpriteFramesWithFile(std::string(a) + ".plist")) << a;
    }

    Scene& scene() { return *scene_; }
    HeadlessHarness& harness() { return *harness_; }
    void draw() {
        harness_->runFrames(1);
        Director::getInstance()->drawScene();
    }
    // The pixel under a design point (y up).
    Color4B at(float x, float y) { return target_->readPixel(int(x), int(H - y)); }
    void save(const std::string& name) {
        if (const char* dir = std::getenv("FEATHERPOP_SHEETS_DIR")) {
            EXPECT_TRUE(target_->saveScreenshot(std::string(dir) + "/" + name)) << name;
        }
    }

private:
    std::unique_ptr<HeadlessHarness> harness_;
    OffscreenRenderer* target_ = nullptr;
    std::vector<std::string> savedPaths_;
    Ref<Scene> scene_;
};

Ref<Sprite> frame(const std::string& name) {
    Ref<Sprite> s = Sprite::createWithSpriteFrameName(name);
    EXPECT_TRUE(s) << name;
    return s;
}

Ref<Label> digits(const std::string& text) {
    Ref<Label> l = Label::createWithCharMap("img/num/shuzi11.png", 18, 16, '.');
    EXPECT_TRUE(l);
    if (l) l->setString(text);
    return l;
}

// Sky behind everything, as the play background shows through the board.
void addSky(Node& parent) {
    parent.addChild(LayerColor::create({150, 210, 245, 255}), -10);
    Ref<LayerColor> low = LayerColor::create({200, 236, 255, 255}, W, H / 2);
    parent.addChild(low, -9);
}

// A few rows of board balls under the top bar, the launcher and the ready
// ball, so the HUD is seen over what it frames. Drawn only when the board's
// atlas is there.
void addBoard(Node& parent) {
    if (!SpriteFrameCache::getInstance()->getSpriteFrameByName("img/game/qiu001.png")) return;
    const char* rows[] = {"123456654321", "54321123456", "661122334455", "3344..6611"};
    for (int line = 0; line < 4; ++line)
        for (int k = 0; rows[line][k]; ++k) {
            if (rows[line][k] == '.') continue;
            Ref<Sprite> b =
                Sprite::createWithSpriteFrameName(std::string("img/game/qiu00") + rows[line][k] + ".png");
            b->setScale(0.94f);
            b->setPosition({20.f + 40 * k + (line % 2 ? 20 : 0), 730.f - 20 - 34 * line});
            parent.addChild(b, 0);
        }
    for (auto [x, y, t] : {std::tuple{240.f, 180.f, '3'}, std::tuple{150.f, 150.f, '5'}}) {
        Ref<Sprite> b = Sprite::createWithSpriteFrameName(std::string("img/game/qiu00") + t + ".png");
        b->setPosition({x, y});
        parent.addChild(b, 0);
    }
}

struct HudCase {
    const char* name;
    int stageKind;  // 1 timed, 3 rescue
    int counts[5];  // owned count per slot; slot 1 (aim) always shows max
};

// The HUD as play builds it: every number is the place the HUD gives it.
struct Hud {
    Ref<Layer> layer;
    Vec2 starAt[3];
    Vec2 barCentre;
};

Hud buildHud(Node& parent, const HudCase& c, int score, const int thresholds[3]) {
    Hud hud;
    hud.layer = Layer::create();
    Layer& l = *hud.layer;
    parent.addChild(hud.layer, 10);

    Ref<Sprite> top = frame("img/game/bg1.png");
    Size ts = top->getContentSize();
    top->setPosition({ts.width / 2, H - ts.height / 2});
    l.addChild(top);

    Ref<Sprite> caption = frame("img/game/fenshu.png");
    Size cs = caption->getContentSize();
    caption->setScale(0.8f);
    float captionY = H - cs.height / 2 - 10;
    caption->setPosition({cs.width / 2 + 5, captionY});
    l.addChild(caption);
    Ref<Label> scoreLabel = digits(std::to_string(score));
    scoreLabel->setAnchorPoint({0, 0.5f});
    scoreLabel->setPosition({cs.width / 2 + 5 + cs.width * 0.8f / 2 + 4, captionY});
    l.addChild(scoreLabel);

    Ref<Sprite> barFrame = frame("img/game/progress_bar_bg.png");
    barFrame->setPosition({260, captionY});
    l.addChild(barFrame);
    Ref<ProgressTimer> bar = ProgressTimer::create(frame("img/game/progress_bar.png"));
    bar->setType(ProgressTimer::Type::Bar);
    bar->setMidpoint({0, 0});
    bar->setBarChangeRate({1, 0});
    bar->setPosition({260, captionY});
    bar->setPercentage(100.f * score / thresholds[2]);
    l.addChild(bar);
    hud.barCentre = {260, captionY};

    Size bs = bar->getSprite()->getContentSize();
    for (int k = 0; k < 3; ++k) {
        Ref<Sprite> marker = frame("img/game/xing001.png");
        Size ms = marker->getContentSize();
        Ref<Sprite> filled = frame("img/game/xing002.png");
        filled->setPosition({ms.width / 2, bs.height});
        filled->setVisible(score >= thresholds[k]);
        marker->addChild(filled);
        Ref<Sprite> tick = frame("img/game/xingjiao.png");
        tick->setPosition({ms.width / 2, bs.height + 15});
        marker->addChild(tick);
        hud.starAt[k] = {260 - bs.width / 2 + float(thresholds[k]) / thresholds[2] * bs.width,
                         captionY - bs.height / 2 - 5};
        marker->setPosition(hud.starAt[k]);
        l.addChild(marker);
    }

    if (c.stageKind == 0 || c.stageKind == 3) {
        Ref<Sprite> slash = frame("img/game/fengang.png");
        slash->setPosition({390, captionY - 20});
        l.addChild(slash);
        Ref<Label> got = digits("2");
        got->setAnchorPoint({1, 0.5f});
        got->setPosition({385, captionY - 20});
        l.addChild(got);
        Ref<Label> total = digits("6");
        total->setAnchorPoint({0, 0.5f});
        total->setPosition({395, captionY - 20});
        l.addChild(total);
        if (c.stageKind == 3) {
            if (Ref<SkeletonAnimation> bird =
                    SkeletonAnimation::createWithFiles("spine/littlebird.json", "spine/littlebird.atlas")) {
                bird->setPosition({390, captionY + 5});
                bird->setTimeScale(0.3f);
                bird->setAnimation(0, "stand", true);
                l.addChild(bird);
            }
        }
    }

    Ref<Menu> menu = Menu::create();
    l.addChild(menu, 2);
    auto button = [&](const std::string& image, Vec2 at) {
        Ref<Sprite> normal = frame(image), pressed = frame(image);
        pressed->setScale(1.1f);
        Size s = normal->getContentSize();
        pressed->setPosition({-s.width * 0.05f, -s.height * 0.05f});
        Ref<MenuItemSprite> item = MenuItemSprite::create(normal, pressed);
        item->setPosition(at);
        menu->addChild(item);
        return item;
    };
    Ref<Sprite> pauseProbe = frame("img/game/zhanting.png");
    Size ps = pauseProbe->getContentSize();
    button("img/game/zhanting.png", {W - ps.width / 2 - 5, H - ps.height / 2 - 5});

    Ref<Sprite> bottom = frame("img/game/bg2.png");
    bottom->setAnchorPoint({0, 0});
    l.addChild(bottom, 1);

    // Slots left to right: bomb, aim, rainbow, pierce, then +5 balls or +10 s.
    const char* icons[] = {"skill3", "skill2", "skill4", "skill1", c.stageKind == 1 ? "skill8" : "skill7"};
    for (int i = 0; i < 5; ++i) {
        Ref<Sprite> bubble = frame("img/game/paopao.png");
        Size bb = bubble->getContentSize();
        Vec2 at{96.f * i + 48, bb.height / 2 + 5};
        bubble->setPosition(at);
        l.addChild(bubble, 3);
        Ref<Sprite> badge = frame("img/game/paopaojia001.png");
        badge->setPosition({70, 10});
        bubble->addChild(badge);
        if (i == 1) {
            Ref<Sprite> max = frame("img/game/max.png");
            max->setPosition({17, 20});
            badge->addChild(max);
        } else if (c.counts[i] < 1) {
            Ref<Sprite> plus = frame("img/game/paopaojia002.png");
            plus->setPosition({17, 20});
            badge->addChild(plus);
        } else {
            Ref<Label> n = digits(std::to_string(c.counts[i]));
            n->setPosition({17, 20});
            badge->addChild(n);
        }
        Ref<MenuItemSprite> item = button(std::string("img/ui/") + icons[i] + ".png", at);
        if (i == 1) item->setEnabled(false);
    }

    if (c.stageKind == 1) {
        Ref<Sprite> board = frame("img/game/scoreboard.png");
        Size sb = board->getContentSize();
        board->setPosition({W - sb.width / 2, 180});
        Ref<Label> secs = digits("45");
        secs->setPosition({37, 53});
        board->addChild(secs);
        l.addChild(board, 1);
    } else {
        Ref<Label> left = digits("18");
        left->setPosition({165, 135});
        l.addChild(left, 1);
    }
    return hud;
}

bool isGold(Color4B c) {
    return c.r > 200 && c.g > 140 && c.b < 120;
}
int luma(Color4B c) {
    return (30 * c.r + 59 * c.g + 11 * c.b) / 100;
}
bool isDark(Color4B c) {
    return luma(c) < 130;
}

// Every visible Text under a node, with its box in the node's space.
void collectTexts(Node* n, std::vector<ui::Text*>& out) {
    if (!n->isVisible()) return;
    if (auto* t = dynamic_cast<ui::Text*>(n)) out.push_back(t);
    for (const auto& c : n->getChildren()) collectTexts(c.get(), out);
}

}  // namespace

// Frame names are looked up across all atlases at once, so none of ours may
// share a name with another atlas (the later one would silently win), and
// every picture the screens name must be there under the name they form.
TEST(UiSheets, everyPictureTheScreensNameIsInOurAtlasesOnce) {
    Screen screen;
    auto* cache = SpriteFrameCache::getInstance();
    std::size_t separately = 0;
    for (const char* a : {"img/texture", "img/goldTexture", "img/plistGift", "img/plistGuide", "img/plistUi",
                          "img/plistUi1", "img/plistUi2"}) {
        std::string plist = std::string(a) + ".plist";
        if (!FileUtils::getInstance()->isFileExist(plist)) continue;  // not ours, not built yet
        ASSERT_TRUE(cache->addSpriteFramesWithFile(plist)) << a;
        separately += cache->getSpriteFrameCount();
        cache->removeSpriteFrames();
    }
    screen.loadAtlases();
    if (FileUtils::getInstance()->isFileExist("img/goldTexture.plist"))
        cache->addSpriteFramesWithFile("img/goldTexture.plist");
    EXPECT_EQ(cache->getSpriteFrameCount(), separately) << "a frame name is drawn in two atlases";

    std::vector<std::string> names = manifestFrames();
    ASSERT_GT(names.size(), 30u);
    // The prop pictures as the HUD, shops and rewards form them from a prop
    // number: 1 rainbow, 2 aim, 3 bomb, 4 pierce, 5 same colour, 6 five more
    // balls, 7 ten more seconds, anything else the fallback.
    const char* byProp[] = {"skill5", "skill4", "skill2", "skill3", "skill1",
                            "skill6", "skill7", "skill8", "skill5"};
    for (const char* p : byProp) names.push_back(std::string("img/ui/") + p + ".png");
    for (const auto& n : names) EXPECT_NE(cache->getSpriteFrameByName(n), nullptr) << n;

    // Sizes the HUD's placement relies on.
    auto size = [&](const char* n) { return cache->getSpriteFrameByName(n)->getOriginalSize(); };
    EXPECT_EQ(size("img/game/bg1.png").height, 70.f) << "the top bar ends where the board's ceiling is";
    EXPECT_EQ(size("img/game/bg1.png").width, W);
    EXPECT_EQ(size("img/game/xing001.png").height, 2 * size("img/game/progress_bar.png").height)
        << "the earned star, placed at the bar's height, must cover its marker";
    EXPECT_EQ(size("img/game/xing001.png"), size("img/game/xing002.png"));
    EXPECT_EQ(size("img/guide/newhand001.png"), size("img/ui/frame003.png"))
        << "both backgrounds fill Panel_1";
}

TEST(UiSheets, theHudReadsAsPlayPlacesIt) {
    const HudCase cases[] = {
        {"timed", 1, {2, 0, 0, 5, 1}},
        {"rescue", 3, {0, 0, 3, 12, 0}},
    };
    const int thresholds[] = {750, 1800, 3000};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Screen screen;
        screen.loadAtlases();
        addSky(screen.scene());
        addBoard(screen.scene());
        Hud hud = buildHud(screen.scene(), c, 1800, thresholds);
        screen.draw();
        screen.save(std::string("ui-hud-") + c.name + ".png");

        // Score 1800 of 3000: the bar is green up to 60 % and dark after.
        Color4B filled = screen.at(hud.barCentre.x - 40, hud.barCentre.y);
        Color4B empty = screen.at(hud.barCentre.x + 50, hud.barCentre.y);
        EXPECT_GT(filled.g, filled.r + 30) << "bar fill";
        EXPECT_TRUE(isDark(empty)) << "bar trough";
        // Stars at 750 and 1800 are earned (a score equal to a threshold
        // earns it), the one at 3000 is not.
        EXPECT_TRUE(isGold(screen.at(hud.starAt[0].x, hud.starAt[0].y - 4)));
        EXPECT_TRUE(isGold(screen.at(hud.starAt[1].x, hud.starAt[1].y - 4)));
        EXPECT_FALSE(isGold(screen.at(hud.starAt[2].x, hud.starAt[2].y - 4)));
        // The prop icons show through their bubbles: the bomb's dark body
        // sits in the first bubble.
        EXPECT_TRUE(isDark(screen.at(50, 36))) << "bomb under its bubble";
        // The pause button is orange.
        Color4B pause = screen.at(W - 31 - 14, H - 31);
        EXPECT_GT(pause.r, 200);
        EXPECT_LT(pause.b, 120);
    }
}

TEST(UiSheets, questionBoxAndToastsAreLegible) {
    Screen screen;
    screen.loadAtlases();
    addSky(screen.scene());
    addBoard(screen.scene());
    Ref<LayerColor> gray = LayerColor::create({0, 0, 0, 128});
    screen.scene().addChild(gray, 5);

    // Question box: background at 0.9, the message 20 points above its
    // centre, OK and Cancel on its bottom edge, Close in its corner.
    Ref<Sprite> box = frame("img/ui/djheidi.png");
    Size bs = box->getContentSize();
    box->setScale(0.9f);
    box->setPosition({W / 2, H / 2 - 40 + 150});
    screen.scene().addChild(box, 10);
    Ref<ui::Text> message =
        ui::Text::create("Not enough coins. Visit the shop for free coins?", "fonts/Marker Felt.ttf", 24);
    ASSERT_TRUE(message);
    // The box's board leaves about 370 points for a line.
    message->setTextAreaSize({370, 0});
    message->setTextHorizontalAlignment(TextHAlignment::Center);
    message->setPosition({bs.width / 2, bs.height / 2 + 20});
    box->addChild(message);
    for (auto [name, at] : {std::pair{"img/ui/menu2.png", Vec2{bs.width - 150, 50}},
                            std::pair{"img/ui/menu16.png", Vec2{150, 50}},
                            std::pair{"img/ui/menu12.png", Vec2{bs.width - 30, bs.height - 30}}}) {
        Ref<Sprite> b = frame(name);
        b->setPosition(at);
        box->addChild(b);
    }

    // Toasts: a holder at half scale, the message at 1.8 over the
    // stretched backing sized from the number of characters. One in a
    // TrueType face, one in the tips bitmap font.
    auto toast = [&](Node* text, std::size_t chars, float y) {
        Ref<Node> holder = Sprite::create();
        holder->setScale(0.5f);
        holder->setPosition({W / 2, y});
        Ref<ui::ImageView> back = ui::ImageView::create("img/ui/blank.png", ui::TextureResType::PLIST);
        back->setScale9Enabled(true);
        back->setContentSize({float(int(chars * 32 * 1.8f + 50)), 150});
        holder->addChild(back, -1);
        text->setScale(1.8f);
        holder->addChild(text);
        screen.scene().addChild(holder, 100);
    };
    Ref<ui::Text> ttf = ui::Text::create("Not enough coins!", "fonts/Marker Felt.ttf", 24);
    ASSERT_TRUE(ttf);
    toast(ttf, 17, 200);
    Ref<ui::TextBMFont> fnt = ui::TextBMFont::create("Come back tomorrow!", "fonts/Tips/font.fnt");
    ASSERT_TRUE(fnt);
    toast(fnt, 11, 110);

    screen.draw();
    screen.save("ui-popup.png");

    // White words on the box's dark board: count the bright pixels in the
    // message's band.
    Vec2 centre = message->convertToWorldSpaceAR({0, 0});
    int bright = 0, dark = 0;
    for (int x = int(centre.x) - 170; x < int(centre.x) + 170; ++x)
        for (int y = int(centre.y) - 20; y < int(centre.y) + 20; ++y) {
            Color4B p = screen.at(float(x), float(y));
            bright += p.r > 230 && p.g > 230 && p.b > 230;
            dark += isDark(p);
        }
    EXPECT_GT(bright, 600) << "message text";
    EXPECT_GT(dark, bright) << "board behind the message";
    // The toast backing darkens what is under it, around its text.
    EXPECT_TRUE(isDark(screen.at(40, 200)));
    EXPECT_TRUE(isDark(screen.at(W / 2 - 150, 110)));
}

// The tutorial card loads with its seven panels; each guide index shows its
// panel on its background, with every word inside the card.
TEST(UiSheets, everyTutorialCardLoadsAndKeepsItsWordsOnTheCard) {
    struct Card {
        int index;
        const char* panel;
        const char* background;
    };
    const Card cards[] = {
        {0, "Panel_2", "img/guide/newhand001.png"}, {1, "Panel_3", "img/guide/newhand001.png"},
        {2, "Panel_4", "img/guide/newhand001.png"}, {3, "Panel_5", "img/guide/newhand001.png"},
        {4, "Panel_6", "img/guide/newhand001.png"}, {5, "Panel_7", "img/ui/frame003.png"},
    };
    const char* inner[] = {"Panel_2", "Panel_3", "Panel_4", "Panel_5", "Panel_6", "Panel_7"};
    for (const auto& c : cards) {
        SCOPED_TRACE(c.panel);
        Screen screen;
        screen.loadAtlases();
        addSky(screen.scene());
        addBoard(screen.scene());
        screen.scene().addChild(LayerColor::create({0, 0, 0, 128}), 5);

        std::vector<std::string> logs;
        setLogSink([&](const std::string& l) { logs.push_back(l); });
        Ref<Node> root = ui::LayoutReader::createNodeWithFile("res/UIGuideLayer.csb");
        setLogSink(nullptr);
        ASSERT_TRUE(root);
        EXPECT_TRUE(logs.empty()) << logs.front();  // every picture and font was found

        auto* card = ui::Helper::seekByName<ui::Layout>(root, "Panel_1");
        ASSERT_TRUE(card);
        card->setBackGroundImage(c.background, ui::TextureResType::PLIST);
        for (const char* p : inner) {
            auto* panel = ui::Helper::seekByName<ui::Layout>(card, p);
            ASSERT_TRUE(panel) << p;
            EXPECT_EQ(panel->getParent(), card) << p;
            panel->setVisible(std::string(p) == c.panel);
        }
        root->setPosition({0, 0});
        screen.scene().addChild(root, 10);
        screen.draw();
        screen.save(std::string("ui-guide-") + std::to_string(c.index) + ".png");

        // Every visible word sits inside the card's inner panel, clear of
        // its frame, and has been laid out.
        std::vector<ui::Text*> texts;
        collectTexts(card, texts);
        EXPECT_GE(texts.size(), 3u);
        Size cs = card->getContentSize();
        for (ui::Text* t : texts) {
            Rect box = t->getBoundingBox();  // in its parent's space
            Vec2 lo = t->getParent()->convertToWorldSpace({box.getMinX(), box.getMinY()}) -
                      card->convertToWorldSpace({0, 0});
            Vec2 hi = lo + Vec2{box.size.width, box.size.height};
            EXPECT_GT(box.size.width, 0.f) << t->getName();
            EXPECT_GE(lo.x, 16.f) << t->getName();
            EXPECT_LE(hi.x, cs.width - 16) << t->getName();
            EXPECT_GE(lo.y, 18.f) << t->getName();
            EXPECT_LE(hi.y, cs.height - 8) << t->getName();
        }
        // The card covers the middle of the screen with its own colours,
        // not the sky or the backdrop.
        Color4B body = screen.at(30 + 398, 150 + 100);
        EXPECT_GT(luma(body), 225) << "card body";
    }
}

// Digits and tips text as the game writes them: scores, counts and prices
// from the strips; the gold-mode toast in the tips font.
TEST(UiSheets, digitStripsAndTipsFontCoverWhatTheGameWrites) {
    struct Strip {
        const char* file;
        int w, h;
    };
    const Strip strips[] = {{"img/num/shuzi11.png", 18, 16}, {"img/num/shuzi2.png", 19, 17}};
    Screen screen;
    addSky(screen.scene());
    float y = 760;
    for (const auto& s : strips) {
        SCOPED_TRACE(s.file);
        std::string path = FileUtils::getInstance()->fullPathForFilename(s.file);
        SDL_Surface* img = IMG_Load(path.c_str());
        ASSERT_TRUE(img);
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(img, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(img);
        ASSERT_EQ(rgba->h, s.h) << "one row of cells";
        ASSERT_EQ(rgba->w, s.w * 13) << "'.' to ':'";
        // No glyph runs into its neighbour: the first and last column of
        // every cell are clear, and every cell draws something.
        for (int cell = 0; cell < 13; ++cell) {
            int edge = 0, ink = 0;
            for (int py = 0; py < s.h; ++py) {
                auto alpha = [&](int px) {
                    return static_cast<Uint8*>(rgba->pixels)[py * rgba->pitch + px * 4 + 3];
                };
                edge += alpha(cell * s.w) > 40;
                edge += alpha(cell * s.w + s.w - 1) > 40;
                for (int px = cell * s.w; px < (cell + 1) * s.w; ++px) ink += alpha(px) > 128;
            }
            EXPECT_EQ(edge, 0) << "cell " << cell;
            EXPECT_GT(ink, 6) << "cell " << cell;
        }
        SDL_FreeSurface(rgba);

        Ref<Label> l = Label::createWithCharMap(s.file, s.w, s.h, '.');
        ASSERT_TRUE(l);
        l->setString("1234567890/.:");
        EXPECT_EQ(l->getGlyphCount(), 13);
        l->setScale(2);
        l->setPosition({W / 2, y});
        screen.scene().addChild(l);
        y -= 50;
    }

    Ref<BitmapFont> font = BitmapFont::load("fonts/Tips/font.fnt");
    ASSERT_TRUE(font);
    for (int ch = 32; ch <= 126; ++ch) EXPECT_NE(font->getGlyph(ch), nullptr) << "char " << ch;
    const std::string lines[] = {"No daily gold plays left today.",   "Come back tomorrow!",
                                 "ABCDEFGHIJKLMNOPQRSTUVWXYZ",        "abcdefghijklmnopqrstuvwxyz",
                                 "0123456789 !\"#$%&'()*+,-./:;<=>?", "@[\\]^_`{|}~"};
    for (const auto& text : lines) {
        Ref<Label> l = Label::createWithBMFont("fonts/Tips/font.fnt", text);
        ASSERT_TRUE(l);
        EXPECT_EQ(l->getGlyphCount(), int(text.size()));
        EXPECT_LE(l->getContentSize().width, W) << text;
        l->setPosition({W / 2, y});
        screen.scene().addChild(l);
        y -= 44;
    }
    screen.draw();
    screen.save("ui-text.png");
}
