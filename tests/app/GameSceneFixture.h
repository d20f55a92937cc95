#pragma once
// The whole game scene, built headless as the game builds it, with the tutorial steps of a newcomer or
// of a veteran stored before the build; the loading bar is put away so that taps reach what lies below.

#include "app/assembly/GameScene.h"
#include "platform/scene/Scene.h"
#include "platform/ui/UiSystem.h"
#include "screens/TutorialManager.h"

#include <string>
#include <vector>

namespace lb::test {

struct GameSceneFixture {
    explicit GameSceneFixture(bool veteran) {
        if (veteran)
            for (std::string_view key : TutorialManager::Keys)
                scene.GetPrefs().SetInt(std::string(key), 1);
        Build();
    }
    /// On a store of the test's own (a file, as a restart finds it).
    explicit GameSceneFixture(Prefs prefs) {
        scene.SetPrefs(std::move(prefs));
        Build();
    }

    void Run(int frames) {
        for (int i = 0; i < frames; ++i)
            scene.RunFrame(1.0f / 60.0f);
    }
    /// Every T of the scene, on active nodes and inactive ones, roots in order.
    template <typename T> std::vector<T*> All() const {
        std::vector<T*> found;
        for (const Node* root : scene.Roots())
            root->GetComponentsInChildren(found, true);
        return found;
    }

    void Build() {
        scene.AddSystem<UiSystem>();
        error = BuildGameScene(scene, parts);
        if (Node* loading = scene.Get(parts.LoadingGame)) loading->SetActive(false);
    }

    Scene scene;
    GameSceneParts parts;
    std::string error;
};

} // namespace lb::test
