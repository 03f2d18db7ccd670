/*
 * Tracks where a touch started, is and last was; begin() sets all three points alike, and moveTo()
 * shifts the current one back, so the delta spans just the latest update.
 */
#pragma once

#include "engine/base/RefCounted.h"
#include "engine/base/Types.h"

namespace quill {

// One finger on the screen, in design points (origin bottom left).
class Touch : public RefCounted {
public:
    int getId() const { return id_; }
    Vec2 getLocation() const { return location_; }
    Vec2 getPreviousLocation() const { return previous_; }
    Vec2 getStartLocation() const { return start_; }
    Vec2 getDelta() const { return location_ - previous_; }

    void begin(int id, Vec2 p) {
        id_ = id;
        start_ = previous_ = location_ = p;
    }
    void moveTo(Vec2 p) {
        // Must be saved before location_ is overwritten.
        previous_ = location_;
        location_ = p;
    }

private:
    int id_ = 0;
    Vec2 location_, previous_, start_;
};

}  // namespace quill
