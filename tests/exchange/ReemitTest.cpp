// Re-emitting the stored entities: the attribute commands before each entity, the overrides,
// the polyline blocks of S_EntAllp and the Escape abort.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "WriterSupport.h"
#include "common/TestSupport.h"
#include "exchange/JwwGaibu.h"
#include "platform/platform.h"

using testing_support::U16;
using writer_test::Sent;

namespace {

using Lines = std::vector<std::string>;

// A store read from exchange lines, with the writer reset as at the tool's start.
TJGdata StoreOf(const Lines& lines) {
    TJGdata jg;
    for (const auto& l : lines) jg.ReadTempLine(U16(l));
    jg.S_Init();
    return jg;
}

constexpr TJwwEntAllArgs kOwn{};  // 16 16 -1 -1 -1 -1 -1 0: every entity's own attributes

void EntAll(TJGdata& jg, const TJwwEntAllArgs& a) {
    jg.S_EntAll(a.a1, a.a2, a.a3, a.a4, a.a5, a.a6, a.a7, a.a8);
}
void EntAllp(TJGdata& jg, const TJwwEntAllArgs& a) {
    jg.S_EntAllp(a.a1, a.a2, a.a3, a.a4, a.a5, a.a6, a.a7, a.a8);
}

// The Escape key as a test sees it: counts the polls and reports the key down from poll
// number downFrom on (1-based; 0 never).
struct EscapeKey {
    static inline int polls = 0;
    static inline int downFrom = 0;
    static bool Probe() {
        ++polls;
        return downFrom > 0 && polls >= downFrom;
    }
    explicit EscapeKey(int from) {
        polls = 0;
        downFrom = from;
        platform::SetEscapeKeyProbe(&Probe);
    }
    ~EscapeKey() { platform::SetEscapeKeyProbe(nullptr); }
    EscapeKey(const EscapeKey&) = delete;
    EscapeKey& operator=(const EscapeKey&) = delete;
};

struct Case {
    const char* name;
    Lines file;  // the exchange file's lines
    TJwwEntAllArgs args;
    Lines expected;  // S_EntAll's reply lines
};

void RunEntAll(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TJGdata jg = StoreOf(c.file);
        EntAll(jg, c.args);
        EXPECT_EQ(Sent(jg), c.expected);
    }
}

// One entity of each line-like kind with its own layer, colour, line type, width and flags.
const Lines kLineFile = {"lg1", "ly2", "lc3", "lt4", "lw5", "z1", "z5", "0 0 10 0"};

}  // namespace

TEST(Reemit, EmptyStoreWritesOnlyTheClosingLayer) {
    RunEntAll({
        {"empty store", {}, kOwn, {"lg0", "ly0"}},
        {"bz first", {"bz"}, kOwn, {"bz", "lg0", "ly0"}},
        {"current layer group and layer of the host",
         {"lg3", "ly4", "lg5", "ly6"},
         kOwn,
         {"lg3", "ly4"}},
    });
}

