// The multi-line construction: base path selection, offsets, corner radii and their direction
// rule, which corners are rounded, closed outlines, the attribute commands per row, and
// degenerate geometry.
//
// Drawn lines are compared field by field: keywords and non-finite fields exactly, numbers
// within 1e-9 (relative for large values), so that the expected values can be written as the
// geometry gives them. The angle constants leave traces in the last written digit (an arc
// angle of 90 degrees is written 90.0000000000001, a downward offset carries 6.46e-15 of the
// turn constant); the tests that pin the written digits say so, and the end-to-end cases compare
// whole replies byte for byte.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/Form.h"
#include "common/TestSupport.h"
#include "util/MyFunc.h"

using testing_support::U8;

namespace {

using Lines = std::vector<std::string>;
using Path = std::vector<std::pair<double, double>>;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> out;
    std::istringstream in(line);
    std::string f;
    while (in >> f) out.push_back(f);
    return out;
}

bool ParseNumber(const std::string& s, double& v) {
    const char* end = s.data() + s.size();
    const auto res = std::from_chars(s.data(), end, v);
    return res.ec == std::errc() && res.ptr == end;
}

// Fields equal: finite expected numbers within 1e-9 (relative above 1), everything else as text.
bool SameField(const std::string& actual, const std::string& expected) {
    double a = 0;
    double e = 0;
    if (ParseNumber(expected, e) && std::isfinite(e) && ParseNumber(actual, a)) {
        return std::fabs(a - e) <= 1e-9 * std::fmax(1.0, std::fabs(e));
    }
    return actual == expected;
}

bool SameLine(const std::string& actual, const std::string& expected) {
    const auto a = Fields(actual);
    const auto e = Fields(expected);
    if (a.size() != e.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (!SameField(a[i], e[i])) return false;
    }
    return true;
}

std::string Join(const Lines& lines) {
    std::string s;
    for (const auto& l : lines) s += "  [" + l + "]\n";
    return s;
}

::testing::AssertionResult MatchLines(const Lines& actual, const Lines& expected) {
    bool ok = actual.size() == expected.size();
    for (size_t i = 0; ok && i < actual.size(); ++i) ok = SameLine(actual[i], expected[i]);
    if (ok) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "actual:\n"
                                         << Join(actual) << "expected:\n"
                                         << Join(expected);
}

// The first and the last point of a drawn line, as "x y".
std::string StartOf(const std::string& line) {
    const auto f = Fields(line);
    return f.size() < 2 ? std::string() : f[0] + " " + f[1];
}

std::string EndOf(const std::string& line) {
    const auto f = Fields(line);
    return f.size() < 2 ? std::string() : f[f.size() - 2] + " " + f[f.size() - 1];
}

std::string Num(double v) {
    std::ostringstream out;
    out.precision(17);
    out << v;
    return out.str();
}

bool IsAttributeLine(const std::string& l) {
    return l.rfind("lc", 0) == 0 || l.rfind("lt", 0) == 0 || l.rfind("lw", 0) == 0;
}

// One run of the tool on fresh state: every test, and every case of a table, builds its own, so
// that nothing drawn or set for one case can reach the next.
struct TRun {
    TRun() : form(std::make_unique<TForm1>()) {
        form->JG = std::make_unique<TJGdata>();
        form->JG->S_Init();
        form->LinN = 1;
    }

    TLineItem& Row(int j, int table = 1) {
        return form->LinTbl[static_cast<size_t>(table)].pa[static_cast<size_t>(j)];
    }

    // Row j drawn at interval k with rounding radius r1 and reverse-direction radius r2.
    TLineItem& Draw(int j, double k, double r1 = 0, double r2 = 0, int table = 1) {
        TLineItem& it = Row(j, table);
        it.Flg = true;
        it.Kankaku = k;
        it.MaruR = r1;
        it.GyakuR = r2;
        return it;
    }

    // The example settings' three rows: intervals 5, -5 and 20, rounding radii 10, 2 and 25,
    // reverse-direction radii 2, 10 and 0 (each in a colour of its own, so that every row
    // begins with its colour command).
    void DrawExampleRows() {
        Draw(1, 5, 10, 2).Col = 2;
        Draw(2, -5, 2, 10).Col = 3;
        TLineItem& third = Draw(3, 20, 25, 0);
        third.Col = 5;
        third.Ltp = 2;
    }

    void SetPoint(int i, double x, double y) {
        TJwwIndPoint& p = form->JG->IPoints[static_cast<size_t>(i)];
        p.flg = true;
        p.x = x;
        p.y = y;
    }

    void SetPath(const Path& path) {
        for (size_t i = 0; i < path.size(); ++i) {
            SetPoint(static_cast<int>(i) + 1, path[i].first, path[i].second);
        }
    }

    Lines All() const {
        Lines out;
        for (int32_t i = 0; i < form->JG->t_MemN; ++i) {
            out.push_back(U8(form->JG->t_Mem[static_cast<size_t>(i)]));
        }
        return out;
    }

    // The reply without the colour, line-type and width commands.
    Lines Drawn() const {
        Lines out;
        for (const auto& l : All()) {
            if (!IsAttributeLine(l)) out.push_back(l);
        }
        return out;
    }

    std::unique_ptr<TForm1> form;
};

const Path kCorner = {{0, 0}, {100, 0}, {100, 100}};
const Path kSquare = {{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}};

// ---- Base path and rows ----

TEST(MultiLineTest, NoRowFlaggedAppendsNothing) {
    TRun run;
    run.SetPath(kCorner);
    run.Row(3).Kankaku = 10;  // a row with values but not drawn
    run.form->DrawMultiLine(98);
    EXPECT_EQ(run.form->JG->t_MemN, 0);
}

