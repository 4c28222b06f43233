// The construction's geometry value: the rows with their attributes and elements, the steps'
// wrap-around corner index for closed paths, and the writer drawing exactly the elements.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/Form.h"
#include "common/PathPoints.h"
#include "common/TestSupport.h"
#include "exchange/IndicatedPoints.h"
#include "multiline/MultiLineCaps.h"
#include "multiline/MultiLineGeometry.h"
#include "util/MyFunc.h"

using testing_support::U8;

namespace {

using testing_support::Path;
using testing_support::Points;

constexpr double kEps = 1e-9;

TLineTable OneRow(double k, double r1, double r2 = 0) {
    TLineTable t;
    t.pa[1] = {true, k, r1, r2, false, 2, 3, 40};
    return t;
}

void ExpectLine(const TMlElement& e, double x1, double y1, double x2, double y2) {
    ASSERT_FALSE(e.IsArc);
    EXPECT_NEAR(e.Line.x1, x1, kEps);
    EXPECT_NEAR(e.Line.y1, y1, kEps);
    EXPECT_NEAR(e.Line.x2, x2, kEps);
    EXPECT_NEAR(e.Line.y2, y2, kEps);
}

void ExpectArc(const TMlElement& e, double cx, double cy, double r, double sa, double ea) {
    ASSERT_TRUE(e.IsArc);
    EXPECT_NEAR(e.Arc.cx, cx, kEps);
    EXPECT_NEAR(e.Arc.cy, cy, kEps);
    EXPECT_DOUBLE_EQ(e.Arc.r, r);
    EXPECT_NEAR(e.Arc.sa, sa, kEps);
    EXPECT_NEAR(e.Arc.ea, ea, kEps);
}

TEST(MultiLineGeometry, RoundedCornerGivesLineArcLine) {
    const auto pts = Points({{0, 0}, {100, 0}, {100, 100}});
    const TMlGeometry g = BuildMultiLine(OneRow(10, 20), IndicatedPoints(pts), 1.0, 98);
    EXPECT_FALSE(g.Closed);
    ASSERT_EQ(g.Rows.size(), 1u);
    const TMlRow& row = g.Rows[0];
    EXPECT_EQ(row.Row, 1);
    EXPECT_EQ(row.Col, 2);
    EXPECT_EQ(row.Ltp, 3);
    EXPECT_EQ(row.Wid, 40);
    ASSERT_EQ(row.Elements.size(), 3u);
    ExpectLine(row.Elements[0], 0, 10, 70, 10);
    ExpectArc(row.Elements[1], 70, 30, 20, 270, 0);
    ExpectLine(row.Elements[2], 90, 30, 90, 100);
}

// A radius below 0 (a settings file edited by hand) rounds nothing: the lines meet at the corner
// as with radius 0, whether it is the rounding or the reverse-direction radius.
TEST(MultiLineGeometry, ANegativeRadiusLeavesTheCornerSharp) {
    const auto pts = Points({{0, 0}, {100, 0}, {100, 100}, {200, 100}});
    for (const auto& [r1, r2] :
         {std::pair{-20.0, 0.0}, std::pair{0.0, -20.0}, std::pair{-1e-300, -5.0}}) {
        const TMlGeometry g = BuildMultiLine(OneRow(10, r1, r2), IndicatedPoints(pts), 1.0, 98);
        ASSERT_EQ(g.Rows.size(), 1u);
        std::vector<TMlElement> drawn;
        for (const TMlElement& e : g.Rows[0].Elements) {
            if (e.IsArc) {
                EXPECT_GE(e.Arc.r, 0.0) << r1 << " " << r2;
            }
            if (WriterDraws(e)) drawn.push_back(e);
        }
        ASSERT_EQ(drawn.size(), 3u) << r1 << " " << r2;
        ExpectLine(drawn[0], 0, 10, 90, 10);
        ExpectLine(drawn[1], 90, 10, 90, 110);
        ExpectLine(drawn[2], 90, 110, 200, 110);
    }
}

TEST(MultiLineGeometry, RowsInOrderWithTheirScaledLengthsAlsoWithNothingToDraw) {
    TLineTable t;
    t.pa[2] = {true, 2, 0.5, 0.25, true, 0, 0, -1};
    t.pa[5] = {false, 9, 9, 9, false, 0, 0, -1};
    t.pa[7] = {true, -3, 1, 2, false, 4, 5, 6};
    for (const Path& path : {Path{}, Path{{5, 5}}, Path{{0, 0}, {100, 0}}}) {
        const auto pts = Points(path);
        const TMlGeometry g = BuildMultiLine(t, IndicatedPoints(pts.data(), pts.size()), 10.0, 98);
        ASSERT_EQ(g.Rows.size(), 2u);
        EXPECT_EQ(g.Rows[0].Row, 2);
        EXPECT_DOUBLE_EQ(g.Rows[0].Kankaku, 20);
        EXPECT_DOUBLE_EQ(g.Rows[0].MaruR, 5);
        EXPECT_DOUBLE_EQ(g.Rows[0].GyakuR, 2.5);
        EXPECT_EQ(g.Rows[1].Row, 7);
        EXPECT_DOUBLE_EQ(g.Rows[1].Kankaku, -3);  // not drawing size: unscaled
        EXPECT_EQ(g.Rows[1].Wid, 6);
        const size_t lines = path.size() >= 2 ? 1 : 0;
        EXPECT_EQ(g.Rows[0].Elements.size(), lines);
        EXPECT_EQ(g.Rows[1].Elements.size(), lines);
    }
    EXPECT_TRUE(BuildMultiLine(t, IndicatedPoints(nullptr, 0), 1.0, 98).Rows[0].Elements.empty());
}

TEST(MultiLineGeometry, BasePointsStopAtTheFirstUnsetPointAndAtMaxSeg) {
    auto pts = Points({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}});
    EXPECT_EQ(BasePoints(IndicatedPoints(pts.data(), pts.size()), 98).P.size(), 5u);
    EXPECT_EQ(BasePoints(IndicatedPoints(pts.data(), pts.size()), 2).P.size(), 3u);
    EXPECT_EQ(BasePoints(IndicatedPoints(pts.data(), pts.size()), 0).P.size(), 1u);
    EXPECT_EQ(BasePoints(IndicatedPoints(pts.data(), 3), 98).P.size(), 2u);  // slots 1 and 2 only
    EXPECT_TRUE(BasePoints(IndicatedPoints(nullptr, 100), 98).P.empty());
    pts[4].flg = false;
    EXPECT_EQ(BasePoints(IndicatedPoints(pts.data(), pts.size()), 98).P.size(), 3u);
}

