#pragma once
// What the player sees at launch and when asked for a rating, as the level designer lays it out: the
// loading overlay (title, bar, percentage, bouncing "Loading...") over everything for its few seconds,
// and the rating prompt with its star page and thank-you page. Nodes are named after their fields.

#include "platform/scene/Node.h"

#include <memory>
#include <string>

namespace lb {

class Scene;
class UrlOpener;

struct RatePromptDef {
    std::string applicationIdentifier;
    std::string ratingPage;            // "": the store page of the identifier
    std::shared_ptr<UrlOpener> opener; // empty: the address is only logged
    int sortingOrder = 950;            // over the header, the bursts and the screens
};

/// Builds the rating prompt (hidden) and returns the node carrying RateGame, an IRatePrompt.
NodeHandle BuildRatePrompt(Scene& scene, const RatePromptDef& def);

struct LoadingOverlayDef {
    NodeHandle rateGame;     // opened after the bar from the second launch on
    int sortingOrder = 1000; // over everything, the rating prompt included
};

/// Builds the loading overlay (shown) and returns the node carrying LoadingGame.
NodeHandle BuildLoadingOverlay(Scene& scene, const LoadingOverlayDef& def);

} // namespace lb