TEST(MultiLineTest, PathTooShortLeavesOnlyTheAttributeCommands) {
    struct Case {
        const char* name;
        Path path;
        int maxSeg;
        bool clearSlots;
        int unsetFirst;  // point number to unset afterwards, 0 for none
    };
    const Case cases[] = {
        {"no points", {}, 98, false, 0},
        {"one point", {{5, 5}}, 98, false, 0},
        {"point 1 unset", {{0, 0}, {100, 0}, {100, 100}}, 98, false, 1},
        {"MaxSeg 0", {{0, 0}, {100, 0}}, 0, false, 0},
        {"MaxSeg negative", {{0, 0}, {100, 0}}, -5, false, 0},
        {"point slots released", {}, 98, true, 0},
    };
    for (const Case& c : cases) {
        TRun run;
        run.SetPath(c.path);
        if (c.unsetFirst > 0) run.form->JG->IPoints[static_cast<size_t>(c.unsetFirst)].flg = false;
        if (c.clearSlots) run.form->JG->IPoints.clear();
        run.Draw(1, 10, 5).Col = 2;
        run.Draw(4, 20, 5).Col = 3;
        run.form->DrawMultiLine(c.maxSeg);
        EXPECT_EQ(run.All(), (Lines{"lc2", "lt1", "lc3"})) << c.name;
    }
}

TEST(MultiLineTest, BasePathIsTheConsecutivePointsUpToMaxSegPlusOne) {
    struct Case {
        const char* name;
        int maxSeg;
        bool gapAtFour;
        Lines expected;
    };
    const Case cases[] = {
        {"points 1-3, 5 set: 5 ignored", 98, true, {"0 10 90 10", "90 10 90 100"}},
        {"MaxSeg 1 takes two points", 1, false, {"0 10 100 10"}},
        {"MaxSeg 2 takes three points", 2, false, {"0 10 90 10", "90 10 90 100"}},
        {"MaxSeg far above 98",
         std::numeric_limits<int>::max(),
         true,
         {"0 10 90 10", "90 10 90 100"}},
    };
    for (const Case& c : cases) {
        TRun run;
        run.SetPath(kCorner);
        if (c.gapAtFour) {
            run.SetPoint(5, -500, 700);
        } else {
            run.SetPoint(4, -500, 700);
        }
        run.Draw(1, 10);
        run.form->DrawMultiLine(c.maxSeg);
        EXPECT_TRUE(MatchLines(run.Drawn(), c.expected)) << c.name << "\n" << Join(run.Drawn());
    }
}

TEST(MultiLineTest, IntervalSideAndScale) {
    struct Case {
        const char* name;
        double kankaku;
        bool zusun;
        int32_t curLGrp;
        Lines expected;
    };
    const Case cases[] = {
        {"left of the direction", 10, false, 0, {"0 10 100 10"}},
        {"right of the direction", -10, false, 0, {"0 -10 100 -10"}},
        {"on the path", 0, false, 0, {"0 0 100 0"}},
        {"drawing size at scale 50", 2, true, 3, {"0 100 100 100"}},
        {"real size ignores the scale", 2, false, 3, {"0 2 100 2"}},
        {"layer group above 15 counts as scale 1", 2, true, 16, {"0 2 100 2"}},
        {"negative layer group counts as scale 1", 2, true, -1, {"0 2 100 2"}},
    };
    for (const Case& c : cases) {
        TRun run;
        run.SetPath({{0, 0}, {100, 0}});
        run.form->JG->LGrpScale[3] = 50;
        run.form->JG->CurLGrp = c.curLGrp;
        run.Draw(1, c.kankaku).Zusun = c.zusun;
        run.form->DrawMultiLine(1);
        EXPECT_TRUE(MatchLines(run.Drawn(), c.expected)) << c.name << "\n" << Join(run.Drawn());
    }
}

TEST(MultiLineTest, AxisDirectionsOffsetExactly) {
    // The normal of an axis direction has exact components, so an offset that starts on an axis
    // starts exactly there. A downward direction is the one exception the turn constant
    // 6.28318530717958 makes: its angle falls 6.46e-15 short of 3/2 pi, and so does the normal,
    // which then leans by 10 * -6.4621782977303e-15 (worked out in decimal by hand).
    TRun run;
    struct Case {
        TJwwIndPoint to;
        const char* expected;
    };
    const Case cases[] = {
        {{true, 100, 0, 0}, "0 10 100 10"},
        {{true, 0, 100, 0}, "-10 0 -10 100"},
        {{true, -100, 0, 0}, "0 -10 -100 -10"},
        {{true, 0, -100, 0}, "10 -6.46217829773035E-14 10 -100"},
    };
    for (const Case& c : cases) {
        run.SetPath({{0, 0}, {c.to.x, c.to.y}});
        run.Draw(1, 10);
        run.form->JG->StopJwwGaibu();
        run.form->DrawMultiLine(1);
        const Lines d = run.Drawn();
        ASSERT_EQ(d.size(), 1u) << c.expected;
        EXPECT_EQ(d[0], c.expected);
    }
}

// ---- Corners ----

TEST(MultiLineTest, RightAngleCornerRoundedWhenTheRadiusFits) {
    struct Case {
        const char* name;
        double r;
        Lines expected;
    };
    const Case cases[] = {
        {"radius 0: sharp, no arc", 0, {"0 10 90 10", "90 10 90 100"}},
        {"radius 20", 20, {"0 10 70 10", "ci 70 30 20 270 0 1 0", "90 30 90 100"}},
        {"radius 95 exceeds the segment", 95, {"0 10 90 10", "90 10 90 100"}},
        {"radius 90 equals the segment", 90, {"0 10 90 10", "90 10 90 100"}},
        // Within 1e-10 of the segment length is not enough room either.
        {"radius 1e-10 short of room", 90 - 5e-11, {"0 10 90 10", "90 10 90 100"}},
    };
    for (const Case& c : cases) {
        TRun run;
        run.SetPath(kCorner);
        run.Draw(1, 10, c.r);
        run.form->DrawMultiLine(98);
        EXPECT_TRUE(MatchLines(run.Drawn(), c.expected)) << c.name << "\n" << Join(run.Drawn());
    }
}