TEST(MultiLineGeometry, ClosedPathWrapsItsCornerIndexAroundToTheClosingCorner) {
    const TMlBasePath base = BasePoints(
        IndicatedPoints(Points({{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}}).data(), 100), 98);
    ASSERT_TRUE(base.Closed);
    TMlOffsetPath path = OffsetVertices(base, 10);
    ASSERT_EQ(path.V.size(), 5u);
    EXPECT_EQ(path.Segments(), 4);
    EXPECT_EQ(path.Corners(), (std::vector<int>{1, 2, 3, 0}));
    // The closing corner is corner 0: the end of the last segment and the start of the first.
    EXPECT_EQ(path.EndCorner(3), 0);
    EXPECT_EQ(path.StartCorner(0), 0);
    EXPECT_EQ(path.SegmentBefore(0), 3);
    EXPECT_EQ(path.SegmentAfter(0), 0);
    // The last vertex is the closing corner itself.
    EXPECT_NEAR(path.V[0].x, 10, kEps);
    EXPECT_NEAR(path.V[0].y, 10, kEps);
    EXPECT_EQ(path.V[4].x, path.V[0].x);
    EXPECT_EQ(path.V[4].y, path.V[0].y);

    AssignCornerRadii(path, 5, 3);
    EXPECT_EQ(path.Radius, (std::vector<double>{5, 5, 5, 5, 0}));
    ChargeCorners(path);
    KeepArcsThatFit(path);
    EXPECT_EQ(path.Rounded, (std::vector<bool>{true, true, true, true, false}));
    const TFillet& closing = path.Fillet[0];
    EXPECT_NEAR(closing.centre.x, 15, kEps);
    EXPECT_NEAR(closing.centre.y, 15, kEps);
    const std::vector<TMlElement> e = RowElements(path);
    ASSERT_EQ(e.size(), 8u);
    ExpectLine(e[0], 15, 10, 85, 10);  // the first line starts after the closing corner's arc
    ExpectLine(e[6], 10, 85, 10, 15);
    ExpectArc(e[7], 15, 15, 5, 180, 270);  // and the closing corner's arc comes last
}

