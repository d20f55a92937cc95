/*
 * Puts a DataManager into a scene and connects it to an analytics client that stores what it is
 * told. A test runs frames through the fixture, then reads the stored events in the order they
 * came. The recorders answer within the call, so no waiting is needed. The attribution recorder
 * works the same way but is not created by the fixture.
 */
#pragma once
// A scene with the save game and the services under test, on recording clients.

#include "config/SceneReferences.h"
#include "platform/core/Log.h"
#include "platform/scene/Scene.h"
#include "save/DataManager.h"
#include "services/AnalyticsService.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace lb::test {

constexpr float Frame = 1.0f / 60.0f;

/// Keeps every analytics event; the dependency status is settable.
class RecordingAnalytics final : public AnalyticsService {
public:
    DependencyStatus status = DependencyStatus::Available;
    std::vector<AnalyticsEvent> events;
    void LogEvent(std::string_view name, std::vector<AnalyticsParameter> parameters = {}) override {
        events.push_back({std::string(name), std::move(parameters)});
    }
    // Runs the callback before returning, with the status held at that moment, so a test has to
    // set `status` before the code under test asks.
    void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) override { done(status); }
    // Drops the parameters, for tests that compare just the sequence of names.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const AnalyticsEvent& e : events)
            names.push_back(e.name);
        return names;
    }
};

class RecordingAttribution final : public AttributionClient {
public:
    std::vector<AttributionAdRevenue> revenues;
    std::vector<AttributionEvent> events;
    void TrackAdRevenue(const AttributionAdRevenue& r) override { revenues.push_back(r); }
    void TrackEvent(const AttributionEvent& e) override { events.push_back(e); }
};

struct ServicesFixture : ::testing::Test {
    Scene scene;
    std::shared_ptr<RecordingAnalytics> analytics = std::make_shared<RecordingAnalytics>();
    // Not owned here: the component lives on its node inside `scene`.
    DataManager* data = nullptr;

    ServicesFixture() {
        Node& node = scene.CreateNode("DataManager");
        data = &node.AddComponent<DataManager>();
        // Connected before a frame has run, so that events from the first frame are recorded too.
        data->SetAnalyticsClient(analytics);
        SceneReferences::Instance(scene).DataManager = node.Handle();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            scene.RunFrame(Frame);
    }
    // Adding a half rounds to the nearest frame: 0.5 s gives 30.5, cut to 30. Without it a product
    // just under a whole number would lose a frame.
    void Seconds(float s) { Frames(static_cast<int>(s * 60.0f + 0.5f)); }
};

} // namespace lb::test
