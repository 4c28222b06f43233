// Round trip: an exchange file read, re-emitted with no overrides and written as the reply file;
// the reply read again yields the same entities with the same attributes, compared field by
// field.
//
// What a re-emission does not carry, and so is not compared:
// - block placements (never written) and the indicated point number IPNo ("hhp" is not
//   written);
// - attributes that a kind's re-emitter does not write: the line type of points, marks, texts
//   and solids, the width of texts and of solids other than the two-point and "se" ones; the
//   solid colour value of a solid whose colour code is not 10; of a dimension only its own
//   layer group, layer and flags, its line's colour, type, width and flags and its text's
//   colour;
// - z4 together with z5: the writer writes z5 alone.
// S_EntAll writes polyline segments as free segments (curve number 0); S_EntAllp writes every
// curve as one block after all other entities, so the reply numbers the curves 1, 2, ... in
// ascending order of their first numbers, skipping numbers without segments.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <type_traits>
#include <vector>

#include "common/TestSupport.h"
#include "exchange/EntityText.h"
#include "exchange/JwwGaibu.h"

namespace {

using testing_support::FixturePath;
using testing_support::ReadBytes;
using testing_support::TempDir;

// The attribute fields of got that the re-emission does not carry take want's values.
void TakeUncarried(TJwwEntAttr& got, const TJwwEntAttr& want, bool ltp, bool wid) {
    got.IPNo = want.IPNo;
    if (!ltp) got.Ltp = want.Ltp;
    if (!wid) got.Wid = want.Wid;
}

template <int32_t K, class R>
void TakeUncarried(EntKindCode<K>, R& got, const R& want) {
    if constexpr (K == kEntLine || K == kEntCircle || K == kEntArc) {
        TakeUncarried(got.att, want.att, true, true);
    } else if constexpr (K == kEntPnt || K == kEntMark) {
        TakeUncarried(got.att, want.att, false, true);
    } else if constexpr (K == kEntText) {
        TakeUncarried(got.att, want.att, false, false);
    } else if constexpr (K == kEntDim) {
        const TJwwEntAttr own = got.att, line = got.lin.att, text = got.txt.att;
        got.att = want.att, got.lin.att = want.lin.att, got.txt.att = want.txt.att;
        got.att.LGrp = own.LGrp, got.att.Lay = own.Lay, got.att.Attr = own.Attr;
        got.lin.att.Col = line.Col, got.lin.att.Ltp = line.Ltp, got.lin.att.Wid = line.Wid;
        got.lin.att.Attr = line.Attr;
        got.txt.att.Col = text.Col;
    } else if constexpr (K == kEntBlk) {
        got = want;  // never written
    } else {
        TakeUncarried(got.att, want.att, false, K == kEntSld2 || K == kEntSldE);
        if (want.att.Col != 10) got.Color = want.Color;
    }
}

// z4 and z5 together are written as z5.
int32_t WrittenFlags(int32_t attr) { return (attr & 16) != 0 ? (attr & ~8) : attr; }

template <class R>
void AdjustFlags(R& e) {
    e.att.Attr = WrittenFlags(e.att.Attr);
    if constexpr (std::is_same_v<R, TJwwEntDim>) {
        e.lin.att.Attr = WrittenFlags(e.lin.att.Attr);
        e.txt.att.Attr = WrittenFlags(e.txt.att.Attr);
    }
}

// The order in which the reply holds the entities of the store: blocks left out; with
// polylines, all other entities first, then the segments by curve number.
std::vector<TJwwEntNo> ReplyOrder(const TJGdata& g, bool polylines) {
    std::vector<TJwwEntNo> others, segments;
    for (int32_t i = 0; i < g.EntN; ++i) {
        const TJwwEntNo e = g.EntNo[static_cast<size_t>(i)];
        if (e.yn == kEntBlk) continue;
        const bool seg = e.yn == kEntLine && g.EntLine[static_cast<size_t>(e.no)].CrvNo > 0;
        (polylines && seg ? segments : others).push_back(e);
    }
    std::stable_sort(segments.begin(), segments.end(), [&](TJwwEntNo x, TJwwEntNo y) {
        return g.EntLine[static_cast<size_t>(x.no)].CrvNo <
               g.EntLine[static_cast<size_t>(y.no)].CrvNo;
    });
    others.insert(others.end(), segments.begin(), segments.end());
    return others;
}

struct RoundTripCase {
    const char* file;  // tests/fixtures/reemit/<file>
    bool polylines;    // S_EntAllp, else S_EntAll
};

void PrintTo(const RoundTripCase& c, std::ostream* os) {
    *os << c.file << (c.polylines ? " S_EntAllp" : " S_EntAll");
}

class RoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(RoundTrip, ReplyReadsBackAsTheSameEntities) {
    const RoundTripCase& c = GetParam();
    TempDir dir("roundtrip");
    const std::string input = ReadBytes(FixturePath(std::string("reemit/") + c.file));
    ASSERT_FALSE(input.empty());
    testing_support::WriteBytes(dir.path() / "JWC_TEMP.TXT", input);