TEST(MultiLineTest, RadiiScaledForDrawingSize) {
    TRun run;
    run.SetPath({{0, 0}, {100, 0}, {100, 100}, {200, 100}});
    run.form->JG->CurLGrp = 2;
    run.form->JG->LGrpScale[2] = 10;
    run.Draw(1, 1, 0.5, 0.3).Zusun = true;
    run.form->DrawMultiLine(98);
    EXPECT_TRUE(MatchLines(run.Drawn(), {"0 10 85 10", "ci 85 15 5 270 0 1 0", "90 15 90 107",
                                         "ci 93 107 3 90 180 1 0", "93 110 200 110"}));
}

TEST(MultiLineTest, FirstCornerSetsTheReferenceTurn) {
    struct Case {
        const char* name;
        Path path;
        Lines expected;
    };
    // MaruR 5, GyakuR 3, interval 10 to the left.
    const Case cases[] = {
        {"left then right: the right turn takes GyakuR",
         {{0, 0}, {100, 0}, {100, 100}, {200, 100}},
         {"0 10 85 10", "ci 85 15 5 270 0 1 0", "90 15 90 107", "ci 93 107 3 90 180 1 0",
          "93 110 200 110"}},
        {"right then left: the right turn takes MaruR",
         {{0, 0}, {100, 0}, {100, -100}, {200, -100}},
         {"0 10 105 10", "ci 105 5 5 0 90 1 0", "110 5 110 -87", "ci 113 -87 3 180 270 1 0",
          "113 -90 200 -90"}},
        {"two left turns both take MaruR",
         {{0, 0}, {100, 0}, {100, 100}, {0, 100}},
         {"0 10 85 10", "ci 85 15 5 270 0 1 0", "90 15 90 85", "ci 85 85 5 0 90 1 0",
          "85 90 0 90"}},
    };
    for (const Case& c : cases) {
        TRun run;
        run.SetPath(c.path);
        run.Draw(1, 10, 5, 3);
        run.form->DrawMultiLine(98);
        EXPECT_TRUE(MatchLines(run.Drawn(), c.expected)) << c.name << "\n" << Join(run.Drawn());
    }
}

TEST(MultiLineTest, ArcAnglesAreWrittenAsTheDegreeConstantGivesThem) {
    // 3 pi / 2 and pi / 2 divided by 0.017453292519943277778 are 269.9999999999999 and
    // 90.000000000000085; with 15 significant digits they are written 270 and 90.0000000000001.
    TRun run;
    run.SetPath({{0, 0}, {100, 0}, {100, 100}, {200, 100}});
    run.Draw(1, 10, 5, 3);
    run.form->DrawMultiLine(98);
    const Lines d = run.Drawn();
    ASSERT_EQ(d.size(), 5u);
    EXPECT_EQ(d[1], "ci 85 15 5 270 0 1 0");
    EXPECT_EQ(d[3], "ci 93 107 3 90.0000000000001 180 1 0");
}

TEST(MultiLineTest, MidpointOnTheLineCountsAsLeft) {
    // A turn of 2e-8 rad on segments 0.001 long: the chord's midpoint lies 1e-11 from the first
    // segment, which counts as on it, so the fillet centre goes to the left (y = +1e-4).
    TRun run;
    run.SetPath({{0, 0}, {0.001, 0}, {0.002, 2e-11}});
    run.Draw(1, 0, 1e-4);
    run.form->DrawMultiLine(98);
    EXPECT_TRUE(
        MatchLines(run.Drawn(), {"0 0 0.001 0", "ci 0.001 0.0001 0.0001 270 270.000001145916 1 0",
                                 "0.001 0 0.002 0.00000000002"}));
}

// ---- Closed outlines ----

TEST(MultiLineTest, ClosedSquare) {
    struct Case {
        const char* name;
        double r;
        Lines expected;
    };
    const Case cases[] = {
        {"sharp corners", 0, {"10 10 90 10", "90 10 90 90", "90 90 10 90", "10 90 10 10"}},
        {"all four corners rounded, the closing one at the end",
         5,
         {"15 10 85 10", "ci 85 15 5 270 0 1 0", "90 15 90 85", "ci 85 85 5 0 90 1 0",
          "85 90 15 90", "ci 15 85 5 90 180 1 0", "10 85 10 15", "ci 15 15 5 180 270 1 0"}},
        // Radius 45: corners 1 and 3 take 45 from both neighbours; corner 2 and the closing
        // corner find only 35 left and stay sharp. The last line ends at the closing corner.
        {"closing corner too tight stays sharp at the corner",
         45,
         {"10 10 45 10", "ci 45 55 45 270 0 1 0", "90 55 90 90", "90 90 55 90",
          "ci 55 45 45 90 180 1 0", "10 45 10 10"}},
    };
    for (const Case& c : cases) {
        TRun run;
        run.SetPath(kSquare);
        run.Draw(1, 10, c.r);
        run.form->DrawMultiLine(98);
        EXPECT_TRUE(MatchLines(run.Drawn(), c.expected)) << c.name << "\n" << Join(run.Drawn());
    }
}

TEST(MultiLineTest, ClosingCornerTurningAgainstTheFirstTakesGyakuR) {
    // Interval 0, MaruR 5, GyakuR 3. Every corner turns left except the closing one at (0, 0),
    // which turns right (heading north, then east): its fillet of radius 3 lies at (3, -3).
    TRun run;
    run.SetPath({{0, 0}, {100, 0}, {100, 100}, {-50, 100}, {-50, -50}, {0, -50}, {0, 0}});
    run.Draw(1, 0, 5, 3);
    run.form->DrawMultiLine(98);
    EXPECT_TRUE(MatchLines(
        run.Drawn(),
        {"3 0 95 0", "ci 95 5 5 270 0 1 0", "100 5 100 95", "ci 95 95 5 0 90 1 0", "95 100 -45 100",
         "ci -45 95 5 90 180 1 0", "-50 95 -50 -45", "ci -45 -45 5 180 270 1 0", "-45 -50 -5 -50",
         "ci -5 -45 5 270 0 1 0", "0 -45 0 -3", "ci 3 -3 3 90 180 1 0"}));
}

