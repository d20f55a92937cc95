/*
 * Plays scripted sessions of the game offscreen and keeps, for each stop, window size and
 * language, the last frame, what was drawn in it and the same frame without its text. Visit builds
 * a fresh backend, renderer and scene, then hands the stop's script to ScriptRunner, then runs the
 * stop's hook and closing script. Language, random seed and stored prefs must be set before the
 * game scene is built on them. At the end the unchanged scene is drawn twice, with TextSwitch
 * dropping the text the second time. Results, failures included, stay in a map for the life of the
 * process.
 */
#include "ScreenTour.h"

#include "app/assembly/GameScene.h"
#include "app/layouts/SaveFailureNoticeLayout.h"
#include "app/session/ScriptRunner.h"
#include "platform/core/Random.h"
#include "platform/files/Assets.h"
#include "platform/files/Catalogue.h"
#include "platform/render/PngFile.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SpriteCatalog.h"
#include "platform/scene/Input.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiSystem.h"
#include "save/DataGame.h"
#include "save/DataManager.h"
#include "screens/RateGame.h"
#include "screens/SaveFailureNotice.h"
#include "screens/TutorialManager.h"

#include <cstdlib>
#include <filesystem>
#include <fmt/format.h>
#include <fstream>
#include <map>
#include <memory>

namespace lb::test {
namespace {

// Draws through the real renderer, dropping the text when told: the same frame without its text is
// what lies behind each label.
class TextSwitch : public Renderer {
public:
    // Keeps a reference only, so the wrapped renderer must outlive this object; in Visit the
    // backend is declared first for that reason.
    explicit TextSwitch(Renderer& inner) : _inner(inner) {}
    // Read at each DrawText call, so flipping it between two draws changes only the later one.
    bool drawText = true;

