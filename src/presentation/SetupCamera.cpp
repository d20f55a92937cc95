/*
 * Derives the camera's half height from the castles' x positions and the current aspect, once at
 * Start and again on each call.
 */
#include "presentation/SetupCamera.h"

#include "platform/render/Camera.h"
#include "platform/scene/Scene.h"

#include <cmath>

namespace lb {

float SetupCamera::OrthographicSizeFor(float ownX, float enemyX, float aspect) {
    // Castles at -8 and 8 with aspect 2 give 16 / 4 = 4: a view 8 high and 16 wide.
    return std::fabs(ownX - enemyX) / (2.0f * aspect);
}

void SetupCamera::UpdateOrthographicSize() {
    Scene& scene = GetScene();
    Node* cameraNode = scene.Get(_def._mainCamera);
    Camera* camera = cameraNode ? cameraNode->GetComponent<Camera>() : nullptr;
    const Node* own = scene.Get(_def._ownCastle);
    const Node* enemy = scene.Get(_def._enemyCastle);
    if (!camera || !own || !enemy) return;
    camera->SetOrthographicSize(
        OrthographicSizeFor(own->Position().x, enemy->Position().x, Camera::Aspect()));
}

} // namespace lb