TEST(MultiLineGeometry, OpenPathHasNoCornerAtItsEnds) {
    const TMlBasePath base = BasePoints(
        IndicatedPoints(Points({{0, 0}, {100, 0}, {100, 100}, {200, 100}}).data(), 100), 98);
    const TMlOffsetPath path = OffsetVertices(base, 10);
    EXPECT_EQ(path.Corners(), (std::vector<int>{1, 2}));
    EXPECT_EQ(path.StartCorner(0), -1);
    EXPECT_EQ(path.EndCorner(2), -1);
    EXPECT_EQ(path.EndCorner(0), 1);
}

TEST(MultiLineGeometry, WriterDrawsLinesLongerThanTheToleranceAndArcsOfPositiveRadius) {
    TMlElement line;
    line.Line = {0, 0, 5e-11, -5e-11};
    EXPECT_FALSE(WriterDraws(line));
    line.Line = {0, 0, 0, 1e-10};
    EXPECT_TRUE(WriterDraws(line));
    TMlElement arc;
    arc.IsArc = true;
    arc.Arc = {0, 0, 1e-10, 0, 90};
    EXPECT_FALSE(WriterDraws(arc));
    arc.Arc.r = 2e-10;
    EXPECT_TRUE(WriterDraws(arc));
}

// The reply is the geometry written: per row the attribute commands, then every element the
// writer draws, as its number text.
TEST(MultiLineGeometry, DrawMultiLineWritesExactlyTheGeometry) {
    const Path paths[] = {
        {{0, 0}, {37.5, 12.25}, {80.125, -20.5}, {130, 45.75}, {95.5, 90}, {20, 60.5}},
        {{0, 0}, {100, 0}, {100, 100}, {-50, 100}, {-50, -50}, {0, -50}, {0, 0}},
        {{0, 0}, {100, 0}, {0, 1}, {100, 2}},
        {{0, 0}, {100, 0}, {100, 100}},
    };
    TLineTable t;
    t.pa[1] = {true, 5, 4, 9, false, 2, 1, -1};
    t.pa[3] = {true, -7.5, 0, 2.5, false, 3, 2, -1};
    t.pa[4] = {true, 0, 1, 0, false, 4, 5, -1};
    for (const Path& path : paths) {
        TForm1 form;
        form.LinN = 1;
        form.LinTbl[1] = t;
        form.JG = std::make_unique<TJGdata>();
        form.JG->S_Init();
        form.JG->IPoints = Points(path);
        form.DrawMultiLine(98);
        std::vector<std::string> expected;
        const TMlGeometry g = BuildMultiLine(t, IndicatedPoints(form.JG->IPoints), 1.0, 98);
        for (const TMlRow& row : g.Rows) {
            expected.push_back("lc" + std::to_string(row.Col));
            expected.push_back("lt" + std::to_string(row.Ltp));
            for (const TMlElement& e : row.Elements) {
                if (!WriterDraws(e)) continue;
                std::u16string s;
                if (e.IsArc) {
                    s = u"ci";
                    for (double v : {e.Arc.cx, e.Arc.cy, e.Arc.r, e.Arc.sa, e.Arc.ea})
                        s += u" " + FloatToText(v);
                    s += u" 1 0";
                } else {
                    for (double v : {e.Line.x1, e.Line.y1, e.Line.x2, e.Line.y2})
                        s += (s.empty() ? u"" : u" ") + FloatToText(v);
                }
                expected.push_back(U8(s));
            }
        }
        std::vector<std::string> actual;
        for (int32_t i = 0; i < form.JG->t_MemN; ++i)
            actual.push_back(U8(form.JG->t_Mem[static_cast<size_t>(i)]));
        EXPECT_EQ(actual, expected) << path.size() << " points";
    }
}