TEST(Reemit, EachOverrideOfALine) {
    RunEntAll({
        {"own attributes",
         kLineFile,
         kOwn,
         {"lg1", "ly2", "lc3", "lt4", "lw5", "z1", "z5", "0 0 10 0"}},
        {"a1 = 0 puts it into layer group 0; the host's own group and layer close the reply",
         kLineFile,
         {0, 16, -1, -1, -1, -1, -1, 0},
         {"lg0", "ly2", "lc3", "lt4", "lw5", "z1", "z5", "0 0 10 0", "lg1", "ly2"}},
        {"a1 = 16, a2 = -5 keep the stored layer",
         kLineFile,
         {16, -5, -1, -1, -1, -1, -1, 0},
         {"lg1", "ly2", "lc3", "lt4", "lw5", "z1", "z5", "0 0 10 0"}},
        {"a2 = 15",
         kLineFile,
         {16, 15, -1, -1, -1, -1, -1, 0},
         {"lg1", "lyF", "lc3", "lt4", "lw5", "z1", "z5", "0 0 10 0", "ly2"}},
        {"a3 colour",
         kLineFile,
         {16, 16, 7, -1, -1, -1, -1, 0},
         {"lg1", "ly2", "lc7", "lt4", "lw5", "z1", "z5", "0 0 10 0"}},
        {"a4 line type",
         kLineFile,
         {16, 16, -1, 9, -1, -1, -1, 0},
         {"lg1", "ly2", "lc3", "lt9", "lw5", "z1", "z5", "0 0 10 0"}},
        {"a5 width",
         kLineFile,
         {16, 16, -1, -1, 8, -1, -1, 0},
         {"lg1", "ly2", "lc3", "lt4", "lw8", "z1", "z5", "0 0 10 0"}},
        {"a6, a7 and a8 do not apply to lines",
         kLineFile,
         {16, 16, -1, -1, -1, 5, 3, 255},
         {"lg1", "ly2", "lc3", "lt4", "lw5", "z1", "z5", "0 0 10 0"}},
        {"no width without a width line in the file",
         {"lg1", "ly2", "lc3", "lt4", "0 0 10 0"},
         {16, 16, -1, -1, 8, -1, -1, 0},
         {"lg1", "ly2", "lc3", "lt4", "0 0 10 0"}},
    });
}

TEST(Reemit, EveryKindWithItsAttributeSteps) {
    RunEntAll({
        {"circle and arc",
         {"lc3", "lt2", "ci 0 0 5", "z2", "ci 1 2 3 0 90 0.5 10"},
         kOwn,
         {"lg0", "ly0", "lc3", "lt2", "ci 0 0 5", "z2", "ci 1 2 3 0 90 0.5 10"}},
        {"point and mark take the point colour; a3 overrides it",
         {"lc3", "pn4", "pt 1 2", "pt 1 2 2 45 5"},
         {16, 16, 6, -1, -1, -1, -1, 0},
         {"lg0", "ly0", "pn6", "pt 1 2", "pt 1 2 2 45 5"}},
        {"point: no line colour, no line type",
         {"lw1", "lc3", "lt5", "pn4", "pt 1 2"},
         kOwn,
         {"lg0", "ly0", "pn4", "lw1", "pt 1 2"}},
        {"text: size kind, code, font, then the text",
         {"cn3", "cc2", "cn\"$Arial", "lc5", "ch 0 0 1 0 \"A B"},
         kOwn,
         {"lg0", "ly0", "cn3", "cc2", "cn\"$Arial", "ch 0 0 1 0 \"A B"}},
        {"text: a6 forces a free size with the stored sizes, a7 the code",
         {"hcw 1 2 3.5 4 5 6 7 8 9 10", "cn3", "cc2", "cn\"$Arial", "ch 0 0 1 0 \"A"},
         {16, 16, 7, 7, 7, 5, 4, 0},
         {"lg0", "ly0", "cn0 3.5 3 0 5", "cc4", "cn\"$Arial", "ch 0 0 1 0 \"A"}},
        {"text of a free size keeps its own colour",
         {"cn0 4 5 1 6", "ct 0 0 1 0 \"A"},
         kOwn,
         {"lg0", "ly0", "cn0 4 5 1 6", "cc0", "cn\"$<ＭＳ ゴシック>", "ct 0 0 1 0 \"A"}},
        {"dimension: its layer, its line's colour, type and width, its text's size",
         {"lw1", "lg1", "ly1", "msg", "lc3", "lt2", "lw4", "0 0 100 0", "lg2", "cn4", "cc1",
          "cs 50 5 1 0 \"100"},
         kOwn,
         {"lg2", "ly1", "lc3", "lt2", "lw4", "cn4", "cc1", "cn\"$<ＭＳ ゴシック>", "msg",
          "0 0 100 0", "cs 50 5 1 0 \"100", "lg1", "ly1"}},
        {"dimension: the flags read with its line are written before it",
         {"z2", "msg", "0 0 100 0", "cs 50 5 1 0 \"100", "msg", "0 0 100 0", "z1",
          "cs 50 5 1 0 \"100"},
         kOwn,
         {"lg0", "ly0", "lc1", "lt1", "cn1", "cc0", "cn\"$<ＭＳ ゴシック>", "z2", "msg",
          "0 0 100 0", "cs 50 5 1 0 \"100", "z1", "msg", "0 0 100 0", "cs 50 5 1 0 \"100"}},
        {"dimension with overrides",
         {"msg", "lc3", "0 0 100 0", "cs 50 5 1 0 \"100"},
         {16, 16, 8, 9, -1, 5, 6, 0},
         {"lg0", "ly0", "lc8", "lt9", "cn0 3 3 0 5", "cc6", "cn\"$<ＭＳ ゴシック>", "msg",
          "0 0 100 0", "cs 50 5 1 0 \"100"}},
        {"block placements are not written", {"BL 1 2 name"}, kOwn, {"lg0", "ly0"}},
        {"degenerate entities the host sent are skipped by their commands",
         {"ci 0 0 0", "ci 0 0 5 0 90 0 0", "sc 0 0 5 1 0 0 90 7"},
         kOwn,
         {"lg0", "ly0", "lc1", "lt1"}},
    });
}

