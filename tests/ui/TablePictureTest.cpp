// The table picture as a value: which paths it follows, the order of its rows' and caps' lines,
// their styles, and the legend; and the pane drawing exactly that value.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "common/PathPoints.h"
#include "common/TestSupport.h"
#include "exchange/JwwGaibu.h"
#include "ui/PanePicture.h"
#include "ui/SamplePath.h"
#include "ui/TablePicture.h"

using testing_support::U8;

namespace {

TLineItem Row(double k, int col, int ltp, int wid = -1, double r1 = 0) {
    TLineItem r;
    r.Flg = true;
    r.Kankaku = k;
    r.MaruR = r1;
    r.Col = col;
    r.Ltp = ltp;
    r.Wid = wid;
    return r;
}

ui::TTablePictureInput Input(const TLineTable& table, int number = 3) {
    ui::TTablePictureInput in;
    in.table = table;
    in.number = number;
    return in;
}

TEST(TablePicture, RowsInRowOrderAlongBothSamplePathsThenTheCaps) {
    TLineTable t;
    t.Comment = u"歩道";
    t.pa[2] = Row(1, 2, 1, 35, 0.5);
    t.pa[5] = Row(-1, 3, 2);
    t.StartCap = TCapKind::Line;
    t.EndCap = TCapKind::Arc;
    const ui::TTablePicture pic = ui::BuildTablePicture(Input(t));
    EXPECT_FALSE(pic.alongLastPoints);
    EXPECT_TRUE(pic.anyRow);
    ASSERT_EQ(pic.paths.size(), 2u);
    EXPECT_EQ(pic.paths[0], ui::SampleOpenPath(pic.unit));
    EXPECT_EQ(pic.paths[1], ui::SampleSquare(pic.unit));

    struct Expected {
        int row;
        bool cap;
        size_t path;
    };
    const Expected order[] = {{2, false, 0},
                              {2, false, 1},
                              {5, false, 0},
                              {5, false, 1},
                              {2, true, 0}};  // the closed square has no ends to close
    ASSERT_EQ(pic.strokes.size(), std::size(order));
    for (size_t i = 0; i < std::size(order); ++i) {
        const ui::TPictureStrokes& s = pic.strokes[i];
        EXPECT_EQ(s.style.row, order[i].row) << i;
        EXPECT_EQ(s.style.cap, order[i].cap) << i;
        EXPECT_EQ(s.path, order[i].path) << i;
        EXPECT_FALSE(s.elements.empty()) << i;
        for (const TMlElement& e : s.elements) EXPECT_TRUE(WriterDraws(e)) << i;
    }
    // Without a host store list positions map as for a host that sent no current values.
    const TJGdata fresh;
    EXPECT_EQ(pic.strokes[0].style.colour, TJGdata::GetColorDisp(fresh.GetColCode(2)));
    EXPECT_EQ(pic.strokes[0].style.lineType, fresh.GetLtpCode(1));
    EXPECT_EQ(pic.strokes[0].style.width, 35);
    EXPECT_EQ(pic.strokes[2].style.lineType, fresh.GetLtpCode(2));
    EXPECT_TRUE(pic.strokes[4].startCap);
    EXPECT_EQ(pic.strokes[4].elements.size(), 2u);  // the start line and the end arc
    EXPECT_EQ(pic.strokes[4].elements[0].IsArc, false);
    EXPECT_EQ(pic.strokes[4].elements[1].IsArc, true);

    EXPECT_EQ(U8(pic.title), "テーブル 3  歩道  （縮尺 1/1）");
    ASSERT_EQ(pic.legend.size(), 3u);
    EXPECT_EQ(pic.legend[0].kind, ui::TLegendKind::Row);
    EXPECT_EQ(U8(pic.legend[0].text), "2  間隔 1  丸めＲ 0.5  逆方向Ｒ 0  線色2  実線  線幅 35");
    EXPECT_EQ(pic.legend[0].style.row, 2);
    EXPECT_EQ(pic.legend[1].style.row, 5);
    EXPECT_EQ(pic.legend[2].kind, ui::TLegendKind::Caps);
    EXPECT_TRUE(pic.legend[2].hasStyle);
    EXPECT_EQ(U8(pic.legend[2].text), "端部  始端 線  終端 円弧");
}

TEST(TablePicture, LegendWithoutRowsAndCapsWithoutOpenEnds) {
    TLineTable t;
    t.StartCap = TCapKind::Line;  // no row to close
    const ui::TTablePicture pic = ui::BuildTablePicture(Input(t));
    EXPECT_FALSE(pic.anyRow);
    EXPECT_TRUE(pic.strokes.empty());
    ASSERT_EQ(pic.legend.size(), 2u);
    EXPECT_EQ(pic.legend[0].kind, ui::TLegendKind::NoRows);
    EXPECT_FALSE(pic.legend[0].hasStyle);
    EXPECT_EQ(pic.legend[0].text, ui::kNoRowsText);
    EXPECT_EQ(pic.legend[1].kind, ui::TLegendKind::Caps);
    EXPECT_FALSE(pic.legend[1].hasStyle);
    EXPECT_EQ(U8(pic.legend[1].text), "端部  始端 線  終端 なし（閉じる端がありません）");
    // The pane says the same.
    EXPECT_EQ(ui::BuildPanePicture(pic, {0, 0, 200, 100}).note, ui::kNoRowsText);
}

TEST(TablePicture, AlongTheLastPointsOnePathAndNoSampleUnit) {
    TLineTable t;
    t.pa[1] = Row(2, 1, 1);
    ui::TTablePictureInput in = Input(t);
    in.lastPoints = testing_support::SlotsOf({{0, 0}, {500, 0}, {500, 300}});
    const ui::TTablePicture pic = ui::BuildTablePicture(in);
    EXPECT_TRUE(pic.alongLastPoints);
    EXPECT_EQ(pic.unit, 1.0);
    ASSERT_EQ(pic.paths.size(), 1u);
    EXPECT_EQ(pic.paths[0].size(), 3u);
    ASSERT_EQ(pic.strokes.size(), 1u);
    EXPECT_EQ(pic.strokes[0].path, 0u);
    EXPECT_EQ(pic.strokes[0].elements.size(), 2u);
}

TEST(TablePicture, TooLargeATableHasNoPaths) {
    TLineTable t;
    t.pa[1] = Row(std::numeric_limits<double>::max() / 4, 1, 1);
    const ui::TTablePicture pic = ui::BuildTablePicture(Input(t));
    EXPECT_TRUE(pic.paths.empty());
    EXPECT_TRUE(pic.strokes.empty());
    EXPECT_EQ(U8(ui::BuildPanePicture(pic, {0, 0, 200, 100}).note),
              "間隔や半径が大きすぎて描けません");
}

// The pane draws the picture's elements and nothing else: a solid, thin row gives one stroke
// per element, in the element's place.
TEST(TablePicture, PaneDrawsEachElementOfThePicture) {
    TLineTable t;
    t.pa[1] = Row(1, 1, 1);
    const ui::TTablePicture pic = ui::BuildTablePicture(Input(t));
    const ui::TPanePicture pane = ui::BuildPanePicture(pic, {0, 0, 400, 300});
    std::vector<const TMlElement*> lines;
    for (const auto& s : pic.strokes)
        for (const TMlElement& e : s.elements)
            if (!e.IsArc) lines.push_back(&e);
    std::vector<const ui::TPaneStroke*> rowStrokes;
    for (const auto& s : pane.strokes)
        if (s.row == 1) rowStrokes.push_back(&s);
    size_t elements = 0;
    for (const auto& s : pic.strokes) elements += s.elements.size();
    ASSERT_EQ(rowStrokes.size(), elements);
    ASSERT_FALSE(lines.empty());
    // The first element is the open path's first line.
    const ui::TPaneStroke& first = *rowStrokes.front();
    ASSERT_EQ(first.count, 2u);
    EXPECT_DOUBLE_EQ(pane.points[first.first].x, pane.view.PixelX(lines.front()->Line.x1));
    EXPECT_DOUBLE_EQ(pane.points[first.first + 1].y, pane.view.PixelY(lines.front()->Line.y2));
}

}  // namespace

