// The win dialog of UIGameDialogLayer: its layout, the stars landing one by
// one, the coins of the win and the daily first-win bonus.

#include <string>

#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/core/Director.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/platform/Log.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/sprites/Sprite.h"
#include "engine/ui/Helper.h"
#include "game/app/MusicHelper.h"
#include "game/app/SceneManage.h"
#include "game/data/GameData.h"
#include "game/pets/BasePet.h"
#include "game/play/PhysicsScene.h"
#include "game/playui/UIGameDialogLayer.h"

using namespace quill;

namespace {

const std::string kUiFrames = "img/ui/";
const char* const kDigits = "img/num/shuzi11.png";
constexpr int kDigitWidth = 18, kDigitHeight = 16;
const char* const kStarHolders[3] = {"StarNode1", "StarNode2", "StarNode3"};
// The first star lands in the middle, the second on the left, the third on the right.
constexpr int kStarStepHolder[3] = {1, 0, 2};
constexpr int kFirstWinCoins = 6;
// The coins leave one after another, at 0, 0.15, 0.30, 0.45, 0.60 and 0.75 seconds.
constexpr float kFirstWinCoinGap = 0.15f;

bool inGoldMode() {
    return GameData::shared()->jinBiMoShi == 1;
}

// The bonus is paid once a day, and never in the daily gold-coin mode.
bool firstWinBonusDue() {
    return !GameData::hasFirstWin() && !inGoldMode();
}

Ref<Sprite> uiSprite(const char* name) {
    return Sprite::createWithSpriteFrameName(kUiFrames + name);
}

}  // namespace

bool UIGameDialogLayer::createWinLayout() {
    if (!loadLayout(kWinLayoutFile, "BasePanel")) return false;
    closeButton_ = bindButton("CloseButton", kTagWinClose);
    nextButton_ = bindButton("NextButton", kTagNext);
    if (!closeButton_ || !nextButton_) return false;

    GameData* data = GameData::shared();
    Node* title = ui::Helper::seekNodeByName(root_, "TitleChapter");
    auto* level = ui::Helper::seekByName<ui::LabelWidget>(root_, "LabelLevel");
    // The index counts from 0, so the first level shows 1.
    if (level) level->setString(std::to_string(data->curLevelIndex + 1));
    if (inGoldMode()) {
        // The gold-coin level is no level of the map: no number, and Next collects.
        if (title) title->setVisible(false);
        if (level) level->setVisible(false);
        nextButton_->loadTextureNormal(kUiFrames + "menu11.png", ui::TextureResType::PLIST);
    }

    for (int i = 0; i < 3; ++i) {
        // A missing holder costs only its own star: it is logged, stays null, and updateWinStars
        // skips it.
        starNodes_[i] = ui::Helper::seekNodeByName(root_, kStarHolders[i]);
        if (!starNodes_[i]) {
            log("UIGameDialogLayer: %s has no %s", kWinLayoutFile, kStarHolders[i]);
        } else if (Ref<SkeletonAnimation> place = makeSkeleton("xinxin", "stand", "stand2", true)) {
            starNodes_[i]->addChild(place);
        }
    }
    if (Node* centre = ui::Helper::seekNodeByName(root_, "CenterNode")) {
        // The names are the other way round from the star places: "stand2" plays once and "stand"
        // is the loop.
        if (Ref<SkeletonAnimation> banner = makeSkeleton("shengli", "stand2", "stand", true))
            centre->addChild(banner);
    }

    scoreLabel_ = ui::Helper::seekByName<ui::LabelWidget>(root_, "LabelScore");
    coinLabel_ = ui::Helper::seekByName<ui::LabelWidget>(root_, "LabelCoin");
    if (!scoreLabel_ || !coinLabel_)
        log("UIGameDialogLayer: %s lacks its score or coin label", kWinLayoutFile);
    // The label reads 0 until calcWinCoin brings the real amount.
    showCoins(0);

    // The first run comes after 0.4 seconds and stars - 1 repeats follow, so three stars land at
    // 0.4, 0.8 and 1.2 seconds. Zero stars must skip this, as 0 - 1 turned unsigned would be a
    // huge repeat count.
    const int stars = data->winStars;
    if (stars > 0)
        schedule([this](float dt) { updateWinStars(dt); }, kStarStepSeconds, static_cast<unsigned>(stars - 1),
                 kStarStepSeconds, "updateWinStars");
    MusicHelper::shared()->playMusic("sound/success.mp3", false);
    // This only shows the bonus. The coins are credited in calcWinCoin, which asks the same
    // question again and gets the same answer until onExit marks the day's win.
    if (firstWinBonusDue()) showFirstWinLayer();
    return true;
}

