/*
 * Waits for the end of the frame in which it is enabled, asks the shop for the product and writes
 * its localised price into the label. A product that is not found leaves the component
 * uninitialised, so the next enabling asks again.
 */
#include "screens/TxtPriceIap.h"

#include "platform/scene/Routine.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Label.h"
#include "services/IAPControl.h"

#include <fmt/format.h>

#include <cctype>
#include <cmath>
#include <cstdlib>

namespace lb {
namespace {

// "N0": thousands grouped with commas, rounded to a whole number.
std::string GroupedWhole(double value) {
    const long long whole = std::llround(value);
    const std::string digits = std::to_string(std::llabs(whole));
    std::string out = whole < 0 ? "-" : "";
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes where the count of digits left is a multiple of three: 1234567 gets one
        // before index 1 (6 left) and index 4 (3 left), giving 1,234,567.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

} // namespace

void TxtPriceIap::OnEnable() {
    // At the end of the frame, after the tile's own labels (the tile's component comes first).
    StartRoutine([](TxtPriceIap* self) -> Routine {
        co_await wait::EndOfFrame{};
        if (self->initialized) co_return;
        const Product* product = IAPControl::Instance(self->GetScene()).GetProduct(self->idProduct);
        if (!product) co_return;
        self->priceCountry = product->localizedPriceString;
        if (Node* node = self->GetScene().Get(self->txtPrices))
            if (auto* label = node->GetComponent<Label>(); label && !self->priceCountry.empty())
                label->SetText(self->priceCountry);
        self->initialized = true;
    }(this));
}

// With priceCountry and str both "$1,200.50" and percent 2, cleaned is "1,200.50", number is
// "1200.50", the quotient 600.25 is formatted as "600", and priceCountry becomes "$600".
void TxtPriceIap::RemoveSpecialCharacters(const std::string& str, float percent) {
    std::string cleaned;
    for (char c : str)
        if (std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.' || c == ',') cleaned += c;
    std::string number;
    for (char c : cleaned)
        if (std::isdigit(static_cast<unsigned char>(c)) || c == '.') number += c;
    const double value = std::strtod(number.c_str(), nullptr) / static_cast<double>(percent);
    const std::string formatted = GroupedWhole(static_cast<float>(value));
    // An empty search string matches at every position, so the loop below would go on inserting
    // without end.
    if (cleaned.empty()) return;
    // The search resumes after the inserted text, so a replacement is not itself searched again.
    for (size_t at = priceCountry.find(cleaned); at != std::string::npos;
         at = priceCountry.find(cleaned, at + formatted.size()))
        priceCountry.replace(at, cleaned.size(), formatted);
}

} // namespace lb