TEST(MultiLineTest, ClosedOnlyWithMoreThanThreePointsEndingAtTheFirst) {
    // A triangle of four points (the last is the first): the offset outline closes; the corners
    // lie where y = 10, x = 10 and x + y = 100 - 10 * sqrt(2) meet.
    TRun closed;
    closed.SetPath({{0, 0}, {100, 0}, {0, 100}, {0, 1e-11}});
    closed.Draw(1, 10);
    closed.form->DrawMultiLine(98);
    const double c = 90 - 10 * std::sqrt(2.0);  // 75.857864376269...
    const std::string cs = Num(c);
    EXPECT_TRUE(MatchLines(closed.Drawn(),
                           {"10 10 " + cs + " 10", cs + " 10 10 " + cs, "10 " + cs + " 10 10"}));

    // Last point 2e-6 away from the first, beyond the path's tolerance (1e-8 x (1 + 100)): open,
    // the ends are the plain offset points.
    TRun gap;
    gap.SetPath({{0, 0}, {100, 0}, {0, 100}, {0, 2e-6}});
    gap.Draw(1, 10);
    gap.form->DrawMultiLine(98);
    const Lines open = gap.Drawn();
    ASSERT_EQ(open.size(), 3u);
    EXPECT_TRUE(SameLine(StartOf(open[0]), "0 10"));
    EXPECT_TRUE(SameLine(EndOf(open[2]), "10 2e-06"));

    // Three points with the last equal to the first: a path out and back, not closed. The one
    // turn is a reversal, bevelled; a closing corner would add a second bevel or an arc.
    TRun outAndBack;
    outAndBack.SetPath({{0, 0}, {100, 0}, {0, 0}});
    outAndBack.Draw(1, 10, 5);
    outAndBack.form->DrawMultiLine(98);
    EXPECT_TRUE(MatchLines(outAndBack.Drawn(), {"0 10 100 10", "100 10 100 -10", "100 -10 0 -10"}))
        << Join(outAndBack.Drawn());
}

// ---- Attribute commands ----

TEST(MultiLineTest, AttributeCommandsPerRowBeforeItsLines) {
    TRun run;
    run.SetPath({{0, 0}, {100, 0}});
    run.form->JG->WidF = true;  // the host sent a width, so widths are written
    run.form->JG->CurCol = 4;
    run.form->JG->CurWid = 7;
    TLineItem& a = run.Draw(1, 10);
    a.Col = 10;  // colour list position 10 is host colour 101
    a.Ltp = 19;  // line-type list position 19 is host line type 31
    a.Wid = 5;
    TLineItem& b = run.Draw(2, 20);
    b.Col = 0;  // the host's current colour
    b.Ltp = 10;
    b.Wid = -1;  // the host's current width
    TLineItem& c = run.Draw(5, 30);
    c.Col = 0;  // same colour, line type and width as row 2: nothing repeated
    c.Ltp = 10;
    c.Wid = -1;
    run.form->DrawMultiLine(1);
    EXPECT_TRUE(MatchLines(run.All(), {"lc101", "lt31", "lw5", "0 10 100 10", "lc4", "lt11", "lw7",
                                       "0 20 100 20", "0 30 100 30"}));
}

TEST(MultiLineTest, SecondRowWithTheSameColourLeavesTheColourOut) {
    TRun run;
    run.SetPath({{0, 0}, {100, 0}});
    run.Draw(1, 10).Col = 2;
    TLineItem& b = run.Draw(2, -10);
    b.Col = 2;
    b.Ltp = 3;
    run.form->DrawMultiLine(1);
    EXPECT_TRUE(MatchLines(run.All(), {"lc2", "lt1", "0 10 100 10", "lt3", "0 -10 100 -10"}));
}

TEST(MultiLineTest, CurrentTableNumberChoosesTheTable) {
    struct Case {
        int32_t linN;
        Lines expected;
    };
    const Case cases[] = {
        {2, {"0 20 100 20"}},  {40, {"0 40 100 40"}},
        {0, {"0 10 100 10"}},  // outside 1..40: table 1
        {41, {"0 10 100 10"}}, {-3, {"0 10 100 10"}},
    };
    for (const Case& c : cases) {
        TRun run;
        run.SetPath({{0, 0}, {100, 0}});
        run.Draw(1, 10, 0, 0, 1);
        run.Draw(1, 20, 0, 0, 2);
        run.Draw(1, 40, 0, 0, 40);
        run.form->LinN = c.linN;
        run.form->DrawMultiLine(1);
        EXPECT_TRUE(MatchLines(run.Drawn(), c.expected)) << c.linN;
    }
}

// ---- Degenerate geometry ----

TEST(MultiLineTest, DegeneratePathsDrawWhatTheRulesGive) {
    struct Case {
        const char* name;
        Path path;
        double r;
        Lines expected;
    };
    const Case cases[] = {
        // The zero-length first segment takes direction 0; its line is dropped and the corner
        // has no room.
        {"repeated point", {{0, 0}, {0, 0}, {100, 0}}, 5, {"0 10 100 10"}},
        {"all points equal", {{5, 5}, {5, 5}, {5, 5}}, 5, {}},
        // Straight through: the offset lines are parallel, the corner keeps the plain offset
        // point and the fillet between parallel lines is not built.
        {"collinear", {{0, 0}, {50, 0}, {100, 0}}, 5, {"0 10 50 10", "50 10 100 10"}},
        // Doubling back: each line ends at its own offset end, a bevel joins the two.
        {"U-turn",
         {{0, 0}, {100, 0}, {50, 0}},
         0,
         {"0 10 100 10", "100 10 100 -10", "100 -10 50 -10"}},
        {"huge coordinates",
         {{0, 0}, {1e300, 0}, {1e300, 1e300}},
         0,
         {"0 10 1E300 10", "1E300 10 1E300 1E300"}},
        // The corner is found at (1e308 - -1e308) * 0 = inf * 0: NaN. Both lines end there and
        // are left out.
        {"coordinates overflowing their difference",
         {{-1e308, 0}, {1e308, 0}, {1e308, 1e308}},
         0,
         {}},
        {"NaN coordinate", {{0, 0}, {kNaN, 0}, {100, 100}}, 5, {}},
    };
    for (const Case& c : cases) {
        TRun run;
        run.SetPath(c.path);
        run.Draw(1, 10, c.r);
        run.form->DrawMultiLine(98);
        EXPECT_TRUE(MatchLines(run.Drawn(), c.expected)) << c.name << "\n" << Join(run.Drawn());
        EXPECT_EQ(run.All().size(), run.Drawn().size() + 2) << c.name;  // "lc1" and "lt1"
    }
}