TEST(Reemit, SolidColourRule) {
    const Lines sld = {"lc10 16711680", "sl 0 0 10 0", "lc3", "sl 0 0 10 10"};
    RunEntAll({
        {"stored colour 10: its colour value; else its colour code",
         sld,
         kOwn,
         {"lg0", "ly0", "lc10 16711680", "sl 0 0 10 0", "lc3", "sl 0 0 10 10"}},
        {"a3 = 10: the value a8",
         sld,
         {16, 16, 10, -1, -1, -1, -1, 255},
         {"lg0", "ly0", "lc10 255", "sl 0 0 10 0", "sl 0 0 10 10"}},
        {"a3 = 3: colour 3",
         sld,
         {16, 16, 3, -1, -1, -1, -1, 255},
         {"lg0", "ly0", "lc3", "sl 0 0 10 0", "sl 0 0 10 10"}},
        {"width only for two-point and se solids",
         {"lw2", "lc5", "sl 0 0 1 1", "lw3", "sl 0 0 1 0 1 1", "sl 0 0 1 0 1 1 0 1",
          "sc 0 0 5 1 0 0 90 0", "se 0 0 5 1 0 0 90 0", "so 0 0 5 1 0 0 90 1",
          "sg 0 0 5 1 0 0 90 1"},
         kOwn,
         {"lg0", "ly0", "lc5", "lw2", "sl 0 0 1 1", "sl 0 0 1 0 1 1", "sl 0 0 1 0 1 1 0 1",
          "sc 0 0 5 1 0 0 90 0", "lw3", "se 0 0 5 1 0 0 90 0", "so 0 0 5 1 0 0 90 1",
          "sg 0 0 5 1 0 0 90 1"}},
    });
}