TEST(TablePicture, FillOfEachPathInTheColourTheHostShowsAndSolidOutlines) {
    TLineTable t;
    t.pa[1] = Row(1, 2, 1);
    t.pa[2] = Row(-1, 2, 1);
    t.Fill = TFillKind::Colour;
    t.FillColour = 7;
    const ui::TTablePicture pic = ui::BuildTablePicture(Input(t));
    ASSERT_EQ(pic.fills.size(), 2u);
    for (size_t pi = 0; pi < 2; ++pi) {
        EXPECT_EQ(pic.fills[pi].path, pi);
        EXPECT_EQ(pic.fills[pi].colour, TJGdata::GetColorDisp(7));
        EXPECT_FALSE(pic.fills[pi].solids.empty());
    }
    t.Fill = TFillKind::Rgb;
    t.FillRgb = 0x123456;
    EXPECT_EQ(ui::BuildTablePicture(Input(t)).fills[0].colour, 0x123456);
    t.Fill = TFillKind::None;
    EXPECT_TRUE(ui::BuildTablePicture(Input(t)).fills.empty());

    // Outlines: a quadrilateral's corners; a ring sector's outer arc counterclockwise, then its
    // inner arc back; a sector's arc, then its centre.
    TMlSolid quad;
    quad.Count = 4;
    quad.Pt[2] = {3, 4};
    EXPECT_EQ(ui::SolidOutline(quad).size(), 4u);
    TMlSolid ring;
    ring.kind = TMlSolid::Kind::RingSector;
    ring.cx = 10;
    ring.cy = -5;
    ring.r = 4;
    ring.ri = 2;
    ring.sa = 90;
    ring.da = 90;
    const std::vector<TPoint> o = ui::SolidOutline(ring, 10.0);
    ASSERT_EQ(o.size(), 20u);  // 9 chords on each arc
    EXPECT_NEAR(o.front().x, 10, 1e-12);
    EXPECT_NEAR(o.front().y, -1, 1e-12);
    EXPECT_NEAR(o[9].x, 6, 1e-12);
    EXPECT_NEAR(o[9].y, -5, 1e-12);
    EXPECT_NEAR(o[10].x, 8, 1e-12);
    EXPECT_NEAR(o.back().y, -3, 1e-12);
    TMlSolid sector = ring;
    sector.kind = TMlSolid::Kind::Sector;
    sector.da = std::numeric_limits<double>::quiet_NaN();  // no number: one chord, no hang
    const std::vector<TPoint> s = ui::SolidOutline(sector);
    ASSERT_EQ(s.size(), 3u);
    EXPECT_EQ(s.back().x, 10);
    sector.da = 1e300;  // at most ten turns' worth of chords
    EXPECT_LE(ui::SolidOutline(sector, 1.0).size(), 3602u);
}
