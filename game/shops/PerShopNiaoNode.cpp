/*
 * Builds one carousel card from a layout file. init loads the layout, then buildBird hangs the
 * animated bird on its holder and fillTexts writes the name and description from the data tables.
 * Both work from the pet's ordinal, which counts from 1 while the table rows count from 0. Parts
 * are looked up by name and a missing one leaves its pointer null, so only a missing layout makes
 * creation fail.
 */
#include "game/shops/PerShopNiaoNode.h"

#include <cstdio>
#include <string>

#include "engine/platform/FileUtils.h"
#include "engine/platform/Log.h"
#include "engine/ui/Helper.h"
#include "engine/ui/LayoutReader.h"
#include "game/data/XmlDataMgr.h"
#include "game/shops/NiaoSpineNode.h"

using namespace quill;

namespace {

const char* const kPanel = "Panel_1";
const char* const kBirdHolder = "Node_1";
const char* const kTouchButton = "Button_6";
const char* const kInfoPanel = "Panel_6";
const char* const kNamePanel = "Panel_2";
const char* const kNameLabel = "BitmapFontLabel_1";
const char* const kFirstInfoLine = "BitmapFontLabel_%d";  // 2..5

const char* tableText(int index, int table) {
    const char* t = XmlDataMgr::getInstance()->getPropValue(index, table);
    return t ? t : "";
}

// A null root is accepted and logged like a missing name, so the result of one search can be
// passed straight into the next.
Node* findIn(Node* root, const char* name) {
    Node* n = root ? ui::Helper::seekNodeByName(root, name) : nullptr;
    if (!n) log("PerShopNiaoNode: %s has no %s", PerShopNiaoNode::kLayoutFile, name);
    return n;
}

}  // namespace

Ref<PerShopNiaoNode> PerShopNiaoNode::create(PET_TYPE pet, POS_TYPE place) {
    Ref<PerShopNiaoNode> node = makeRef<PerShopNiaoNode>();
    return node->init(pet, place) ? node : nullptr;
}

bool PerShopNiaoNode::init(PET_TYPE pet, POS_TYPE place) {
    Ref<Node> layout = ui::LayoutReader::createNodeWithFile(kLayoutFile);
    if (!layout) {
        log("PerShopNiaoNode: cannot load %s", kLayoutFile);
        return false;
    }
    pet_ = pet;
    place_ = place;
    layout->setPosition(0.f, 0.f);
    addChild(layout);
    Node* root = findIn(layout, kPanel);
    if (auto* panel = dynamic_cast<ui::Widget*>(root)) panel->setTouchEnabled(false);
    // Without the panel the searches start from the whole layout, so the other parts can still be
    // found.
    if (!root) root = layout.get();

    const int ordinal = petOrdinal(pet);
    if (Node* holder = findIn(root, kBirdHolder)) buildBird(holder, ordinal);
    button_ = dynamic_cast<ui::Button*>(findIn(root, kTouchButton));
    fillTexts(root, ordinal);
    return true;
}

void PerShopNiaoNode::buildBird(Node* holder, int ordinal) {
    // The skeleton files are read from the writable path; ordinal 1 gives spine/niao001.json and
    // spine/niao001.atlas below it.
    const std::string dir = FileUtils::getInstance()->getWritablePath();
    char json[32], atlas[32];
    std::snprintf(json, sizeof json, "spine/niao00%d.json", ordinal);
    std::snprintf(atlas, sizeof atlas, "spine/niao00%d.atlas", ordinal);
    Ref<NiaoSpineNode> bird = NiaoSpineNode::create(this, pet_, dir + json, dir + atlas, 1.f);
    if (!bird) return;
    // create leaves the bird jumping; on the card it starts out standing.
    bird->setNiaoSpineType(MIAO_SPINE_STAND);
    bird->setPosition(0.f, 0.f);
    holder->addChild(bird);
    bird_ = bird.get();
}

void PerShopNiaoNode::fillTexts(Node* root, int ordinal) {
    Node* namePanel = findIn(root, kNamePanel);
    name_ = dynamic_cast<ui::TextBMFont*>(findIn(namePanel, kNameLabel));
    if (name_) {
        name_->setScale(kNameScale);
        name_->setString(tableText(ordinal - 1, XmlDataMgr::kBirdName));
    }
    info_ = dynamic_cast<ui::Layout*>(findIn(root, kInfoPanel));
    char name[24];
    for (int i = 0; i < kInfoLines; ++i) {
        std::snprintf(name, sizeof name, kFirstInfoLine, i + 2);
        auto* line = dynamic_cast<ui::TextBMFont*>(findIn(info_, name));
        // Each pet has four rows in a row in the table: ordinal 2 reads rows 4 to 7 into the
        // labels numbered 2 to 5.
        if (line) line->setString(tableText(kInfoLines * (ordinal - 1) + i, XmlDataMgr::kBirdInfo));
        lines_[static_cast<std::size_t>(i)] = line;
    }
}