TEST(MultiLineTest, UTurnIsBevelledWhateverTheRadius) {
    // An exact reversal has no corner to round: with or without room for an arc, each line ends
    // at its own offset end and the bevel joins them.
    for (const double backTo : {40.0, 50.0}) {
        for (const double r : {0.0, 5.0}) {
            TRun run;
            run.SetPath({{0, 0}, {100, 0}, {backTo, 0}});
            run.Draw(1, 10, r);
            run.form->DrawMultiLine(98);
            EXPECT_TRUE(MatchLines(
                run.Drawn(), {"0 10 100 10", "100 10 100 -10", "100 -10 " + Num(backTo) + " -10"}))
                << backTo << " radius " << r << "\n"
                << Join(run.Drawn());
        }
    }
}

// ---- Guards against unusable geometry ----

// Every number of every drawn line is finite, and lies within bound of the origin.
::testing::AssertionResult AllNumbersWithin(const Lines& lines, double bound) {
    for (const auto& l : lines) {
        for (const auto& f : Fields(l)) {
            double v = 0;
            if (f == "ci") continue;
            if (!ParseNumber(f, v) || !std::isfinite(v) || std::fabs(v) > bound) {
                return ::testing::AssertionFailure() << "field " << f << " in [" << l << "]";
            }
        }
    }
    return ::testing::AssertionSuccess();
}

// The left normal of the direction angle a, times k, added to (x, y), as "x y".
std::string Offset(double x, double y, double a, double k) {
    return Num(x + k * std::cos(a + kPi / 2)) + " " + Num(y + k * std::sin(a + kPi / 2));
}

TEST(MultiLineTest, NearReversalIsBevelledNextToThePath) {
    // The path runs 1000 east and then back west, rising or falling so that it turns by pi - e
    // (left) or pi + e (right). Inside the reversal band and beyond it the corner of the offset
    // lines lies about k / sin(e / 2) away, far past the mitre limit: the first line ends at its
    // own offset end (1000, 10), one line joins it to the way back's offset start, and nothing
    // lies outside the path's neighbourhood.
    struct Case {
        const char* name;
        double e;     // the turn's distance from a half turn, in radians
        double sign;  // +1 the way back rises (left turn), -1 it falls (right turn)
    };
    const Case cases[] = {
        {"exact reversal", 0, 1},
        {"left turn 0.0009 short of a half turn", 0.0009, 1},
        {"right turn 0.0009 past a half turn", 0.0009, -1},
        {"just outside the band", 0.0011, 1},
        {"just outside the band, right", 0.0011, -1},
        {"0.14 degrees", 0.0025, 1},
    };
    for (const double k : {10.0, -10.0}) {
        for (const Case& c : cases) {
            TRun run;
            const double backY = c.sign * 1000 * std::tan(c.e);
            run.SetPath({{0, 0}, {1000, 0}, {0, backY}});
            run.Draw(1, k);
            run.form->DrawMultiLine(98);
            const Lines d = run.Drawn();
            ASSERT_EQ(d.size(), 3u) << c.name << "\n" << Join(d);
            const double back = std::atan2(backY, -1000);  // direction of the way back
            EXPECT_TRUE(MatchLines({d[0]}, {"0 " + Num(k) + " 1000 " + Num(k)})) << c.name;
            EXPECT_TRUE(SameLine(StartOf(d[1]), EndOf(d[0]))) << c.name;
            EXPECT_TRUE(SameLine(EndOf(d[1]), Offset(1000, 0, back, k))) << c.name;
            EXPECT_TRUE(SameLine(StartOf(d[2]), Offset(1000, 0, back, k))) << c.name;
            EXPECT_TRUE(SameLine(EndOf(d[2]), Offset(0, backY, back, k))) << c.name;
            EXPECT_TRUE(AllNumbersWithin(d, 1010)) << c.name;
        }
    }
}

TEST(MultiLineTest, NearReversalAtTheClosingCorner) {
    // The outline comes back into point 1 heading east and leaves it heading west, 0.0005 rad
    // short of a half turn: the closing corner is bevelled. The first line starts at the plain
    // offset of point 1 on the way out, the last segment's line ends at its plain offset end,
    // and the bevel joins the two.
    TRun run;
    const double rise = 1000 * std::tan(0.0005);
    run.SetPath({{0, 0}, {-1000, rise}, {-1000, -500}, {-500, 0}, {0, 0}});
    run.Draw(1, 10);
    run.form->DrawMultiLine(98);
    const Lines d = run.Drawn();
    ASSERT_EQ(d.size(), 5u) << Join(d);
    const std::string start = Offset(0, 0, std::atan2(rise, -1000), 10);
    EXPECT_TRUE(SameLine(StartOf(d[0]), start));
    EXPECT_TRUE(SameLine(StartOf(d[4]), "0 10"));
    EXPECT_TRUE(SameLine(EndOf(d[4]), start));
    EXPECT_TRUE(AllNumbersWithin(d, 1100));
}