void UIGameDialogLayer::setWinScore(int score) {
    // The number is kept even without a label, since writeDialogState reports it.
    shownScore_ = score;
    if (scoreLabel_) scoreLabel_->setString(std::to_string(score));
}

// The pet's rate raises only the computed base, while gold balls are added as they are. With base
// 100, rate 0.5 and 3 gold balls the win is 3 + 150 = 153; with the bonus due 353 is credited and
// the label shows 153. Each call credits again, so call it once per win, and before the count-up
// starts, because that adds to winCoin_.
void UIGameDialogLayer::calcWinCoin(int stars, int score, int ballCoin, int maxContinueCleanTimes,
                                    int goldBalls) {
    GameData* data = GameData::shared();
    const int base = data->computeCoinValue(stars, score, ballCoin, maxContinueCleanTimes);
    const float win = static_cast<float>(goldBalls) +
                      (1.f + BasePet::getChoosePetCoinPer(data->pChoosePet)) * static_cast<float>(base);
    winCoin_ = win;
    const float credited = firstWinBonusDue() ? win + static_cast<float>(kFirstWinBonus) : win;
    data->appendJinbi(static_cast<int>(credited), true);
    showCoins(static_cast<int>(win));
}

void UIGameDialogLayer::showCoins(int coins) {
    shownCoins_ = coins;
    if (coinLabel_) coinLabel_->setString(std::to_string(coins));
}

void UIGameDialogLayer::updateWinStars(float) {
    // Only three holders exist, so a larger star count must not index past them.
    if (s_winStarIndex >= 3) return;
    // The step is copied for the callback, because the shared index has moved on by the time the
    // burst fires.
    const int step = s_winStarIndex;
    Node* holder = starNodes_[kStarStepHolder[step]];
    if (holder) {
        if (Ref<SkeletonAnimation> star = makeSkeleton("starstx", "animations", "animations2", false))
            holder->addChild(star, 1);
        // The burst follows its star by half a second, slightly longer than the gap between stars:
        // the second star appears at 0.8 seconds, the first burst at 0.9.
        holder->runAction(Sequence::create(DelayTime::create(0.5), CallBack::withNode([this, step](Node* n) {
                                               starParticleCallback(n, step);
                                           })));
    }
    // Counts on even when a holder is missing, so the later stars keep their own places.
    ++s_winStarIndex;
}

void UIGameDialogLayer::starParticleCallback(Node* holder, int) {
    if (!holder) return;
    if (Ref<ParticleSystem> burst = ParticleSystem::create("particles/stars003.plist")) {
        burst->setPosition(0.f, 0.f);
        // Order 2 puts the burst over the star, which was added at 1. The burst is the same for
        // each step.
        holder->addChild(burst, 2);
    }
}

void UIGameDialogLayer::leaveWin(bool next) {
    GameData* data = GameData::shared();
    // Next moves on only while the current index is below pUnlockLevel: index 4 with 5 unlocked
    // becomes 5, but index 5 stays. In the gold-coin mode the index is left alone.
    if (next && !inGoldMode() && data->curLevelIndex < data->pUnlockLevel) {
        ++data->curLevelIndex;
        data->goNextLevel = true;  // the map shows the newly opened level
    }
    // Disabled before leaving, so a second tap cannot raise the level index again; onBackKey is
    // stopped by closeButton_ too.
    setButtonsEnabled({closeButton_, nextButton_}, false);
    data->saveData();
    SceneManage::shared()->replaceToChapter();
}

// --- the first win of the day --------------------------------------------------

void UIGameDialogLayer::createFirstWinLayer() {
    const Size visible = Director::getInstance()->getVisibleSize();
    firstWin_ = uiSprite("FirstWinBird.png");
    if (!firstWin_) {
        log("UIGameDialogLayer: no first-win picture; the bonus is paid without it");
        return;
    }
    // The sign starts 130 points beyond the right edge. The slide of 200 in showFirstWinLayer
    // brings it to 70 points inside.
    firstWin_->setPosition(visible.width + 130.f, visible.height / 3.f + 20.f);
    addChild(firstWin_, 2);

    if (Ref<Sprite> bubble = uiSprite("chongwushuoming.png")) {
        bubble->setPosition(10.f, 180.f);
        firstWin_->addChild(bubble);
    }
    if (Ref<Sprite> words = uiSprite("FirstWinLabel.png")) {
        words->setPosition(10.f, 200.f);
        firstWin_->addChild(words);
    }
    if (Ref<Sprite> coin = uiSprite("icon1.png")) {
        coin->setPosition(-20.f, 165.f);
        coin->setScale(0.8f);
        firstWin_->addChild(coin);
    }
    firstWinAmount_ = Label::createWithCharMap(kDigits, kDigitWidth, kDigitHeight, '.');
    if (firstWinAmount_) {
        firstWinAmount_->setString(std::to_string(kFirstWinBonus));
        firstWinAmount_->setAnchorPoint({0.f, 0.5f});
        firstWinAmount_->setScale(1.1f);
        firstWinAmount_->setPosition(0.f, 165.f);
        firstWin_->addChild(firstWinAmount_, 3);
    }
}

