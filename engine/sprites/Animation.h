#pragma once

#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/RefCounted.h"
#include "engine/sprites/SpriteFrame.h"

namespace quill {

// A flip-book: sprite frames shown one after another. Each frame lasts
// delayUnits x delayPerUnit seconds (one unit unless said otherwise), and the
// whole run plays `loops` times (at least once; wrap the Animate in a
// RepeatForever for no end). With restoreOriginalFrame the sprite shows what
// it showed before once the animation finishes or is stopped.
class Animation : public RefCounted {
public:
    struct Frame {
        Ref<SpriteFrame> spriteFrame;
        double delayUnits = 1.0;
    };

    [[nodiscard]] static Ref<Animation> create();
    // Null frames in the list are dropped.
    [[nodiscard]] static Ref<Animation> createWithSpriteFrames(const std::vector<SpriteFrame*>& frames,
                                                               double delayPerUnit, unsigned loops = 1);
    // Frames by name from the sprite frame cache; missing names are dropped
    // and reported in one log line.
    [[nodiscard]] static Ref<Animation> createWithSpriteFrameNames(const std::vector<std::string>& names,
                                                                   double delayPerUnit, unsigned loops = 1);

    void addSpriteFrame(Ref<SpriteFrame> frame, double delayUnits = 1.0);
    // Logs one line and adds nothing when the name is missing.
    void addSpriteFrameWithName(const std::string& frameName);
    // A whole image file through the texture cache.
    void addSpriteFrameWithFile(const std::string& imageFile);

    const std::vector<Frame>& getFrames() const { return frames_; }
    void setDelayPerUnit(double seconds) { delayPerUnit_ = seconds > 0.0 ? seconds : 0.0; }
    double getDelayPerUnit() const { return delayPerUnit_; }
    void setLoops(unsigned loops) { loops_ = loops > 0 ? loops : 1; }
    unsigned getLoops() const { return loops_; }
    void setRestoreOriginalFrame(bool restore) { restoreOriginalFrame_ = restore; }
    bool getRestoreOriginalFrame() const { return restoreOriginalFrame_; }

    double getTotalDelayUnits() const;
    // One loop, in seconds.
    double getDuration() const;

private:
    std::vector<Frame> frames_;
    double delayPerUnit_ = 0.0;
    unsigned loops_ = 1;
    bool restoreOriginalFrame_ = false;
};

}  // namespace quill
