/*
 * Plays the store for the game: it answers initialization a frame later, shows a confirmation
 * sheet for a requested purchase, and reports the outcome to the registered listener. A purchase
 * runs from InitiatePurchase, which opens the sheet, through Buy, which records it on the books
 * before Deliver hands it over, to ConfirmPendingPurchase, which takes the record off again. The
 * pending list is the shared state: ReadBooks fills it in Awake, WriteBooks saves it after a
 * change, and InitializePurchasing delivers what is left in it. InitializePurchasing has to run
 * before a purchase, since it sets the listener and the product list.
 */
#include "services/LocalStore.h"

#include "platform/core/Log.h"
#include "platform/files/AtomicFile.h"
#include "platform/files/BoundedJson.h"
#include "platform/scene/Routine.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiFactory.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <filesystem>

namespace lb {
namespace {

using nlohmann::json;

// One table serves both directions, text to reason and reason to text, so a new reason needs a
// single entry here. The array's size is written out and has to grow with it.
constexpr std::array<std::pair<const char*, PurchaseFailureReason>, 8> ReasonNames{{
    {"PurchasingUnavailable", PurchaseFailureReason::PurchasingUnavailable},
    {"ExistingPurchasePending", PurchaseFailureReason::ExistingPurchasePending},
    {"ProductUnavailable", PurchaseFailureReason::ProductUnavailable},
    {"SignatureInvalid", PurchaseFailureReason::SignatureInvalid},
    {"UserCancelled", PurchaseFailureReason::UserCancelled},
    {"PaymentDeclined", PurchaseFailureReason::PaymentDeclined},
    {"DuplicateTransaction", PurchaseFailureReason::DuplicateTransaction},
    {"Unknown", PurchaseFailureReason::Unknown},
}};

// One frame later, as a store answers from its own side.
template <typename F> void Later(Component& owner, F step) {
    // The step is passed as a parameter, not captured: a coroutine keeps its parameters in its own
    // frame, whereas captures would live in the lambda object, which is gone by the time the
    // routine resumes.
    owner.StartRoutine([](F f) -> Routine {
        co_await wait::NextFrame{};
        f();
    }(std::move(step)));
}

// What keeps a pending purchase's record from being read, or "".
std::string WhatIsWrongWith(const json& record) {
    // This test comes first because value() throws on anything but an object. Below, a missing
    // field reads as null and so is reported like one of the wrong type.
    if (!record.is_object()) return "is not an object";
    for (const char* field : {"transactionId", "productId"})
        if (!record.value(field, json()).is_string())
            return fmt::format("has a \"{}\" that is not a text", field);
    return {};
}

} // namespace

// The match is exact, including case. A text outside the table gives nullopt, which Buy turns into
// Unknown.
std::optional<PurchaseFailureReason> ParsePurchaseFailureReason(const std::string& text) {
    for (const auto& [name, reason] : ReasonNames)
        if (text == name) return reason;
    return std::nullopt;
}

const char* PurchaseFailureReasonName(PurchaseFailureReason reason) {
    for (const auto& [name, r] : ReasonNames)
        if (r == reason) return name;
    return "Unknown";
}

// Reads the books here so that the pending list is filled before InitializePurchasing's delayed
// step goes through it.
void LocalStore::Awake() {
    ShowSheet(false);
    // A handle without a node, or a node without a Button, is skipped, so the component also works
    // without a built sheet; Buy and Cancel can then be called directly.
    auto attach = [this](NodeHandle handle, void (LocalStore::*action)()) {
        if (Node* node = GetScene().Get(handle))
            if (auto* button = node->GetComponent<Button>())
                button->OnClick().Add([this, action] { (this->*action)(); });
    };
    attach(_def._buyBtn, &LocalStore::Buy);
    attach(_def._cancelBtn, &LocalStore::Cancel);
    ReadBooks();
}

// The failure text is looked up when the delayed step runs, so a settings change made in the same
// frame still counts. An empty text means success and reaches the callback as nullopt.
void LocalStore::InitializeServices(const std::string& /*environmentName*/,
                                    std::function<void(std::optional<std::string>)> done) {
    Later(*this, [this, done = std::move(done)] {
        if (!done) return;
        if (_def.settings.servicesFailure.empty())
            done(std::nullopt);
        else
            done(_def.settings.servicesFailure);
    });
}

// Keeps a pointer to the listener, which therefore has to outlive its use here. Calling this again
// replaces both the listener and the product list.
void LocalStore::InitializePurchasing(IStoreListener& listener,
                                      const std::vector<std::pair<std::string, ProductType>>& products) {
    _listener = &listener;
    _products.clear();
    for (const auto& [id, type] : products) {
        // Products the settings do not list are dropped. If that leaves none, the delayed step
        // reports NoProductsAvailable.
        const auto listed = _def.settings.products.find(id);
        if (listed == _def.settings.products.end()) continue;
        const StoreProductSettings& p = listed->second;
        _products.push_back({id, type, p.title, p.priceText, p.price, _def.settings.currency, {}});
    }
    Later(*this, [this] {
        if (!_def.settings.available)
            return _listener->OnInitializeFailed(InitializationFailureReason::PurchasingUnavailable);
        if (_products.empty())
            return _listener->OnInitializeFailed(InitializationFailureReason::NoProductsAvailable);
        // The listener gets its controller before any old purchase reaches it. The loop below
        // walks a copy of the pending list because ConfirmPendingPurchase erases from the
        // original. Unreadable records and purchases of products no longer listed are passed over
        // and stay on the books.
        _listener->OnInitialized(*this);
        // What was paid for and never reported complete comes again.
        for (const Pending& p : std::vector<Pending>(_pending))
            if (const Product* product = p.unreadable.empty() ? WithID(p.productId) : nullptr) {
                // Works on a copy, so the transaction id does not end up in the product list.
                Product delivered = *product;
                delivered.transactionID = p.transactionId;
                if (_listener->ProcessPurchase(delivered) == PurchaseProcessingResult::Complete)
                    ConfirmPendingPurchase(delivered);
            }
    });
}

// The pointer leads into the product list and is good until the next InitializePurchasing, which
// clears that list. An unknown id gives null.
const Product* LocalStore::WithID(const std::string& id) const {
    const auto it = std::find_if(_products.begin(), _products.end(),
                                 [&id](const Product& p) { return p.definitionId == id; });
    return it == _products.end() ? nullptr : &*it;
}

void LocalStore::InitiatePurchase(const Product& product) {
    // A set _asked means the sheet is open. The second request is refused and the first one's
    // sheet stays as it was.
    if (_asked) return Fail(product, PurchaseFailureReason::ExistingPurchasePending);
    if (!WithID(product.definitionId)) return Fail(product, PurchaseFailureReason::ProductUnavailable);
    _asked = product.definitionId;
    SetText(GetScene(), _def._textTitle, product.title.empty() ? product.definitionId : product.title);
    SetText(GetScene(), _def._textPrice, product.localizedPriceString);
    ShowSheet(true);
}

// Does nothing unless a sheet is open, so a second press cannot buy twice.
void LocalStore::Buy() {
    if (!_asked) return;
    const Product* product = WithID(*_asked);
    // Cleared before the listener is called, so that a listener starting another purchase from its
    // callback is not refused with ExistingPurchasePending.
    _asked.reset();
    ShowSheet(false);
    if (!product) return;
    // An injected failure ends the purchase before a transaction number is used or anything is put
    // on the books.
    if (const std::string& failure = _def.settings.purchaseFailure; !failure.empty())
        return Fail(*product, ParsePurchaseFailureReason(failure).value_or(PurchaseFailureReason::Unknown));
    Product delivered = *product;
    // The counter is saved with the books, so ids go on after a restart: with the counter at 3
    // this purchase becomes "local-3" and the books then hold 4.
    delivered.transactionID = "local-" + std::to_string(_nextTransaction++);
    _pending.push_back({delivered.transactionID, delivered.definitionId});
    // Written before delivery: if the game stops while processing the purchase, the record is
    // already on disk and is delivered again at the next start.
    WriteBooks();
    Deliver(std::move(delivered));
}

// Closes the sheet before reporting, as Buy does, so the listener may ask for a new purchase at
// once. Nothing was recorded yet, so the books stay untouched.
void LocalStore::Cancel() {
    if (!_asked) return;
    const Product* product = WithID(*_asked);
    _asked.reset();
    ShowSheet(false);
    if (product) Fail(*product, PurchaseFailureReason::UserCancelled);
}

// Any answer but Complete leaves the record pending until the game calls ConfirmPendingPurchase
// itself.
void LocalStore::Deliver(Product product) {
    if (_listener && _listener->ProcessPurchase(product) == PurchaseProcessingResult::Complete)
        ConfirmPendingPurchase(product);
}

// Matches by transaction, not by product, so two pending purchases of the same product are settled
// one by one. Unreadable records have an empty transaction id; the extra test keeps a product with
// an empty id from erasing them. Confirming the same transaction twice changes nothing and writes
// nothing.
void LocalStore::ConfirmPendingPurchase(const Product& product) {
    const size_t before = _pending.size();
    std::erase_if(_pending, [&product](const Pending& p) {
        return p.unreadable.empty() && p.transactionId == product.transactionID;
    });
    if (_pending.size() != before) WriteBooks();
}

// The settings choose which of the listener's two failure callbacks is used, so the game's
// handling of both can be tried.
void LocalStore::Fail(const Product& product, PurchaseFailureReason reason) {
    if (!_listener) return;
    if (_def.settings.failureWithDescription)
        _listener->OnPurchaseFailed(product, PurchaseFailureDescription{product.definitionId, reason,
                                                                        PurchaseFailureReasonName(reason)});
    else
        _listener->OnPurchaseFailed(product, reason);
}

void LocalStore::ShowSheet(bool shown) const {
    if (Node* sheet = GetScene().Get(_def._sheet)) sheet->SetActive(shown);
}

void LocalStore::ReadBooks() {
    if (_def.booksPath.empty()) return;
    std::error_code ec;
    // symlink_status looks at the path itself, so a link whose target is missing still counts as
    // present and is not mistaken for a first start without books.
    if (!std::filesystem::exists(std::filesystem::symlink_status(_def.booksPath, ec))) return;
    // A few purchases waiting take a few hundred bytes.
    constexpr size_t MaxBooksBytes = size_t{1} << 20;
    std::string why;
    const std::optional<std::string> text = ReadRegularFile(_def.booksPath, why, MaxBooksBytes);
    std::string refused;
    const std::optional<json> parsed =
        text ? ParseBoundedJson(*text, JsonLimits{.maxDepth = 8, .maxValues = 100'000}, refused)
             : std::nullopt;
    const json books = parsed.value_or(json());
    // A failed read or parse has become null here, and is_object stops the test before value()
    // could throw on it. A missing key reads as null and fails its type check.
    const bool readable = books.is_object() && books.value("nextTransaction", json()).is_number_integer() &&
                          books.value("pending", json()).is_array();
    if (readable) {
        // Numbers start at 1: a stored 0 or -5 becomes 1.
        _nextTransaction = std::max(1, books["nextTransaction"].get<int>());
        for (const json& p : books["pending"]) {
            const std::string wrong = WhatIsWrongWith(p);
            if (wrong.empty()) {
                _pending.push_back(
                    {p["transactionId"].get<std::string>(), p["productId"].get<std::string>(), {}});
                continue;
            }
            // Still paid for: it stays on the books as written, for whoever sorts it out, rather than
            // vanish at the next write.
            Log::Error("The store's books {} hold a pending purchase that {}: {}; kept it there, undelivered",
                       _def.booksPath, wrong, p.dump());
            // The ids stay empty and the text is never empty, even for a null record, which dumps
            // as "null". An empty unreadable field is thus the mark of a usable record.
            _pending.push_back({{}, {}, p.dump()});
        }
        return;
    }
    // The reading error comes first, then the parser's; the fixed text is for valid JSON of the
    // wrong shape.
    if (why.empty()) why = refused.empty() ? "not the store's books" : refused;
    // Kept for whoever looks into it, under a name of its own so that no earlier copy is replaced; the
    // store starts with empty books.
    const std::string aside = AsideName(_def.booksPath);
    std::filesystem::rename(_def.booksPath, aside, ec);
    if (ec)
        Log::Error("The store's books {} are unreadable ({}) and could not be moved aside ({})",
                   _def.booksPath, why, ec.message());
    else
        Log::Warning("The store's books {} are unreadable ({}); moved them to {}", _def.booksPath, why,
                     aside);
}

void LocalStore::WriteBooks() const {
    if (_def.booksPath.empty()) return;
    // Made an array explicitly: a default json is null, and ReadBooks would refuse books whose
    // "pending" is not an array when no purchase is waiting.
    json pending = json::array();
    for (const Pending& p : _pending)
        if (p.unreadable.empty())
            pending.push_back({{"transactionId", p.transactionId}, {"productId", p.productId}});
        else
            pending.push_back(json::parse(p.unreadable));
    // Unreadable records were parsed back above, so they return as the JSON they were and not as
    // quoted text.
    const json books = {{"nextTransaction", _nextTransaction}, {"pending", std::move(pending)}};
    // A failed write is logged and the purchase goes on; the pending list in memory still holds it
    // for this session.
    if (std::string error; !WriteFileAtomically(_def.booksPath, books.dump(2), &error))
        Log::Warning("Could not write the store's books {}: {}", _def.booksPath, error);
}

LocalStore& CreateLocalStore(Scene& scene, const StoreStandInSettings& settings,
                             const std::string& booksPath) {
    // Above the advertisements: the store's sheet belongs to the system, not to the game.
    Canvas& canvas = CreateCanvas(scene, "IAPControl", CanvasMode::ScreenSpace, 1100);
    Node& root = canvas.GetNode();
    const Color ink = Color::FromRgba8(28, 28, 34), grey = Color::FromRgba8(110, 112, 122);
    // The node named "_sheet" is the dimmed backdrop over the whole canvas; the visible panel,
    // "Sheet", is its child.
    Image& dim = CreateImage(root, {RectDef::Fill("_sheet"), "", Color::FromRgba8(0, 0, 0, 150)});
    Node& backdrop = dim.GetNode();
    Image& sheet = CreateImage(
        backdrop, {{"Sheet", {0, 0}, {1, 0}, {0.5f, 0}, {0, 760}, {}}, "", Color::FromRgba8(246, 246, 249)});
    Node& s = sheet.GetNode();
    // Offsets run down from the sheet's top edge: the title takes 160 to 240 and the price 260 to
    // 340, where the note begins. The buttons are placed from the bottom edge instead.
    auto label = [&s](const char* name, float y, float height, const char* text, float size, Color color) {
        return CreateLabel(s, {{name, {0, 1}, {1, 1}, {0.5f, 1}, {-120, height}, {0, y}}, text, size, color})
            .GetNode()
            .Handle();
    };
    CreateImage(s, {{"Grabber", {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {140, 12}, {0, -26}},
                    "",
                    Color::FromRgba8(200, 200, 208)});
    label("Store", -70, 60, "Test Store", 40, grey);
    LocalStoreDef def;
    // Title and price start empty; InitiatePurchase fills them before it shows the sheet.
    def._textTitle = label("_textTitle", -160, 80, "", 60, ink);
    def._textPrice = label("_textPrice", -260, 80, "", 64, ink);
    label("Note", -340, 80, "No money is charged: this is the local stand-in of the store.", 34, grey);
    Button& buy = CreateButton(s, {{{"_buyBtn", {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {880, 130}, {0, 200}},
                                    "",
                                    Color::FromRgba8(36, 118, 238)},
                                   {RectDef::Fill("Text"), "Buy", 56, Color::White()}});
    Button& cancel = CreateButton(s, {{{"_cancelBtn", {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {880, 110}, {0, 60}},
                                       "",
                                       Color::FromRgba8(246, 246, 249)},
                                      {RectDef::Fill("Text"), "Cancel", 50, Color::FromRgba8(36, 118, 238)}});
    // The backdrop's handle, not the panel's, so that ShowSheet switches the dimming and the panel
    // together.
    def._sheet = backdrop.Handle();
    def._buyBtn = buy.GetNode().Handle();
    def._cancelBtn = cancel.GetNode().Handle();
    def.settings = settings;
    def.booksPath = booksPath;
    return root.AddComponent<LocalStore>(std::move(def));
}

} // namespace lb
