#pragma once
// Simple particle bursts: Play throws Count particles from the node at once; each flies with gravity,
// shrinks and fades over its life. When the last one has died the burst raises Stopped.

#include "platform/core/Event.h"
#include "platform/render/Drawable.h"

#include <random>
#include <string>
#include <vector>

namespace lb {

/// The look of one burst; world units and seconds.
struct ParticleBurstDef {
    int count = 16;
    float minSpeed = 1.0f;
    float maxSpeed = 3.0f;
    float minLifetime = 0.4f;
    float maxLifetime = 0.8f;
    float startSize = 0.25f;
    float endSize = 0.05f;
    Vec2 gravity{0.0f, -6.0f};
    Color startColor = Color::White();
    Color endColor = Color::White().WithAlpha(0.0f);
    std::string sprite; // empty: filled squares
    bool playOnStart = false;
    bool unscaledTime = false;
};

class ParticleBurst : public Drawable {
public:
    explicit ParticleBurst(ParticleBurstDef def = {}) : _def(std::move(def)) {}

    ParticleBurstDef& Def() { return _def; }
    /// Throws a new burst (particles still flying are kept).
    void Play();
    /// Removes every particle at once; raises Stopped if any was alive.
    void Stop();
    bool IsPlaying() const { return !_particles.empty(); }
    size_t AliveCount() const { return _particles.size(); }
    /// Raised on the frame the last particle of a burst dies (or on Stop).
    Event<>& Stopped() { return _stopped; }

    void Draw(DrawContext& context) override;

protected:
    void Start() override;
    void Update() override;

private:
    struct Particle {
        Vec2 position; // world
        Vec2 velocity;
        float age = 0;
        float lifetime = 1;
    };
    ParticleBurstDef _def;
    std::vector<Particle> _particles;
    Event<> _stopped;
    std::minstd_rand _random{12345u}; // its own draws: effects must not shift the game's random sequence
};

} // namespace lb
