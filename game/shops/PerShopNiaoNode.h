#pragma once

#include <array>

#include "engine/base/Ref.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/TextBMFont.h"
#include "game/data/GameData.h"

class NiaoSpineNode;

// Where a pet stands on the pet shop's three-place carousel.
enum POS_TYPE {
    POS_LEFT = 1,   // back left, small
    POS_FRONT = 2,  // in front, full size
    POS_RIGHT = 3,  // back right, small
};

// One pet on the pet shop's carousel: the bird (with the tick of the pet
// chosen for play), its name, its four description lines and a button over
// it that the finger touches. The shop moves and scales the card as the
// carousel turns and shows the description of the pet in front only.
class PerShopNiaoNode : public quill::Node {
public:
    static constexpr const char* kLayoutFile = "res/UIPetShopNiaoNode.csb";
    static constexpr int kInfoLines = 4;
    static constexpr float kNameScale = 0.7f;

    // Null (logged) when the card's layout cannot be loaded. A bird whose
    // skeleton is missing leaves the card without a bird (logged).
    [[nodiscard]] static quill::Ref<PerShopNiaoNode> create(PET_TYPE pet, POS_TYPE place);

    bool init(PET_TYPE pet, POS_TYPE place);

    PET_TYPE getPet() const { return pet_; }
    // The pet's index in the record ("pChoosePet"): 0, 1 or 2.
    int getPetIndex() const { return petOrdinal(pet_) - 1; }
    POS_TYPE getPlace() const { return place_; }
    void setPlace(POS_TYPE place) { place_ = place; }

    NiaoSpineNode* getBird() const { return bird_; }
    quill::ui::TextBMFont* getNameLabel() const { return name_; }
    quill::ui::Layout* getInfoPanel() const { return info_; }
    quill::ui::TextBMFont* getInfoLine(int i) const { return lines_[static_cast<std::size_t>(i)]; }
    quill::ui::Button* getTouchButton() const { return button_; }

private:
    void buildBird(quill::Node* holder, int ordinal);
    void fillTexts(quill::Node* root, int ordinal);

    PET_TYPE pet_ = PET_1;
    POS_TYPE place_ = POS_FRONT;
    // Children of the card's layout.
    NiaoSpineNode* bird_ = nullptr;
    quill::ui::TextBMFont* name_ = nullptr;
    quill::ui::Layout* info_ = nullptr;
    std::array<quill::ui::TextBMFont*, kInfoLines> lines_{};
    quill::ui::Button* button_ = nullptr;
};
