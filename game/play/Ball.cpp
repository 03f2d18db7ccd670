/*
 * Builds a ball as a sprite with a physics body, two covers and whatever animated child its type
 * needs, and later changes its colour or cover. Ball::create sets the type, frame and position
 * before it calls addChildren, which reads all three to pick the child, centre it and place the
 * fog. Both covers start hidden whatever addType says, so a new ball shows neither until
 * setAddType is called. Child pointers stay null when nothing could be made, hence the checks
 * before use.
 */
#include "game/play/Ball.h"

#include "engine/actions/ActionInterval.h"
#include "engine/actions/Animate.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/PhysicsMaterial.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/sprites/AnimationCache.h"

using namespace quill;

namespace {
// Last number handed out. It is raised before use, so the first ball gets 1.
int gSerial = 0;

// The picture a ball shows on the board. An empty-type ball (a level cell of
// type 0 or 9) looks like colour 1 but reads as an empty cell.
const char* boardImage(BALL_TYPE type) {
    switch (type) {
        case BALL_NONE:
            return "img/game/qiu001.png";
        case BALL_COLOR_1:
            return "img/game/qiu001.png";
        case BALL_COLOR_2:
            return "img/game/qiu002.png";
        case BALL_COLOR_3:
            return "img/game/qiu003.png";
        case BALL_COLOR_4:
            return "img/game/qiu004.png";
        case BALL_COLOR_5:
            return "img/game/qiu005.png";
        case BALL_COLOR_6:
            return "img/game/qiu006.png";
        case BALL_BIRD:
        case BALL_COIN:
            return "img/game/bubble.png";
        default:
            return "img/game/qiu000.png";
    }
}

// Gives the base path to which addChildren appends .json and .atlas. Null means no skill skeleton
// and sends addChildren on to its coin and bird cases.
const char* skillSkeleton(BALL_TYPE type) {
    switch (type) {
        case BALL_PIERCE:
            return "spine/chuanci";
        case BALL_BOMB:
            return "spine/zhadan";
        case BALL_SAME_COLOR:
        case BALL_ROW:
            return "spine/tongse";
        case BALL_RAINBOW:
            return "spine/caiqiu";
        default:
            return nullptr;
    }
}

Ref<Sprite> hiddenCover(const char* frame) {
    Ref<Sprite> s = Sprite::createWithSpriteFrameName(frame);
    if (s) {
        s->setPosition(22.f, 22.f);
        s->setVisible(false);
    }
    return s;
}
}  // namespace

Ball::Ball() = default;
Ball::~Ball() = default;

// Differs from boardImage outside colours 1 to 6: BALL_BIRD is bubble.png on the board but
// qiu000.png here, and BALL_NONE gives qiu000.png instead of qiu001.png.
std::string Ball::getBallImg(BALL_TYPE type) {
    if (type >= BALL_COLOR_1 && type <= BALL_COLOR_6) return boardImage(type);
    return "img/game/qiu000.png";
}

// A null world gives a null body, so create can still build a ball that is drawn but has no
// physics.
Ref<PhysicsBody> Ball::createCircleBody(PhysicsWorld* world, float radius, float restitution, bool gravity,
                                        std::int32_t contactValue) {
    if (!world) return nullptr;
    Ref<PhysicsBody> body = PhysicsBody::createCircle(world, radius, PhysicsMaterial(1.f, restitution, 0.f));
    body->setGravityEnabled(gravity);
    body->setContactTestValue(contactValue);
    return body;
}

Ref<Ball> Ball::create(PhysicsWorld* world, BALL_TYPE type, int addType, Vec2 position, int line, int list,
                       bool free, bool gravity) {
    Ref<Ball> b = makeRef<Ball>();
    b->type_ = type;
    b->addType_ = addType;
    // Remembers the cover the ball was born with; setAddType changes addType_ later but leaves
    // this flag alone.
    b->createdWithCover_ = addType != ADD_NONE;
    b->line = line;
    b->list = list;
    b->cellPos = position;
    b->serial = ++gSerial;
    b->free = free;
    b->setSpriteFrame(boardImage(type));
    b->setTag(1);
    b->setPosition(position);
    b->setScale(0.94f);
    if (Ref<PhysicsBody> body = createCircleBody(world, kBoardRadius, 1.f, gravity, kContactBall))
        b->setPhysicsBody(body);
    b->addChildren(addType);
    return b;
}

void Ball::addChildren(int addType) {
    ice_ = hiddenCover("img/game/bingkuai.png");
    if (ice_) addChild(ice_, 1);
    fog_ = hiddenCover("img/game/miwu.png");
    if (fog_) addChild(fog_, 1);

    if (addType == ADD_FOG) {
        // Drifts in the fog batch of the ball layer, where the ball layer puts it.
        fogParticles_ = ParticleSystem::create("particles/miwu002.plist");
        if (fogParticles_) {
            fogParticles_->setPositionType(ParticleSystem::PositionType::Free);
            // Takes the ball's own position, not a local point, because the particles are not
            // added as a child of the ball.
            fogParticles_->setPosition(getPosition());
        }
    }

    Vec2 centre{getContentSize().width / 2, getContentSize().height / 2};
    if (const char* skel = skillSkeleton(type_)) {
        std::string base = skel;
        Ref<SkeletonAnimation> anim =
            SkeletonAnimation::createWithFiles(base + ".json", base + ".atlas", 1.f);
        if (anim) {
            anim->setPosition(centre);
            anim->setAnimation(0, "animation", true);
            addChild(anim);
            skill_ = anim;
        }
    } else if (type_ == BALL_COIN) {
        coin_ = Sprite::createWithSpriteFrameName("gold001.png");
        if (coin_) {
            coin_->setPosition(centre);
            if (Ref<Animate> spin =
                    Animate::create(AnimationCache::getInstance()->getAnimation("jinBiAnimation")))
                coin_->runAction(RepeatForever::create(spin));
            addChild(coin_);
        }
    } else if (type_ == BALL_BIRD) {
        Ref<SkeletonAnimation> anim =
            SkeletonAnimation::createWithFiles("spine/littlebird.json", "spine/littlebird.atlas", 1.f);
        if (anim) {
            anim->setPosition(centre.x, centre.y - 2.f);
            anim->setAnimation(0, "fly", true);
            anim->setTimeScale(0.3f);
            addChild(anim);
            bird_ = anim;
        }
    }
}

// Recolours the ball in place, keeping its cell, serial and body. The skeleton has to go, or it
// would still be drawn with the new colour.
void Ball::takeColour(BALL_TYPE colour) {
    type_ = colour;
    setSpriteFrame(getBallImg(colour));
    if (skill_) skill_->removeFromParent();
    skill_ = nullptr;
    detached = true;
}

// Hides both covers before showing at most one, so going from ice to fog can't leave both visible.
// addType_ is written last because the fog branch needs the old value: ADD_FOG to ADD_NONE drops
// the particles, while ADD_ICE to ADD_NONE only hides the ice.
void Ball::setAddType(int addType) {
    if (ice_) ice_->setVisible(false);
    if (fog_) fog_->setVisible(false);
    if (addType == ADD_ICE) {
        if (ice_) ice_->setVisible(true);
    } else if (addType == ADD_FOG) {
        if (fog_) fog_->setVisible(true);
    } else if (addType == ADD_NONE && addType_ == ADD_FOG && fogParticles_) {
        fogParticles_->setVisible(false);
        if (fogParticles_->getParent()) fogParticles_->removeFromParent();
        // Particles are made only in addChildren, so a later ADD_FOG shows the cover without them.
        fogParticles_ = nullptr;
    }
    addType_ = addType;
}