TEST(MultiLineGeometry, RowsWrittenAsTheyAreBuiltGiveTheReplyOfTheWholeGeometry) {
    // DrawMultiLine writes each row as soon as it is built and keeps only what the caps read;
    // its reply is the one written from the whole geometry: every row, then the caps.
    const Path paths[] = {
        {{0, 0}, {37.5, 12.25}, {80.125, -20.5}, {130, 45.75}, {95.5, 90}, {20, 60.5}},
        {{0, 0}, {100, 0}, {100, 100}, {-50, 100}, {-50, -50}, {0, -50}, {0, 0}},
        {{0, 0}, {100, 0}, {0, 1}, {100, 2}},
        {{0, 0}, {100, 0}},
        {{5, 5}},
    };
    const std::pair<TCapKind, TCapKind> caps[] = {{TCapKind::Line, TCapKind::Arc},
                                                  {TCapKind::Arc, TCapKind::None},
                                                  {TCapKind::None, TCapKind::Line}};
    TLineTable t;
    t.pa[1] = {true, 5, 4, 9, false, 2, 1, -1};
    t.pa[3] = {true, -7.5, 0, 2.5, false, 3, 2, -1};
    t.pa[4] = {true, 12, 1, 0, false, 4, 5, 30};
    for (const Path& path : paths) {
        for (const auto& [startCap, endCap] : caps) {
            t.StartCap = startCap;
            t.EndCap = endCap;
            TForm1 form;
            form.LinN = 1;
            form.LinTbl[1] = t;
            form.JG = std::make_unique<TJGdata>();
            form.JG->S_Init();
            form.JG->IPoints = Points(path);
            form.DrawMultiLine(98);

            TJGdata whole;
            whole.S_Init();
            auto write = [&whole](const TMlRow& row) {
                whole.S_Col(row.Col, 1);
                whole.S_Ltp(row.Ltp, 1);
                whole.S_Wid(row.Wid);
                for (const TMlElement& e : row.Elements) {
                    if (e.IsArc) {
                        whole.S_Arc(e.Arc.cx, e.Arc.cy, e.Arc.r, e.Arc.sa, e.Arc.ea, 1, 0);
                    } else {
                        whole.S_Line(e.Line.x1, e.Line.y1, e.Line.x2, e.Line.y2);
                    }
                }
            };
            const TMlGeometry g = BuildMultiLine(t, IndicatedPoints(form.JG->IPoints), 1.0, 98);
            for (const TMlRow& row : g.Rows) write(row);
            const TMlCaps c = BuildCaps(g, t.StartCap, t.EndCap);
            if (!c.Row.Elements.empty()) write(c.Row);

            ASSERT_EQ(form.JG->t_MemN, whole.t_MemN) << path.size() << " points";
            for (int32_t i = 0; i < whole.t_MemN; ++i) {
                const auto k = static_cast<size_t>(i);
                ASSERT_EQ(U8(form.JG->t_Mem[k]), U8(whole.t_Mem[k])) << path.size() << " " << i;
            }
        }
    }
}

TEST(MultiLineGeometry, EachRowIsHandedOverBeforeItIsStored) {
    TLineTable t;
    t.pa[2] = {true, 2, 0, 0, false, 0, 0, -1};
    t.pa[6] = {true, -4, 0, 0, false, 0, 0, -1};
    const auto pts = Points({{0, 0}, {100, 0}, {100, 100}});
    const TMlGeometry plain = BuildMultiLine(t, IndicatedPoints(pts.data(), pts.size()), 1.0, 98);
    ASSERT_EQ(plain.Rows.size(), 2u);
    std::vector<int> seen;
    const TMlGeometry g = BuildMultiLine(
        t, IndicatedPoints(pts.data(), pts.size()), 1.0, 98,
        TMlSink{nullptr,
                [&](TMlRow& row) {
                    seen.push_back(row.Row);
                    EXPECT_EQ(row.Elements.size(), plain.Rows[seen.size() - 1].Elements.size());
                    row.Elements.pop_back();
                },
                nullptr});
    EXPECT_EQ(seen, (std::vector<int>{2, 6}));
    ASSERT_EQ(g.Rows.size(), 2u);
    EXPECT_EQ(g.Rows[0].Elements.size(), plain.Rows[0].Elements.size() - 1);
    EXPECT_EQ(g.Rows[1].Elements.size(), plain.Rows[1].Elements.size() - 1);
}

