/*
 * Builds a full-screen dimmed panel with a card holding a title, a message and an OK button, and
 * gives the handles to a SaveFailureNotice component. The component sits on the canvas, which
 * stays active, while the panel below it starts hidden.
 */
#include "app/layouts/SaveFailureNoticeLayout.h"
#include "platform/files/Catalogue.h"

#include "app/layouts/LayoutKit.h"

#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiFactory.h"
#include "screens/SaveFailureNotice.h"

namespace lb {
namespace {

constexpr Color Dim{0.02f, 0.03f, 0.08f, 0.7f};
constexpr Color Card{0.11f, 0.14f, 0.25f, 1.0f};
constexpr Color Warning{1.0f, 0.84f, 0.45f, 1.0f};
constexpr Color Cream{1.0f, 0.97f, 0.9f, 1.0f};
// Above the menu, its transition cover and its hint.
constexpr int NoticeCanvasOrder = 1000;

} // namespace

NodeHandle BuildSaveFailureNotice(Scene& scene) {
    Node& canvas =
        CreateCanvas(scene, "CanvasSaveFailure", CanvasMode::ScreenSpace, NoticeCanvasOrder).GetNode();
    // The dimmed screen takes every tap, so nothing is played unknowingly behind the notice.
    SaveFailureNoticeDef def;
    Node& panel = CreateImage(canvas, {RectDef::Fill("SaveFailureNotice"), "", Dim}).GetNode();
    Node& card =
        CreateImage(panel, {{"Card", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {920, 760}, {}}, "", Card})
            .GetNode();
    CreateLabel(card, {{"Title", {0, 1}, {1, 1}, {0.5f, 1}, {-80, 110}, {0, -40}},
                       N_("Progress is not being saved"),
                       58,
                       Warning});
    // Stretched over the 920 x 760 card, the negative size shrinks the text to 820 x 400. Raised
    // by 20 it spans -180 to 220 around the card's centre, between the title's lower edge at 230
    // and the button's upper edge at -200. The text is empty here; its handle goes to the
    // component.
    LabelDef message{{{}, {0, 0}, {1, 1}, {0.5f, 0.5f}, {-100, -360}, {0, 20}}, "", 40, Cream};
    message.wrap = true;
    layout::Keep<&SaveFailureNoticeDef::_textNotice>(def, CreateLabel(card, message).GetNode());
    ButtonDef ok;
    ok.image = {{{}, {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {360, 130}, {0, 50}}, "", Warning};
    ok.label = {RectDef::Fill("Text"), "OK", 56, Card};
    layout::Keep<&SaveFailureNoticeDef::_okBtn>(def, CreateButton(card, ok).GetNode());

    def._panel = panel.Handle();
    panel.SetActive(false);
    canvas.AddComponent<SaveFailureNotice>(def);
    return canvas.Handle();
}

} // namespace lb
