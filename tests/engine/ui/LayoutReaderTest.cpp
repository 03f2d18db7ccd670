/*
 * Loads JSON layouts through LayoutReader and checks the node tree that comes back together with
 * what was logged. Layouts reach the reader as a string or as files written to the harness's
 * writable directory and loaded by relative name. Good layouts must load with an empty log, and
 * their widgets are then looked up through Helper, measured and tapped. Bad ones run through a
 * table of cases, each of which must log exactly one line and give either null or a tree without
 * the bad part.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Layer.h"
#include "engine/ui/Helper.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiFixture.h"
#include "tests/support/ExpectLog.h"

using namespace quill;
using namespace quill::ui;
using namespace quill::ui_test;

namespace {

// Text elements need a font that really loads, so the tests that use this one depend on it being
// installed.
const char* const kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

struct LayoutReaderTest : UiTest {
    // Files are found by relative name in the harness's writable directory.
    void write(const std::string& name, const std::string& text) {
        // Names such as res/UITestPause.csb contain a directory, which has to exist before the
        // file can be written.
        std::filesystem::create_directories(std::filesystem::path(h.writableDir() + name).parent_path());
        test::writeText(h.writableDir() + name, text);
    }
};

// A pause dialog as the game builds it: a base panel that takes touches,
// buttons found by name and tag, nested panels, a holder node.
const char* const kPauseDialog = R"({
  "version": 1,
  "root": {
    "type": "Node", "name": "UIPauseDialog",
    "children": [
      { "type": "Layout", "name": "Panel_1", "position": [40, 150], "size": [400, 500],
        "touchEnabled": true, "backgroundColor": "#203050", "backgroundOpacity": 200,
        "children": [
          { "type": "Button", "name": "CloseButton", "tag": 3, "position": [350, 450],
            "normal": "ui/button.png", "pressed": "ui/button_pressed.png" },
          { "type": "Layout", "name": "AudioPanel", "position": [50, 200], "size": [300, 100],
            "children": [
              { "type": "Layout", "name": "MusicPanel", "size": [100, 100],
                "children": [
                  { "type": "Button", "name": "MusicButton", "tag": 5, "position": [50, 50],
                    "normal": "ui/button.png" },
                  { "type": "ImageView", "name": "MusicCloseImg", "position": [50, 50], "scale": 0.5,
                    "visible": false, "image": { "frame": "ui/button_disabled.png" } }
                ] }
            ] },
          { "type": "Node", "name": "HeartNode", "position": [100, 100], "zOrder": 3 }
        ] }
    ]
  }
})";

}  // namespace

// Covers the whole way from a file to a tap: load, look up, attach handlers, add to the scene,
// touch.
TEST_F(LayoutReaderTest, widgetsOfALoadedLayoutAreFoundByNameAndTagAndTakeTaps) {
    write("res/UITestPause.csb", kPauseDialog);
    Ref<Node> root = LayoutReader::createNodeWithFile("res/UITestPause.csb");
    ASSERT_TRUE(root);
    EXPECT_EQ(logs.joined(), "");

    // A direct child by name, and widgets anywhere below by name or tag.
    ASSERT_NE(root->getChildByName("Panel_1"), nullptr);
    // getChildByName looks at direct children only, and this button is a grandchild, inside
    // Panel_1.
    EXPECT_EQ(root->getChildByName("CloseButton"), nullptr);
    // Found four levels down, and although it is hidden: the search doesn't skip invisible
    // widgets.
    auto* cross = Helper::seekByName<ImageView>(root, "MusicCloseImg");
    ASSERT_NE(cross, nullptr);
    EXPECT_FALSE(cross->isVisible());
    EXPECT_FLOAT_EQ(cross->getScale(), 0.5f);
    auto* music = Helper::seekByName<Button>(root, "MusicButton");
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->getTag(), 5);
    // Tag and name must lead to the same widget, so the pointers are compared.
    EXPECT_EQ(Helper::seekWidgetByTag(root, 3), Helper::seekWidgetByName(root, "CloseButton"));
    EXPECT_EQ(Helper::seekWidgetByName(root, "HeartNode"), nullptr);  // a node, not a widget
    ASSERT_NE(Helper::seekNodeByName(root, "HeartNode"), nullptr);
    EXPECT_EQ(Helper::seekNodeByName(root, "HeartNode")->getLocalZOrder(), 3);
    EXPECT_EQ(Helper::seekWidgetByName(root, "Nobody"), nullptr);

    // On screen, one handler acts on the tag when the touch ends.
    std::vector<int> pressed;
    // A touch reports several event types. Acting on ENDED alone gives one entry for each
    // completed tap.
    auto onTouch = [&](Node* sender, TouchEventType t) {
        if (t == TouchEventType::ENDED) pressed.push_back(sender->getTag());
    };
    Helper::seekWidgetByName(root, "CloseButton")->addTouchEventListener(onTouch);
    music->addTouchEventListener(onTouch);
    scene->addChild(root);
    // The panel's position plus the button's position within it, (390, 600) on screen.
    h.tap({40 + 350, 150 + 450});
    // Offsets add up through the nesting: Panel_1, AudioPanel, then the button. MusicPanel has no
    // position and adds nothing, which gives (140, 400). The hidden cross shares this spot and
    // must not stop the tap.
    h.tap({40 + 50 + 50, 150 + 200 + 50});
    h.tap({60, 170});  // the base panel's empty corner: swallowed, nothing pressed
    EXPECT_EQ(pressed, (std::vector<int>{3, 5}));
}

TEST_F(LayoutReaderTest, everyCommonFieldIsApplied) {
    // Written before the main layout is loaded, because the Include element there reads it by
    // name.
    write("res/UITestPart.csb", R"({"root": {"type": "Layout", "name": "Part", "size": [50, 40],
        "children": [{"type": "Node", "name": "Inside"}]}})");
    Ref<Node> root = LayoutReader::createNodeWithString(R"({
      // Comments are allowed.
      "root": { "type": "Layout", "name": "Root", "size": [400, 300],
        "children": [
          { "type": "Button", "name": "B", "normal": "ui/button.png", "tag": 12,
            "position": [10, 20], "anchor": [0, 1], "size": [150, 60], "scaleX": 2, "scaleY": 0.5,
            "rotation": 30, "zOrder": -2, "color": [10, 20, 30], "opacity": 128,
            "touchEnabled": false, "enabled": false },
          { "type": "Node", "name": "Centre", "percentPosition": [0.5, 0.25] },
          { "type": "Include", "file": "res/UITestPart.csb", "name": "PartCopy", "position": [7, 8] },
          { "type": "ListView", "name": "List", "size": [200, 100], "itemsMargin": 5,
            "children": [
              { "type": "ImageView", "name": "Row0", "image": "ui/row.png" },
              { "type": "ImageView", "name": "Row1", "image": "ui/row.png" }
            ] },
          { "type": "Text", "name": "Caption", "text": "Paused", "font": ")" +
                                                            std::string(kFont) + R"(",
            "fontSize": 30, "textColor": [255, 200, 0] }
        ] }
    })",
                                                        "every-field");
    ASSERT_TRUE(root);
    // An empty log shows that the // comment in the text and every field were accepted without
    // complaint.
    EXPECT_EQ(logs.joined(), "");

    auto* b = Helper::seekByName<Button>(root, "B");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->getTag(), 12);
    EXPECT_EQ(b->getPosition(), Vec2(10, 20));
    EXPECT_EQ(b->getAnchorPoint(), Vec2(0, 1));
    // The size in the layout wins over that of the button's picture, and the scale is kept apart
    // from it.
    EXPECT_EQ(b->getContentSize(), Size(150, 60));
    EXPECT_FLOAT_EQ(b->getScaleX(), 2.f);
    EXPECT_FLOAT_EQ(b->getScaleY(), 0.5f);
    EXPECT_FLOAT_EQ(b->getRotation(), 30.f);
    EXPECT_EQ(b->getLocalZOrder(), -2);
    EXPECT_EQ(b->getColor(), (Color3B{10, 20, 30}));
    EXPECT_EQ(b->getOpacity(), 128);
    EXPECT_FALSE(b->isTouchEnabled());
    EXPECT_FALSE(b->isEnabled());

    // Percentages are taken of the parent's size: 0.5 * 400 = 200 and 0.25 * 300 = 75.
    EXPECT_EQ(Helper::seekNodeByName(root, "Centre")->getPosition(), Vec2(200, 75));

    Node* part = root->getChildByName("PartCopy");
    ASSERT_NE(part, nullptr);
    // The Include element sets the name and position of the included root, PartCopy in place of
    // Part, while the size and children come from the included file.
    EXPECT_EQ(part->getPosition(), Vec2(7, 8));
    EXPECT_EQ(part->getContentSize(), Size(50, 40));
    EXPECT_NE(part->getChildByName("Inside"), nullptr);

    auto* list = Helper::seekByName<ListView>(root, "List");
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->getItemCount(), 2u);
    EXPECT_EQ(list->getItem(1)->getName(), "Row1");
    // Two rows of 60 with one margin of 5 between them. That is more than the list's own height of
    // 100, so the inner container outgrows the view.
    EXPECT_FLOAT_EQ(list->getInnerContainerSize().height, 125.f);

    auto* caption = Helper::seekByName<Text>(root, "Caption");
    ASSERT_NE(caption, nullptr);
    ASSERT_NE(caption->getLabel(), nullptr);
    EXPECT_EQ(caption->getString(), "Paused");
    // A Text with no size given takes the size of its label.
    EXPECT_EQ(caption->getContentSize(), caption->getLabel()->getContentSize());
    EXPECT_GT(caption->getContentSize().width, 30.f);
    // Three components are enough for a colour; alpha then defaults to 255.
    EXPECT_EQ(caption->getTextColor(), (Color4B{255, 200, 0, 255}));
}

// Each case holds one fault, so the single log line can be tied to it. Faults in the file as a
// whole or in the root's type give null; faults further in cost only the field or element
// concerned.
TEST_F(LayoutReaderTest, badFilesLogOneLineAndGiveNullOrSkipWhatIsBad) {
    quill::test::ExpectLog expect("layout res/UITest");
    std::string deepElements = R"({"root": )";
    // Builds a chain n0 to n199, each node the only child of the one before, with n0 as the root.
    // It opens 401 brackets in all, below the limit of 512, so the limit on element depth is the
    // one that is met.
    for (int i = 0; i < 200; ++i)
        deepElements += R"({"type": "Node", "name": "n)" + std::to_string(i) + R"(", "children": [)";
    // Closes the innermost node. The loop after it closes the other 199, and the last brace the
    // outer object.
    deepElements += "]}";
    for (int i = 1; i < 200; ++i) deepElements += "]}";
    deepElements += "}";

    // The cases fill these fields by position, so a new field belongs at the end or every case has
    // to change.
    struct Case {
        const char* what;
        std::string text;  // written as res/UITestBad.csb unless null
        bool givesRoot;
        // A part of the expected log line, not the whole of it.
        const char* logged;
        // May be null when the log line and the presence of a root say enough.
        std::function<void(Node*)> check;
        // Name and text of further files, written before the load, for layouts that include one
        // another.
        std::vector<std::pair<std::string, std::string>> otherFiles;
    };
    // Returns a check for the table. It keeps only the pointer to the name, so pass string
    // literals, which outlive the table.
    auto has = [](const char* name) {
        return [name](Node* root) { EXPECT_NE(Helper::seekNodeByName(root, name), nullptr) << name; };
    };
    auto hasNot = [](const char* name) {
        return [name](Node* root) { EXPECT_EQ(Helper::seekNodeByName(root, name), nullptr) << name; };
    };
    // Can't be the empty string, because an empty file is a case of its own with a different
    // message.
    const std::string missingFile = "\x01";  // sentinel: write nothing
    // Limits are tested from beyond them: 1e300 is clamped to 100000 while the 5 beside it stays,
    // and 5000 letters are cut to 4096. Those cases still give a root, but too many brackets
    // reject the whole file.
    std::vector<Case> cases = {
        {"missing file", missingFile, false, "not found", nullptr, {}},
        {"empty file", "", false, "empty", nullptr, {}},
        {"truncated",
         R"({"root": {"type": "Node", "children": [{"type": "Bu)",
         false,
         "not valid JSON",
         nullptr,
         {}},
        {"not an object", "[1, 2, 3]", false, "should be an object", nullptr, {}},
        {"no root", R"({"version": 1})", false, "no \"root\"", nullptr, {}},
        {"root is a string", R"({"root": "Panel_1"})", false, "no \"root\"", nullptr, {}},
        {"newer version", R"({"version": 7, "root": {"type": "Node"}})", false, "newer", nullptr, {}},
        {"root of unknown type",
         R"({"root": {"type": "Gizmo"}})",
         false,
         "unknown type \"Gizmo\"",
         nullptr,
         {}},
        {"unknown child type",
         R"({"root": {"type": "Node", "children": [
            {"type": "Gizmo", "name": "g", "children": [{"type": "Node", "name": "under"}]},
            {"type": "Node", "name": "kept"}]}})",
         true,
         "unknown type \"Gizmo\"",
         [&](Node* r) {
             has("kept")(r);
             hasNot("g")(r);
             // The children of an unknown element go with it and log nothing of their own, or
             // there would be more than one line.
             hasNot("under")(r);
         },
         {}},
        {"child without type",
         R"({"root": {"type": "Node", "children": [{"name": "x"}]}})",
         true,
         "no \"type\"",
         hasNot("x"),
         {}},
        {"child not an object",
         R"({"root": {"type": "Node", "children": [42]}})",
         true,
         "should be an object",
         nullptr,
         {}},
        {"children not a list",
         R"({"root": {"type": "Node", "children": {"type": "Node"}}})",
         true,
         "\"children\" should be an array",
         nullptr,
         {}},
        {"position of the wrong type",
         R"({"root": {"type": "Node", "position": "left", "tag": 4}})",
         true,
         "\"position\" should be [x, y]",
         [](Node* r) {
             // The bad field keeps its default instead of being half applied.
             EXPECT_EQ(r->getPosition(), Vec2(0, 0));
             EXPECT_EQ(r->getTag(), 4);  // the rest of the element still applies
         },
         {}},
        {"tag of the wrong type",
         R"({"root": {"type": "Node", "tag": "three"}})",
         true,
         "\"tag\" should be",
         nullptr,
         {}},
        {"absurd number",
         R"({"root": {"type": "Node", "position": [1e300, 5]}})",
         true,
         "out of range",
         [](Node* r) { EXPECT_EQ(r->getPosition(), Vec2(100000, 5)); },
         {}},
        {"missing sprite frame",
         R"({"root": {"type": "Node", "children": [
            {"type": "Button", "name": "b", "normal": "ui/nope.png"}]}})",
         true,
         "no sprite frame named ui/nope.png",
         has("b"),
         {}},
        {"missing image file",
         R"({"root": {"type": "ImageView", "name": "i", "image": {"file": "img/nope.png"}}})",
         true,
         "image img/nope.png not found",
         nullptr,
         {}},
        {"text without a font",
         R"({"root": {"type": "Text", "text": "hi"}})",
         true,
         "no \"font\"",
         nullptr,
         {}},
        {"unknown gravity",
         R"({"root": {"type": "ListView", "gravity": "up"}})",
         true,
         "\"gravity\" should be",
         nullptr,
         {}},
        {"includes itself",
         R"({"root": {"type": "Node", "children": [
            {"type": "Node", "name": "kept"}, {"type": "Include", "name": "loop", "file": "res/UITestBad.csb"}]}})",
         true,
         "cycle",
         [&](Node* r) {
             // Only the Include that closes the cycle is dropped; its sibling stays.
             has("kept")(r);
             hasNot("loop")(r);
         },
         {}},
        {"two files include each other",
         R"({"root": {"type": "Node", "children": [
            {"type": "Include", "name": "other", "file": "res/UITestOther.csb"}]}})",
         true,
         "cycle",
         has("other"),
         {{"res/UITestOther.csb", R"({"root": {"type": "Node", "children": [
              {"type": "Include", "name": "back", "file": "res/UITestBad.csb"}]}})"}}},
        {"includes a device",
         R"({"root": {"type": "Node", "children": [
            {"type": "Include", "name": "zero", "file": "/dev/zero"}]}})",
         true,
         "not found",  // file lookups see regular files only
         hasNot("zero"),
         {}},
        {"absurd element nesting",
         deepElements,
         true,
         "deeper than 64",
         [&](Node* r) {
             // The root n0 counts as depth 0, so n64 is the deepest node kept and n65 the first
             // one cut.
             has("n64")(r);
             hasNot("n65")(r);
         },
         {}},
        {"absurdly long text",
         R"({"root": {"type": "Text", "font": ")" + std::string(kFont) + R"(", "text": ")" +
             std::string(5000, 'i') + R"("}})",
         true,
         "longer than 4096 bytes",
         [](Node* r) { EXPECT_EQ(static_cast<Text*>(r)->getString().size(), 4096u); },
         {}},
        {"absurd bracket nesting", std::string(100000, '['), false, "deeper than 512 brackets", nullptr, {}},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears away the previous case's file, or the missing-file case would load it. Removing a
        // file that isn't there is no error.
        std::filesystem::remove(h.writableDir() + "res/UITestBad.csb");
        if (c.text != missingFile) write("res/UITestBad.csb", c.text);
        for (const auto& [name, text] : c.otherFiles) write(name, text);
        // Without this, the count below would include lines from earlier cases.
        logs.lines.clear();
        Ref<Node> root = LayoutReader::createNodeWithFile("res/UITestBad.csb");
        EXPECT_EQ(root != nullptr, c.givesRoot);
        // ASSERT, because the next lines read the first entry, which doesn't exist if nothing was
        // logged. A failure here ends the test and leaves the later cases unrun.
        ASSERT_EQ(logs.lines.size(), 1u) << logs.joined();
        EXPECT_NE(logs.lines[0].find(c.logged), std::string::npos) << logs.lines[0];
        // The shared prefix matches both UITestBad and UITestOther, as a cycle through two files
        // may be reported against either.
        EXPECT_NE(logs.lines[0].find("res/UITest"), std::string::npos) << "names the file: " << logs.lines[0];
        if (root && c.check) c.check(root);
    }
}