TEST(MultiLineGeometry, BasePointsCountAPointClickedTwiceOnce) {
    struct Case {
        Path path;
        int maxSeg;
        int count;
    };
    const Case cases[] = {
        {{{0, 0}, {0, 0}}, 98, 1},
        {{{0, 0}, {1, 0}, {1, 0}, {2, 0}}, 98, 3},
        // The tolerance is 1e-8 x (1 + the largest coordinate): 3e-8 here, 1e-8 below.
        {{{0, 0}, {1, 0}, {1 + 2.9e-8, 2.9e-8}, {2, 0}}, 98, 3},
        {{{0, 0}, {1, 0}, {1 + 3.1e-8, 0}, {2, 0}}, 98, 4},
        {{{0, 0}, {1e-8, 0}}, 98, 1},
        {{{0, 0}, {2e-8, 0}}, 98, 2},
        // A repeat at the start: the path starts where its first piece with a length starts.
        {{{0, 0}, {1e-9, 0}, {5, 0}}, 98, 2},
        // Mode 1 takes the slots 1 and 2: the same point twice leaves nothing to draw.
        {{{0, 0}, {0, 0}, {5, 0}}, 1, 1},
        {{{0, 0}, {0, 0}, {5, 0}}, 2, 2},
        {{}, 98, 0},
    };
    for (const Case& c : cases) {
        const auto pts = Points(c.path);
        EXPECT_EQ(BasePoints(IndicatedPoints(pts.data(), 100), c.maxSeg).P.size(),
                  static_cast<size_t>(c.count))
            << c.path.size() << " " << c.maxSeg;
        EXPECT_EQ(BasePoints(IndicatedPoints(pts.data(), pts.size()), c.maxSeg).P.size(),
                  static_cast<size_t>(c.count));
    }
    EXPECT_TRUE(BasePoints(IndicatedPoints(nullptr, 100), 98).P.empty());
    const auto start = Points({{0, 0}, {1e-9, 0}, {5, 0}});
    EXPECT_EQ(BasePoints(IndicatedPoints(start.data(), 100), 98).P.front().x, 1e-9);
}

TEST(MultiLineGeometry, CrossingTangentPointsLeaveTheLaterCornerSharp) {
    const TMlBasePath base = BasePoints(
        IndicatedPoints(Points({{0, 0}, {100, 0}, {77.5, 38.971143}, {27.5, -47.631397}}).data(),
                        100),
        98);
    // Turns of 120 degrees: tangent lengths r tan 60. Charging by them already leaves the later
    // corner sharp at radius 10; the corners are marked rounded here without it, so that the
    // crossing itself is what sharpens it.
    for (const auto& [r, rounded] : {std::pair{10.0, std::vector<bool>{false, true, false, false}},
                                     std::pair{2.0, std::vector<bool>{false, true, true, false}}}) {
        TMlOffsetPath path = OffsetVertices(base, 5);
        AssignCornerRadii(path, r, r);
        TMlOffsetPath charged = path;
        ChargeCorners(charged);
        EXPECT_EQ(charged.Rounded, rounded) << r;
        path.Rounded = {false, true, true, false};
        KeepArcsThatFit(path);
        EXPECT_EQ(path.Rounded, (std::vector<bool>{false, true, true, false})) << r;
        SharpenCrossingCorners(path);
        EXPECT_EQ(path.Rounded, rounded) << r;
    }
}

TEST(MultiLineGeometry, CrossingOnTheLastSegmentOfAClosedPathSharpensTheClosingCorner) {
    // A quadrilateral whose closing side (0, 10) -> (0, 0) is 10 long between two corners of
    // 84.3 degrees: radius 4.8 passes the charging (4.8 twice is below 10), but each tangent
    // point lies 4.8 / tan(42.15 degrees) = 5.3 from its corner. The short side (30, 3) ->
    // (30, 7) leaves its corners sharp. On the closing side the closing corner is the later one.
    const TMlBasePath base = BasePoints(
        IndicatedPoints(Points({{0, 0}, {30, 3}, {30, 7}, {0, 10}, {0, 0}}).data(), 100), 98);
    ASSERT_TRUE(base.Closed);
    TMlOffsetPath path = OffsetVertices(base, 0);
    AssignCornerRadii(path, 4.8, 4.8);
    // Charged by their tangent lengths (5.3 each) the closing corner no longer fits after
    // corner 3; marked rounded without the charge, the crossing sharpens it.
    TMlOffsetPath charged = path;
    ChargeCorners(charged);
    EXPECT_EQ(charged.Rounded, (std::vector<bool>{false, false, false, true, false}));
    path.Rounded = {true, false, false, true, false};
    KeepArcsThatFit(path);
    EXPECT_EQ(path.Rounded, (std::vector<bool>{true, false, false, true, false}));
    SharpenCrossingCorners(path);
    EXPECT_EQ(path.Rounded, (std::vector<bool>{false, false, false, true, false}));
    // The first line then starts at the closing corner itself.
    const std::vector<TMlElement> e = RowElements(path);
    ASSERT_FALSE(e.empty());
    ExpectLine(e[0], 0, 0, 30, 3);
}

}  // namespace
