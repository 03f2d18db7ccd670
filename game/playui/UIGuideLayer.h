#pragma once

#include <array>
#include <functional>

#include "engine/base/Ref.h"
#include "engine/scene/Layer.h"
#include "engine/ui/Layout.h"
#include "game/playui/DialogAnimation.h"
#include "game/playui/GuideType.h"

// The picture card that introduces a stage kind the first time the player
// meets it. Play pauses itself, adds the card at z-order 10 and picks the
// picture with setGuideIndex. The card falls in like every dialog; the first
// touch anywhere, even while it is still falling, sends it away, and play
// resumes once it has left, so no tip is drawn over a card on its way out.
// The words are part of the layout's pictures: the card writes none.
class UIGuideLayer : public quill::Layer, public DialogAnimation {
public:
    static constexpr const char* kLayoutFile = "res/UIGuideLayer.csb";
    static constexpr const char* kCardPanel = "Panel_1";
    static constexpr int kInnerPanels = 6;  // "Panel_2" .. "Panel_7"

    // Null when the layout or its card panel cannot be loaded.
    [[nodiscard]] static quill::Ref<UIGuideLayer> create();
    // The most recently made card while it lives, else null.
    static UIGuideLayer* getCurrent() { return s_current; }

    UIGuideLayer();
    ~UIGuideLayer() override;
    bool init();

    // Puts the plain card background back, hides every inner panel, then
    // shows the panel of this guide (GUIDE_TYPE_PROPS also has its own
    // background). Any other value leaves the bare card.
    void setGuideIndex(GuideType index);
    GuideType getGuideIndex() const { return guideIndex_; }

    // Told once, when the exit that the first touch started has ended, just
    // before the card takes itself off. Play resumes itself here: it paused
    // before it showed the card.
    void setCloseCallback(std::function<void()> callback) { closeCallback_ = std::move(callback); }

    // Scheduled because every dialog is; the card has nothing to do per frame.
    void update(float dt) override;

    quill::ui::Layout* getCardPanel() const { return card_; }
    // Inner panel 0..5 ("Panel_2".."Panel_7"); null out of range or missing.
    quill::ui::Layout* getInnerPanel(int i) const;

    void removeCallBack(quill::Node* node) override;

private:
    bool onTouchBegan();

    static UIGuideLayer* s_current;

    quill::ui::Layout* card_ = nullptr;  // inside the layout, which this layer owns
    std::array<quill::ui::Layout*, kInnerPanels> inner_{};
    GuideType guideIndex_ = GUIDE_TYPE_TIME_LIMIT;
    std::function<void()> closeCallback_;
};
