#include "game/play/BallLayer.h"

#include <cstdio>

#include "engine/particles/ParticleSystem.h"
#include "engine/sprites/SpriteFrameCache.h"

using namespace quill;

namespace {
// A batch on the texture of a sprite frame; null (the balls then go to the
// layer itself) when the atlas is not loaded.
Ref<SpriteBatchNode> batchForFrame(const char* frameName) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
    if (!frame || !frame->getTexture()) return nullptr;
    return SpriteBatchNode::createWithTexture(frame->getTexture(), BallLayer::kBatchCapacity);
}
}  // namespace

Ref<BallLayer> BallLayer::create() {
    Ref<BallLayer> layer = makeRef<BallLayer>();
    return layer->init() ? layer : nullptr;
}

bool BallLayer::init() {
    char name[32];
    for (int i = 0; i < 6; ++i) {
        std::snprintf(name, sizeof name, "img/game/qiu00%d.png", i + 1);
        colours_[i] = batchForFrame(name);
        if (colours_[i]) addChild(colours_[i], 0);
    }
    // The particle batches group the systems; each system already draws all
    // its particles at once.
    bombParticles_ = ParticleBatchNode::create();
    addChild(bombParticles_);
    fogParticles_ = ParticleBatchNode::create();
    addChild(fogParticles_);
    bombSprites_ = batchForFrame("001.png");
    bubbles_ = batchForFrame("img/game/bubble.png");
    gold_ = batchForFrame("gold001.png");
    for (SpriteBatchNode* b : {bombSprites_.get(), bubbles_.get(), gold_.get()})
        if (b) addChild(b);
    return true;
}

SpriteBatchNode* BallLayer::getBallBachNodeByBallType(BALL_TYPE type) const {
    if (type < BALL_COLOR_1 || type > BALL_COLOR_6) return nullptr;
    return colours_[type - 1].get();
}

void BallLayer::addBallChild(Ball* ball) {
    if (!ball) return;
    SpriteBatchNode* batch = getBallBachNodeByBallType(ball->getType());
    if (batch && !ball->isCreatedWithCover() && ball->batched && !ball->detached) {
        batch->addChild(ball);
    } else {
        addChild(ball);
    }
    if (ParticleSystem* fog = ball->getFogParticles()) {
        if (!fog->getParent()) fogParticles_->addChild(fog);
    }
}

void BallLayer::removeBallChild(Ball* ball) {
    if (!ball) return;
    Ref<Ball> keep(ball);
    // Fog drifts in its own batch; a fogged ball that falls or bursts must
    // not leave its cloud hanging where it was.
    if (ParticleSystem* fog = ball->getFogParticles()) {
        if (fog->getParent() == fogParticles_.get()) fog->removeFromParent();
    }
    Node* parent = ball->getParent();
    if (!parent) return;
    if (parent == this || parent->getParent() == this) ball->removeFromParentAndCleanup(true);
}

int BallLayer::countBallChildren() const {
    int n = 0;
    for (const Ref<Node>& c : getChildren()) {
        if (dynamic_cast<Ball*>(c.get())) ++n;
        if (dynamic_cast<SpriteBatchNode*>(c.get()))
            for (const Ref<Node>& g : c->getChildren())
                if (dynamic_cast<Ball*>(g.get())) ++n;
    }
    return n;
}
