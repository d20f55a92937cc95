/*
 * Runs one gem offer tile, paid for with money or with a rewarded video. A tap passes through the
 * button's animation, if it has one, to Purchase, which hands the work to the store or to the ad
 * service; their answers return through OnTile, which finds the tile again by handle. The count of
 * ad rewards taken lives in the shared save record, not in the tile, so Update compares it with
 * the tile's last shown state each frame. An ad reward is credited and saved before its burst
 * plays.
 */
#include "screens/CardPurchaseShop.h"
#include "platform/files/Catalogue.h"

#include "config/Constant.h"
#include "config/SceneReferences.h"
#include "platform/core/Log.h"
#include "platform/scene/Routine.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "presentation/ButtonAnimation.h"
#include "presentation/CoinCollectAnimation.h"
#include "presentation/TapFeedback.h"
#include "save/DataManager.h"
#include "screens/ShopUI.h"
#include "services/AdsManager.h"
#include "services/IAPControl.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace lb {
namespace {

DataManager* Data(Scene& scene) {
    SceneReferences& refs = SceneReferences::Instance(scene);
    return refs.Find<DataManager>();
}

// Reaches the tile again by handle: it may be gone by the time a video or the store answers.
template <typename F> auto OnTile(Scene& scene, NodeHandle tile, F f) {
    // The returned callable accepts and ignores any arguments, so one helper fits the animation,
    // store and video callbacks alike.
    return [&scene, tile, f](auto&&...) {
        if (Node* node = scene.Get(tile))
            if (auto* offer = node->GetComponent<CardPurchaseShop>()) f(*offer);
    };
}

} // namespace

void CardPurchaseShop::Awake() {
    Node* node = GetScene().Get(_def._purchaseBtn);
    auto* button = node ? node->GetComponent<Button>() : nullptr;
    if (!button) return;
    button->OnClick().Add([this] {
        Node* n = GetScene().Get(_def._purchaseBtn);
        if (auto* dip = n ? n->GetComponent<ButtonAnimation>() : nullptr)
            dip->PlayAnimation(
                OnTile(GetScene(), GetNode().Handle(), [](CardPurchaseShop& o) { o.Purchase(); }));
        else
            Purchase();
    });
}

void CardPurchaseShop::OnEnable() {
    // The tile goes in as a parameter because a coroutine keeps its parameters in its own frame,
    // while the captures of this temporary lambda would be gone after the first suspension.
    StartRoutine([](CardPurchaseShop* self) -> Routine {
        co_await wait::EndOfFrame{};
        if (DataManager* data = Data(self->GetScene())) data->AbleGetGemByRewardAds();
        self->WriteLabels();
    }(this));
}

void CardPurchaseShop::Update() {
    if (_def._purchaseType == PurchaseType::AdsReward) ShowWindow();
}

std::string CardPurchaseShop::WaitText(double seconds) {
    // Rounding up keeps the wait from reading 0:00 while a fraction of a second is left; 191.2 s
    // becomes 192 and shows "3:12". Negative waits count as 0.
    const auto s = static_cast<long long>(std::ceil(std::max(seconds, 0.0)));
    if (s < 3600) return fmt::format("{}:{:02}", s / 60, s % 60);
    // Minutes round up as well: 42100 s gives 702 minutes, shown as "11h 42m".
    const long long minutes = (s + 59) / 60;
    return TrFormat("{}h {}m", minutes / 60, minutes % 60);
}

void CardPurchaseShop::ShowWindow() {
    DataManager* data = Data(GetScene());
    if (!data) return;
    bool spent = data->Data.CurrentGemGetByRewardAds >= GemRewardsPerWindow;
    // The clock is asked only when the rewards are used up; otherwise left stays 0 and is not
    // shown.
    const double left = spent ? data->SecondsUntilGemWindow() : 0.0;
    if (spent && left <= 0.0) {
        // The next window has come while the shop is open: take it, as a tap would.
        data->AbleGetGemByRewardAds();
        // The count is read again because the call above may have opened a new window. If it is
        // still spent, left is at most 0 and the title shows "0:00".
        spent = data->Data.CurrentGemGetByRewardAds >= GemRewardsPerWindow;
    }
    if (auto* button = GetScene().GetComponent<ButtonAnimation>(_def._purchaseBtn)) button->ShowSpent(spent);
    if (spent)
        SetText(GetScene(), _def._textTitle, TrFormat("Next in {}", WaitText(left)));
    else if (_shownSpent) {
        // Whichever offer took the new window, each says what it has again.
        SetText(GetScene(), _def._textTitle, _def._title);
        WriteAdsLabel();
    }
    // Remembering the last state makes the title and count get restored once, on the change from
    // spent to available, and not on every frame.
    _shownSpent = spent;
}

