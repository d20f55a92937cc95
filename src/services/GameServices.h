#pragma once
// The outside services of the game scene: the settings file, the analytics and attribution clients,
// the remote configuration, the milestone counters, advertising and the store, each behind its client
// with a local stand-in.

#include "services/ServiceSettings.h"

#include <map>
#include <memory>
#include <string>

namespace lb {

class Scene;
class AttributionClient;

struct GameServicesDef {
    /// Where services.json and the events/ files live; empty: nothing is read or written (the clients
    /// keep their events in memory and the remote configuration cannot be reached).
    std::string dataFolder;
    /// The built-in settings (assets/data/services.json).
    std::string settingsDefaults;
    /// What each of the store's packs grants.
    std::map<std::string, float> gemsOfProduct;
};

struct GameServices {
    ServiceSettings settings;
    std::shared_ptr<AttributionClient> attribution;
};

/// Builds the services into `scene` (whose save game must exist). "" or one line naming the bad file.
std::string CreateGameServices(Scene& scene, const GameServicesDef& def, GameServices& out);

} // namespace lb