TEST(Reemit, PolylineBlocks) {
    struct PCase {
        const char* name;
        Lines file;
        Lines all;   // S_EntAll
        Lines allp;  // S_EntAllp
    };
    const PCase cases[] = {
        {"curves with other entities between them; a group without segments writes nothing",
         {"pl", "0 0 1 0", "pl", "5 0 6 0", "lc2", "ci 0 0 1", "lc1", "pl", "1 0 1 1", "pl",
          "6 0 6 1", "pl", "#", "lc2", "pt 9 9"},
         // The reader numbers the groups 1, 2, 3, 4: the segments are curves 1 to 4 here.
         {"lg0", "ly0", "lc1", "lt1", "0 0 1 0", "5 0 6 0", "lc2", "ci 0 0 1", "lc1", "1 0 1 1",
          "6 0 6 1", "pn1", "pt 9 9"},
         {"lg0", "ly0",     "lc2",     "lt1", "ci 0 0 1", "pn1",     "pt 9 9",
          "lc1", "pl",      "0 0 1 0", "#",   "pl",       "5 0 6 0", "#",
          "pl",  "1 0 1 1", "#",       "pl",  "6 0 6 1",  "#"}},
        {"a curve of one segment, z flags inside the block, attributes before pl",
         {"lc3", "pl", "z1", "0 0 1 0", "#", "0 0 2 2"},
         {"lg0", "ly0", "lc3", "lt1", "z1", "0 0 1 0", "0 0 2 2"},
         {"lg0", "ly0", "lc3", "lt1", "0 0 2 2", "pl", "z1", "0 0 1 0", "#"}},
    };
    for (const PCase& c : cases) {
        SCOPED_TRACE(c.name);
        TJGdata all = StoreOf(c.file);
        EntAll(all, kOwn);
        EXPECT_EQ(Sent(all), c.all);
        TJGdata allp = StoreOf(c.file);
        EntAllp(allp, kOwn);
        EXPECT_EQ(Sent(allp), c.allp);
    }
}

TEST(Reemit, AlternatingCurvesFormOneBlockEach) {
    // Curve 1 and curve 2 alternate in EntNo: curve 1, curve 2, curve 1, curve 2, with a
    // circle between; each curve's segments form one block, in EntNo order, even though other
    // entities stand between them.
    TJGdata jg;
    jg.S_Init();
    const double seg[4][4] = {{0, 0, 1, 0}, {5, 0, 6, 0}, {1, 0, 1, 1}, {6, 0, 6, 1}};
    for (int i = 0; i < 4; ++i) {
        jg.A_Line(seg[i][0], seg[i][1], seg[i][2], seg[i][3]);
        jg.EntLine[static_cast<size_t>(jg.EntLineN) - 1].CrvNo = i % 2 + 1;
        if (i == 1) jg.A_Circle(0, 0, 1);
    }
    jg.A_Col(3, 0);
    jg.A_Line(7, 7, 8, 8);
    jg.A_Col(1, 0);
    jg.S_Init();
    EntAllp(jg, kOwn);
    EXPECT_EQ(Sent(jg), (Lines{"lg0", "ly0", "lc1", "lt1", "ci 0 0 1", "lc3", "7 7 8 8", "lc1",
                               "pl", "0 0 1 0", "1 0 1 1", "#", "pl", "5 0 6 0", "6 0 6 1", "#"}));
}

TEST(Reemit, AttributeChangesInsideABlock) {
    TJGdata jg = StoreOf({"lc2", "pl", "0 0 1 0", "lc3", "1 0 1 1", "#"});
    // "lc3" closed the group, so the second segment is a free one; give it the curve back, as
    // an appender or another caller might.
    jg.EntLine[1].CrvNo = 1;
    EntAllp(jg, kOwn);
    EXPECT_EQ(Sent(jg),
              (Lines{"lg0", "ly0", "lc2", "lt1", "pl", "0 0 1 0", "lc3", "1 0 1 1", "#"}));
}

