#include "engine/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/platform/FileUtils.h"
#include "engine/platform/Log.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/resources/PropertyList.h"

namespace quill {

namespace {

// Frame times summed in float land a hair either side of a round number; this
// keeps "1 s at 10 per second" at exactly 10 particles and a 0.5 s life at 30
// frames.
constexpr double kTimeEpsilon = 1e-5;

// -1..1, from the generator the game seeds.
float randomMinus1To1() {
    return static_cast<float>(drand48() * 2.0 - 1.0);
}

float vary(float value, float variance) {
    return variance == 0.f ? value : value + variance * randomMinus1To1();
}

float clamp01(float v) {
    return std::clamp(v, 0.f, 1.f);
}

ParticleConfig::Color varyColor(const ParticleConfig::Color& c, const ParticleConfig::Color& v) {
    return {clamp01(vary(c.r, v.r)), clamp01(vary(c.g, v.g)), clamp01(vary(c.b, v.b)),
            clamp01(vary(c.a, v.a))};
}

// How much the transform enlarges areas, as one length factor: free particles
// live in world space, so their sizes and pushes follow the emitter's scale.
float uniformScale(const AffineTransform& t) {
    return std::sqrt(std::fabs(t.a * t.d - t.b * t.c));
}

std::uint8_t toByte(float unit) {
    return static_cast<std::uint8_t>(std::lround(clamp01(unit) * 255.f));
}

std::string directoryOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The plist's own folder first, so an effect and its image travel together;
// then the asset search paths.
Texture* loadTexture(const std::string& name, const std::string& plistFullPath, const std::string& source) {
    FileUtils* files = FileUtils::getInstance();
    std::string full;
    if (name[0] != '/') {
        std::string beside = directoryOf(plistFullPath) + name;
        if (files->isFileExist(beside)) full = beside;
    }
    if (full.empty()) full = files->fullPathForFilename(name);
    if (full.empty()) {
        log("particles: %s: texture %s not found; drawing plain squares", source.c_str(), name.c_str());
        return nullptr;
    }
    return TextureCache::getInstance()->addImage(full);  // logs by itself if the image is broken
}

}  // namespace

Ref<ParticleSystem> ParticleSystem::create() {
    return makeRef<ParticleSystem>();
}

Ref<ParticleSystem> ParticleSystem::create(const ParticleConfig& config) {
    Ref<ParticleSystem> s = makeRef<ParticleSystem>();
    s->setConfig(config);
    return s;
}

Ref<ParticleSystem> ParticleSystem::create(const std::string& plistFile) {
    bool ok = false;
    PlistValue root = PropertyList::load(plistFile, &ok);
    if (!ok) return nullptr;  // PropertyList said why
    ParticleConfig config;
    if (!ParticleConfig::fromPlist(root, plistFile, config)) return nullptr;
    Ref<ParticleSystem> s = create(config);
    if (!config.texture.empty()) {
        std::string full = FileUtils::getInstance()->fullPathForFilename(plistFile);
        s->setTexture(loadTexture(config.texture, full, plistFile));
    }
    return s;
}

ParticleSystem::ParticleSystem() = default;
ParticleSystem::~ParticleSystem() = default;

void ParticleSystem::setConfig(const ParticleConfig& config) {
    config_ = config;
    config_.maxParticles = std::max(1, config_.maxParticles);
    resetSystem();
}

void ParticleSystem::setTotalParticles(int count) {
    config_.maxParticles = std::max(1, count);
    if (particles_.size() > static_cast<std::size_t>(config_.maxParticles))
        particles_.erase(particles_.begin(),
                         particles_.end() - static_cast<std::ptrdiff_t>(config_.maxParticles));
}

void ParticleSystem::setTexture(Texture* texture) {
    texture_ = texture;
}

void ParticleSystem::resetSystem() {
    particles_.clear();
    active_ = true;
    warmupPending_ = true;
    elapsed_ = 0.0;
    emitCounter_ = 0.0;
}

void ParticleSystem::stopSystem() {
    active_ = false;
    emitCounter_ = 0.0;
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

void ParticleSystem::update(float dt) {
    if (dt <= 0.f) return;
    AffineTransform toWorld = getNodeToWorldTransform();
    if (warmupPending_) {
        warmupPending_ = false;
        constexpr float kWarmupStep = 1.f / 30.f;
        for (float t = 0.f; t + kTimeEpsilon < config_.warmup; t += kWarmupStep)
            advance(std::min(kWarmupStep, config_.warmup - t), toWorld);
    }
    advance(dt, toWorld);

    if (autoRemove_ && !active_ && particles_.empty() && getParent()) {
        Ref<Node> keepAlive(this);  // the parent may hold the last reference
        removeFromParent();
    }
}

void ParticleSystem::advance(float dt, const AffineTransform& toWorld) {
    // Old particles move first, so a particle is drawn once at its birth
    // place with its start colour before it moves.
    step(dt, toWorld);

    double before = elapsed_;
    elapsed_ += dt;
    if (!active_) return;
    double emitUntil = config_.duration < 0.f ? elapsed_ : std::min<double>(elapsed_, config_.duration);
    emitCounter_ += std::max(0.0, emitUntil - before) * config_.emissionRate;
    int owed = static_cast<int>(std::floor(emitCounter_ + kTimeEpsilon));
    emitCounter_ = std::max(0.0, emitCounter_ - owed);
    int room = config_.maxParticles - getParticleCount();
    // A full emitter does not save up a burst for when room frees.
    emit(std::min(owed, room), toWorld);
    if (config_.duration >= 0.f && elapsed_ + kTimeEpsilon >= config_.duration) stopSystem();
}

void ParticleSystem::emit(int count, const AffineTransform& toWorld) {
    const ParticleConfig& c = config_;
    bool free = c.positionType == PositionType::Free;
    for (int i = 0; i < count; ++i) {
        // The draws happen in a fixed order so a seeded run repeats exactly.
        float life = std::max(0.f, vary(c.life, c.lifeVariance));
        Vec2 offset{vary(0.f, c.positionVariance.x), vary(0.f, c.positionVariance.y)};
        float angle = degreesToRadians(vary(c.angle, c.angleVariance));
        float speed = vary(c.speed, c.speedVariance);
        Particle p;
        p.radialAccel = vary(c.radialAccel, c.radialAccelVariance);
        p.tangentialAccel = vary(c.tangentialAccel, c.tangentialAccelVariance);
        p.color = varyColor(c.startColor, c.startColorVariance);
        ParticleConfig::Color end = varyColor(c.endColor, c.endColorVariance);
        p.size = std::max(0.f, vary(c.startSize, c.startSizeVariance));
        float endSize = c.endSize == ParticleConfig::kSameAsStart
                            ? p.size
                            : std::max(0.f, vary(c.endSize, c.endSizeVariance));
        p.spin = vary(c.startSpin, c.startSpinVariance);
        float endSpin = vary(c.endSpin, c.endSpinVariance);
        if (life <= 0.f) continue;  // born dead: nothing to show

        Vec2 velocity{std::cos(angle) * speed, std::sin(angle) * speed};
        if (free) {
            p.pos = toWorld.apply(offset);
            p.origin = toWorld.apply({0.f, 0.f});
            p.velocity = toWorld.applyVector(velocity);
        } else {
            p.pos = offset;
            p.origin = {0.f, 0.f};
            p.velocity = velocity;
        }
        float inv = 1.f / life;
        p.colorDelta = {(end.r - p.color.r) * inv, (end.g - p.color.g) * inv, (end.b - p.color.b) * inv,
                        (end.a - p.color.a) * inv};
        p.sizeDelta = (endSize - p.size) * inv;
        p.spinDelta = (endSpin - p.spin) * inv;
        p.life = life;
        p.timeToLive = life;
        particles_.push_back(p);
    }
}

void ParticleSystem::step(float dt, const AffineTransform& toWorld) {
    if (particles_.empty()) return;
    bool free = config_.positionType == PositionType::Free;
    // Free particles move in world space, so the emitter's pushes are turned
    // into world space the same way its shape is.
    Vec2 gravity = free ? toWorld.applyVector(config_.gravity) : config_.gravity;
    float accelScale = free ? uniformScale(toWorld) : 1.f;
    for (Particle& p : particles_) {
        p.timeToLive -= dt;
        if (p.timeToLive <= kTimeEpsilon) continue;
        Vec2 radial = (p.pos - p.origin).normalized();
        Vec2 tangential{-radial.y, radial.x};
        Vec2 accel = gravity + (radial * p.radialAccel + tangential * p.tangentialAccel) * accelScale;
        p.velocity += accel * dt;
        p.pos += p.velocity * dt;
        p.color.r += p.colorDelta.r * dt;
        p.color.g += p.colorDelta.g * dt;
        p.color.b += p.colorDelta.b * dt;
        p.color.a += p.colorDelta.a * dt;
        p.size = std::max(0.f, p.size + p.sizeDelta * dt);
        p.spin += p.spinDelta * dt;
    }
    // Erasing in place keeps birth order, which is the draw order.
    std::erase_if(particles_, [](const Particle& p) { return p.timeToLive <= kTimeEpsilon; });
}

Rect ParticleSystem::cellUv(const Particle& p) const {
    const int columns = config_.frameColumns, rows = config_.frameRows, cells = columns * rows;
    if (cells <= 1) return {0.f, 0.f, 1.f, 1.f};
    float progress = 1.f - p.timeToLive / p.life;
    int cell = std::clamp(static_cast<int>(progress * static_cast<float>(cells)), 0, cells - 1);
    float w = 1.f / static_cast<float>(columns), h = 1.f / static_cast<float>(rows);
    return {static_cast<float>(cell % columns) * w, static_cast<float>(cell / columns) * h, w, h};
}

void ParticleSystem::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    if (particles_.empty()) return;
    bool free = config_.positionType == PositionType::Free;
    bool cells = config_.frameColumns * config_.frameRows > 1;
    float sizeScale = free ? uniformScale(nodeToWorld) : 1.f;
    Color3B tint = getDisplayedColor();
    float opacity = getDisplayedOpacity() / 255.f;

    vertices_.clear();
    indices_.clear();
    vertices_.reserve(particles_.size() * 4);
    indices_.reserve(particles_.size() * 6);
    static constexpr Vec2 kCorners[4] = {{-0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, -0.5f}, {-0.5f, -0.5f}};
    for (const Particle& p : particles_) {
        // Spin is clockwise, like node rotation, in a y-up space.
        float rad = -degreesToRadians(p.spin);
        float cs = std::cos(rad), sn = std::sin(rad);
        float size = p.size * sizeScale;
        Vec2 centre = p.pos;
        // An upright frame on whole points with a whole edge is copied pixel
        // for pixel: neither stretched by a fraction of a pixel nor moving
        // by less than one, which would redraw it every frame for nothing.
        if (cells && free && p.spin == 0.f) {
            size = std::round(size);
            centre = Vec2{std::round(centre.x - size * 0.5f), std::round(centre.y - size * 0.5f)} +
                     Vec2{size * 0.5f, size * 0.5f};
        }
        Color4B color{toByte(p.color.r * tint.r / 255.f), toByte(p.color.g * tint.g / 255.f),
                      toByte(p.color.b * tint.b / 255.f), toByte(p.color.a * opacity)};
        Rect uv = cellUv(p);
        const Vec2 uvs[4] = {{uv.origin.x, uv.origin.y},
                             {uv.origin.x + uv.size.width, uv.origin.y},
                             {uv.origin.x + uv.size.width, uv.origin.y + uv.size.height},
                             {uv.origin.x, uv.origin.y + uv.size.height}};
        int base = static_cast<int>(vertices_.size());
        for (int k = 0; k < 4; ++k) {
            Vec2 corner = kCorners[k] * size;
            Vec2 turned{corner.x * cs - corner.y * sn, corner.x * sn + corner.y * cs};
            Vec2 local = centre + turned;
            vertices_.push_back({free ? local : nodeToWorld.apply(local), color, uvs[k]});
        }
        for (int k : {0, 1, 2, 0, 2, 3}) indices_.push_back(base + k);
    }
    renderer.drawTriangles(texture_.get(), vertices_.data(), static_cast<int>(vertices_.size()),
                           indices_.data(), static_cast<int>(indices_.size()),
                           config_.additive ? BlendMode::Additive : BlendMode::Normal);
}

}  // namespace quill
