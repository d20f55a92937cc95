#pragma once
// The click-here hint's motion: a pointing hand that bobs towards the point the hint is placed at, over
// a ring that pulses there. UIManager places and shows the hint; this only animates it while shown.

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Node.h"

namespace lb {

struct ClickHereHintDef {
    NodeHandle hand;           // child whose local position bobs
    NodeHandle ring;           // child whose scale pulses; may be empty
    Vec2 rest{40.0f, -40.0f};  // the hand's local position farthest from the point (fingertip offset)
    Vec2 reach{14.0f, -14.0f}; // the hand's local position nearest to it
    float period = 0.45f;      // seconds of real time per half bob
};

class ClickHereHint : public Component {
public:
    explicit ClickHereHint(const ClickHereHintDef& def) : _def(def) {}

protected:
    void OnEnable() override;

private:
    ClickHereHintDef _def;
};

} // namespace lb