TEST(MultiLineTest, SharpCornerRoundedOnlyWhenItsArcFits) {
    // A 20 degree corner at (100, 0) between two segments 100 long, on the path itself. Its
    // fillet touches both segments r * cot(10 degrees) = 5.67 r from the corner: radius 10 fits
    // (56.7), radius 30 does not (170) although it is shorter than both segments, and the corner
    // then stays sharp. The same holds for the mirrored path, which turns right.
    const double a = 20 * kPi / 180;
    struct Case {
        const char* name;
        double r;
        double sign;
    };
    const Case cases[] = {
        {"left, radius 10 fits", 10, 1},       {"right, radius 10 fits", 10, -1},
        {"left, radius 30 overshoots", 30, 1}, {"right, radius 30 overshoots", 30, -1},
        {"radius 17.6 fits just", 17.6, 1},    {"radius 17.7 overshoots just", 17.7, 1},
    };
    for (const Case& c : cases) {
        TRun run;
        const double ex = 100 - 100 * std::cos(a);
        const double ey = c.sign * 100 * std::sin(a);
        run.SetPath({{0, 0}, {100, 0}, {ex, ey}});
        run.Draw(1, 0, c.r);
        run.form->DrawMultiLine(98);
        const Lines d = run.Drawn();
        const double reach = c.r / std::tan(a / 2);
        const std::string end = Num(ex) + " " + Num(ey);
        if (reach > 100) {
            EXPECT_TRUE(MatchLines(d, {"0 0 100 0", "100 0 " + end})) << c.name;
            continue;
        }
        const double t2x = 100 - reach * std::cos(a);
        const double t2y = c.sign * reach * std::sin(a);
        const double cy = c.sign * c.r;
        const double t1Deg = c.sign > 0 ? 270 : 90;  // centre to the tangent point on y = 0
        double t2Deg = std::atan2(t2y - cy, t2x - (100 - reach)) * 180 / kPi;
        if (t2Deg < 0) t2Deg += 360;
        // Counterclockwise: from the first tangent point for a left turn, else from the second.
        const double sa = c.sign > 0 ? t1Deg : t2Deg;
        const double ea = c.sign > 0 ? t2Deg : t1Deg;
        EXPECT_TRUE(MatchLines(d, {"0 0 " + Num(100 - reach) + " 0",
                                   "ci " + Num(100 - reach) + " " + Num(cy) + " " + Num(c.r) + " " +
                                       Num(sa) + " " + Num(ea) + " 1 0",
                                   Num(t2x) + " " + Num(t2y) + " " + end}))
            << c.name;
    }
}

TEST(MultiLineTest, NegativeRadiusLeavesTheCornerSharp) {
    // A negative radius would put the fillet outside the corner, its tangent points beyond the
    // corner on the segments' extensions.
    struct Case {
        const char* name;
        Path path;
        double r1;
        double r2;
        Lines expected;
    };
    const Case cases[] = {
        {"right angle", kCorner, -5, 0, {"0 10 90 10", "90 10 90 100"}},
        {"closed square",
         kSquare,
         -5,
         0,
         {"10 10 90 10", "90 10 90 90", "90 90 10 90", "10 90 10 10"}},
        {"negative reverse-direction radius only",
         {{0, 0}, {100, 0}, {100, 100}, {200, 100}},
         5,
         -3,
         {"0 10 85 10", "ci 85 15 5 270 0 1 0", "90 15 90 110", "90 110 200 110"}},
    };
    for (const Case& c : cases) {
        TRun run;
        run.SetPath(c.path);
        run.Draw(1, 10, c.r1, c.r2);
        run.form->DrawMultiLine(98);
        EXPECT_TRUE(MatchLines(run.Drawn(), c.expected)) << c.name << "\n" << Join(run.Drawn());
    }
}

TEST(MultiLineTest, ObtuseAndRightAngleCornersThatFitKeepTheirArcs) {
    // A 45 degree turn: the fillet touches both segments r * tan(22.5 degrees) from the corner.
    // A right angle whose radius leaves 1e-4 of the first segment still fits.
    const double t = 10 * std::tan(kPi / 8);
    const double s = std::sqrt(0.5);
    struct Case {
        const char* name;
        Path path;
        double r;
        Lines expected;
    };
    const Case cases[] = {
        {"45 degree turn",
         {{0, 0}, {100, 0}, {200, 100}},
         10,
         {"0 0 " + Num(100 - t) + " 0", "ci " + Num(100 - t) + " 10 10 270 315 1 0",
          Num(100 + t * s) + " " + Num(t * s) + " 200 100"}},
        {"right angle with room to spare",
         kCorner,
         89.9999,
         {"0 10 0.0001 10", "ci 0.0001 99.9999 89.9999 270 0 1 0", "90 99.9999 90 100"}},
    };
    for (const Case& c : cases) {
        TRun run;
        run.SetPath(c.path);
        run.Draw(1, c.path == kCorner ? 10 : 0, c.r);
        run.form->DrawMultiLine(98);
        EXPECT_TRUE(MatchLines(run.Drawn(), c.expected)) << c.name << "\n" << Join(run.Drawn());
    }
}

TEST(MultiLineTest, NumbersThatAreNotFiniteNeverReachTheReply) {
    // Lengths and coordinates near the largest double overflow in the offsets, the corners and
    // the distances. Every element with a number that is not finite is left out; the rest of the
    // row is drawn, after its attribute commands.
    struct Case {
        const char* name;
        Path path;
        double k;
        double r;
        bool zusun;
        size_t drawn;  // elements left in the reply
    };
    const Case cases[] = {
        {"interval 1e308", kCorner, 1e308, 0, false, 2},
        {"interval 1e308 at drawing size, scale 10", kCorner, 1e308, 5, true, 0},
        {"radius 1e308", kCorner, 10, 1e308, false, 2},
        {"radius 1e308 at drawing size, scale 10", kCorner, 1, 1e308, true, 2},
        {"points at -1e308 and 1e308", {{-1e308, 0}, {1e308, 0}, {1e308, 1e308}}, 10, 5, false, 0},
        // The path's tolerance grows with its largest coordinate (1e-8 x 1e308): the first
        // three points are one point of it, and the two far pieces are drawn.
        {"a far point after two good corners",
         {{0, 0}, {100, 0}, {100, 100}, {-1e308, 100}, {-1e308, 1e308}},
         10,
         5,
         false,
         2},
        {"NaN point", {{0, 0}, {100, 0}, {kNaN, 100}}, 10, 5, false, 0},
    };
    for (const Case& c : cases) {
        TRun run;
        run.SetPath(c.path);
        run.form->JG->LGrpScale[0] = 10;
        run.Draw(1, c.k, c.r, c.r).Zusun = c.zusun;
        run.form->DrawMultiLine(98);
        const Lines d = run.Drawn();
        EXPECT_TRUE(AllNumbersWithin(d, std::numeric_limits<double>::max())) << c.name;
        EXPECT_EQ(d.size(), c.drawn) << c.name << "\n" << Join(d);
        EXPECT_EQ(run.All().size(), d.size() + 2) << c.name;  // "lc1" and "lt1"
    }
}