TEST(Reemit, EscapeDiscardsTheWholeBuffer) {
    Lines many = {"bz"};
    for (int i = 0; i < 250; ++i) many.push_back("0 0 " + std::to_string(i + 1) + " 0");

    struct ECase {
        const char* name;
        bool polylines;  // S_EntAllp
        Lines file;
        int downFrom;  // poll number at which the key is down; 0 never
        int polls;     // polls expected
        bool emptied;  // else the reply still begins with the line buffered before
        Lines after;   // the reply when emptied: what the closing layer commands still write
    };
    Lines curves = {"pl", "0 0 1 0", "#", "pl", "0 0 2 0", "#", "pl", "0 0 3 0", "#"};
    const ECase cases[] = {
        {"held from the start", false, many, 1, 1, true, {"lg0", "ly0"}},
        {"polled at 0, 100 and 200", false, many, 0, 3, false, {}},
        {"pressed at the 200th entity", false, many, 3, 3, true, {}},
        {"empty store: never polled", false, {"bz"}, 1, 0, false, {}},
        {"S_EntAllp held from the start", true, many, 1, 1, true, {"lg0", "ly0"}},
        {"S_EntAllp: once per 100 and once per curve number", true, curves, 0, 4, false, {}},
        {"S_EntAllp pressed before the third curve", true, curves, 4, 4, true, {}},
        {"S_EntAllp empty store: never polled", true, {}, 1, 0, false, {}},
    };
    for (const ECase& c : cases) {
        SCOPED_TRACE(c.name);
        TJGdata jg = StoreOf(c.file);
        jg.SendMem(u"h#earlier");
        {
            EscapeKey key(c.downFrom);
            if (c.polylines) {
                EntAllp(jg, kOwn);
            } else {
                EntAll(jg, kOwn);
            }
            EXPECT_EQ(EscapeKey::polls, c.polls);
        }
        const Lines sent = Sent(jg);
        if (c.emptied) {
            EXPECT_EQ(sent, c.after);
        } else {
            ASSERT_GE(sent.size(), 1u);
            EXPECT_EQ(sent.front(), "h#earlier");
        }
    }
}

TEST(Reemit, CurveNumbersWithoutSegmentsArePolledToo) {
    // Curve numbers 1 and 3 hold segments, 2 does not: the key is polled for 2 as well.
    TJGdata jg = StoreOf({"pl", "0 0 1 0", "pl", "#", "pl", "0 0 3 0", "#"});
    EscapeKey key(0);
    EntAllp(jg, kOwn);
    EXPECT_EQ(EscapeKey::polls, 1 + 3);
    EXPECT_EQ(Sent(jg),
              (Lines{"lg0", "ly0", "lc1", "lt1", "pl", "0 0 1 0", "#", "pl", "0 0 3 0", "#"}));
}

namespace {

// S_EntAllp as its steps read, searching the order list for every curve number: the reference
// for the bucketed pass. Stores of line segments and circles only.
struct Literal {
    TJGdata& g;

    void Attributes(const TJwwEntAttr& att) {
        g.S_LGrp(att.LGrp);
        g.S_Lay(att.Lay);
        g.S_Col(att.Col, 0);
        g.S_Ltp(att.Ltp, 0);
        g.S_Wid(att.Wid);
    }
    bool LineOfCurve(int32_t pos, int32_t crv) const {
        const TJwwEntNo& e = g.EntNo[static_cast<size_t>(pos)];
        return e.yn == kEntLine && g.EntLine[static_cast<size_t>(e.no)].CrvNo == crv;
    }
    void PLine(int32_t index, int32_t pos, int32_t& cur) {
        const TJwwEntLine& e = g.EntLine[static_cast<size_t>(index)];
        Attributes(e.att);
        if (e.CrvNo > 0 && e.CrvNo != cur) {
            g.S_PLineStart();
            cur = e.CrvNo;
        }
        g.S_Attr(e.att.Attr);
        g.S_Line(e.x1, e.y1, e.x2, e.y2);
        if (!(pos + 1 <= g.EntN - 1 && cur > 0 && LineOfCurve(pos + 1, cur))) {
            if (cur > 0) g.S_PLineEnd();
            cur = 0;
        }
    }
    void Run(const std::vector<int32_t>& curveNumbers) {
        int32_t cur = 0;
        for (int32_t i = 0; i < g.EntN; ++i) {
            const TJwwEntNo& e = g.EntNo[static_cast<size_t>(i)];
            if (e.yn == kEntLine) {
                if (g.EntLine[static_cast<size_t>(e.no)].CrvNo <= 0) PLine(e.no, i, cur);
            } else {
                const TJwwEntCircle& c = g.EntCirc[static_cast<size_t>(e.no)];
                Attributes(c.att);
                g.S_Attr(c.att.Attr);
                g.S_Circle(c.cx, c.cy, c.cr);
            }
        }
        for (int32_t k : curveNumbers) {  // ascending; numbers without segments write nothing
            cur = 0;
            for (int32_t i = 0; i < g.EntN; ++i) {
                if (!LineOfCurve(i, k)) continue;
                int32_t j = i + 1;
                while (j < g.EntN && !LineOfCurve(j, k)) ++j;
                PLine(g.EntNo[static_cast<size_t>(i)].no, j < g.EntN ? j - 1 : g.EntN + 1, cur);
            }
        }
        g.S_LGrp(g.CurLGrp);
        g.S_Lay(g.CurLay);
    }
};

}  // namespace

