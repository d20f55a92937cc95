/*
 * Takes a star tap through to a settled answer. Awake claims the scene's registration and binds
 * the buttons; a tap lights the stars at once and starts a delayed routine, which either turns to
 * the thank-you page or opens an address, stores the rated flag and hides the prompt. The
 * registration is program-wide state, a scene pointer plus a node handle, which OnDestroy clears
 * again.
 */
#include "screens/RateGame.h"

#include "config/SceneReferences.h"
#include "platform/core/Log.h"
#include "platform/files/Prefs.h"
#include "platform/scene/Scene.h"
#include "platform/system/UrlOpener.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "presentation/ButtonAnimation.h"
#include "screens/TutorialManager.h"

#include <algorithm>

namespace lb {
namespace {

// The registration: one prompt per scene; a later copy stays unregistered.
const Scene* registeredScene = nullptr;
// Kept as a handle so that instance() resolves it on each call and gives nullptr when the node or
// its RateGame cannot be found.
NodeHandle registeredNode;

// The click looks the prompt up by handle when pressed, so a press does nothing once the prompt is
// gone. The scene is captured by reference and must outlive the listener; a handle without a
// Button is skipped.
template <typename F> void Bind(Scene& scene, NodeHandle button, NodeHandle self, F action) {
    Node* node = scene.Get(button);
    auto* b = node ? node->GetComponent<Button>() : nullptr;
    if (!b) return;
    b->OnClick().Add([&scene, self, action] {
        Node* owner = scene.Get(self);
        if (auto* prompt = owner ? owner->GetComponent<RateGame>() : nullptr) action(*prompt);
    });
}

} // namespace

RateGame::RateGame(RateGameDef def) : _def(std::move(def)) {}

RateGame* RateGame::instance(const Scene& scene) {
    if (registeredScene != &scene) return nullptr;
    Node* node = scene.Get(registeredNode);
    return node ? node->GetComponent<RateGame>() : nullptr;
}

void RateGame::Awake() {
    // instance() also gives nullptr for a registration of another scene, so that one is replaced
    // here. An unregistered copy still gets working buttons below.
    if (!instance(GetScene())) {
        registeredScene = &GetScene();
        registeredNode = GetNode().Handle();
    }
    Scene& scene = GetScene();
    const NodeHandle self = GetNode().Handle();
    for (int i = 0; i < static_cast<int>(_def.star.size()); ++i)
        Bind(scene, _def.star[static_cast<size_t>(i)], self, [i](RateGame& p) { p.ButtonStar(i); });
    Bind(scene, _def._OkRateBtn, self, [](RateGame& p) { p.ClosePopup(1); });
    Bind(scene, _def._OkBackBtn, self, [](RateGame& p) { p.ClosePopup(2); });
}

void RateGame::OnDestroy() {
    // Without this test, destroying an unregistered copy would make the registered prompt
    // unreachable.
    if (registeredScene == &GetScene() && registeredNode == GetNode().Handle()) {
        registeredScene = nullptr;
        registeredNode = {};
    }
}

void RateGame::Start() {
    ChangePopup(2, true);
    // -1 lies below every index, so all the stars start unlit.
    Light(-1);
}

bool RateGame::IsOpen() const {
    const Node* n = GetScene().Get(_def.main);
    return n && n->ActiveSelf();
}

// `upTo` is inclusive: Light(2) gives stars 0 to 2 the gold sprite and 3 and 4 the other.
void RateGame::Light(int upTo) const {
    for (int i = 0; i < static_cast<int>(_def.star.size()); ++i)
        if (Node* n = GetScene().Get(_def.star[static_cast<size_t>(i)]))
            if (auto* image = n->GetComponent<Image>())
                image->SetSprite(i <= upTo ? _def.starGold : _def.starFail);
}

void RateGame::OpenPopUp() {
    SetActive(_def.main, true);
    // A low rating leaves the thank-you page up, so the rating page is put back at each opening.
    ChangePopup(2, true);
}

void RateGame::ChangePopup(int value, bool active) {
    if (value == 2) {
        SetActive(_def.PopupRate, active);
        SetActive(_def.PopupThank, !active);
    } else if (value == 1) {
        SetActive(_def.PopupThank, active);
        SetActive(_def.PopupRate, !active);
    }
}

void RateGame::ButtonStar(int index) {
    if (index < 0 || index >= static_cast<int>(_def.star.size())) return;
    Light(index);
    SceneReferences::Instance(GetScene()).PlayButtonClickSoundTapDown();
    StopRoutine(_answer); // the last star chosen is the one answered
    _answer = StartRoutine(AnswerStar(index));
}

Routine RateGame::AnswerStar(int index) {
    co_await wait::RealSeconds{ChoiceSeconds};
    // Indexes count from 0: index 2, three stars, ends here without the flag being written; index
    // 3 goes on.
    if (index < FirstStoreStar) {
        ChangePopup(1, true);
        co_return;
    }
    // Whether the store opened is not the player's concern: the rating is settled either way.
    if (const std::string page = PageToOpen(_def.ratingPage, _def.applicationIdentifier); page.empty()) {
        if (_def.ratingPage.empty())
            Log::Warning("the application identifier is not a package name; the store page is not opened");
        else
            Log::Warning("the rating page is not a web or store address; it is not opened");
    } else if (_def.opener)
        _def.opener->OpenUrl(page);
    else
        LoggingUrlOpener().OpenUrl(page);
    GetScene().GetPrefs().SetInt(std::string(TutorialManager::RatedKey), 1);
    SetActive(_def.main, false);
}

void RateGame::ClosePopup(int value) {
    const NodeHandle button = value == 1 ? _def._OkRateBtn : value == 2 ? _def._OkBackBtn : NodeHandle{};
    if (!button) return;
    // The animation may call this later, so it holds the scene and handle and finds the prompt
    // again instead of keeping `this`.
    auto close = [&scene = GetScene(), self = GetNode().Handle()] {
        Node* owner = scene.Get(self);
        if (auto* prompt = owner ? owner->GetComponent<RateGame>() : nullptr)
            prompt->SetActive(prompt->_def.main, false);
    };
    Node* node = GetScene().Get(button);
    if (auto* animation = node ? node->GetComponent<ButtonAnimation>() : nullptr)
        animation->PlayAnimation(close);
    else
        close();
}

std::string RateGame::StorePage(const std::string& identifier) {
    const bool packageName = !identifier.empty() && identifier.front() != '.' &&
                             std::all_of(identifier.begin(), identifier.end(), [](char c) {
                                 // Plain ASCII ranges, independent of the locale; '&', '/' and
                                 // spaces fail, so "a&b" gives "" and cannot add a parameter to
                                 // the address.
                                 return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                                        (c >= '0' && c <= '9') || c == '_' || c == '.';
                             });
    return packageName ? std::string(StoreAddress) + identifier : std::string();
}

std::string RateGame::PageToOpen(const std::string& ratingPage, const std::string& identifier) {
    if (ratingPage.empty()) return StorePage(identifier);
    const bool known = ratingPage.starts_with("https://") || ratingPage.starts_with("http://") ||
                       ratingPage.starts_with(StoreAddress);
    // The cast keeps bytes above 0x7f, negative where char is signed, from counting as control
    // characters.
    const bool oneWord = std::none_of(ratingPage.begin(), ratingPage.end(), [](char c) {
        return static_cast<unsigned char>(c) <= ' ' || c == '"' || c == '\'' || c == '\x7f';
    });
    return known && oneWord ? ratingPage : std::string();
}

} // namespace lb
