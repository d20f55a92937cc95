#pragma once
// The developer console that grows on the game-speed component (Cheating, on the same node): a hidden
// button opened by quick taps, a panel with a command field, a guide, a log and a few buttons, fifteen
// typed commands that change the player record and the battle, and keys that spawn units and coins.
//
// Hooks, in the order the scene calls them:
//   OnEnable  rebuilds the command table and greets in the log
//   Update    advances the tap timer, then reads the keys (only while the panel is open and the field
//             is not being typed in)
//   LateUpdate  keeps the log's scroll thumb beside what the view shows (after drags and the scroll)
// Commands never save: their changes reach storage with the game's next save.
//
//   node.AddComponent<Cheating>();
//   node.AddComponent<CheatingConsole>(def); // def names the panel built by the console layout

#include "battle/core/TypeEntity.h"
#include "config/UnitConfig.h"
#include "platform/scene/Component.h"
#include "platform/scene/DefFields.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"

#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace lb {

class Cheating;
class DataManager;
class EntityFactory;
struct AuthoredTables;
struct DataGame;

/// One entry of the command table.
struct CommandList {
    std::string CommandString; // the command word, lower case
    int IDCommand = 0;         // its place in the table
    int AmountParameter = 0;   // the exact number of words after it
};

/// The console's scene references; every node is optional (a missing one is skipped).
struct CheatingConsoleDef {
    NodeHandle _textLogPost;               // Label: the log
    NodeHandle _textGuild;                 // Label: the guide under the field
    NodeHandle _inputFieldCommand;         // InputField
    NodeHandle _cheatingLogPostScrollRect; // ScrollView around the log
    NodeHandle _logScrollThumb;            // Image on the log's right edge: where the view is
    NodeHandle _excuteCommand;             // Button: run
    NodeHandle _fillCommand;               // Button: complete
    NodeHandle _back;                      // Button: close the panel
    NodeHandle _backToPreviousCommand;     // Button: recall the last command
    NodeHandle _openCheating;              // Button: the hidden one
    NodeHandle _cheatingPlaceholder;       // the panel
    NodeHandle _spawnCoinFallBtn;          // Buttons of the designer tools
    NodeHandle _openCardBtn;
    NodeHandle _setupCameraBtn;
    /// Canvases switched off by "disableui" and by the U key (their screens keep running).
    std::vector<NodeHandle> _uiDisable;
    std::vector<NodeHandle> _uiDisableCreative;
    NodeHandle _toolBarInGame; // carries the ToolBarInGame
    NodeHandle _setupCamera;   // carries the SetupCamera
    /// The factory of the enemy units the keys send; must outlive the component.
    EntityFactory* entityFactory = nullptr;

    using Fields =
        FieldList<&CheatingConsoleDef::_textLogPost, &CheatingConsoleDef::_textGuild,
                  &CheatingConsoleDef::_inputFieldCommand, &CheatingConsoleDef::_cheatingLogPostScrollRect,
                  &CheatingConsoleDef::_logScrollThumb, &CheatingConsoleDef::_excuteCommand,
                  &CheatingConsoleDef::_fillCommand, &CheatingConsoleDef::_back,
                  &CheatingConsoleDef::_backToPreviousCommand, &CheatingConsoleDef::_openCheating,
                  &CheatingConsoleDef::_cheatingPlaceholder, &CheatingConsoleDef::_spawnCoinFallBtn,
                  &CheatingConsoleDef::_openCardBtn, &CheatingConsoleDef::_setupCameraBtn,
                  &CheatingConsoleDef::_uiDisable, &CheatingConsoleDef::_uiDisableCreative,
                  &CheatingConsoleDef::_toolBarInGame, &CheatingConsoleDef::_setupCamera,
                  &CheatingConsoleDef::entityFactory>;
};

class CheatingConsole : public Component {
public:
    static constexpr const char* Nonsense =
        "I don't understand if what you're putting in is a command or a nonsense sentence.";
    static constexpr const char* Greeting = "<color=#A9F16C>Bot</color>: You are stupid";
    static constexpr const char* ReplyPrefix = "<color=#A9F16C>Bot</color>: ";
    static constexpr const char* WrongCommand = "<color=#FF0000>(Wrong Command)</color>";
    /// Seconds a quick tap may follow the previous one; taps counted before the one that opens.
    static constexpr float TapWindow = 5.0f;
    static constexpr int TapsBeforeOpening = 8;
    static constexpr float ScrollDelay = 0.4f; // real seconds
    static constexpr float CoinFallValue = 20.0f;
    /// Largest time scale the console sets: beyond it a frame's fixed steps cannot keep up.
    static constexpr float MaxTimeScale = 10.0f;
    /// Replies the log keeps, the oldest dropped first: every reply lays the whole log out again, so
    /// an endless log would grow the memory and slow each reply without end.
    static constexpr size_t MaxLogReplies = 100;