void UIGameDialogLayer::showFirstWinLayer() {
    createFirstWinLayer();
    if (!firstWin_) return;
    // The wait of 1.5 seconds outlasts the third star's start at 1.2. With the slide and the
    // pause, the coins begin to fly 3 seconds after the sequence starts.
    firstWin_->runAction(Sequence::create(
        DelayTime::create(1.5), EaseElasticOut::create(MoveBy::create(1.0, Vec2{-200.f, 0.f})),
        DelayTime::create(0.5), CallBack::withNode([this](Node* n) { handleFirstWinTipLayer(n, 1); })));
}

void UIGameDialogLayer::runFirstWinCoinAnim(float delay, std::function<void()> then) {
    Ref<Sprite> coin = uiSprite("icon1.png");
    if (!coin) {
        // The delay is skipped too in this case: then runs at once.
        if (then) then();  // the count-up must not wait for a missing picture
        return;
    }
    const Size visible = Director::getInstance()->getVisibleSize();
    coin->setPosition(visible.width / 2.f + 81.f, visible.height / 3.f + 105.f);
    coin->setScale(0.8f);
    addChild(coin, 10);
    Ref<CallBack> arrived = CallBack::create([then = std::move(then)] {
        if (then) then();
    });
    // The arrival callback comes before RemoveSelf, so it runs while the coin still exists.
    // ScaleBy multiplies, taking the coin from 0.8 down to 0.24.
    coin->runAction(
        Sequence::create(DelayTime::create(delay),
                         Spawn::create(MoveBy::create(0.3, Vec2{-20.f, -150.f}), ScaleBy::create(0.3, 0.3f)),
                         arrived, RemoveSelf::create()));
}

void UIGameDialogLayer::handleFirstWinTipLayer(Node* node, int step) {
    switch (step) {
        case 1:
            for (int i = 0; i < kFirstWinCoins; ++i) {
                std::function<void()> then;
                // Only the first coin carries the follow-up, so the count-up starts once, as that
                // coin lands after 0.3 seconds, while the others are still on their way.
                if (i == 0) then = [this] { handleFirstWinTipLayer(firstWin_, 3); };
                runFirstWinCoinAnim(kFirstWinCoinGap * static_cast<float>(i), std::move(then));
            }
            // Two seconds leave room for the last coin, which lands at 1.05 seconds.
            if (node)
                node->runAction(Sequence::create(DelayTime::create(2.0), CallBack::withNode([this](Node* n) {
                                                     handleFirstWinTipLayer(n, 2);
                                                 })));
            break;
        case 2:
            // The same 200 points as the slide in, in the other direction, so the sign ends
            // outside the screen again.
            if (node) node->runAction(EaseExponentialOut::create(MoveBy::create(0.5, Vec2{200.f, 0.f})));
            break;
        case 3:
            // Nothing is added here; update() sees the flag and calls stepCountUp once per frame.
            countingUp_ = true;
            break;
        default:
            break;
    }
}

// Moves the bonus on screen only, as the money was credited in calcWinCoin. Forty frames of 5
// coins make the 200 of kFirstWinBonus, so the step of 5, the frame count and the bonus must
// change together. The sign goes from 195 in the first frame to 0 in the fortieth, while a label
// at 153 climbs to 353. The next call ends the count.
void UIGameDialogLayer::stepCountUp() {
    if (countUpStep_ >= kCountUpFrames) {
        countingUp_ = false;
        if (firstWinAmount_) firstWinAmount_->setString("0");
        return;
    }
    const int before = countUpStep_++;
    winCoin_ += 5.f;
    if (firstWinAmount_) firstWinAmount_->setString(std::to_string(kFirstWinBonus - 5 - 5 * before));
    // winCoin_ keeps its fraction and is cut only for display, as the credited sum was, so the
    // final number matches the coins paid.
    showCoins(static_cast<int>(winCoin_));
}

Node* UIGameDialogLayer::getStarNode(int index) const {
    return index >= 0 && index < 3 ? starNodes_[index] : nullptr;
}