    TJGdata a;
    ASSERT_TRUE(a.OpenTempFile(dir.File(u"JWC_TEMP.TXT")));
    a.S_Init();
    if (c.polylines) {
        a.S_EntAllp(16, 16, -1, -1, -1, -1, -1, 0);
    } else {
        a.S_EntAll(16, 16, -1, -1, -1, -1, -1, 0);
    }
    ASSERT_TRUE(a.SaveTempFile(dir.File(u"JWC_TEMP.TXT")));

    // The host reads the reply with its own text sizes: give the second store the same.
    TJGdata b;
    b.Mojisyu = a.Mojisyu;
    ASSERT_TRUE(b.OpenTempFile(dir.File(u"JWC_TEMP.TXT")));
    EXPECT_EQ(b.MojiCode, a.MojiCode) << "the reply keeps the exchange file's encoding";
    EXPECT_EQ(b.Zusun, a.Zusun);

    const std::vector<TJwwEntNo> order = ReplyOrder(a, c.polylines);
    ASSERT_EQ(static_cast<size_t>(b.EntN), order.size());
    std::map<int32_t, int32_t> curveNumbers;  // S_EntAllp: stored curve number -> reply's
    for (size_t i = 0; i < order.size(); ++i) {
        const TJwwEntNo want = order[i];
        const TJwwEntNo got = b.EntNo[i];
        ASSERT_EQ(got.yn, want.yn)
            << "entity " << i << ": " << entity_text::DescribeEntity(a, want);
        VisitEntity(a, want, [&](auto kind, const auto& stored) {
            constexpr int32_t K = decltype(kind)::value;
            VisitEntity(b, got, [&](auto kindRead, const auto& read) {
                if constexpr (K == decltype(kindRead)::value) {
                    auto expected = stored;
                    auto actual = read;
                    AdjustFlags(expected);
                    if constexpr (K == kEntLine) {
                        int32_t crv = 0;
                        if (c.polylines && expected.CrvNo > 0) {
                            auto it = curveNumbers.try_emplace(
                                expected.CrvNo, static_cast<int32_t>(curveNumbers.size()) + 1);
                            crv = it.first->second;
                        }
                        expected.CrvNo = crv;
                    }
                    TakeUncarried(kindRead, actual, expected);
                    EXPECT_TRUE(actual == expected)
                        << "entity " << i << "\n  stored "
                        << entity_text::Describe(kindRead, expected, static_cast<size_t>(want.no))
                        << "\n  read   "
                        << entity_text::Describe(kind, actual, static_cast<size_t>(got.no));
                }
            });
        });
    }
}

const RoundTripCase kCases[] = {
    {"every_kind.txt", false},
    {"every_kind.txt", true},
    {"ansi_cp932.txt", false},
    {"ansi_cp932.txt", true},
};

INSTANTIATE_TEST_SUITE_P(Fixtures, RoundTrip, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<RoundTripCase>& info) {
                             std::string name = info.param.file;
                             name = name.substr(0, name.find('.'));
                             return name + (info.param.polylines ? "_EntAllp" : "_EntAll");
                         });

// The fixtures hold what the round trip is meant to cover.
TEST(RoundTripFixture, EveryKindHoldsEveryKind) {
    TempDir dir("roundtrip");
    testing_support::WriteBytes(dir.path() / "JWC_TEMP.TXT",
                                ReadBytes(FixturePath("reemit/every_kind.txt")));
    TJGdata a;
    ASSERT_TRUE(a.OpenTempFile(dir.File(u"JWC_TEMP.TXT")));
    ForEachEntKind(
        a, [](auto kind, const auto&, int32_t count) { EXPECT_GT(count, 0) << "kind " << kind(); });
    int32_t curves = 0, free = 0;
    for (int32_t i = 0; i < a.EntLineN; ++i) {
        (a.EntLine[static_cast<size_t>(i)].CrvNo > 0 ? curves : free) += 1;
    }
    EXPECT_GE(curves, 4);
    EXPECT_GE(free, 2);
    EXPECT_TRUE(a.Zusun);
    EXPECT_TRUE(a.MojiCode);
    EXPECT_TRUE(a.WidF);
}

}  // namespace
