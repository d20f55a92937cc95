#pragma once
// Small scene fixture for the physics tests: bodies, colliders and a component that writes down
// every physics callback it receives as "<receiver> <Kind><Phase> <other node>".

#include "platform/physics/BoxCollider.h"
#include "platform/physics/CircleCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PolygonCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Scene.h"

#include <functional>
#include <string>
#include <vector>

namespace lb::test {

class Recorder : public Component {
public:
    explicit Recorder(std::vector<std::string>& log) : _log(log) {}
    /// Runs after the callback is written down; the tests put their hazards here.
    std::function<void(const std::string& what, Collider& other)> then;

protected:
    void OnTriggerEnter(Collider& o) override { Note("TriggerEnter", o); }
    void OnTriggerStay(Collider& o) override { Note("TriggerStay", o); }
    void OnTriggerExit(Collider& o) override { Note("TriggerExit", o); }
    void OnContactEnter(const Contact& c) override { Note("ContactEnter", *c.other); }
    void OnContactStay(const Contact& c) override { Note("ContactStay", *c.other); }
    void OnContactExit(const Contact& c) override { Note("ContactExit", *c.other); }

private:
    void Note(const char* what, Collider& other) {
        _log.push_back(GetNode().Name() + " " + what + " " + other.GetNode().Name());
        if (then) then(what, other);
    }
    std::vector<std::string>& _log;
};

struct PhysicsScene {
    Scene scene;
    PhysicsWorld& world = PhysicsWorld::Of(scene);
    std::vector<std::string> log;

    /// A dynamic circle body (no gravity in the default world) with a recorder.
    Node& Ball(const std::string& name, Vec2 at, float radius = 0.5f, ColliderDef def = {}) {
        Node& n = scene.CreateNode(name);
        n.SetPosition(at);
        n.AddComponent<Rigidbody>();
        n.AddComponent<CircleCollider>(radius, def);
        n.AddComponent<Recorder>(log);
        return n;
    }
    /// A static box with a recorder.
    Node& Box(const std::string& name, Vec2 at, Vec2 size, bool trigger) {
        Node& n = scene.CreateNode(name);
        n.SetPosition(at);
        n.AddComponent<BoxCollider>(size, ColliderDef{.isTrigger = trigger});
        n.AddComponent<Recorder>(log);
        return n;
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            scene.RunFrame(Time::FixedDeltaTime());
    }
    /// The lines written since the last call.
    std::vector<std::string> Take() { return std::exchange(log, {}); }
};

} // namespace lb::test