void CardPurchaseShop::WriteLabels() {
    SetText(GetScene(), _def._textAmountGem, fmt::format("<sprite name=\"Gem\">{}", _def._amounGem));
    if (_def._purchaseType == PurchaseType::Money)
        SetText(GetScene(), _def._textPrice,
                TrFormat("${}", Constant::ShownDecimal(fmt::format("{}", _def._price))));
    else
        WriteAdsLabel();
}

void CardPurchaseShop::WriteAdsLabel() {
    const DataManager* data = Data(GetScene());
    // The label shows what is left, not what was taken: one reward taken reads 1/2. Without a save
    // record it reads 2/2.
    const int taken = data ? data->Data.CurrentGemGetByRewardAds : 0;
    SetText(GetScene(), _def._textPrice,
            fmt::format("<sprite name=\"Ads\">{}/{}", GemRewardsPerWindow - taken, GemRewardsPerWindow));
}

void CardPurchaseShop::Purchase() {
    Scene& scene = GetScene();
    const NodeHandle tile = GetNode().Handle();
    // The success callback only plays the burst. Adding gems there would credit the pack twice.
    if (_def._purchaseType == PurchaseType::Money) {
        // The pack's gems are in the wallet and saved when this runs.
        IAPControl::Instance(scene).PurchaseButtonClick(
            _def._purchaseProductID, OnTile(scene, tile, [](CardPurchaseShop& o) { o.PlayGemBurst(); }),
            nullptr);
        return;
    }
    DataManager* data = Data(scene);
    if (!data) return;
    // Applies a window that has come since the last check before the count is tested, so the tap
    // is not refused on an old count.
    data->AbleGetGemByRewardAds();
    if (data->Data.CurrentGemGetByRewardAds >= GemRewardsPerWindow) {
        RefuseTap(scene, {_def._purchaseBtn, _def._textPrice,
                          TrFormat("Free gems again in {}", WaitText(data->SecondsUntilGemWindow()))});
        return;
    }
    // Nothing is counted or credited here; both wait for the callback, so a video that never
    // reports back leaves the offer as it was.
    AdsManager::ShowRewardVideo(OnTile(scene, tile, [](CardPurchaseShop& o) { o.PayAdReward(); }), Placement);
}

void CardPurchaseShop::PayAdReward() {
    Scene& scene = GetScene();
    SceneReferences& refs = SceneReferences::Instance(scene);
    DataManager* data = Data(scene);
    if (!data) return;
    // Both values are taken before any change, because undoing the stored batch does not bring
    // back the record in memory; the failure branch does that by hand.
    const float gemsBefore = data->Data.Gem;
    const int takenBefore = data->Data.CurrentGemGetByRewardAds;
    bool saved = false;
    {
        // The gems and the count of rewards taken reach the disk together or not at all.
        Prefs::Batch together(scene.GetPrefs(), Prefs::Batch::OnFailure::Undo);
        if (auto* constant = refs.Find<Constant>()) constant->EventWatchAds.Raise();
        data->Data.CurrentGemGetByRewardAds += 1;
        data->IncreaseGem(_def._amounGem);
        data->SaveData();
        // The result is kept outside the block so that the batch has ended before the failure
        // branch changes the record again.
        saved = together.Commit();
    }
    if (!saved) {
        // What the screen shows is what a restart finds; the offer stays to be taken again.
        data->Data.CurrentGemGetByRewardAds = takenBefore;
        data->SetGem(gemsBefore);
        Log::Error(
            "The {} gems of a rewarded video could not be saved: none were added, and the offer can be "
            "taken again",
            _def._amounGem);
        return;
    }
    // The ad offers share one count: every one of them says what is left.
    if (Node* shopNode = scene.Get(_def._shop);
        auto* shop = shopNode ? shopNode->GetComponent<ShopUI>() : nullptr) {
        // Only the ad tiles are rewritten, since a money tile shows its price in the same label.
        // Handles that no longer resolve are skipped.
        for (NodeHandle handle : shop->_cardPurchaseShops)
            if (Node* node = scene.Get(handle))
                if (auto* offer = node->GetComponent<CardPurchaseShop>();
                    offer && offer->_def._purchaseType == PurchaseType::AdsReward)
                    offer->WriteAdsLabel();
    } else {
        WriteAdsLabel();
    }
    if (auto* notices = refs.Get<INoticeIcons>(refs.UIManager)) notices->UpdateNoticeIcon();
    PlayGemBurst();
}

void CardPurchaseShop::PlayGemBurst() {
    Node* shopNode = GetScene().Get(_def._shop);
    auto* shop = shopNode ? shopNode->GetComponent<ShopUI>() : nullptr;
    Node* burst = shop ? GetScene().Get(shop->CoinCollectAnimation) : nullptr;
    auto* animation = burst ? burst->GetComponent<CoinCollectAnimation>() : nullptr;
    if (!animation) return;
    // The burst belongs to the shop and is shared by its offers, so it is moved to this tile
    // before each play.
    burst->SetPosition(GetNode().Position()); // the gems spring out of the offer taken
    animation->PlayGranted(true);
}

} // namespace lb