    explicit CheatingConsole(CheatingConsoleDef def = {}) : _def(std::move(def)) {}

    /// Runs one command line, as the run button does with the field's text.
    void ProcessingCommand(const std::string& text);
    /// Puts `text` into the field and runs it as the run button does (scripted sessions).
    void Submit(const std::string& text);
    /// Appends "<Bot>: message" and a line break to the log (dropping the oldest reply beyond
    /// MaxLogReplies), shows it and scrolls to it.
    void LogToPost(const std::string& message);
    /// A single word: the field gets the first command that begins with it. Several words: nothing.
    void FillCommand(const std::string& text);
    /// Refreshes the guide for the field's new text.
    void OnTextChange(const std::string& text);
    /// Puts the last command run back into the field.
    void BackToPreviousCommand();
    /// A tap on the hidden button; the ninth quick one opens the panel.
    void OnClickOpenCheating();
    void SetPanelShown(bool shown);
    bool IsPanelShown() const;

    // Designer tools.
    /// A coin drop worth 20, launched from the console's node toward the field's edge.
    void SpawnCoinFall();
    /// Resets every reveal slot on screen and reveals them one by one.
    void OpenCard();
    /// Refits the battle camera to the castles.
    void SetupCamera();

    const std::vector<CommandList>& CommandLists() const { return _commandLists; }
    const std::string& CurrentLogPost() const { return _currentLogPost; }
    const std::string& PreviousCommand() const { return _previousCommand; }
    int ClickCheating() const { return _clickCheating; }
    const CheatingConsoleDef& Def() const { return _def; }

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void LateUpdate() override;

private:
    using Handler = void (CheatingConsole::*)(const std::vector<std::string>& parameters);
    struct Entry {
        std::string_view word;
        int parameters;
        Handler handler;
    };
    static const std::vector<Entry>& Table();

    // The fifteen handlers, in table order; each replies once.
    void GetAllCommand(const std::vector<std::string>& p);
    void SetTimeScale(const std::vector<std::string>& p);
    void UnlockCharacter(const std::vector<std::string>& p);
    void AddingCoin(const std::vector<std::string>& p);
    void SetTargetFoodRate(const std::vector<std::string>& p);
    void SetTargetLevelCastle(const std::vector<std::string>& p);
    void SetTargetAge(const std::vector<std::string>& p);
    void SetTargetTimeline(const std::vector<std::string>& p);
    void AddingGem(const std::vector<std::string>& p);
    void SetTargetLevelGacha(const std::vector<std::string>& p);
    void SetTargetBattleUnlock(const std::vector<std::string>& p);
    void SetTargetProgressMission(const std::vector<std::string>& p);
    void PassBattle(const std::vector<std::string>& p);
    void DisableUI(const std::vector<std::string>& p);
    void SetCoin(const std::vector<std::string>& p);

    template <typename T> T* On(NodeHandle handle) const {
        Node* node = GetScene().Get(handle);
        return node ? node->GetComponent<T>() : nullptr;
    }
    DataManager* Data() const;
    void AddToWallet(const std::string& amount, float DataGame::*balance,
                     void (DataManager::*increase)(float), const char* reply);
    const AuthoredTables* Tables() const;
    void FollowAgeChange();
    std::string FieldText() const;
    void SetFieldText(const std::string& text);
    void SetGuide(const std::string& text);
    void FitLog();
    void PlaceScrollThumb();
    void ShowCanvases(const std::vector<NodeHandle>& canvases, bool shown);
    void SpawnEnemy(EnemyType type);
    Routine ScrollLogToEnd();
    Routine IEOpenCard();

    CheatingConsoleDef _def;
    std::vector<CommandList> _commandLists;
    std::vector<Handler> _methodInfos;
    std::string _previousCommand;
    std::string _currentLogPost;
    std::deque<size_t> _replyLengths; // of the replies in _currentLogPost, oldest first
    int _clickCheating = 0;
    float _currentTimeClickCheating = 0.0f;
};

} // namespace lb
