/*
 * Builds a pair of particle systems from two loaded ones and takes them off their parents when the
 * record is freed or destroyed.
 */
#include "game/play/BallBomb.h"

using quill::ParticleSystem;
using quill::Ref;

namespace {
Ref<ParticleSystem> copyOf(const ParticleSystem* source) {
    if (!source) return nullptr;
    Ref<ParticleSystem> s = ParticleSystem::create(source->getConfig());
    s->setTexture(source->getTexture());
    s->setPositionType(ParticleSystem::PositionType::Free);
    s->setPosition(100.f, 100.f);
    return s;
}
}  // namespace

BallBomb::BallBomb(const ParticleSystem* first, const ParticleSystem* second)
    : first_(copyOf(first)), second_(copyOf(second)) {}

BallBomb::~BallBomb() {
    detach();
}

// The parent checks let it run on a record that is not shown or has no systems, so repeated calls
// do no harm.
void BallBomb::detach() {
    if (first_ && first_->getParent()) first_->removeFromParent();
    if (second_ && second_->getParent()) second_->removeFromParent();
    inUse = false;
}
