// The end-of-play dialogs as a player meets them: each layout loaded by the
// real layout reader over the built asset root, with the widgets the dialog
// code looks up, dressed the way the code dresses it (skeletons in their
// holders part-way through their animations, numbers in their labels), drawn
// off screen and written to build/screenshots/<layout>.png to be looked at.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/Layer.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/sprites/Sprite.h"
#include "engine/text/Label.h"
#include "engine/ui/Button.h"
#include "engine/ui/Helper.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/ListView.h"
#include "engine/ui/TextAtlas.h"
#include "engine/ui/Widget.h"
#include "tests/engine/render/RenderTestSupport.h"

namespace {

using namespace quill;
using namespace quill::test;

// Names without an extension; the constructor below adds ".plist".
const char* const kAtlases[] = {"img/texture", "img/goldTexture", "img/plistGift", "img/plistGuide",
                                "img/plistUi", "img/plistUi1",    "img/plistUi2"};

// The dialog scene: the built assets, the game's atlases, and the board
// dimmed by the dialogs' grey backdrop.
class DialogScreen : public PixelScene {
public:
    // The search path comes first because the atlases are found through it. The layers lie behind
    // the layout, which is added at 0: the sky at -10 and half-transparent black at -5, which
    // darkens (124, 200, 248) to about (62, 100, 124).
    DialogScreen() {
        FileUtils::getInstance()->setSearchPaths({FEATHERPOP_BINARY_DIR "/assets/"});
        for (const char* a : kAtlases)
            SpriteFrameCache::getInstance()->addSpriteFramesWithFile(std::string(a) + ".plist");
        scene().addChild(LayerColor::create({124, 200, 248, 255}), -10);
        scene().addChild(LayerColor::create({0, 0, 0, 128}), -5);
    }
};

// Plays first once and queues then behind it on the same track; loop applies to the second
// animation only. How far a picture gets into the pair depends on the shot's seconds. Null when
// the files cannot be loaded, which put() accepts.
Ref<SkeletonAnimation> skeleton(const std::string& name, const char* first, const char* then, bool loop) {
    Ref<SkeletonAnimation> s =
        SkeletonAnimation::createWithFiles("spine/" + name + ".json", "spine/" + name + ".atlas");
    EXPECT_TRUE(s) << name;
    if (!s) return nullptr;
    s->setAnimation(0, first, false);
    s->addAnimation(0, then, loop, 0);
    return s;
}

// Does nothing without a holder or a child. A missing holder is reported by the check of the
// shot's names, and a missing skeleton by skeleton() itself, so neither needs a second failure
// here.
void put(Node* root, const char* holder, Ref<Node> child, int z = 0) {
    Node* h = ui::Helper::seekNodeByName(root, holder);
    if (h && child) h->addChild(child, z);
}

// Passes over a widget that is missing or is not a TextAtlas, leaving the text of the layout file
// in the picture.
void setAtlasText(Node* root, const char* name, const std::string& text) {
    if (auto* t = ui::Helper::seekByName<ui::TextAtlas>(root, name)) t->setString(text);
}

void show(Node* root, const char* name, bool visible) {
    if (Node* n = ui::Helper::seekNodeByName(root, name)) n->setVisible(visible);
}

// The first-win bird where it stops after sliding in, as the win dialog
// builds it.
void addFirstWinBird(Node& root) {
    // On a screen of 480 by 800 the bird lands at x = 480 + 130 - 200 = 410 and y = 800 / 3 + 20,
    // about 287.
    Size vis = Director::getInstance()->getVisibleSize();
    Ref<Sprite> bird = Sprite::createWithSpriteFrameName("img/ui/FirstWinBird.png");
    ASSERT_TRUE(bird);
    bird->setPosition({vis.width + 130 - 200, vis.height / 3 + 20});
    // The positions are relative to the bird, since the three pictures become its children and
    // move with it.
    for (auto [frame, at] :
         {std::pair{"chongwushuoming.png", Vec2{10, 180}}, std::pair{"FirstWinLabel.png", Vec2{10, 200}},
          std::pair{"icon1.png", Vec2{-20, 165}}}) {
        Ref<Sprite> s = Sprite::createWithSpriteFrameName(std::string("img/ui/") + frame);
        ASSERT_TRUE(s) << frame;
        s->setPosition(at);
        bird->addChild(s);
    }
    // The last child at this point is icon1.png, the final one of the loop. The line has to stay
    // ahead of the amount label, which is added to the same bird further down.
    bird->getChildren().back()->setScale(0.8f);
    // The strip's cells are 18 by 16 and start at '.', so a digit's cell follows from its
    // character code: '0' is cell 2 and the '2' of "200" is cell 4.
    Ref<Label> amount = Label::createWithCharMap("img/num/shuzi11.png", 18, 16, '.');
    ASSERT_TRUE(amount);
    amount->setString("200");
    // Anchored at the middle of its left edge, so a longer number grows to the right and keeps its
    // start at x = 0.
    amount->setAnchorPoint({0, 0.5f});
    amount->setScale(1.1f);
    amount->setPosition({0, 165});
    bird->addChild(amount, 3);
    root.addChild(bird, 2);
}

struct Shot {
    const char* file;                // under res/
    const char* picture;             // under build/screenshots/
    std::vector<const char*> names;  // what the dialog code looks up
    // Called with the layout already in the scene and its names checked, before any animation time
    // has passed.
    std::function<void(Node&)> dress;
    double seconds;  // of animation before the picture
};

// Every widget a Text, button or picture: inside the design screen, so
// nothing is cut off on the smallest phones.
void expectOnScreen(Node* n, const std::string& layout) {
    // A hidden node ends the walk for its whole subtree, so panels a dialog keeps for another
    // state are not measured.
    if (!n->isVisible()) return;
    // Direct children of a list are not measured, as a list can scroll them past the edge, but the
    // walk still goes down into them. The node needs a parent, because its box is given in the
    // parent's space.
    if (dynamic_cast<ui::Widget*>(n) && !dynamic_cast<ui::ListView*>(n->getParent())) {
        Rect box = n->getBoundingBox();
        Vec2 lo = n->getParent()->convertToWorldSpace({box.getMinX(), box.getMinY()});
        Vec2 hi = n->getParent()->convertToWorldSpace({box.getMaxX(), box.getMaxY()});
        // The design screen is 480 by 800; half a unit of slack on each side absorbs rounding in
        // the conversion to world space.
        EXPECT_TRUE(lo.x >= -0.5f && lo.y >= -0.5f && hi.x <= 480.5f && hi.y <= 800.5f)
            << layout << ": " << n->getName() << " spans (" << lo.x << ", " << lo.y << ") to (" << hi.x
            << ", " << hi.y << ")";
    }
    for (const auto& c : n->getChildren()) expectOnScreen(c.get(), layout);
}

}  // namespace

