#pragma once

#include "engine/base/Ref.h"
#include "engine/particles/ParticleBatchNode.h"
#include "engine/scene/Layer.h"
#include "engine/sprites/SpriteBatchNode.h"
#include "game/play/Ball.h"

// The layer the board hangs in. The play layer moves it up and down to scroll
// the board (its y is the board's offset); everything in it uses board
// coordinates.
//
// Plain colour balls go into one batch node per colour so a full board draws
// in a handful of calls; covered, flying and special balls, whose children
// differ, are drawn by the layer itself. Bursts, fog, bubbles and coins have
// shared batches of their own.
class BallLayer : public quill::Layer {
public:
    [[nodiscard]] static quill::Ref<BallLayer> create();
    bool init();

    // The batch of colours 1 to 6; null for every other type.
    quill::SpriteBatchNode* getBallBachNodeByBallType(BALL_TYPE type) const;
    // Into its colour's batch, or into the layer itself when it has no batch,
    // was made with a cover or must not be batched. Its fog joins the fog batch.
    void addBallChild(Ball* ball);
    // Takes the ball (and its fog) out of whichever of this layer's nodes holds it.
    void removeBallChild(Ball* ball);

    quill::ParticleBatchNode* getBombParticleBatch() const { return bombParticles_.get(); }
    quill::ParticleBatchNode* getFogParticleBatch() const { return fogParticles_.get(); }
    quill::SpriteBatchNode* getBombSpriteBatch() const { return bombSprites_.get(); }
    quill::SpriteBatchNode* getBubbleBatch() const { return bubbles_.get(); }
    quill::SpriteBatchNode* getGoldBatch() const { return gold_.get(); }

    // Balls held by this layer and its batches; the board's own bookkeeping
    // is checked against it.
    int countBallChildren() const;

    static constexpr int kBatchCapacity = 29;

private:
    quill::Ref<quill::SpriteBatchNode> colours_[6];
    quill::Ref<quill::ParticleBatchNode> bombParticles_;
    quill::Ref<quill::ParticleBatchNode> fogParticles_;
    quill::Ref<quill::SpriteBatchNode> bombSprites_;
    quill::Ref<quill::SpriteBatchNode> bubbles_;
    quill::Ref<quill::SpriteBatchNode> gold_;
};
