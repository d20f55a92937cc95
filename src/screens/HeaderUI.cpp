/*
 * Builds the counter texts, an inline sprite tag followed by the shortened number, and writes them
 * and the title into their labels. The first fill in Start takes the same path as later updates,
 * so both produce the same format.
 */
#include "screens/HeaderUI.h"

#include "config/Constant.h"
#include "config/SceneReferences.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Label.h"
#include "save/DataManager.h"

#include <cmath>

namespace lb {

std::string HeaderUI::CoinText(float amount) {
    return "<sprite name=\"Coin\">" + Constant::ConvertNumber(amount);
}

std::string HeaderUI::GemText(float amount) {
    return "<sprite name=\"Gem\">" + Constant::ConvertNumber(amount);
}

void HeaderUI::Start() {
    const SceneReferences& refs = SceneReferences::Instance(GetScene());
    // Without a wallet in the registry the counters keep their present text until something calls
    // the update methods.
    if (const auto* wallet = refs.Find<DataManager>()) {
        // Shown floored, as the wallet itself passes them.
        UpdateTextCoin(std::floor(wallet->Data.Coin));
        UpdateTextGem(std::floor(wallet->Data.Gem));
    }
}

void HeaderUI::UpdateTextCoin(float amount) {
    SetText(GetScene(), _textCoin, CoinText(amount));
}

void HeaderUI::UpdateTextGem(float amount) {
    SetText(GetScene(), _textGem, GemText(amount));
}

void HeaderUI::UpdateTextHeader(const std::string& value) {
    SetText(GetScene(), _textHeader, value);
}

} // namespace lb
