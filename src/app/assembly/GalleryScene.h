#pragma once
// The gallery: one screen with every widget and world feature of the engine, to look at and to
// screenshot (`lanekeep --scene gallery`).

namespace lb {

class Scene;

/// Builds the gallery's camera, world and canvases as roots of `scene`.
void BuildGalleryScene(Scene& scene);

} // namespace lb
