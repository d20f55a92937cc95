// The summon screen, in sections:
//   1. lookups, wiring and the check of the definition
//   2. screen hooks
//   3. grid and level display
//   4. summons and their reveal
//   5. popups
#include "screens/GachaUI.h"
#include "platform/files/Catalogue.h"

#include "battle/step/Game.h"
#include "cards/CardGacha.h"
#include "cards/CardUpgrade.h"
#include "config/Constant.h"
#include "config/SceneReferences.h"
#include "config/ScriptTableObjectReference.h"
#include "platform/core/Log.h"
#include "platform/scene/Scene.h"
#include "platform/ui/GridLayout.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "presentation/ButtonAnimation.h"
#include "presentation/TapFeedback.h"
#include "save/DataManager.h"
#include "screens/Card.h"
#include "screens/HeaderUI.h"
#include "screens/NavigationBar.h"
#include "screens/SummoningRateVisual.h"
#include "screens/TutorialManager.h"
#include "screens/UIManager.h"
#include "screens/UpdateCard.h"

#include <fmt/format.h>

#include <cmath>

namespace lb {
namespace {

SceneReferences& Refs(Scene& scene) {
    return SceneReferences::Instance(scene);
}

DataManager* Data(Scene& scene) {
    return Refs(scene).Find<DataManager>();
}

const AuthoredTables* Tables(Scene& scene) {
    return Refs(scene).Find<ScriptTableObjectReference>();
}

} // namespace

// --- 1. lookups, wiring and the check of the definition -----------------------------------------

void GachaUI::Awake() {
    Scene& scene = GetScene();
    OnClick(_def._gachaOneTime, true, [this] { SummonOneTime(); });
    OnClick(_def._gachaTenTime, true, [this] { SummonTenTime(); });
    OnClick(_def._exitGetRewardGacha, false, [this] { CloseRewardGacha(); });
    OnClick(_def._otherExitGetRewardGacha, false, [this] { CloseRewardGacha(); });
    OnClick(_def._openSummoningRateVisual, false, [this] { OpenSummoningRateVisual(); });
    OnClick(_def._openTotalBoostsPopup, false, [this] { OpenTotalBoosts(); });
    OnClick(_def._closeTotalBoostsPopup, true, [this] { SetActive(_def._totalBoostsPlaceHolder, false); });

    // Counts the handles that really carry a CardGacha. The size of the list alone would let
    // through a slot whose node or component is missing.
    size_t slots = 0;
    for (NodeHandle slot : _def._cardGacha)
        if (scene.GetComponent<CardGacha>(slot)) ++slots;
    if (_def._cardGacha.size() != GachaUIDef::RevealSlotCount || slots != GachaUIDef::RevealSlotCount)
        _setupProblem = fmt::format("GachaUI: the reward overlay needs {} reveal slots, it has {}",
                                    GachaUIDef::RevealSlotCount, slots);
    else if (!scene.Templates().Has(_def._cardPrefab))
        _setupProblem = fmt::format("GachaUI: no template \"{}\" for the grid cells", _def._cardPrefab);
    // A problem found here is logged once and kept. Draw then returns nothing, so both summons
    // stop before any gem is spent.
    if (!_setupProblem.empty()) Log::Error("{}", _setupProblem);
}

// --- 2. screen hooks ----------------------------------------------------------------------------

void GachaUI::EnterState(UIManager& stateMachine) {
    UIStateBase::EnterState(stateMachine);
    Scene& scene = GetScene();
    if (!_init) Init();
    if (auto* header = Refs(scene).Find<HeaderUI>()) header->UpdateTextHeader("Cards");
    // Clears a flag left set by a reveal that did not run to its end; while it is set, both
    // summons and the overlay's exit buttons are refused.
    SetOpeningGachaReward(false);
    SceneReferences& refs = Refs(scene);
    // The tutorial's last step is a summon: a player who reached it without the gems (a quit while
    // the mission's gems were flying) must still be able to take it.
    if (DataManager* data = Data(scene);
        data && refs.InitClickGacha() && !refs.InitClickSummon() && data->Data.Gem < SummonOneCost) {
        // Only the shortfall is added: were the cost 100, a player holding 30 would receive 70.
        // Entering again adds nothing, since the gems then cover the cost.
        data->IncreaseGem(SummonOneCost - data->Data.Gem);
        data->SaveData();
    }
    UpdateProcessSummonLevel();
    UpdateCardContent();
    // The hint returns on each entry until the first summon is done; SummonOneTime takes it down.
    if (!refs.InitClickSummon())
        if (const Node* button = scene.Get(_def._gachaOneTime))
            stateMachine.SetActiveClickHereAnimation(CanvasPointOf(*button), true);
}

void GachaUI::ExitState() {
    // Summons only set this flag, so the battle stats are recomputed once on leaving, however many
    // cards were drawn.
    if (!_needUpdateStatFoodAndCastle) return;
    _needUpdateStatFoodAndCastle = false;
    Game::UpdateStatFoodAndCastleByCard();
}

// --- 3. grid and level display ------------------------------------------------------------------

void GachaUI::Init() {
    _init = true;
    // The pools are built once, on the first entry, and reused by each draw.
    if (const AuthoredTables* tables = Tables(GetScene()))
        _pools = SummonPools::Build(tables->CardDataGoogleConfig);
}

void GachaUI::UpdateCardContent() {
    Scene& scene = GetScene();
    DataManager* data = Data(scene);
    const AuthoredTables* tables = Tables(scene);
    Node* holder = scene.Get(_def._contentCardHolder);
    if (!data || !tables || !holder) return;
    const std::vector<DataCard>& owned = data->Data.DataCards;
    // The order holds positions in the owned list, not card ids, so it has to be computed again
    // whenever that list changes.
    const std::vector<size_t> order = GridOrder(tables->CardDataGoogleConfig, owned);
    for (size_t k = 0; k < order.size(); ++k) {
        // Cells are reused by position and added only when they run out: with 5 cells and 7 cards,
        // positions 0 to 4 are refilled and 5 and 6 are created. The loop removes no cell.
        if (k == _cards.size()) {
            Node* cell = scene.Instantiate(_def._cardPrefab, holder);
            // Nothing has been stored for this position yet, so the next refresh tries to create
            // the cell again.
            if (!cell) return;
            // Named by grid position, so that scripted sessions can tap a cell.
            cell->SetName(fmt::format("Card{}", k));
            cell->SetLocalPosition({});
            cell->SetLocalRotation(0.0f);
            _cards.push_back(cell->Handle());
        }
        // The card's ID serves as the index into both config lists below, so their order must
        // match the ids.
        const DataCard& card = owned[order[k]];
        if (auto* cell = scene.GetComponent<Card>(_cards[k]))
            cell->Init(card.ID, card, tables->CardCollectionConfig.Cards[static_cast<size_t>(card.ID)].Icon,
                       card.Level, card.Piece,
                       tables->CardDataGoogleConfig.CardDataList[static_cast<size_t>(card.ID)].Rarity);
    }
    // Arranging comes after the loop because new cells start at the holder's origin.
    if (auto* grid = holder->GetComponent<GridLayout>()) grid->Arrange();
}

void GachaUI::UpdateProcessSummonLevel() {
    Scene& scene = GetScene();
    const DataManager* data = Data(scene);
    const AuthoredTables* tables = Tables(scene);
    if (!data || !tables) return;
    const int level = data->Data.LevelGacha, amount = data->Data.AmountSummonRoll;
    const auto& levels = tables->GachaRating.SummonCardLevelDetails;
    // A level outside the table gives a need of 0, which the bar below shows as full instead of
    // dividing by zero.
    const int need = level >= 0 && static_cast<size_t>(level) < levels.size()
                         ? levels[static_cast<size_t>(level)].NeedAmountSummon
                         : 0;
    if (auto* text = scene.GetComponent<Label>(_def._textProcessSummon))
        text->SetText(fmt::format("{}/{}", amount, need));
    // The stored level counts from 0, so level 0 reads as 1.
    if (auto* text = scene.GetComponent<Label>(_def._textLevelSummon))
        text->SetText(fmt::format("{}", level + 1));
    if (auto* bar = scene.GetComponent<Image>(_def._sliderProcessSummon))
        bar->SetFillAmount(need != 0 ? static_cast<float>(amount) / static_cast<float>(need) : 1.0f);
}

// --- 4. summons and their reveal ----------------------------------------------------------------

Rarity GachaUI::GetRarity(float dropRate) const {
    Scene& scene = GetScene();
    const DataManager* data = Data(scene);
    const AuthoredTables* tables = Tables(scene);
    if (!data || !tables) return Rarity::Common;
    const auto& levels = tables->GachaRating.SummonCardLevelDetails;
    // A negative level turns into a huge unsigned number, so the single comparison below rejects
    // it too.
    const auto level = static_cast<size_t>(data->Data.LevelGacha);
    return level < levels.size() ? lb::GetRarity(levels[level], dropRate) : Rarity::Common;
}

// Reads the record without changing it, so a caller that gets nothing back can simply stop.
// Receive is what applies each draw.
std::optional<std::vector<SummonDraw>> GachaUI::Draw(int count) const {
    Scene& scene = GetScene();
    const DataManager* data = Data(scene);
    const AuthoredTables* tables = Tables(scene);
    if (!_setupProblem.empty() || !data || !tables) return std::nullopt;
    return DrawCards(_pools, tables->GachaRating, data->Data.LevelGacha, data->Data.AmountSummonRoll, count);
}

bool GachaUI::Receive(const SummonDraw& draw, size_t slot) {
    Scene& scene = GetScene();
    // Dereferenced without a check: call this only after Draw has returned cards, which shows that
    // the record and the tables exist. The slot must be a valid index into the reveal slots.
    DataManager& data = *Data(scene);
    const AuthoredTables& tables = *Tables(scene);
    bool isNew = false;
    data.AddingNewCard(draw.id, isNew);
    SetActive(_def._cardGacha[slot], true);
    // Looked up after the card was added, so the reveal shows the level in the updated record.
    const std::optional<DataCard> card = data.GetDataCard(draw.id);
    if (auto* reveal = scene.GetComponent<CardGacha>(_def._cardGacha[slot]))
        reveal->Init(draw.rarity, tables.CardCollectionConfig.Cards[static_cast<size_t>(draw.id)].Icon,
                     card ? card->Level : 0);
    // Progress counts cards, not taps, so a summon of several cards advances it once for each.
    data.UpdateAmountSummon(1);
    return isNew;
}

// Kept apart from Receive so that the cards can be granted at once and shown one by one.
void GachaUI::RevealSlot(size_t slot, bool isNew) const {
    if (auto* reveal = GetScene().GetComponent<CardGacha>(_def._cardGacha[slot]))
        reveal->UnlockCardFlourish(isNew);
}

void GachaUI::SummonOneTime() {
    Scene& scene = GetScene();
    SceneReferences& refs = Refs(scene);
    DataManager* data = Data(scene);
    // The flag stays set until a second after the last reveal, which keeps a further tap from
    // paying for a summon during this one.
    if (_openingGachaReward || !data) return;
    if (data->Data.Gem < SummonOneCost) {
        RefuseGems(_def._gachaOneTime, _def._textPriceOneTime, SummonOneCost);
        return;
    }
    // Drawn before the tutorial step is marked and the gems are taken, so a failed draw costs
    // nothing.
    const std::optional<std::vector<SummonDraw>> draws = Draw(1);
    if (!draws) return;
    // The tutorial's step is stored with the summon it stands for, never before it.
    Prefs::Batch together(scene.GetPrefs());
    // Runs only for the first summon: it marks the step done, takes the hint down and reloads the
    // navigation bar.
    if (!refs.InitClickSummon()) {
        if (auto* tutorial = refs.Find<TutorialManager>()) tutorial->ClickSummonDone();
        UIManager* ui = GetUIManager();
        if (!ui) ui = refs.Find<UIManager>();
        if (ui) ui->SetActiveClickHereAnimation({}, false);
        if (auto* nav = refs.Find<NavigationBar>()) nav->Reload();
    }
    data->DecreaseGem(SummonOneCost);
    SetOpeningGachaReward(true);
    SetActive(_def._rewardGacha, true);
    // A summon of many leaves its slots active, so all but the first are hidden again.
    for (size_t i = 1; i < _def._cardGacha.size(); ++i)
        SetActive(_def._cardGacha[i], false);
    const bool isNew = Receive((*draws)[0], 0);
    RevealSlot(0, isNew);
    UpdateProcessSummonLevel();
    UpdateCardContent();
    // With a single card there is no sequence to wait for; only the closing delay runs before the
    // overlay can be left.
    StartRoutine(DoneOpenCardGacha());
    _needUpdateStatFoodAndCastle = true;
    // Saved once the gems, the card and the summon count have all changed, while the batch opened
    // above is still in scope.
    data->SaveData();
}

void GachaUI::RefuseGems(NodeHandle button, NodeHandle price, float cost) const {
    const DataManager* data = Data(GetScene());
    // Rounded up so that a fraction still counts as a gem: with 99.5 held and a cost of 100 the
    // message asks for 1, not 0.
    const float missing = std::ceil(cost - (data ? data->Data.Gem : 0.0f));
    RefuseTap(GetScene(), {button, price, TrFormat("Need {} more gems", Constant::ConvertNumber(missing))});
}

void GachaUI::SummonTenTime() {
    Scene& scene = GetScene();
    DataManager* data = Data(scene);
    // Refused until the first single summon is done, because only SummonOneTime completes that
    // tutorial step.
    if (_openingGachaReward || !data || !Refs(scene).InitClickSummon()) return;
    if (data->Data.Gem < SummonTenCost) {
        RefuseGems(_def._gachaTenTime, _def._textPriceTenTime, SummonTenCost);
        return;
    }
    // One card is drawn for each reveal slot, which lets the loop below use the same index for
    // draw and slot.
    const std::optional<std::vector<SummonDraw>> draws = Draw(static_cast<int>(GachaUIDef::RevealSlotCount));
    if (!draws) return;
    data->DecreaseGem(SummonTenCost);
    SetOpeningGachaReward(true);
    SetActive(_def._rewardGacha, true);
    // All cards are granted before the first one is revealed, so the reveal is only a show: if it
    // is cut short, no card is missing.
    std::vector<bool> isNews(draws->size());
    for (size_t i = 0; i < draws->size(); ++i)
        isNews[i] = Receive((*draws)[i], i);
    UpdateProcessSummonLevel();
    // The flags are moved into the routine's own parameter, because this function returns long
    // before the reveal ends.
    StartRoutine(IEOpenCard(std::move(isNews)));
    _needUpdateStatFoodAndCastle = true;
    data->SaveData();
}

Routine GachaUI::IEOpenCard(std::vector<bool> isNews) {
    // The waits use real time, so the reveal does not depend on the game's speed or a pause.
    co_await wait::RealSeconds{0.2f};
    for (size_t i = 0; i < isNews.size(); ++i) {
        RevealSlot(i, isNews[i]);
        const auto* reveal = GetScene().GetComponent<CardGacha>(_def._cardGacha[i]);
        const bool legendary = reveal && reveal->GetTypeCard() == Rarity::Legendary;
        // Legendary is tested first, so its long pause applies whether or not the card is new. A
        // legendary, a new common and a known common take 0.2 + 2.5 + 0.45 + 0.2 = 3.35 s.
        co_await wait::RealSeconds{legendary ? 2.5f : isNews[i] ? 0.45f : 0.2f};
    }
    // The grid is refreshed once, after the last reveal; the single summon does this at once.
    UpdateCardContent();
    StartRoutine(DoneOpenCardGacha());
}

// Both summons end here: one more second passes before the overlay may be closed or another summon
// made.
Routine GachaUI::DoneOpenCardGacha() {
    co_await wait::RealSeconds{1.0f};
    SetOpeningGachaReward(false);
}

void GachaUI::SetOpeningGachaReward(bool opening) {
    // Change the flag only through this method, so that the button's look stays in step with it.
    _openingGachaReward = opening;
    // The OK button looks unusable while it would refuse.
    if (auto* ok = GetScene().GetComponent<ButtonAnimation>(_def._exitGetRewardGacha))
        ok->AbleClickUpgrade(!opening);
}

void GachaUI::CloseRewardGacha() {
    // Both exit buttons lead here, and a tap during the reveal is ignored.
    if (!_openingGachaReward) SetActive(_def._rewardGacha, false);
}

// --- 5. popups ----------------------------------------------------------------------------------

void GachaUI::OpenUpdateCard(int idCard, const DataCard& dataCard) {
    // The popup is activated first, so its activation hooks have run before Init fills it with the
    // card.
    SetActive(_def._updateCardPopup, true);
    if (auto* popup = GetScene().GetComponent<UpdateCard>(_def._updateCardPopup))
        popup->Init(idCard, dataCard);
}

void GachaUI::OpenSummoningRateVisual() {
    // This popup and the boosts popup stay shut until the first summon is done, leaving the summon
    // as the step to take.
    if (!Refs(GetScene()).InitClickSummon()) return;
    SetActive(_def._summoningRateVisual, true);
    if (auto* popup = GetScene().GetComponent<SummoningRateVisual>(_def._summoningRateVisual))
        popup->UpdateVisual();
}

void GachaUI::OpenTotalBoosts() {
    if (!Refs(GetScene()).InitClickSummon()) return;
    SetActive(_def._totalBoostsPlaceHolder, true);
    RecalculateTotalBoosts();
}

void GachaUI::RecalculateTotalBoosts() {
    Scene& scene = GetScene();
    const DataManager* data = Data(scene);
    const AuthoredTables* tables = Tables(scene);
    if (!data || !tables) return;
    // The text is built from the whole owned list on each call and nothing is cached, so a call
    // after a card changes is enough to bring it up to date.
    if (auto* text = scene.GetComponent<Label>(_def._textTotalBoosts))
        text->SetText(TotalBoostsText(*tables, data->Data.DataCards));
}

} // namespace lb
