/*
 * Divides height difference by distance for the slope's sine, rejecting zero distance first.
 */
#include "game/play/AimState.h"

#include <cmath>

bool AimState::isSteepEnough(quill::Vec2 point, quill::Vec2 sling, bool pierce) {
    const float d = point.distance(sling);
    return d > 0.f && std::fabs(point.y - sling.y) / d > (pierce ? kSinMinPierceAim : kSinMinAim);
}