TEST(EndDialogLayouts, eachLoadsWithItsNamedWidgetsAndIsPhotographed) {
    const Shot shots[] = {
        {"UIPauseDialog.csb",
         "UIPauseDialog.png",
         {"Panel_1", "ExitButton", "ContinueBtn", "Close", "Button_9", "AudioPanel", "MusicPanel",
          "MusicButton", "MusicCloseImg", "VoicePanel", "VoiceButton", "VoiceCloseImg"},
         [](Node& r) { show(&r, "VoiceCloseImg", true); },
         0},
        {"UIWinDialog.csb",
         "UIWinDialog.png",
         {"BasePanel", "TitleChapter", "LabelLevel", "CloseButton", "NextButton", "StarNode1", "StarNode2",
          "StarNode3", "CenterNode", "ScorePanel", "LabelScore", "LabelCoin"},
         [](Node& r) {
             setAtlasText(&r, "LabelLevel", "12");
             setAtlasText(&r, "LabelScore", "12000");
             setAtlasText(&r, "LabelCoin", "225");
             // The three stars share one skeleton file but are separate instances, as a node can
             // have only one parent. The bursts on two of them go in at z 1 to be drawn over the
             // star.
             for (const char* n : {"StarNode1", "StarNode2", "StarNode3"})
                 put(&r, n, skeleton("xinxin", "stand", "stand2", true));
             put(&r, "StarNode2", skeleton("starstx", "animations", "animations2", false), 1);
             put(&r, "StarNode1", skeleton("starstx", "animations", "animations2", false), 1);
             put(&r, "CenterNode", skeleton("shengli", "stand2", "stand", true));
             addFirstWinBird(r);
         },
         1.3},
        {"UILoseDialog.csb",
         "UILoseDialog.png",
         {"BasePanel", "CloseButton", "AgainButton", "HeartNode", "BirdNode"},
         [](Node& r) {
             put(&r, "HeartNode", skeleton("poxin", "stand", "stand2", true));
             put(&r, "BirdNode", skeleton("niao001", "die", "die2", true));
         },
         1.2},
        {"UIContinueDialog.csb",
         "UIContinueDialog.png",
         {"BasePanel", "CloseButton", "ContinueButton", "Ball", "Label", "CountNum"},
         [](Node& r) { setAtlasText(&r, "CountNum", "4"); },
         0},
        {"UIContinueDialog.csb",
         "UIContinueDialog-time.png",
         {"Ball", "Label"},
         [](Node& r) {
             // The other state of the same layout: the code swaps both pictures, and PLIST makes
             // the names refer to frames of the loaded atlases instead of files.
             ui::Helper::seekByName<ui::ImageView>(&r, "Ball")
                 ->loadTexture("img/ui/skill8.png", ui::TextureResType::PLIST);
             ui::Helper::seekByName<ui::ImageView>(&r, "Label")
                 ->loadTexture("img/ui/UIContinueTxt02.png", ui::TextureResType::PLIST);
         },
         0},
        {"UILifeShopDialog.csb",
         "UILifeShopDialog.png",
         {"Panel_5", "Panel_1", "ListView_1", "CloseButton", "FreeButton", "Panel_4", "Button_2"},
         [](Node&) {},
         0},
        {"UIAdDialog.csb",
         "UIAdDialog.png",
         {"Panel_1", "Panel_2", "Panel_3", "Image_4", "Image_5", "AtlasLabel_1", "OKButton"},
         [](Node&) {},
         0},
        {"UIAdDialog.csb",
         "UIAdDialog-life.png",
         {"Panel_3", "Image_5", "AtlasLabel_1"},
         [](Node& r) {
             // The dialog's second state: Panel_3 and Image_5 take the place of Panel_2 and
             // Image_4, so the pair shown in the previous picture has to be hidden.
             show(&r, "Panel_2", false);
             show(&r, "Panel_3", true);
             show(&r, "Image_4", false);
             show(&r, "Image_5", true);
             setAtlasText(&r, "AtlasLabel_1", "1");
         },
         0},
    };
    const std::string dir = FEATHERPOP_BINARY_DIR "/screenshots/";
    std::filesystem::create_directories(dir);
    for (const Shot& s : shots) {
        SCOPED_TRACE(s.picture);
        DialogScreen screen;
        Ref<Node> root;
        {
            // The capture lives only as long as this block, so it judges the loading alone and not
            // what dressing or drawing may log.
            LogCapture logs;
            root = ui::LayoutReader::createNodeWithFile(std::string("res/") + s.file);
            ASSERT_TRUE(root) << logs.joined();
            EXPECT_EQ(logs.joined(), "");  // every picture, font and digit strip was found
        }
        // Checked before dressing, because put(), setAtlasText() and show() pass over a missing
        // name in silence and the picture would merely look wrong.
        for (const char* name : s.names)
            EXPECT_NE(ui::Helper::seekNodeByName(root.get(), name), nullptr) << s.file << " has no " << name;
        root->setPosition({0, 0});
        screen.scene().addChild(root);
        s.dress(*root);
        screen.harness().runSeconds(s.seconds);
        // This frame runs even for shots with 0 seconds, so a layout that has just been dressed
        // gets an update before it is drawn.
        screen.harness().runFrames(1);
        screen.draw();
        ASSERT_TRUE(screen.target().saveScreenshot(dir + s.picture));
        // Comes after the picture is saved, so a widget that sticks out can be looked at in the
        // screenshot. It measures the dressed dialog, including what was shown or hidden.
        expectOnScreen(root.get(), s.file);
    }
}

// The life shop's four rows are buy buttons the code tags by their place.
TEST(EndDialogLayouts, theLifeShopListsFourPacksEachWithABuyButton) {
    DialogScreen screen;
    Ref<Node> root = ui::LayoutReader::createNodeWithFile("res/UILifeShopDialog.csb");
    ASSERT_TRUE(root);
    auto* list = ui::Helper::seekByName<ui::ListView>(root.get(), "ListView_1");
    ASSERT_TRUE(list);
    // Fatal, since the loop asks for items 0 to 3 and must not run on a shorter list.
    ASSERT_EQ(list->getItemCount(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        Node* item = list->getItem(i);
        // The rows all carry the same names, so the button is sought inside its own item; a search
        // from the root could keep finding one row's button and hide that another has none.
        EXPECT_EQ(item->getName(), "Panel_4");
        EXPECT_NE(ui::Helper::seekByName<ui::Button>(item, "Button_2"), nullptr) << i;
    }
}