TEST(MultiLineTest, WorkingListsCarryNothingFromRowToRow) {
    // A wide row with a radius that fits, then a narrow one whose radius does not: the second
    // row's corner must be decided by its own lengths only.
    TRun run;
    run.SetPath(kCorner);
    run.Draw(1, -50, 20);  // outside the corner: segments 150 long
    run.Draw(2, 10, 95);   // inside: segments 90 long, radius too large
    run.form->DrawMultiLine(98);
    const Lines d = run.Drawn();
    ASSERT_EQ(d.size(), 5u);
    EXPECT_TRUE(MatchLines({d[3], d[4]}, {"0 10 90 10", "90 10 90 100"}));
}

// ---- Points clicked twice, micro segments and overlapping arcs ----

// Each row's lines and arcs as numbers: line ends, arc centres widened by their radius.
struct Extent {
    double x1 = 1e300, y1 = 1e300, x2 = -1e300, y2 = -1e300;
    void Add(double x, double y, double r = 0) {
        x1 = std::fmin(x1, x - r), y1 = std::fmin(y1, y - r);
        x2 = std::fmax(x2, x + r), y2 = std::fmax(y2, y + r);
    }
};

// The extent of every drawn element (attribute lines skipped); false when a number is not one.
bool ExtentOf(const Lines& drawn, Extent& e) {
    for (const auto& l : drawn) {
        const auto f = Fields(l);
        std::vector<double> v;
        for (const auto& x : f) {
            double d = 0;
            if (x == "ci") continue;
            if (!ParseNumber(x, d) || !std::isfinite(d)) return false;
            v.push_back(d);
        }
        if (f[0] == "ci") {
            e.Add(v[0], v[1], std::fabs(v[2]));
        } else {
            e.Add(v[0], v[1]);
            e.Add(v[2], v[3]);
        }
    }
    return true;
}

TEST(MultiLineTest, PointsClickedTwiceCountAsOne) {
    struct Case {
        const char* name;
        Path withRepeats;
        Path without;
    };
    const Case cases[] = {
        {"the turning point twice (the reported path)",
         {{0, 100}, {50, 0}, {50, 0}, {50.001, 100}},
         {{0, 100}, {50, 0}, {50.001, 100}}},
        {"the second click within 1e-10",
         {{0, 100}, {50, 0}, {50 + 9e-11, -9e-11}, {50.001, 100}},
         {{0, 100}, {50, 0}, {50.001, 100}}},
        {"three clicks on one point",
         {{0, 0}, {100, 0}, {100, 0}, {100, 0}, {100, 100}},
         {{0, 0}, {100, 0}, {100, 100}}},
        {"first and last point twice",
         {{0, 0}, {0, 0}, {100, 0}, {100, 100}, {100, 100}},
         {{0, 0}, {100, 0}, {100, 100}}},
        {"closed outline ending with its first point twice",
         {{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}, {0, 0}},
         {{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}}},
        {"a triangle with a repeated corner is still closed",
         {{0, 0}, {100, 0}, {100, 0}, {0, 100}, {0, 0}},
         {{0, 0}, {100, 0}, {0, 100}, {0, 0}}},
        {"all points on one spot: nothing to draw", {{5, 5}, {5, 5}, {5, 5}}, {{5, 5}}},
    };
    for (const Case& c : cases) {
        TRun without;
        without.SetPath(c.without);
        without.DrawExampleRows();
        without.form->DrawMultiLine(98);
        const Lines expected = without.All();
        TRun with;
        with.SetPath(c.withRepeats);
        with.DrawExampleRows();
        with.form->DrawMultiLine(98);
        EXPECT_EQ(with.All(), expected) << c.name;
    }
    // 1e-10 apart in x is two points, but the offset of the micro segment between them runs
    // backwards between its corners and is left out: the corner is drawn as if clicked once.
    TRun apart;
    apart.SetPath({{0, 0}, {100, 0}, {100 + 1e-10, 0}, {100, 100}});
    apart.Draw(1, 10);
    apart.form->DrawMultiLine(98);
    EXPECT_TRUE(MatchLines(apart.Drawn(), {"0 10 90 10", "90 10 90 100"})) << Join(apart.Drawn());
}

