/*
 * Checks where GridLayout puts its cells, how tall it makes its node and when it scales a lone
 * cell. Each test builds a Grid, which makes the canvas, the holder and its cells and arranges
 * them once. After a cell is hidden or shown, the test calls Arrange() again before reading
 * positions and scales.
 */
#include "platform/ui/GridLayout.h"
#include "platform/scene/Scene.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiFactory.h"

#include <gtest/gtest.h>

#include <vector>

namespace lb {
namespace {

// Cells of 100 x 50 with 10 between, three columns, in a node 400 high.
struct Grid {
    Scene scene;
    Node* holder = nullptr;
    std::vector<Node*> cells;

    Grid(int count, GridLayoutDef def) {
        def.cellSize = {100, 50};
        def.spacing = {10, 10};
        def.columns = 3;
        Node& canvas = CreateCanvas(scene, "Canvas").GetNode();
        holder = &CreateRect(canvas, {"Grid", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {400, 400}});
        for (int i = 0; i < count; ++i)
            cells.push_back(&CreateRect(*holder, {"Cell"}));
        holder->AddComponent<GridLayout>(def).Arrange();
    }
    Vec2 At(size_t i) const { return cells[i]->GetComponent<RectTransform>()->AnchoredPosition(); }
    float Height() const { return holder->GetComponent<RectTransform>()->SizeDelta().y; }
};

TEST(GridLayout, RowsFromTheTopCentredShortRowFromTheLeftHiddenCellsSkipped) {
    Grid g(5, {.paddingTop = 20, .paddingBottom = 30, .fitHeight = true});
    // Three columns take 3 x 100 + 2 x 10 = 320, so the block starts at -160 and the first centre
    // is at -110. Down from the top: 20 of padding and half a cell give -45.
    EXPECT_EQ(g.At(0), (Vec2{-110, -45}));
    EXPECT_EQ(g.At(2), (Vec2{110, -45}));
    EXPECT_EQ(g.At(3), (Vec2{-110, -105})); // the second row starts at the block's left edge
    EXPECT_FLOAT_EQ(g.Height(), 20 + 110 + 30);

    g.cells[0]->SetActive(false);
    g.holder->GetComponent<GridLayout>()->Arrange();
    // With cell 0 hidden the others move up one slot: cell 1 takes the first, cell 4 the fourth,
    // which opens row two.
    EXPECT_EQ(g.At(1), (Vec2{-110, -45}));
    EXPECT_EQ(g.At(4), (Vec2{-110, -105}));
}

TEST(GridLayout, CentredRowsAndALoneCellShownLarger) {
    Grid two(2, {.centreRows = true, .soloScale = 2});
    // One row of 50 in 400: its top 175 below the node's top.
    EXPECT_EQ(two.At(0), (Vec2{-55, -200}));
    EXPECT_EQ(two.cells[0]->LocalScale(), (Vec2{1, 1}));

    two.cells[1]->SetActive(false);
    two.holder->GetComponent<GridLayout>()->Arrange();
    EXPECT_EQ(two.At(0), (Vec2{0, -200}));
    EXPECT_EQ(two.cells[0]->LocalScale(), (Vec2{2, 2}));
    two.cells[1]->SetActive(true);
    two.holder->GetComponent<GridLayout>()->Arrange();
    EXPECT_EQ(two.cells[0]->LocalScale(), (Vec2{1, 1})) << "back to scale 1 beside another";
}

} // namespace
} // namespace lb
