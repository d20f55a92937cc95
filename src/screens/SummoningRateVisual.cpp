/*
 * Fills the odds popup for one summon level and pages through the levels. Opening through
 * UpdateVisual() copies the record's level into _level; the two paging methods move _level and
 * redraw through UpdateVisual(int), which writes colours, level text and rates.
 */
#include "screens/SummoningRateVisual.h"

#include "cards/CardUpgrade.h"
#include "config/Constant.h"
#include "config/SceneReferences.h"
#include "config/ScriptTableObjectReference.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "presentation/ButtonAnimation.h"
#include "save/DataManager.h"

namespace lb {

// The handlers hold the node's handle and look the popup up at each press, so a press after it is
// gone does nothing.
void SummoningRateVisual::Awake() {
    Scene& scene = GetScene();
    const NodeHandle self = GetNode().Handle();
    WireButton(scene, _def._exit, true, [&scene, self] {
        if (Node* popup = scene.Get(self)) popup->SetActive(false);
    });
    WireButton(scene, _def._previousRate, false, [&scene, self] {
        if (auto* popup = scene.GetComponent<SummoningRateVisual>(self)) popup->PreviousRate();
    });
    WireButton(scene, _def._nextRate, false, [&scene, self] {
        if (auto* popup = scene.GetComponent<SummoningRateVisual>(self)) popup->NextRate();
    });
}

void SummoningRateVisual::UpdateVisual() {
    const SceneReferences& refs = SceneReferences::Instance(GetScene());
    // Without a DataManager the page last kept is shown again.
    if (const auto* data = refs.Find<DataManager>()) _level = data->Data.LevelGacha;
    UpdateVisual(_level);
}

// Colours and level text are written first and need no rate table; a level outside the table
// leaves the rate texts as they were.
void SummoningRateVisual::UpdateVisual(int level) {
    Scene& scene = GetScene();
    const SceneReferences& refs = SceneReferences::Instance(scene);
    if (const auto* constant = refs.Find<Constant>())
        for (int r = 0; r < RarityCount; ++r) {
            const Color color = constant->RarityColor(static_cast<Rarity>(r));
            if (auto* swatch = scene.GetComponent<Image>(_def._visualColorRare[static_cast<size_t>(r)]))
                swatch->SetColor(color);
            // The name in its rarity's hue lifted toward white: the epic violet stood at 3.8:1 on the
            // dark panel.
            if (auto* name = scene.GetComponent<Label>(_def._textColorRare[static_cast<size_t>(r)]))
                name->SetColor({color.r + (1 - color.r) * 0.35f, color.g + (1 - color.g) * 0.35f,
                                color.b + (1 - color.b) * 0.35f, color.a});
        }
    if (auto* text = scene.GetComponent<Label>(_def._currentLevel)) text->SetText(LevelText(level));
    const auto* tables = refs.Find<ScriptTableObjectReference>();
    if (!tables) return;
    const auto& levels = tables->GachaRating.SummonCardLevelDetails;
    if (level >= 0 && static_cast<size_t>(level) < levels.size()) {
        const SummonCardLevelDetail& detail = levels[static_cast<size_t>(level)];
        // The order must match _textRating, and the loop below reads one entry for each rarity, so
        // a further rarity needs its rate here too.
        const float rates[] = {detail.DropRateCommon, detail.DropRateRare, detail.DropRateEpic,
                               detail.DropRateLegendary};
        for (size_t r = 0; r < _def._textRating.size(); ++r)
            if (auto* text = scene.GetComponent<Label>(_def._textRating[r]))
                text->SetText(Constant::FormatGrouped(rates[r], 2) + "%");
    }
}

void SummoningRateVisual::PreviousRate() {
    // Wraps before subtracting, so _level stays a valid index: with ten levels, 0 goes to 9 and 9
    // to 8.
    _level = _level == 0 ? SummonLevelCount - 1 : _level - 1;
    UpdateVisual(_level);
}

void SummoningRateVisual::NextRate() {
    _level = _level == SummonLevelCount - 1 ? 0 : _level + 1;
    UpdateVisual(_level);
}

} // namespace lb
