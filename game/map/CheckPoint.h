#pragma once

#include "engine/base/Ref.h"
#include "engine/sprites/Sprite.h"
#include "engine/text/Label.h"

// One level on the map: a badge that looks locked until the level opens,
// then shows its number; under it the best result as up to three stars,
// and a crown for three. The map decides what it shows; the node only draws.
// Its position is the level's place on the map, and every picture is a child.
class CheckPoint : public quill::Sprite {
public:
    static constexpr const char* kLockedFrame = "img/ui/xuanguan1.png";
    static constexpr const char* kLitFrame = "img/ui/xuanguan2.png";
    static constexpr const char* kStarHolderFrame = "img/ui/xuanguan3.png";
    static constexpr const char* kCrownFrame = "img/ui/huangguan.png";
    static constexpr const char* kStarFrame = "img/ui/xing.png";
    static constexpr const char* kDigits = "img/num/shuzi11.png";

    // Null (logged) when a picture or the digits are missing.
    [[nodiscard]] static quill::Ref<CheckPoint> create();

    bool init();

    void setLevelNum(int n);
    // 1, 2 or 3 stars; anything else shows none. Stars are only ever shown.
    void setStarsNum(int n);
    void setLight(bool lit);
    bool isLight() const { return lit_; }

    quill::Sprite* getBase() const { return base_; }
    quill::Label* getNumberLabel() const { return number_; }
    quill::Sprite* getCrown() const { return crown_; }
    quill::Sprite* getStarHolder() const { return starHolder_; }
    quill::Sprite* getLeftStar() const { return leftStar_; }
    quill::Sprite* getMiddleStar() const { return middleStar_; }
    quill::Sprite* getRightStar() const { return rightStar_; }
    // How many stars show now (0..3).
    int getShownStars() const;

private:
    quill::Sprite* base_ = nullptr;
    quill::Label* number_ = nullptr;
    quill::Sprite* crown_ = nullptr;
    quill::Sprite* starHolder_ = nullptr;
    quill::Sprite* leftStar_ = nullptr;
    quill::Sprite* middleStar_ = nullptr;
    quill::Sprite* rightStar_ = nullptr;
    bool lit_ = false;
};