    int Width() const override { return _inner.Width(); }
    int Height() const override { return _inner.Height(); }
    void BeginFrame(Color clear) override { _inner.BeginFrame(clear); }
    void EndFrame() override { _inner.EndFrame(); }
    void SetClip(std::optional<PixelRect> clip) override { _inner.SetClip(clip); }
    void FillQuad(const Quad& quad, Color color) override { _inner.FillQuad(quad, color); }
    void DrawTexture(TextureId texture, const Quad& quad, const UvRect& uv, Color tint) override {
        _inner.DrawTexture(texture, quad, uv, tint);
    }
    void DrawText(std::string_view utf8, float pixelSize, Vec2 topLeft, Color color, Typeface face) override {
        // Text is dropped at the last step, not in the scene, so nodes and layout stay the same in
        // both draws.
        if (drawText) _inner.DrawText(utf8, pixelSize, topLeft, color, face);
    }
    TextureId LoadSvg(const std::string& path, int width, int height, std::string& error) override {
        return _inner.LoadSvg(path, width, height, error);
    }
    bool Opaque(TextureId texture) const override { return _inner.Opaque(texture); }
    // Forwarded even while text is dropped, so that labels measure the same and nothing moves
    // between the two frames.
    const TextMetrics& Metrics(Typeface face) const override { return _inner.Metrics(face); }
    std::vector<uint32_t> ReadPixels() override { return _inner.ReadPixels(); }

private:
    Renderer& _inner;
};

// Starts from the node's own name and puts each parent's name in front, so a node C under B under
// A gives "A/B/C".
std::string PathOf(const Node& node) {
    std::string path = node.Name();
    // The walk ends at the node without a parent; for a root node it does nothing and the path is
    // the bare name.
    for (const Node* n = node.Parent(); n; n = n->Parent())
        path = n->Name() + "/" + path;
    return path;
}

class Collector : public DrawWatcher {
public:
    std::vector<SeenPiece> pieces;
    // Turns each reported piece into a record that can outlast the drawing. The path is built now,
    // while the node lives: Visit's scene is gone before a caller reads the picture.
    void Drawn(const DrawnPiece& piece) override {
        SeenPiece seen{piece, std::string(piece.text), PathOf(*piece.node), false, {}};
        // The text was copied into the record's own string above; clearing the piece's field
        // leaves that copy as the one to read.
        seen.piece.text = {};
        // Asks the drawn node itself, not its parents, so a picture on a child of a button is not
        // marked as a control, nor is any piece that carries text.
        seen.isControl = piece.text.empty() && piece.node->GetComponent<Button>();
        // Begins with the node itself, then goes up to the root. After Visit returns these
        // pointers serve to compare identity, not to be followed.
        for (const Node* n = piece.node; n; n = n->Parent())
            seen.ancestors.push_back(n);
        pieces.push_back(std::move(seen));
    }
};

// Past the tutorial and the rating, every battle open, enough to buy a summon or an upgrade.
void StoreVeteran(Scene& scene) {
    // Marks each tutorial step as done; one key left out would leave that step ahead for the
    // veteran.
    for (std::string_view key : TutorialManager::Keys)
        scene.GetPrefs().SetInt(std::string(key), 1);
    scene.GetPrefs().SetInt(std::string(TutorialManager::RatedKey), 1);
    DataGame record = DataGame::NewPlayer();
    record.CurrentBattle = record.BattleUnlocked = 3;
    // Written as JSON under the save game's own key, so it must happen before BuildGameScene.
    scene.GetPrefs().SetString(DataManager::StorageKey, ToJsonText(record));
}

// The loading overlay has gone by then.
constexpr const char* Loaded = "seconds 8\n";
// Goes after Loaded, and before any click that spends coins or gems.
constexpr const char* Rich = "console addingcoin 200000\nconsole addinggem 5000\n";
// Starts from the lane, so it follows Loaded directly; later lines may then use the battle's
// controls.
constexpr const char* InBattle = "click BattleUI/_battleBtn\nseconds 3\n";
constexpr const char* InDungeon = "click _dungeonBtn\nseconds 1.5\nclick "
                                  "DungeonUI/_openEnterDungeon\nseconds 1\nclick DungeonUI/_battleDungeon\n"
                                  "seconds 4\n";

// The rules open it rarely (after a first summon, a win); its look is the same.
void OpenRatePrompt(Scene& scene) {
    // Goes through all the roots, as the prompt may sit under any of them; a root without one is
    // passed over.
    for (Node* root : scene.Roots())
        if (auto* prompt = root->GetComponentInChildren<RateGame>(true)) prompt->OpenPopUp();
}

// Joins the parts with nothing between them, so each part must end in its own newline.
// Lines({Loaded, InBattle}) gives "seconds 8", "click BattleUI/_battleBtn" and "seconds 3" on
// three lines.
std::string Lines(std::initializer_list<std::string_view> parts) {
    std::string text;
    for (std::string_view p : parts)
        text += p;
    return text;
}

} // namespace

const std::vector<TourStop>& TourStops() {
    // Built once, at the first call, and the returned reference stays good. Fields go by position:
    // name, script, hook, closing script, newcomer, hence the empty string before each `true`.
    // Names must differ, since they are part of Visit's key and of the picture's file name.
    static const std::vector<TourStop> stops = {
        {"Loading", "frames 2\n", {}},
        {"Newcomer", Lines({Loaded}), {}, "", true},
        {"NewcomerBattle", Lines({Loaded, InBattle}), {}, "", true},
        {"Lane", Lines({Loaded}), {}},
        {"Missions", Lines({Loaded, "click _missionUI\nseconds 1\n"}), {}},
        {"Battle", Lines({Loaded, InBattle}), {}},
        {"BattleSurrender", Lines({Loaded, InBattle, "click BattleUI/_openSurrenderBtn\nseconds 1\n"}), {}},
        {"Defeat",
         Lines({Loaded, InBattle,
                "click BattleUI/_openSurrenderBtn\nseconds 1\nclick BattleUI/_surrenderBtn\n"
                "seconds 4\n"}),
         {}},
        {"Victory", Lines({Loaded, InBattle, "console passbattle\nseconds 5\n"}), {}},
        {"PauseMenu", Lines({Loaded, "key Escape\nseconds 1\n"}), {}},
        {"PausedBattle", Lines({Loaded, InBattle, "key Escape\nseconds 1\n"}), {}},
        {"QuitBattle",
         Lines({Loaded, InBattle, "key Escape\nseconds 1\nclick PauseMenu/_quitBtn\nseconds 1\n"}),
         {}},
        {"Settings", Lines({Loaded, "key Escape\nseconds 1\nclick PauseMenu/_settingsBtn\nseconds 1\n"}), {}},
        {"Upgrade", Lines({Loaded, Rich, "click _upgradeBtn\nseconds 1.5\n"}), {}},
        {"Evolution",
         Lines({Loaded, Rich, "click _upgradeBtn\nseconds 1.5\nclick _tabEvolution\nseconds 1\n"}),
         {}},
        {"Ages",
         Lines({Loaded,
                "click _upgradeBtn\nseconds 1.5\nclick _tabEvolution\nseconds 1\nclick _openAgeTimeline\n"
                "seconds 1.5\n"}),
         {}},
        {"AgesAhead",
         Lines({Loaded,
                "click _upgradeBtn\nseconds 1.5\nclick _tabEvolution\nseconds 1\nclick _openAgeTimeline\n"
                "seconds 1.5\n"}),
         [](Scene& scene) {
             // The next age, as a swipe of the strip shows it.
             for (Node* root : scene.Roots())
                 if (Node* strip = root->Find("_scrollViewAge"))
                     if (auto* view = strip->GetComponent<ScrollView>())
                         view->SetHorizontalNormalizedPosition(0.2f);
         }},
        {"Cards", Lines({Loaded, Rich, "click _gachaBtn\nseconds 1.5\n"}), {}},
        {"CardReveal",
         Lines({Loaded, Rich, "click _gachaBtn\nseconds 1.5\nclick _gachaOneTime\nseconds 4\n"}),
         {}},
        {"TenCardReveal",
         Lines({Loaded, Rich, "click _gachaBtn\nseconds 1.5\nclick _gachaTenTime\nseconds 8\n"}),
         {}},
        {"CardUpgrade",
         Lines({Loaded, Rich,
                "click _gachaBtn\nseconds 1.5\nclick _gachaOneTime\nseconds 5\n"
                "click _rewardGacha/_exitGetRewardGacha\nseconds 1\nclick _contentCardHolder/Card0\n"
                "seconds 1\n"}),
         {}},
        {"SummonRates",
         Lines({Loaded, "click _gachaBtn\nseconds 1.5\nclick _openSummoningRateVisual\nseconds 1\n"}),
         {}},
        {"TotalBoosts",
         Lines({Loaded, "click _gachaBtn\nseconds 1.5\nclick _openTotalBoostsPopup\nseconds 1\n"}),
         {}},
        {"Shop", Lines({Loaded, "click _shopBtn\nseconds 1.5\n"}), {}},
        // A refused tap's toast, at its longest lines: no food for a unit, no coins, no gems.
        {"ToastFood",
         Lines({Loaded, "click BattleUI/_battleBtn\nseconds 1.5\nclick BattleUI/_cardOne\nseconds 1\n"}),
         {}},
        {"ToastCoins",
         Lines({Loaded, "click _upgradeBtn\nseconds 1.5\nclick _unlockCharacterTwo\nseconds 1\n"}),
         {}},
        {"ToastGems", Lines({Loaded, "click _gachaBtn\nseconds 1.5\nclick _gachaTenTime\nseconds 1\n"}), {}},
        {"ToastPieces",
         Lines({Loaded, Rich,
                "click _gachaBtn\nseconds 1.5\nclick _gachaTenTime\nseconds 10\n"
                "click _rewardGacha/_exitGetRewardGacha\nseconds 1\nclick _contentCardHolder/Card0\n"
                "seconds 1\nclick _updateCardPopup/_upgradeCardBtn\nseconds 1\n"}),
         {}},
        {"Dungeon", Lines({Loaded, "click _dungeonBtn\nseconds 1.5\n"}), {}},
        {"DungeonDialog",
         Lines({Loaded, "click _dungeonBtn\nseconds 1.5\nclick DungeonUI/_openEnterDungeon\n"
                        "seconds 1\n"}),
         {}},
        {"DungeonBattle", Lines({Loaded, InDungeon}), {}},
        {"DungeonSurrender",
         Lines({Loaded, InDungeon, "click DungeonUI/_openSurrenderBtn\nseconds 1\n"}),
         {}},
        {"DungeonResult",
         Lines({Loaded, InDungeon,
                "click DungeonUI/_openSurrenderBtn\nseconds 1\nclick DungeonUI/_surrenderBtn\n"
                "seconds 4\n"}),
         {}},
        {"DungeonCleared", Lines({Loaded, InDungeon, "console passbattle\nseconds 5\n"}), {}},
        {"LastAge",
         Lines({Loaded, Rich,
                "console settargetage 5\nseconds 1\nclick _upgradeBtn\nseconds 1.5\n"
                "click _tabEvolution\nseconds 1\n"}),
         {}},
        {"RatePrompt", Lines({Loaded}), OpenRatePrompt},
        {"RateLow", Lines({Loaded}), OpenRatePrompt, "click RateGame/star[1]\nseconds 1\n"},
        {"RateHigh", Lines({Loaded}), OpenRatePrompt, "click RateGame/star[4]\nseconds 1\n"},
        {"SaveFailure", Lines({Loaded}),
         [](Scene& scene) {
             // The message and folder are sample text; nothing is really saved. The notice exists
             // here because Visit adds it right after building the game scene.
             for (Node* root : scene.Roots())
                 if (auto* notice = root->GetComponentInChildren<SaveFailureNotice>(true))
                     notice->Show("No space left on device", "/home/player/.local/share/lanekeep");
         }},
    };
    return stops;
}

std::vector<std::string> TourLanguages() {
    std::vector<std::string> codes;
    // Builds an own string from each code, in the order of the language table.
    for (const LanguageInfo& l : Languages())
        codes.emplace_back(l.code);
    return codes;
}

// Failures come back in the picture's `error`, with its pixels and pieces left empty, so callers
// must look at `error` first.
const TourPicture& Visit(const TourStop& stop, WindowSize size, const std::string& language) {
    // A std::map does not move its entries when others are added, so references returned earlier
    // stay valid.
    static std::map<std::string, TourPicture> visited;
    // The text size appears only when it is not 100: "Battle@540x960@en" but
    // "Battle@540x960@130@en". Anything new that changes the picture must join this key, or two
    // different pictures would share one entry.
    const std::string key =
        fmt::format("{}@{}x{}{}@{}", stop.name, size.width, size.height,
                    size.textScale == 100 ? "" : fmt::format("@{}", size.textScale), language);
    // A failed visit is found here too and returns its error again without a second try.
    if (const auto it = visited.find(key); it != visited.end()) return it->second;
    // The entry is made before the work starts, so each early return below leaves its reason in
    // the map.
    TourPicture& picture = visited[key];

    SdlBackendDef def;
    def.width = size.width;
    def.height = size.height;
    std::string error;
    const std::unique_ptr<Backend> backend = CreateSdlOffscreenBackend(def, error);
    if (!backend) {
        picture.error = error;
        return picture;
    }
    SpriteCatalog catalog;
    if (const std::string problem = catalog.Load(AssetPath("art")); !problem.empty()) {
        picture.error = problem;
        return picture;
    }
    // Takes no scene, so the choice outlasts this visit; each new visit sets it again before the
    // game's labels are built.
    SetLanguage(language);
    Random::Seed(1); // the same battle each run: the same units on the lane
    TextSwitch renderer(backend->GetRenderer());
    GameSceneParts parts;
    Scene scene;
    Input& input = scene.AddSystem<Input>();
    if (!stop.newcomer) StoreVeteran(scene);
    scene.AddSystem<UiSystem>();
    RenderSystem& render = scene.AddSystem<RenderSystem>(renderer, catalog);
    // The script's frames need no pictures: "seconds 8" alone is 480 frames at 60 a second. Only
    // the two Draw calls below draw.
    render.SetDrawEveryFrame(false);
    // From percent to a factor: 130 becomes 1.3.
    render.SetTextScale(static_cast<float>(size.textScale) / 100.0f);
    if (const std::string problem = BuildGameScene(scene, parts); !problem.empty()) {
        picture.error = problem;
        return picture;
    }
    BuildSaveFailureNotice(scene);

    ScriptRunner runner(scene, input);
    // The stop's name stands in for a file name, so a failure reads like "Battle:2: click
    // BattleUI/_battleBtn: ...".
    const ScriptResult result = runner.Run(stop.script, stop.name);
    if (!result.ok) {
        picture.error = result.message;
        return picture;
    }
    // An empty function counts as false, so stops without a hook go straight on. After a hook, 60
    // frames let what it opened settle before the picture.
    if (stop.then) {
        stop.then(scene);
        for (int i = 0; i < 60; ++i)
            scene.RunFrame(ScriptRunner::FrameSeconds);
    }
    // Runs on the same runner and scene, after the hook, so it can use the prompt just opened.
    // Line numbers in its errors count from the start of this second script.
    if (const ScriptResult rest = runner.Run(stop.after, stop.name); !rest.ok) {
        picture.error = rest.message;
        return picture;
    }

    Collector collector;
    render.SetWatcher(&collector);
    render.Draw(scene);
    // Taken off before the second draw, which would otherwise report the frame's pieces again.
    render.SetWatcher(nullptr);
    // Must be read before the next draw replaces the frame. No frame runs between the two draws,
    // so pixels that differ come from text.
    picture.pixels = renderer.ReadPixels();
    renderer.drawText = false;
    render.Draw(scene);
    picture.background = renderer.ReadPixels();
    picture.width = renderer.Width();
    picture.height = renderer.Height();
    picture.pieces = std::move(collector.pieces);

    // LB_TOUR_PICTURES names a folder that keeps each stop's picture, to be looked at.
    if (const char* folder = std::getenv("LB_TOUR_PICTURES"); folder && *folder && !picture.pixels.empty()) {
        std::filesystem::create_directories(folder);
        // The key is the file name, so sizes and languages do not overwrite each other. A pixel
        // has four bytes, which makes a row of 540 pixels 2160 bytes long.
        std::ofstream(fmt::format("{}/{}.png", folder, key), std::ios::binary) << EncodePng(
            picture.pixels.data(), picture.width, picture.height, static_cast<size_t>(picture.width) * 4);
    }
    return picture;
}

} // namespace lb::test
