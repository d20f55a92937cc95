#pragma once
// Fits the battle camera to the battlefield: the visible width is the distance between the castles.

#include "platform/scene/Component.h"
#include "platform/scene/Node.h"

namespace lb {

struct SetupCameraDef {
    NodeHandle _mainCamera; // carries the Camera
    NodeHandle _ownCastle;
    NodeHandle _enemyCastle;
};

class SetupCamera : public Component {
public:
    explicit SetupCamera(SetupCameraDef def = {}) : _def(def) {}

    /// Half height that shows exactly |ownX - enemyX| across a view of width / height `aspect`.
    static float OrthographicSizeFor(float ownX, float enemyX, float aspect);
    /// Refits the camera to the castles' current places; nothing while one of the three is gone.
    void UpdateOrthographicSize();

protected:
    void Start() override { UpdateOrthographicSize(); }

private:
    SetupCameraDef _def;
};

} // namespace lb