TEST(Reemit, PolylinePassMatchesTheLiteralSearch) {
    std::mt19937 rng(20261216);
    auto pick = [&rng](int32_t lo, int32_t hi) {
        return std::uniform_int_distribution<int32_t>(lo, hi)(rng);
    };
    for (int trial = 0; trial < 200; ++trial) {
        SCOPED_TRACE(trial);
        // Small curve numbers, or a few very large ones (the sorted path).
        const bool sparse = trial % 4 == 3;
        const std::vector<int32_t> large = {7, 1000000, 2147483647};
        TJGdata jg;
        jg.WidF = true;
        jg.CurLGrp = pick(0, 2);
        const int32_t n = pick(0, 120);
        std::set<int32_t> curves;
        for (int32_t i = 0; i < n; ++i) {
            TJwwEntAttr at{0,
                           pick(0, 2),
                           pick(0, 2),
                           pick(1, 3),
                           pick(1, 2),
                           pick(0, 1),
                           pick(0, 3) == 0 ? 16 : 0};
            if (pick(0, 4) == 0) {
                jg.A_Circle(at, pick(0, 3), 0, pick(0, 2));
                continue;
            }
            const double x = pick(0, 2);
            jg.A_Line(at, x, 0, x + 1, pick(0, 1));
            const int32_t crv = sparse ? large[static_cast<size_t>(pick(0, 2))] : pick(-1, 6);
            TJwwEntLine& added = jg.EntLine[static_cast<size_t>(jg.EntLineN) - 1];
            added.CrvNo = crv;
            if (pick(0, 9) == 0) added.x2 = added.x1, added.y2 = added.y1;  // skipped by S_Line
            if (crv > 0) curves.insert(crv);
        }
        jg.S_Init();
        TJGdata ref = jg;
        EntAllp(jg, kOwn);
        Literal{ref}.Run(std::vector<int32_t>(curves.begin(), curves.end()));
        ASSERT_EQ(Sent(jg), Sent(ref));
    }
}