TEST(MultiLineTest, CornerVertexNeverFartherThanTheNearReversalLimit) {
    // Paths about 100 across with a micro segment at the turn. Without the limit the offset
    // lines of the micro segment's neighbours met 500000 (interval 5) and 2000000 (interval 20)
    // away. No corner may lie farther from its base vertex than |interval| / sin(0.0005); the
    // arcs add at most twice their radius.
    const Path paths[] = {
        {{0, 100}, {50, 0}, {50 + 1e-9, 0}, {50.001, 100}},
        {{0, 100}, {50, 0}, {50 + 2e-10, 1e-9}, {50.001, 100}},
        {{0, 0}, {100, 0}, {100, 1e-9}, {0, 1e-9 + 0.01}},
        {{0, 0}, {100, 0}, {100 + 3e-10, 3e-10}, {0, 50}, {-5e-10, 50}, {100, 100}},
    };
    const double limit = 1 / std::sin(0.0005);
    for (const Path& path : paths) {
        Extent box;
        for (const auto& [x, y] : path) box.Add(x, y);
        struct RowCase {
            double k, r1, r2;
        };
        for (const RowCase rc : {RowCase{5, 10, 2}, RowCase{-5, 2, 10}, RowCase{20, 25, 0},
                                 RowCase{0, 5, 5}, RowCase{1, 0, 0}}) {
            TRun run;
            run.SetPath(path);
            run.Draw(1, rc.k, rc.r1, rc.r2);
            run.form->DrawMultiLine(98);
            Extent drawn;
            const std::string name =
                std::to_string(path[2].first) + " interval " + std::to_string(rc.k);
            ASSERT_TRUE(ExtentOf(run.Drawn(), drawn)) << name << "\n" << Join(run.Drawn());
            const double widen = std::fabs(rc.k) * limit + 2 * std::fmax(rc.r1, rc.r2) + 1e-6;
            EXPECT_GE(drawn.x1, box.x1 - widen) << name << "\n" << Join(run.Drawn());
            EXPECT_GE(drawn.y1, box.y1 - widen) << name << "\n" << Join(run.Drawn());
            EXPECT_LE(drawn.x2, box.x2 + widen) << name << "\n" << Join(run.Drawn());
            EXPECT_LE(drawn.y2, box.y2 + widen) << name << "\n" << Join(run.Drawn());
        }
    }
}

TEST(MultiLineTest, MicroSegmentAtACornerIsLeftOut) {
    // A micro segment 1e-9 long between two long ones: its offset runs across its base between
    // the corners it would make with its neighbours and is left out. The neighbours turn by
    // 153 degrees (an inner angle below the mitre limit's 29): each ends at its own offset end
    // and a bevel joins them.
    TRun run;
    const Path path = {{0, 100}, {50, 0}, {50 + 1e-9, 0}, {50.001, 100}};
    run.SetPath(path);
    run.Draw(1, 20);
    run.form->DrawMultiLine(98);
    const Lines d = run.Drawn();
    ASSERT_EQ(d.size(), 3u) << Join(d);
    const double a1 = std::atan2(-100.0, 50.0);
    const double a3 = std::atan2(100.0, 50.001 - (50 + 1e-9));
    EXPECT_TRUE(SameLine(EndOf(d[0]), Offset(50, 0, a1, 20))) << Join(d);
    EXPECT_TRUE(SameLine(StartOf(d[2]), Offset(50 + 1e-9, 0, a3, 20))) << Join(d);
    EXPECT_EQ(EndOf(d[0]), StartOf(d[1]));
    EXPECT_EQ(EndOf(d[1]), StartOf(d[2]));
    EXPECT_TRUE(AllNumbersWithin(d, 120)) << Join(d);
}

TEST(MultiLineTest, OverlappingArcsLeaveTheLaterCornerSharp) {
    // The reported path: the middle segment is short for its two sharp corners. With interval 5
    // and radius 10 the tangent points of the two arcs would cross on it (the line between them
    // was drawn backwards); the second corner stays sharp. With interval -5 and radii 2 the
    // arcs fit and both are drawn.
    TRun run;
    const Path path = {{0, 0}, {100, 0}, {77.5, 38.971143}, {27.5, -47.631397}};
    run.SetPath(path);
    run.DrawExampleRows();
    run.form->DrawMultiLine(98);
    Lines rows[3];
    int row = -1;
    for (const auto& l : run.All()) {
        if (l.rfind("lc", 0) == 0) ++row;
        if (!IsAttributeLine(l)) rows[row].push_back(l);
    }
    // Every line of the rounded rows runs the way of its base segment. (At interval 20 the
    // offset of the middle segment itself is turned round by its two sharp corners, 2 * 20 *
    // tan(60 degrees) longer than the segment; no corner of that row is rounded.)
    for (const Lines& r : {rows[0], rows[1]}) {
        size_t seg = 0;
        for (const auto& l : r) {
            if (l.rfind("ci", 0) == 0) continue;
            const auto f = Fields(l);
            double v[4];
            for (int i = 0; i < 4; ++i) ASSERT_TRUE(ParseNumber(f[static_cast<size_t>(i)], v[i]));
            const double bx = path[seg + 1].first - path[seg].first;
            const double by = path[seg + 1].second - path[seg].second;
            EXPECT_GT((v[2] - v[0]) * bx + (v[3] - v[1]) * by, 0) << l;
            ++seg;
        }
        EXPECT_EQ(seg, 3u);
    }
    // Interval 5: one arc (the first corner), then a sharp corner where the offset lines of
    // segments 2 and 3 meet.
    ASSERT_EQ(rows[0].size(), 4u) << Join(rows[0]);
    EXPECT_EQ(rows[0][1].rfind("ci ", 0), 0u);
    EXPECT_EQ(EndOf(rows[0][2]), StartOf(rows[0][3]));
    const double a2 = std::atan2(path[2].second - path[1].second, path[2].first - path[1].first);
    const double a3 = std::atan2(path[3].second - path[2].second, path[3].first - path[2].first);
    // Offset line of segment 2 (point q2, direction a2) meets that of segment 3 (q3, a3).
    const double q2x = path[1].first - 5 * std::sin(a2), q2y = path[1].second + 5 * std::cos(a2);
    const double q3x = path[2].first - 5 * std::sin(a3), q3y = path[2].second + 5 * std::cos(a3);
    const double t = ((q3x - q2x) * std::sin(a3) - (q3y - q2y) * std::cos(a3)) /
                     (std::cos(a2) * std::sin(a3) - std::sin(a2) * std::cos(a3));
    EXPECT_TRUE(SameLine(EndOf(rows[0][2]),
                         Num(q2x + t * std::cos(a2)) + " " + Num(q2y + t * std::sin(a2))))
        << Join(rows[0]);
    // Interval -5, radii 2: both arcs fit, nothing changes.
    ASSERT_EQ(rows[1].size(), 5u) << Join(rows[1]);
    EXPECT_EQ(rows[1][1].rfind("ci ", 0), 0u);
    EXPECT_EQ(rows[1][3].rfind("ci ", 0), 0u);
}

}  // namespace
