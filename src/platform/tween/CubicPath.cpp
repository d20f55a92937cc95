/*
 * Measures a curve once, at construction, so that a fraction of its length can later be turned
 * into a point. Segment computes the raw curve point for a segment and its parameter u. The
 * constructor samples it to fill _lengths, and Evaluate searches that table for the wanted
 * distance before calling Segment again.
 */
#include "platform/tween/CubicPath.h"

#include <algorithm>

namespace lb {

CubicPath::CubicPath(std::vector<Vec2> points, int resolution)
    : _points(std::move(points)), _resolution(std::max(1, resolution)) {
    if (_points.size() < 2) return;
    const size_t samples = (_points.size() - 1) * static_cast<size_t>(_resolution);
    _lengths.reserve(samples + 1);
    _lengths.push_back(0.0f);
    Vec2 previous = _points.front();
    // With three points and resolution 10 there are 20 samples: s = 10 is segment 0 at u = 1, and
    // s = 11 is segment 1 at u = 0.1.
    for (size_t s = 1; s <= samples; ++s) {
        const size_t segment = std::min((s - 1) / static_cast<size_t>(_resolution), _points.size() - 2);
        const float u = static_cast<float>(s - segment * static_cast<size_t>(_resolution)) /
                        static_cast<float>(_resolution);
        const Vec2 p = Segment(segment, u);
        _lengths.push_back(_lengths.back() + Vec2::Distance(previous, p));
        previous = p;
    }
}

Vec2 CubicPath::Segment(size_t index, float u) const {
    const size_t last = _points.size() - 1;
    // The first and last segments lack an outer neighbour, so the end point stands in for it.
    const Vec2 p0 = _points[index == 0 ? 0 : index - 1];
    const Vec2 p1 = _points[index];
    const Vec2 p2 = _points[index + 1];
    const Vec2 p3 = _points[std::min(index + 2, last)];
    const float u2 = u * u;
    const float u3 = u2 * u;
    return (p1 * 2.0f + (p2 - p0) * u + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * u2 +
            (p1 * 3.0f - p0 - p2 * 3.0f + p3) * u3) *
           0.5f;
}

Vec2 CubicPath::Evaluate(float fraction) const {
    if (_points.empty()) return {};
    if (_points.size() == 1) return _points.front();
    const float length = Length();
    const Vec2 start = _points.front();
    const Vec2 end = _points.back();
    if (fraction <= 0.0f || fraction >= 1.0f) {
        // Straight on along the direction of the first or last sample.
        const bool atEnd = fraction >= 1.0f;
        const Vec2 near = atEnd ? end : start;
        const Vec2 inner = atEnd ? Segment(_points.size() - 2, 1.0f - 1.0f / static_cast<float>(_resolution))
                                 : Segment(0, 1.0f / static_cast<float>(_resolution));
        const Vec2 outward = (atEnd ? near - inner : inner - near).Normalized();
        return near + outward * ((atEnd ? fraction - 1.0f : fraction) * length);
    }
    const float wanted = fraction * length;
    // Holding s at 1 or more keeps s - 1 valid. With lengths 0, 2, 6 and wanted 3, s is 2 and
    // within is 0.25, giving sample 1.25.
    const auto it = std::lower_bound(_lengths.begin(), _lengths.end(), wanted);
    const size_t s = static_cast<size_t>(std::max<std::ptrdiff_t>(1, it - _lengths.begin()));
    const float span = _lengths[s] - _lengths[s - 1];
    const float within = span > 0.0f ? (wanted - _lengths[s - 1]) / span : 0.0f;
    const float sample = static_cast<float>(s - 1) + within;
    const size_t segment =
        std::min(static_cast<size_t>(sample) / static_cast<size_t>(_resolution), _points.size() - 2);
    const float u = sample / static_cast<float>(_resolution) - static_cast<float>(segment);
    return Segment(segment, math::Clamp01(u));
}

} // namespace lb
