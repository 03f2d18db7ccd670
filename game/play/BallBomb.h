#pragma once

#include "engine/base/Ref.h"
#include "engine/particles/ParticleSystem.h"

// One reusable burst effect. The play layer makes a hundred of them when it is
// built, so a burst never parses a particle file or allocates a system: it
// borrows a free record and hands it back a second later.
//
// Only the first system is ever shown; the second is kept because the effect
// was designed as a pair and content may still bring it back.
class BallBomb {
public:
    // Copies of the two loaded systems (either may be null when its file is
    // missing; the record then shows nothing but still works).
    BallBomb(const quill::ParticleSystem* first, const quill::ParticleSystem* second);
    ~BallBomb();
    BallBomb(const BallBomb&) = delete;
    BallBomb& operator=(const BallBomb&) = delete;

    quill::ParticleSystem* getFirst() const { return first_.get(); }
    quill::ParticleSystem* getSecond() const { return second_.get(); }

    // Both systems leave whatever batch holds them; the record becomes free.
    void detach();

    bool inUse = false;

private:
    quill::Ref<quill::ParticleSystem> first_;
    quill::Ref<quill::ParticleSystem> second_;
};