// Mode 3's write-back: every stored entity exactly as it was read, the degenerate ones that the
// writer's zero tests and value rules drop or change included; S_EntAllp keeps those rules.
TEST(Reemit, AsReadWritesEveryDegenerateEntityBack) {
    const Lines file = {
        "5 5 5 5",                       // a line of length 0
        "0 0 0.00000000001 0",           // a line shorter than 1e-10
        "ci 0 0 0",                      // a circle of radius 0
        "ci 1 1 -2",                     // a circle of negative radius
        "ci 0 0 0.0000000001 0 90 1 0",  // an arc of radius 1e-10
        "ci 0 0 5 0 90 0 0",             // an arc of shape ratio 0
        "ci 3 3 nan",                    // a radius that reads as 0
        "nan inf -inf 1e999",            // a line whose numbers all read as 0
        "ch 1 1 0 0 \"a",                // a text of direction (0, 0)
        "ch 1 1 1 0 \"   ",              // a text of blanks only
        "msg",
        "5 5 5 5",
        "cs 0 0 1 0 \"x",  // a dimension of length 0
        "msg",
        "0 0 10 0",
        "cs 0 0 0 0 \"y",  // a dimension text of direction (0, 0)
        "msg",
        "0 0 10 0",
        "cs 0 0 1 0 \"",                   // a dimension without text
        "pt 1 1 0 0 99",                   // a mark of size 0 and of an unknown code
        "sl 0 0 0 0",                      // a two-point solid of length 0
        "sl 0 0 1 0 1 0.00000000001",      // a triangle whose corners coincide
        "sl 0 0 1 0 1 1 1 1.00000000001",  // a quadrilateral whose corners coincide
        "sc 0 0 5 1 0 0 90 7",             // a fill code "sc" does not take
        "se 0 0 5 0 0 0 90 0",             // a shape ratio of 0
        "so 0 0 5 1 0 0 90 6",             // an inner radius beyond the outer one
        "sg 0 0 0 1 0 0 90 0",             // no radius at all
        // a polyline with a segment of length 0, last as S_EntAllp writes it
        "pl",
        "0 0 10 0",
        "10 0 10 0",
        "#",
    };
    TJGdata read = StoreOf(file);
    ASSERT_EQ(read.EntN, 23);
    read.S_EntAllpAsRead();
    const Lines reply = Sent(read);
    // The numbers that read as 0 come back as 0; the texts as they were, blanks included.
    for (const std::string line :
         {"5 5 5 5", "ci 0 0 0", "ci 1 1 -2", "ci 0 0 5 0 90 0 0", "ci 3 3 0", "0 0 0 0",
          "ch 1 1 0 0 \"a", "ch 1 1 1 0 \"   ", "cs 0 0 1 0 \"", "pt 1 1 0 0 99", "sl 0 0 0 0",
          "sc 0 0 5 1 0 0 90 7", "so 0 0 5 1 0 0 90 6"}) {
        EXPECT_NE(std::find(reply.begin(), reply.end(), line), reply.end()) << line;
    }
    // Read again, the write-back gives the same store: every entity, every value.
    TJGdata again = StoreOf(reply);
    EXPECT_EQ(again.EntN, read.EntN);
    EXPECT_EQ(again.EntNo, read.EntNo);
    ForEachEntKind(read, [&](auto kind, const auto& arr, int32_t count) {
        const auto& other = again.*EntKind<kind()>::array;
        ASSERT_EQ(count, again.*EntKind<kind()>::count) << "kind " << kind();
        for (int32_t i = 0; i < count; ++i) {
            EXPECT_EQ(arr[static_cast<size_t>(i)], other[static_cast<size_t>(i)])
                << "kind " << kind() << " entity " << i;
        }
    });

    // S_EntAllp keeps the writer's rules: of these only the mark (of size 1 and code -3), the
    // polyline's segment of length, the dimension (with its length as text) and the
    // quadrilateral (as a triangle) come back.
    TJGdata ruled = StoreOf(file);
    EntAllp(ruled, kOwn);
    TJGdata ruledAgain = StoreOf(Sent(ruled));
    EXPECT_EQ(ruledAgain.EntN, 4);
    ASSERT_EQ(ruledAgain.EntMarkN, 1);
    EXPECT_EQ(ruledAgain.EntMark[0].bai, 1.0);
    EXPECT_EQ(ruledAgain.EntMark[0].cod, -3);
    EXPECT_EQ(ruledAgain.EntLineN, 1);
    ASSERT_EQ(ruledAgain.EntDimN, 1);
    EXPECT_EQ(ruledAgain.EntDim[0].txt.st, u"10");
    EXPECT_EQ(ruledAgain.EntSld3N, 1);
    // And the rules are back after the write-back as read.
    const int32_t sent = read.t_MemN;
    read.S_Circle(0, 0, 0);
    read.S_Line(5, 5, 5, 5);
    EXPECT_EQ(read.t_MemN, sent);
}
