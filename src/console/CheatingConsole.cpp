/*
 * Turns a typed line into a call: the line is split at spaces, matched against the command table
 * by word and parameter count, and handed to a handler that checks its values, acts on the player
 * record, the battle or the scene, and answers through the log. OnEnable has to fill the command
 * lists before a line can match. Scene nodes are looked up by handle at each use, so a missing one
 * turns a display step into nothing and a command that needs it into a refusal. Around this sit
 * the tap counter that opens the panel, the shortcut keys, the log's layout and scrolling, and two
 * coroutines that wait in real time.
 */
#include "console/CheatingConsole.h"

#include "battle/castles/Castle.h"
#include "battle/step/Cheating.h"
#include "battle/step/Game.h"
#include "battle/war/CoinFall.h"
#include "cards/ICardGacha.h"
#include "config/SceneReferences.h"
#include "config/ScriptTableObjectReference.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/Input.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "presentation/SetupCamera.h"
#include "save/DataManager.h"
#include "screens/BattleUI.h"
#include "screens/ToolBarInGame.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <optional>

// Sections: parameters · the table · running, completion and guide · the handlers · the panel ·
// keys and designer tools

namespace lb {

// ---------------------------------------------------------------- parameters

namespace {

// Numbers in their general form ("5", "-2.5", "1e3"); a value a float cannot hold is no number.
std::optional<float> ParseFloat(std::string_view s) {
    // from_chars takes a minus sign but no plus, so a leading '+' is dropped by hand: "+5" reads
    // as 5.
    if (s.starts_with('+')) s.remove_prefix(1);
    float value = 0.0f;
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
    // from_chars stops at the first character it cannot use and still reports success, so "5x" is
    // caught only by comparing end with the end of the text. It also accepts "inf" and "nan",
    // which isfinite turns away.
    if (s.empty() || error != std::errc() || end != s.data() + s.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<int> ParseInt(std::string_view s) {
    if (s.starts_with('+')) s.remove_prefix(1);
    int value = 0;
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
    // A fraction is refused, not rounded: for "2.5" parsing stops at the point, short of the end.
    // A number too large for an int comes back as an error code.
    if (s.empty() || error != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return value;
}

std::optional<bool> ParseBool(std::string_view s) {
    // Only the typed side is lowered, so the word passed in must be lower case already. The size
    // test comes first because std::equal would otherwise read past a shorter word, and the cast
    // is needed because tolower is undefined for negative char values.
    auto equals = [s](std::string_view word) {
        return s.size() == word.size() && std::equal(s.begin(), s.end(), word.begin(), [](char a, char b) {
                   return std::tolower(static_cast<unsigned char>(a)) == b;
               });
    };
    if (equals("true")) return true;
    if (equals("false")) return false;
    return std::nullopt;
}

// Every space splits, so two spaces make an empty word between them.
std::vector<std::string> SplitAtSpaces(const std::string& text) {
    std::vector<std::string> words;
    size_t start = 0;
    for (size_t space; (space = text.find(' ', start)) != std::string::npos; start = space + 1)
        words.push_back(text.substr(start, space - start));
    // The rest after the last space is added even when empty, so the result holds at least one
    // word and the caller may take front() unchecked. "setcoin 5 " gives "setcoin", "5" and "",
    // which counts as two parameters and matches no command.
    words.push_back(text.substr(start));
    return words;
}

// The "{}" form writes the shortest digits that read back as the same float, so 0.1f shows as 0.1.
std::string Text(float value) {
    return fmt::format("{}", value);
}

} // namespace

// ---------------------------------------------------------------- the table

const std::vector<CheatingConsole::Entry>& CheatingConsole::Table() {
    using C = CheatingConsole;
    // Row order matters: completion takes the first row that fits, the guide the last, and the
    // list of commands leaves out row 0. The parameter count must cover every index the handler
    // reads from its vector, since handlers don't check its size.
    static const std::vector<Entry> table = {
        {"showallcommand", 0, &C::GetAllCommand},
        {"settimescale", 1, &C::SetTimeScale},
        {"unlockcharacter", 2, &C::UnlockCharacter},
        {"addingcoin", 1, &C::AddingCoin},
        {"settargetfoodrate", 1, &C::SetTargetFoodRate},
        {"settargetlevelcastle", 1, &C::SetTargetLevelCastle},
        {"settargetage", 1, &C::SetTargetAge},
        {"settargettimeline", 1, &C::SetTargetTimeline},
        {"addinggem", 1, &C::AddingGem},
        {"settargetlevelgacha", 1, &C::SetTargetLevelGacha},
        {"settargetbattleunlock", 1, &C::SetTargetBattleUnlock},
        {"settargetprogressmission", 1, &C::SetTargetProgressMission},
        {"passbattle", 0, &C::PassBattle},
        {"disableui", 1, &C::DisableUI},
        {"setcoin", 1, &C::SetCoin},
    };
    return table;
}

void CheatingConsole::OnEnable() {
    // Emptied first so that enabling the component again rebuilds the lists instead of doubling
    // them.
    _commandLists.clear();
    _methodInfos.clear();
    // Both lists grow in the same loop, so a command and its handler share an index;
    // ProcessingCommand relies on this. The ID is the list's size before the push, which makes the
    // first one 0.
    for (const Entry& e : Table()) {
        _commandLists.push_back({std::string(e.word), static_cast<int>(_commandLists.size()), e.parameters});
        _methodInfos.push_back(e.handler);
    }
    // Only the label is reset: the next reply brings the whole earlier log back.
    if (Label* log = On<Label>(_def._textLogPost)) log->SetText(Greeting);
}

// ---------------------------------------------------------------- running, completion and guide

void CheatingConsole::ProcessingCommand(const std::string& text) {
    std::vector<std::string> words = SplitAtSpaces(text);
    const std::string word = std::move(words.front());
    words.erase(words.begin());
    // The count must match exactly as well as the word, and this is what lets a handler read p[0]
    // or p[1] directly. "unlockcharacter 1 true" leaves two words and matches; "unlockcharacter 1"
    // is answered as nonsense. The comparison is case-sensitive.
    const auto entry = std::find_if(_commandLists.begin(), _commandLists.end(), [&](const CommandList& c) {
        return c.CommandString == word && c.AmountParameter == static_cast<int>(words.size());
    });
    Log::Info("Console: {}", text);
    if (entry == _commandLists.end()) return LogToPost(Nonsense);
    (this->*_methodInfos[static_cast<size_t>(entry - _commandLists.begin())])(words);
    // Reached for any line that found a row, even if the handler refused its value. A line without
    // a row has returned above, so it stays in the field for correction and the previous command
    // is kept.
    SetFieldText("");
    SetGuide("");
    _previousCommand = text;
}

void CheatingConsole::Submit(const std::string& text) {
    SetFieldText(text);
    ProcessingCommand(text);
}

void CheatingConsole::LogToPost(const std::string& message) {
    Log::Info("Console reply: {}", message);
    const std::string reply = ReplyPrefix + message + "\n";
    _currentLogPost += reply;
    // The length covers the prefix and the line break, so cutting that many characters from the
    // front removes exactly one whole reply, even one of many lines such as the command list.
    _replyLengths.push_back(reply.size());
    // One call adds one reply, so dropping a single one is enough to return to the limit: the
    // 101st reply pushes out the first.
    if (_replyLengths.size() > MaxLogReplies) {
        _currentLogPost.erase(0, _replyLengths.front());
        _replyLengths.pop_front();
    }
    if (Label* log = On<Label>(_def._textLogPost)) log->SetText(_currentLogPost);
    // Must follow SetText, because the height is measured from the label's new text.
    FitLog();
    // Only the scrolling depends on the component being active; the text and the height are
    // already up to date by now.
    if (IsActiveAndEnabled()) StartRoutine(ScrollLogToEnd());
}

void CheatingConsole::FillCommand(const std::string& text) {
    if (text.find(' ') != std::string::npos) return;
    // Table order decides between several matches: "set" fills settimescale, while "setc" is
    // enough for setcoin. An empty field is a prefix of everything and so fills the first command.
    for (const CommandList& c : _commandLists)
        if (c.CommandString.starts_with(text)) {
            SetFieldText(c.CommandString);
            return;
        }
}

void CheatingConsole::OnTextChange(const std::string& text) {
    // Without this exit an empty text would count as a prefix of every command and the guide would
    // show the last one.
    if (text.empty()) {
        SetGuide("");
        return;
    }
    Log::Debug("Change");
    const size_t space = text.find(' ');
    if (space != std::string::npos) {
        const std::string_view first = std::string_view(text).substr(0, space);
        const bool known = std::any_of(_commandLists.begin(), _commandLists.end(),
                                       [first](const CommandList& c) { return c.CommandString == first; });
        // Only the word before the first space is checked, not the number of parameters: "setcoin
        // 1 2" shows as typed here, though running it is refused.
        SetGuide(known ? text : text + WrongCommand);
        return;
    }
    // The last match, where completion takes the first: "add" guides to addinggem, fills addingcoin.
    const auto last =
        std::find_if(_commandLists.rbegin(), _commandLists.rend(),
                     [&text](const CommandList& c) { return c.CommandString.starts_with(text); });
    // When nothing begins with the text, the guide simply echoes it; the wrong-command mark
    // appears only once a space has ended the word.
    SetGuide(last != _commandLists.rend() ? last->CommandString : text);
}

void CheatingConsole::BackToPreviousCommand() {
    SetFieldText(_previousCommand);
}

// ---------------------------------------------------------------- the handlers

DataManager* CheatingConsole::Data() const {
    // Looked up at each call and not kept, so the result follows whatever the scene has
    // registered. It is null without registered references, and callers then refuse the command.
    const SceneReferences* refs = SceneReferences::Registered(GetScene());
    return refs ? refs->Find<DataManager>() : nullptr;
}

const AuthoredTables* CheatingConsole::Tables() const {
    const SceneReferences* refs = SceneReferences::Registered(GetScene());
    return refs ? refs->Find<ScriptTableObjectReference>() : nullptr;
}

void CheatingConsole::GetAllCommand(const std::vector<std::string>&) {
    std::string list;
    // Starts at 1 to leave out this command itself, which is row 0; the fifteen rows give fourteen
    // lines, numbered 1 to 14.
    for (size_t i = 1; i < _commandLists.size(); ++i)
        list += fmt::format("Command {}: /{}/ , num parameter {}\n", i, _commandLists[i].CommandString,
                            _commandLists[i].AmountParameter);
    LogToPost(list);
}

void CheatingConsole::SetTimeScale(const std::vector<std::string>& p) {
    const std::optional<float> value = ParseFloat(p[0]);
    Cheating* speed = GetNode().GetComponent<Cheating>();
    if (!value) Log::Debug("Error");
    // Both ends are allowed, so 0 and 10 pass while 10.5 and -1 are refused. The speed component
    // has to sit on the console's own node.
    if (!value || *value < 0.0f || *value > MaxTimeScale || !speed) return LogToPost(Nonsense);
    speed->SetTimeScale(*value);
    LogToPost("Timescale is set to " + Text(*value));
}

void CheatingConsole::UnlockCharacter(const std::vector<std::string>& p) {
    const std::optional<int> slot = ParseInt(p[0]);
    const std::optional<bool> unlock = ParseBool(p[1]);
    DataManager* data = Data();
    // The slot counts the unlockable characters, not all of them: slot 1 is character two and slot
    // 2 character three. The reply therefore adds one, and "unlockcharacter 2 false" answers
    // "Character 3 has lock".
    if (!slot || (*slot != 1 && *slot != 2) || !unlock || !data) return LogToPost(Nonsense);
    if (*slot == 1)
        *unlock ? data->UnlockCharacterTwo() : data->LockCharacterTwo();
    else
        *unlock ? data->UnlockCharacterThree() : data->LockCharacterThree();
    LogToPost(fmt::format("Character {} has{}", *slot + 1, *unlock ? " unlock" : " lock"));
}

// The wallet's balance stays a finite float, which the stored record needs.
void CheatingConsole::AddToWallet(const std::string& amount, float DataGame::*balance,
                                  void (DataManager::*increase)(float), const char* reply) {
    // Shared by coins and gems: the member pointers choose which balance is checked and which
    // DataManager method changes it. A negative amount is allowed while the sum stays at zero or
    // above: with a balance of 50, -20 passes and -60 is refused.
    const std::optional<float> value = ParseFloat(amount);
    DataManager* data = Data();
    // The wallet is never a debt: the next start would have to repair it.
    if (!value || !data || !std::isfinite(data->Data.*balance + *value) ||
        data->Data.*balance + *value < 0.0f)
        return LogToPost(Nonsense);
    (data->*increase)(*value);
    // The balance is read again after the change, so the reply shows what the record now holds,
    // not the sum worked out for the check.
    LogToPost(reply + Text(data->Data.*balance));
}

void CheatingConsole::AddingCoin(const std::vector<std::string>& p) {
    AddToWallet(p[0], &DataGame::Coin, &DataManager::IncreaseCoin, "Current Coin ");
}

void CheatingConsole::AddingGem(const std::vector<std::string>& p) {
    AddToWallet(p[0], &DataGame::Gem, &DataManager::IncreaseGem, "Current Gem ");
}

void CheatingConsole::SetCoin(const std::vector<std::string>& p) {
    const std::optional<float> value = ParseFloat(p[0]);
    DataManager* data = Data();
    // Only the sign needs testing, since ParseFloat has already refused infinite values. Unlike
    // the adding commands, this one replaces the balance.
    if (!value || !data || *value < 0.0f) return LogToPost(Nonsense);
    data->SetCoin(*value);
    LogToPost("Current Coin " + Text(data->Data.Coin));
}

void CheatingConsole::SetTargetFoodRate(const std::vector<std::string>& p) {
    const std::optional<float> value = ParseFloat(p[0]);
    ToolBarInGame* toolbar = On<ToolBarInGame>(_def._toolBarInGame);
    if (!value || !toolbar) return LogToPost(Nonsense);
    toolbar->UpdateAddingFoodRate(*value);
    // Repeats the parsed value and does not read the rate back from the toolbar.
    LogToPost("Current food rate is set to " + Text(*value));
}

// Past the highest level the castle's health and price are no longer finite numbers.
void CheatingConsole::SetTargetLevelCastle(const std::vector<std::string>& p) {
    const std::optional<int> value = ParseInt(p[0]);
    DataManager* data = Data();
    // Zero and the maximum level itself are both accepted.
    if (!value || *value < 0 || *value > MaxUpgradeLevel || !data) return LogToPost(Nonsense);
    data->SetLevelCastle(*value);
    LogToPost("Level castle is set to " + Text(data->Data.CurrentLevelHealth));
}

// Ages, timelines, battles and summon levels index the content: a value past it would crash the
// next screen that looks it up, so it is refused like a word that is no number.
void CheatingConsole::SetTargetAge(const std::vector<std::string>& p) {
    const std::optional<int> value = ParseInt(p[0]);
    DataManager* data = Data();
    const AuthoredTables* tables = Tables();
    if (!value || !data || !tables) return LogToPost(Nonsense);
    const auto& timelines = tables->TimelineEvolveConfig;
    const auto timeline = static_cast<size_t>(data->Data.CurrentTimeline);
    // An age is valid only within the current timeline: if that one has six ages, 0 to 5 pass. The
    // timeline is tested before it is used as an index, and a negative one, cast to size_t,
    // becomes huge and fails the same test.
    if (*value < 0 || timeline >= timelines.size() ||
        static_cast<size_t>(*value) >= timelines[timeline].AgeConfigs.size())
        return LogToPost(Nonsense);
    data->SetCurrentAge(*value);
    FollowAgeChange();
    LogToPost(fmt::format("Age is set to {}", data->Data.CurrentAge));
}

void CheatingConsole::SetTargetTimeline(const std::vector<std::string>& p) {
    const std::optional<int> value = ParseInt(p[0]);
    DataManager* data = Data();
    const AuthoredTables* tables = Tables();
    if (!value || !data || !tables) return LogToPost(Nonsense);
    const auto& timelines = tables->TimelineEvolveConfig;
    // The age stays as it is, so the new timeline must contain it too. At age 4 a timeline with
    // three ages is refused until a lower age has been set.
    if (*value < 0 || static_cast<size_t>(*value) >= timelines.size() ||
        static_cast<size_t>(data->Data.CurrentAge) >=
            timelines[static_cast<size_t>(*value)].AgeConfigs.size())
        return LogToPost(Nonsense);
    data->SetCurrentTimeline(*value);
    FollowAgeChange();
    LogToPost(fmt::format("Timeline is set to {}", data->Data.CurrentTimeline));
}

// As after an evolution on the upgrade screen: the base stats and the looks follow the new age at once,
// so that a tester sees what was set; a battle that is on keeps its field until it ends.
void CheatingConsole::FollowAgeChange() {
    // The stats are reset during a battle as well; only the visual updates below wait for there to
    // be none.
    Game::ResetStatFoodAndCastle();
    if (Game::GetGameBegin()) return;
    Game::UpdateEnvironmenVisual();
    Game::UpdateCastleVisual();
}

void CheatingConsole::SetTargetLevelGacha(const std::vector<std::string>& p) {
    const std::optional<int> value = ParseInt(p[0]);
    DataManager* data = Data();
    const AuthoredTables* tables = Tables();
    // Valid levels run from 0 to one below the number of summon level entries. The sign is tested
    // before the cast, which would turn -1 into a huge number.
    if (!value || !data || !tables || *value < 0 ||
        static_cast<size_t>(*value) >= tables->GachaRating.SummonCardLevelDetails.size())
        return LogToPost(Nonsense);
    data->SetLevelGacha(*value);
    LogToPost(fmt::format("Level gacha is set to {}", data->Data.LevelGacha));
}

void CheatingConsole::SetTargetBattleUnlock(const std::vector<std::string>& p) {
    const std::optional<int> value = ParseInt(p[0]);
    DataManager* data = Data();
    // Battles count from 1, unlike ages and timelines, so 0 is refused and BattleCount itself is
    // valid.
    if (!value || !data || *value < 1 || *value > BattleUI::BattleCount) return LogToPost(Nonsense);
    data->SetBattleUnlock(*value);
    LogToPost(fmt::format("Battle unlock is set to {}", data->Data.BattleUnlocked));
}

void CheatingConsole::SetTargetProgressMission(const std::vector<std::string>& p) {
    const std::optional<float> value = ParseFloat(p[0]);
    DataManager* data = Data();
    if (!value || !data) return LogToPost(Nonsense);
    data->UpdateProgressMission(*value);
    LogToPost("Progress mission is set to " + Text(data->Data.CurrentProgressMission));
}

void CheatingConsole::PassBattle(const std::vector<std::string>&) {
    // The castle is asked for only once a battle has begun; at other times the command is refused
    // like an unknown one.
    Castle* enemy = Game::GetGameBegin() ? Game::GetCastle(2) : nullptr;
    if (!enemy) return LogToPost(Nonsense);
    enemy->DestroyCastle(); // its next step ends the battle as a victory
    LogToPost("You victory");
}

void CheatingConsole::DisableUI(const std::vector<std::string>& p) {
    const std::optional<bool> disable = ParseBool(p[0]);
    if (!disable) return LogToPost(Nonsense);
    // The parameter says whether to hide, so it is inverted here: "disableui false" brings the
    // canvases back. The reply is the same both ways.
    ShowCanvases(_def._uiDisable, !*disable);
    LogToPost("Disable UI");
}

// ---------------------------------------------------------------- the panel

void CheatingConsole::Awake() {
    // Listeners are added here and not in OnEnable, where each new enabling would add a further
    // set and run a click's action several times. The field's text is read at the click, not at
    // wiring.
    auto wire = [this](NodeHandle handle, auto action) {
        if (Button* button = On<Button>(handle)) button->OnClick().Add(action);
    };
    wire(_def._excuteCommand, [this] { ProcessingCommand(FieldText()); });
    wire(_def._fillCommand, [this] { FillCommand(FieldText()); });
    wire(_def._back, [this] { SetPanelShown(false); });
    wire(_def._backToPreviousCommand, [this] { BackToPreviousCommand(); });
    wire(_def._openCheating, [this] { OnClickOpenCheating(); });
    wire(_def._spawnCoinFallBtn, [this] { SpawnCoinFall(); });
    wire(_def._openCardBtn, [this] { OpenCard(); });
    wire(_def._setupCameraBtn, [this] { SetupCamera(); });
    if (InputField* field = On<InputField>(_def._inputFieldCommand)) {
        field->OnValueChanged().Add([this](const std::string& text) { OnTextChange(text); });
        // Return in the field runs the line, as the run button does.
        field->OnSubmit().Add([this](const std::string& text) { ProcessingCommand(text); });
    }
}

void CheatingConsole::OnClickOpenCheating() {
    // The timer also runs from the start of the component, so a first tap later than five seconds
    // after that only restarts the count.
    if (_currentTimeClickCheating > TapWindow) {
        // After a pause this tap only restarts the count.
        _clickCheating = 0;
        _currentTimeClickCheating = 0.0f;
        return;
    }
    _currentTimeClickCheating = 0.0f;
    // Eight quick taps raise the count from 0 to 8; the ninth finds 8, clears it and opens the
    // panel. A tap that ended a pause is not counted, so nine more must follow it.
    if (_clickCheating < TapsBeforeOpening) {
        ++_clickCheating;
        return;
    }
    _clickCheating = 0;
    SetPanelShown(true);
}

void CheatingConsole::SetPanelShown(bool shown) {
    if (Node* panel = GetScene().Get(_def._cheatingPlaceholder)) panel->SetActive(shown);
}

bool CheatingConsole::IsPanelShown() const {
    const Node* panel = GetScene().Get(_def._cheatingPlaceholder);
    // Asks for the whole chain of parents: a panel under a hidden parent counts as closed, which
    // also stops the shortcut keys and the thumb updates.
    return panel && panel->ActiveInHierarchy();
}

std::string CheatingConsole::FieldText() const {
    const InputField* field = On<InputField>(_def._inputFieldCommand);
    return field ? field->Text() : std::string();
}

void CheatingConsole::SetFieldText(const std::string& text) {
    if (InputField* field = On<InputField>(_def._inputFieldCommand)) field->SetText(text);
}

void CheatingConsole::SetGuide(const std::string& text) {
    if (Label* guide = On<Label>(_def._textGuild)) guide->SetText(text);
}

// The log's content grows with its text so that the view can scroll through all of it.
void CheatingConsole::FitLog() {
    Label* log = On<Label>(_def._textLogPost);
    Node* content = log ? log->GetNode().Parent() : nullptr;
    auto* contentRect = content ? content->GetComponent<RectTransform>() : nullptr;
    const auto* view = On<RectTransform>(_def._cheatingLogPostScrollRect);
    const auto* labelRect = log ? log->GetNode().GetComponent<RectTransform>() : nullptr;
    if (!contentRect || !view || !labelRect) return;
    // Sizes are brought up to date before the margin and the label's width are read from them
    // below.
    RectTransform::LayoutTree(*content);
    // Stands in for the font's own metrics when the scene has no render system, so the log can
    // still be measured.
    static const FixedTextMetrics fixed;
    RenderSystem* render = GetScene().GetSystem<RenderSystem>();
    const TextMetrics& metrics = render ? render->GetRenderer().Metrics(log->Face()) : fixed;
    // The part of the content's height that the label does not fill. With content 500 and label
    // 480 it is 20, so text 700 high makes the content 720; short text leaves it as high as the
    // view.
    const float margin = contentRect->Size().y - labelRect->Size().y;
    // The width is the label's own, so lines wrap as they are shown, while the huge height limit
    // lets the full text height come out.
    const float textHeight =
        log->Layout(metrics, render ? &render->Catalog() : nullptr, {labelRect->Size().x, 1e6f}).height;
    contentRect->SetSizeDelta({contentRect->SizeDelta().x, std::max(view->Size().y, textHeight + margin)});
}

void CheatingConsole::LateUpdate() {
    if (IsPanelShown()) PlaceScrollThumb();
}

// The thumb's length is the share of the log in view, its place the view's place in the log.
void CheatingConsole::PlaceScrollThumb() {
    Node* thumb = GetScene().Get(_def._logScrollThumb);
    auto* thumbRect = thumb ? thumb->GetComponent<RectTransform>() : nullptr;
    const auto* scroll = On<ScrollView>(_def._cheatingLogPostScrollRect);
    const auto* view = On<RectTransform>(_def._cheatingLogPostScrollRect);
    const Node* content = scroll ? scroll->Content() : nullptr;
    const auto* contentRect = content ? content->GetComponent<RectTransform>() : nullptr;
    if (!thumbRect || !view || !contentRect) return;
    const float viewHeight = view->Size().y, contentHeight = contentRect->Size().y;
    // No thumb is shown when the log fits the view; one unit of slack keeps a tiny difference in
    // size from bringing it up.
    thumb->SetActive(contentHeight > viewHeight + 1.0f);
    if (!thumb->ActiveSelf()) return;
    // A view of 300 on content of 1200 gives 300 * 300 / 1200 = 75. Content of 6000 would give 15,
    // so the length is held at 24 to stay visible.
    const float length = std::max(24.0f, viewHeight * viewHeight / contentHeight);
    // The scroll position is 1 at the top and 0 at the end, so it is turned round. The thumb
    // travels the view's height less its own length: from 0 down to 225 for a view of 300 and a
    // thumb of 75.
    const float fromTop = (1.0f - scroll->VerticalNormalizedPosition()) * (viewHeight - length);
    thumbRect->SetSizeDelta({thumbRect->SizeDelta().x, length});
    thumbRect->SetAnchoredPosition({thumbRect->AnchoredPosition().x, -fromTop});
}

// The newest reply is at the bottom, so the view moves there once the label has its new size.
Routine CheatingConsole::ScrollLogToEnd() {
    // Real seconds, so the view still moves when the time scale is 0. The scroll view is looked up
    // after the wait because it may be gone by then.
    co_await wait::RealSeconds{ScrollDelay};
    if (ScrollView* view = On<ScrollView>(_def._cheatingLogPostScrollRect))
        view->SetVerticalNormalizedPosition(0.0f);
}

void CheatingConsole::ShowCanvases(const std::vector<NodeHandle>& canvases, bool shown) {
    for (NodeHandle handle : canvases)
        if (Canvas* canvas = On<Canvas>(handle)) canvas->SetEnabled(shown);
}

// ---------------------------------------------------------------- keys and designer tools

void CheatingConsole::Update() {
    // Runs before the early return because the opening taps happen while the panel is closed.
    // Unscaled time keeps the tap window the same at any time scale, and counting stops once the
    // window has passed.
    if (_currentTimeClickCheating <= TapWindow) _currentTimeClickCheating += GetTime().UnscaledDeltaTime();
    const Input* input = GetScene().GetSystem<Input>();
    const InputField* field = On<InputField>(_def._inputFieldCommand);
    // Letters and digits typed into the field are the command, not shortcuts.
    if (!input || !IsPanelShown() || (field && field->IsFocused())) return;
    struct Hotkey {
        char key;
        void (*action)(CheatingConsole&);
    };
    // The lambdas capture nothing, so they convert to plain function pointers and the table can be
    // constexpr; the console is passed in as an argument instead.
    static constexpr Hotkey Shortcuts[] = {
        {'p', [](CheatingConsole& c) { c.SpawnCoinFall(); }},
        {'o', [](CheatingConsole& c) { c.SpawnEnemy(EnemyType::Small); }},
        {'1', [](CheatingConsole&) { Game::SpawnOwn(EnemyType::Small, TypeEntity::Own); }},
        {'2', [](CheatingConsole&) { Game::SpawnOwn(EnemyType::Medium, TypeEntity::Own); }},
        {'3', [](CheatingConsole&) { Game::SpawnOwn(EnemyType::Large, TypeEntity::Own); }},
        {'4', [](CheatingConsole& c) { c.SpawnEnemy(EnemyType::Medium); }},
        {'5', [](CheatingConsole& c) { c.SpawnEnemy(EnemyType::Small); }},
        {'6', [](CheatingConsole& c) { c.SpawnEnemy(EnemyType::Large); }},
        {'i', [](CheatingConsole& c) { c.ShowCanvases(c._def._uiDisableCreative, true); }},
        {'u', [](CheatingConsole& c) { c.ShowCanvases(c._def._uiDisableCreative, false); }},
    };
    // The loop does not stop at a match, so several keys pressed in the same frame all take
    // effect.
    for (const Hotkey& s : Shortcuts)
        if (input->GetKeyDown(KeyOf(s.key))) s.action(*this);
}

void CheatingConsole::SpawnEnemy(EnemyType type) {
    Game::SpawnEnemy(_def.entityFactory, type, TypeEntity::Enemy);
}

void CheatingConsole::SpawnCoinFall() {
    CoinFall* coin = Game::SpawnCoinFall();
    if (!coin) return;
    if (const SceneReferences* refs = SceneReferences::Registered(GetScene()))
        if (Node* parent = GetScene().Get(refs->CoinFallParent)) coin->GetNode().SetParent(parent);
    const Vec2 at = GetNode().Position();
    // The target's x is relative, one unit toward the middle, but its y is an absolute height on
    // the console's side. From (2, -3) the coin goes to x between 0.9 and 1.1 and y between -1.15
    // and -1.05.
    const float tx = at.x + (at.x > 0.0f ? -1.0f : 1.0f) + Random::Range(-0.1f, 0.1f);
    const float ty = (at.y > 0.0f ? 1.1f : -1.1f) + Random::Range(-0.05f, 0.05f);
    coin->Initialize(at, {tx, ty}, CoinFallValue);
}

void CheatingConsole::SetupCamera() {
    // Inside this class the plain name means the method, so the component type needs its
    // namespace.
    if (auto* camera = On<lb::SetupCamera>(_def._setupCamera)) camera->UpdateOrthographicSize();
}

namespace {

// Gives the first slot component of a node that is still there, visible and not about to be
// destroyed, otherwise null. The dynamic_cast is needed because the node lists its parts as
// components, not as slots.
ICardGacha* SlotOn(const Node* node) {
    if (!node || !node->ActiveInHierarchy() || node->IsDestroyPending()) return nullptr;
    for (const auto& c : node->Components())
        if (auto* slot = dynamic_cast<ICardGacha*>(c.get())) return slot;
    return nullptr;
}

} // namespace

void CheatingConsole::OpenCard() {
    if (IsActiveAndEnabled()) StartRoutine(IEOpenCard());
}

// Slots are held by handle: one hidden or destroyed during the show is skipped.
Routine CheatingConsole::IEOpenCard() {
    // These raw pointers are used only before the first wait; after it, only handles are followed.
    // The reference cast below throws if a slot is not also a Component.
    std::vector<ICardGacha*> found;
    for (Node* root : GetScene().Roots())
        root->GetComponentsInChildren(found);
    std::vector<NodeHandle> slots;
    for (ICardGacha* slot : found)
        slots.push_back(dynamic_cast<Component&>(*slot).GetNode().Handle());
    LogToPost(fmt::format("Reveal test on {} slots", slots.size()));
    // Every slot is reset before the first one is revealed, so no old card stays visible further
    // down the row.
    for (NodeHandle handle : slots)
        if (ICardGacha* slot = SlotOn(GetScene().Get(handle))) slot->Init(Rarity::Common, "", 0);
    co_await wait::RealSeconds{0.1f};
    for (NodeHandle handle : slots) {
        // Looked up afresh on each turn, since the wait after the previous slot gives other code
        // time to hide or destroy this one.
        ICardGacha* slot = SlotOn(GetScene().Get(handle));
        if (!slot) continue;
        const bool legendary = slot->GetTypeCard() == Rarity::Legendary;
        const bool isNew = legendary || Random::Range(0, 2) == 0;
        slot->UnlockCardFlourish(isNew);
        // The pause sets the pace of the show: 2.5 seconds after a legendary card, which always
        // counts as new, 0.45 after another new one and 0.2 otherwise, whatever the time scale.
        co_await wait::RealSeconds{legendary ? 2.5f : isNew ? 0.45f : 0.2f};
    }
}

} // namespace lb
