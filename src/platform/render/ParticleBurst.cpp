/*
 * Simulates and draws short-lived particles held in one list. Play appends to it, Update ages and
 * moves them and removes the expired, and Draw derives size and colour from age. Stopped is raised
 * when the list goes from filled to empty.
 */
#include "platform/render/ParticleBurst.h"

#include "platform/core/Time.h"
#include "platform/render/TextureCache.h"
#include "platform/scene/Node.h"

#include <algorithm>
#include <cmath>

namespace lb {

void ParticleBurst::Start() {
    if (_def.playOnStart) Play();
}

void ParticleBurst::Play() {
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    const Vec2 origin = GetNode().Position();
    for (int i = 0; i < _def.count; ++i) {
        const float angle = unit(_random) * 2.0f * math::Pi;
        const float speed = math::Lerp(_def.minSpeed, _def.maxSpeed, unit(_random));
        // The floor keeps the lifetime above zero, as Draw divides by it.
        const float life = std::max(0.01f, math::Lerp(_def.minLifetime, _def.maxLifetime, unit(_random)));
        _particles.push_back({origin, Vec2{std::cos(angle), std::sin(angle)} * speed, 0.0f, life});
    }
}

void ParticleBurst::Stop() {
    const bool wasPlaying = IsPlaying();
    _particles.clear();
    // Raised after the clear, so particles a listener throws with Play are kept.
    if (wasPlaying) _stopped.Raise();
}

void ParticleBurst::Update() {
    // Without this return an idle burst would raise Stopped on every update.
    if (_particles.empty()) return;
    const float dt = _def.unscaledTime ? GetTime().UnscaledDeltaTime() : GetTime().DeltaTime();
    for (Particle& p : _particles) {
        p.age += dt;
        p.velocity += _def.gravity * dt;
        p.position += p.velocity * dt;
    }
    std::erase_if(_particles, [](const Particle& p) { return p.age >= p.lifetime; });
    if (_particles.empty()) _stopped.Raise();
}

void ParticleBurst::Draw(DrawContext& context) {
    for (const Particle& p : _particles) {
        const float t = math::Clamp01(p.age / p.lifetime);
        const float half = math::Lerp(_def.startSize, _def.endSize, t) * 0.5f;
        const Color color = context.Tint(Color::Lerp(_def.startColor, _def.endColor, t));
        // a is the top-left corner and b the bottom-right; the projection flips y, so b.y - a.y is
        // a positive height in pixels.
        const Vec2 a = context.projection.Apply(p.position + Vec2{-half, half});
        const Vec2 b = context.projection.Apply(p.position + Vec2{half, -half});
        const Quad quad{{a, {b.x, a.y}, b, {a.x, b.y}}};
        if (!context.Visible(quad)) continue;
        if (_def.sprite.empty()) {
            context.renderer.FillQuad(quad, color);
        } else if (const TextureId tex = context.textures.Get(_def.sprite, b.x - a.x, b.y - a.y)) {
            context.renderer.DrawTexture(tex, quad, {}, color);
        }
    }
}

} // namespace lb
