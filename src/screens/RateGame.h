#pragma once
// The rating prompt: five stars on the rating page; four or five open the game's page (its store page,
// or on a desktop its homepage) and
// end the prompting for good ("Rated" = 1), one to three show the thank-you page and the prompt comes
// again at its next occasion. One prompt is registered per scene; the screens reach it through the
// IRatePrompt handles the scene assembly gives them.

#include "platform/scene/Component.h"
#include "platform/scene/DefFields.h"
#include "platform/scene/Node.h"
#include "platform/scene/Routine.h"
#include "screens/IRatePrompt.h"

#include <array>
#include <memory>
#include <string>

namespace lb {

class UrlOpener;

struct RateGameDef {
    std::array<NodeHandle, 5> star{}; // Images with Buttons, bound to ButtonStar(0..4)
    std::string starGold = "battleui/star";
    std::string starFail = "battleui/star_off";
    NodeHandle main; // the prompt's root, hidden until opened
    NodeHandle PopupRate;
    NodeHandle PopupThank;
    NodeHandle _OkRateBtn; // Button with a ButtonAnimation: ClosePopup(1)
    NodeHandle _OkBackBtn; // ClosePopup(2)
    /// The package identifier the store page is addressed by.
    std::string applicationIdentifier;
    /// The page four or five stars open; "": the store page of `applicationIdentifier`.
    std::string ratingPage;
    /// Opens the page; empty: the address is only logged.
    std::shared_ptr<UrlOpener> opener;

    using Fields =
        FieldList<&RateGameDef::star, &RateGameDef::starGold, &RateGameDef::starFail, &RateGameDef::main,
                  &RateGameDef::PopupRate, &RateGameDef::PopupThank, &RateGameDef::_OkRateBtn,
                  &RateGameDef::_OkBackBtn, &RateGameDef::applicationIdentifier, &RateGameDef::ratingPage,
                  &RateGameDef::opener>;
};

/// On a node that stays active; `main` below it is what shows and hides.
class RateGame : public Component, public IRatePrompt {
public:
    static constexpr std::string_view StoreAddress = "market://details?id=";
    static constexpr float ChoiceSeconds = 0.2f; // real time between a star and its answer
    static constexpr int FirstStoreStar = 3;     // four stars and up go to the store

    explicit RateGame(RateGameDef def);
    /// The definition it was built with.
    const RateGameDef& Def() const { return _def; }

    /// The registered prompt of `scene`, or nullptr.
    static RateGame* instance(const Scene& scene);

    /// Shows the rating page; the stars keep the last choice. Callers check "Rated" first.
    void OpenPopUp() override;
    /// Star `index` (0 to 4) was tapped.
    void ButtonStar(int index);
    /// 1: `_OkRateBtn`, 2: `_OkBackBtn`; other values do nothing.
    void ClosePopup(int value);
    /// 2: the rating page shown iff `active` (the thank-you page the opposite); 1: the other way round.
    void ChangePopup(int value, bool active);

    /// The store address for `identifier`, or "" when it is not a package name (letters, digits, '_'
    /// and '.'), which is then never handed to the system.
    static std::string StorePage(const std::string& identifier);
    /// The address four or five stars open: `ratingPage` when it is a web or store address (one word,
    /// no quotes), the store page when it is "", otherwise "".
    static std::string PageToOpen(const std::string& ratingPage, const std::string& identifier);

    bool IsOpen() const;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    Routine AnswerStar(int index);
    void Light(int upTo) const;

    RateGameDef _def;
    RoutineHandle _answer;
};

} // namespace lb
