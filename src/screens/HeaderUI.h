#pragma once
// The top bar: coin and gem counters and the screen title. The wallet writes the counters after
// every change; each screen that has a title writes it when entered.

#include "config/SceneReferences.h"
#include "config/SceneServices.h"
#include "platform/scene/Component.h"
#include "platform/scene/DefFields.h"
#include "platform/scene/Node.h"

#include <string>

namespace lb {

struct HeaderUIDef {
    NodeHandle _textCoin;   // Label
    NodeHandle _textGem;    // Label
    NodeHandle _textHeader; // Label

    using Fields = FieldList<&HeaderUIDef::_textCoin, &HeaderUIDef::_textGem, &HeaderUIDef::_textHeader>;
};

/// Scene component on the node SceneReferences::HeaderUI names; fills the counters from the wallet on
/// its first frame.
class HeaderUI : public Component, public IHeaderLabels {
public:
    /// Its field in the scene registry, for SceneReferences::Find.
    static constexpr NodeHandle SceneReferences::*RegistryField = &SceneReferences::HeaderUI;
    explicit HeaderUI(const HeaderUIDef& def)
        : _textCoin(def._textCoin), _textGem(def._textGem), _textHeader(def._textHeader) {}
    /// The definition it was built with.
    HeaderUIDef Def() const { return {_textCoin, _textGem, _textHeader}; }

    /// "<sprite name=\"Coin\">" followed by the short number of `amount`.
    void UpdateTextCoin(float amount) override;
    /// "<sprite name=\"Gem\">" followed by the short number of `amount`.
    void UpdateTextGem(float amount) override;
    void UpdateTextHeader(const std::string& value);

    static std::string CoinText(float amount);
    static std::string GemText(float amount);

protected:
    void Start() override;

private:
    NodeHandle _textCoin;
    NodeHandle _textGem;
    NodeHandle _textHeader;
};

} // namespace lb
