// The exchange file reader, driven by small exchange files in tests/fixtures/reader.
//
// Each case is a pair <name>.txt (an exchange file as the host writes it) and <name>.expected
// (what the store holds after OpenTempFile, written by hand). The store is described as text,
// one line per field that differs from a fresh store, then one line per entity in the order of
// EntNo; texts are shown in double quotes, control characters as \uXXXX. Lines of an .expected
// file that start with "--" are comments, empty lines are ignored.
#include <gtest/gtest.h>

#include <charconv>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "common/TestSupport.h"
#include "exchange/EntityText.h"
#include "exchange/JwwGaibu.h"

namespace {

using testing_support::FixturePath;
using testing_support::ReadBytes;
using testing_support::TempDir;
using testing_support::U8;

// ---- Describing the store as text ----

using entity_text::DescribeEntity;
using entity_text::Line;
using entity_text::Num;
using entity_text::Str;

// Turns a store into text lines that can be compared with an .expected file. Fields are compared
// one by one with a default-constructed store, and Entities() then walks EntNo, checks it against
// the counts and adds the entity lines. The lines gather in out_, which is not cleared between
// calls, so build one Describer for each description.
class Describer {
  public:
    explicit Describer(const TJGdata& g) : g_(g) {}

    // The order of the steps is the order of the lines in the .expected files, so moving one
    // breaks the fixtures that list it. A store field without a step here can change without a
    // fixture test noticing, so a new field needs its own step.
    std::vector<std::string> Describe() {
        const TJGdata d;  // a fresh store: only differences are listed
        Scalar("MojiCode", g_.MojiCode, d.MojiCode);
        Scalar("Jikukaku", g_.Jikukaku, d.Jikukaku);
        Scalar("ZumenFile", g_.ZumenFile, d.ZumenFile);
        for (size_t k = 0; k < 16; ++k) Indexed("LGrpScale", k, g_.LGrpScale[k], d.LGrpScale[k]);
        Scalar("ZumenXsize", g_.ZumenXsize, d.ZumenXsize);
        Scalar("ZumenYsize", g_.ZumenYsize, d.ZumenYsize);
        // Entry 0 is not described. A difference in one of the four values lists all four, so the
        // line reads W,H,D,C whichever of them changed.
        for (size_t k = 1; k <= 10; ++k) {
            const TJwwMojisyu& m = g_.Mojisyu[k];
            const TJwwMojisyu& md = d.Mojisyu[k];
            if (m.W != md.W || m.H != md.H || m.D != md.D || m.C != md.C) {
                Add("Mojisyu[" + std::to_string(k) + "]=" + Num(m.W) + "," + Num(m.H) + "," +
                    Num(m.D) + "," + std::to_string(m.C));
            }
        }
        // The bound comes from the store under test while the same index reads the fresh one, so
        // the fresh RGB must hold at least as many entries.
        for (size_t k = 0; k < g_.RGB.size(); ++k) Indexed("RGB", k, g_.RGB[k], d.RGB[k]);
        Scalar("Zusun", g_.Zusun, d.Zusun);
        Scalar("AreaX1", g_.AreaX1, d.AreaX1);
        Scalar("AreaY1", g_.AreaY1, d.AreaY1);
        Scalar("AreaX2", g_.AreaX2, d.AreaX2);
        Scalar("AreaY2", g_.AreaY2, d.AreaY2);
        Scalar("CurLGrp", g_.CurLGrp, d.CurLGrp);
        Scalar("CurLay", g_.CurLay, d.CurLay);
        Scalar("CurCol", g_.CurCol, d.CurCol);
        Scalar("CurLtp", g_.CurLtp, d.CurLtp);
        Scalar("CurWid", g_.CurWid, d.CurWid);
        Scalar("CurMjs", g_.CurMjs, d.CurMjs);
        Scalar("CurMjsW", g_.CurMjsW, d.CurMjsW);
        Scalar("CurMjsH", g_.CurMjsH, d.CurMjsH);
        Scalar("CurMjsD", g_.CurMjsD, d.CurMjsD);
        Scalar("CurMjsC", g_.CurMjsC, d.CurMjsC);
        Scalar("CurFont", g_.CurFont, d.CurFont);
        // Points are compared with zero and not with the fresh store, so the two lists may differ
        // in length. A set point at the origin is still listed because of flg; an entry that holds
        // values without flg gets the prefix "unset ".
        for (size_t k = 0; k < g_.IPoints.size(); ++k) {
            const TJwwIndPoint& p = g_.IPoints[k];
            if (p.flg || p.x != 0.0 || p.y != 0.0 || p.sta != 0) {
                Add("IPoints[" + std::to_string(k) + "]=" + (p.flg ? "" : "unset ") + Num(p.x) +
                    "," + Num(p.y) + " sta=" + std::to_string(p.sta));
            }
        }
        Scalar("IPointN", g_.IPointN, d.IPointN);
        Scalar("WidF", g_.WidF, d.WidF);
        for (size_t k = 0; k < 16; ++k) Indexed("LGrpStat", k, g_.LGrpStat[k], d.LGrpStat[k]);
        for (size_t k = 0; k < 16; ++k) Indexed("LGrpName", k, g_.LGrpName[k], d.LGrpName[k]);
        // Layers are listed under their flat index, 0 to 255, not as a pair of group and layer.
        for (size_t k = 0; k < 256; ++k) Indexed("LayStat", k, g_.LayStat[k], d.LayStat[k]);
        for (size_t k = 0; k < 256; ++k) Indexed("LayName", k, g_.LayName[k], d.LayName[k]);

        Scalar("w_FlgLGrp", g_.w_FlgLGrp, d.w_FlgLGrp);
        Scalar("w_FlgLay", g_.w_FlgLay, d.w_FlgLay);
        Scalar("w_FlgCol", g_.w_FlgCol, d.w_FlgCol);
        Scalar("w_FlgLtp", g_.w_FlgLtp, d.w_FlgLtp);
        Scalar("w_FlgWid", g_.w_FlgWid, d.w_FlgWid);
        Scalar("w_FlgMjs", g_.w_FlgMjs, d.w_FlgMjs);
        Scalar("w_FlgMbs", g_.w_FlgMbs, d.w_FlgMbs);
        Scalar("w_FlgFont", g_.w_FlgFont, d.w_FlgFont);
        Scalar("w_FlgPCol", g_.w_FlgPCol, d.w_FlgPCol);
        Scalar("w_FlgSCol", g_.w_FlgSCol, d.w_FlgSCol);
        Scalar("w_IPNo", g_.w_IPNo, d.w_IPNo);
        Scalar("w_LGrp", g_.w_LGrp, d.w_LGrp);
        Scalar("w_Lay", g_.w_Lay, d.w_Lay);
        Scalar("w_Col", g_.w_Col, d.w_Col);
        Scalar("w_Ltp", g_.w_Ltp, d.w_Ltp);
        Scalar("w_Wid", g_.w_Wid, d.w_Wid);
        Scalar("w_Mjs", g_.w_Mjs, d.w_Mjs);
        Scalar("w_MjsW", g_.w_MjsW, d.w_MjsW);
        Scalar("w_MjsH", g_.w_MjsH, d.w_MjsH);
        Scalar("w_MjsD", g_.w_MjsD, d.w_MjsD);
        Scalar("w_MjsC", g_.w_MjsC, d.w_MjsC);
        Scalar("w_Mbs", g_.w_Mbs, d.w_Mbs);
        Scalar("w_Font", g_.w_Font, d.w_Font);
        Scalar("w_Attr", g_.w_Attr, d.w_Attr);
        Scalar("w_CrvNo", g_.w_CrvNo, d.w_CrvNo);
        Scalar("w_CrvFl", g_.w_CrvFl, d.w_CrvFl);
        Scalar("w_DimFl", g_.w_DimFl, d.w_DimFl);
        Scalar("w_PtCol", g_.w_PtCol, d.w_PtCol);
        Scalar("w_SlCol", g_.w_SlCol, d.w_SlCol);
        // Compared through its text form, so a difference that Line() does not print stays unseen
        // here.
        const std::string sun = Line(g_.EntSunLine);
        if (sun != Line(d.EntSunLine)) Add("EntSunLine " + sun);

        Entities();
        return out_;
    }

  private:
    void Add(std::string s) { out_.push_back(std::move(s)); }

    // The field's type picks the overload. An unsigned or 64-bit field would convert equally well
    // to several of these and not compile until it gets an overload of its own.
    static std::string Value(bool v) { return v ? "1" : "0"; }
    static std::string Value(int32_t v) { return std::to_string(v); }
    static std::string Value(double v) { return Num(v); }
    static std::string Value(const std::u16string& v) { return Str(v); }

    // T is deduced from both arguments, so the value and its default must have the same type. A
    // NaN equals nothing and is therefore listed even if the default were NaN too.
    template <class T>
    void Scalar(const char* name, const T& v, const T& def) {
        if (!(v == def)) Add(std::string(name) + "=" + Value(v));
    }
    template <class T>
    void Indexed(const char* name, size_t k, const T& v, const T& def) {
        if (!(v == def)) Add(std::string(name) + "[" + std::to_string(k) + "]=" + Value(v));
    }

    // Every entity in EntNo order. The k-th entity of a kind must be the k-th EntNo entry of
    // that kind, and EntN the sum of the counts.
    void Entities() {
        // seen[k] is the index that the next entry of kind k must carry. With 16 slots the kinds 1
        // to 15 index directly, and slot 0 stays unused.
        std::vector<int32_t> seen(16, 0);
        std::vector<int32_t> counts(16, 0);
        int32_t sum = 0;
        ForEachEntKind(g_, [&](auto kind, const auto&, int32_t count) {
            counts[static_cast<size_t>(kind())] = count;
            sum += count;
        });
        // A wrong total becomes a line of the description, so the comparison with the .expected
        // text reports it without a separate assertion.
        if (sum != g_.EntN)
            Add("EntN " + std::to_string(g_.EntN) + " but counts sum to " + std::to_string(sum));
        // The second bound keeps the walk inside EntNo when EntN claims more entries than the list
        // holds.
        for (int32_t i = 0; i < g_.EntN && static_cast<size_t>(i) < g_.EntNo.size(); ++i) {
            const TJwwEntNo& e = g_.EntNo[static_cast<size_t>(i)];
            // The range test on yn must come first, since it guards the indexing of seen and
            // counts after it. Entries 1:0, 2:0, 1:1 pass when the counts allow them. In 1:0, 1:2,
            // 1:1 the middle one is reported as bad, and as seen[1] stays 1, the last is accepted
            // again. The test against counts keeps DescribeEntity from being called for an entity
            // beyond its kind's count.
            if (e.yn < 1 || e.yn > 15 || e.no != seen[static_cast<size_t>(e.yn)] ||
                e.no >= counts[static_cast<size_t>(e.yn)]) {
                Add("bad EntNo entry " + std::to_string(e.yn) + ":" + std::to_string(e.no));
                continue;
            }
            ++seen[static_cast<size_t>(e.yn)];
            Add(DescribeEntity(g_, e));
        }
    }

    // Not owned: the store must outlive the Describer.
    const TJGdata& g_;
    std::vector<std::string> out_;
};

// Both sides are compared as one text because gtest shows a line-by-line difference for strings of
// several lines. An empty list gives an empty string.
std::string Join(const std::vector<std::string>& lines) {
    std::string s;
    for (const auto& l : lines) s += l + "\n";
    return s;
}

std::vector<std::string> ReadExpected(const std::string& name) {
    std::istringstream in(ReadBytes(FixturePath("reader/" + name + ".expected")));
    std::vector<std::string> lines;
    std::string l;
    while (std::getline(in, l)) {
        // The CR goes before the test for an empty line; otherwise the blank lines of a file with
        // CR LF ends would count as expected lines.
        if (!l.empty() && l.back() == '\r') l.pop_back();
        // rfind with position 0 matches only at the start of the line. Nothing is trimmed, so
        // blanks at either end of an expected line count in the comparison.
        if (l.empty() || l.rfind("--", 0) == 0) continue;
        lines.push_back(l);
    }
    return lines;
}

// ---- The fixture table ----

struct FixtureCase {
    const char* name;   // tests/fixtures/reader/<name>.txt and <name>.expected
    const char* about;  // the behaviour it shows
};

// A new row needs both files. Its name also becomes part of the test's name, so it must be unique
// and hold only ASCII letters, digits and underscores.
const FixtureCase kFixtures[] = {
    {"environment", "environment lines, count conditions and the four-field fall-through"},
    {"attributes", "first values set Cur..., later lines only the values in force; z flags"},
    {"names", "layer group and layer numbers, states and names"},
    {"points", "indicated points with suffix codes, hhp numbers for the next entity"},
    {"polylines", "polyline groups: numbering and what closes a group"},
    {"dimensions", "pending dimension line, dimension text, what cancels a dimension"},
    {"texts", "text kinds, size kinds, text codes, fonts, tails and tabs"},
    {"entities", "circles, arcs, points, marks, blocks and their count conditions"},
    {"solids", "two-, three- and four-point reductions, round solids, solid colour"},
    {"fields", "field splitting: separators, quotes, equals signs, control characters"},
    {"numbers", "numbers that do not parse, extreme integers and hexadecimal forms"},
    {"enc_utf8", "UTF-8 mark sets MojiCode; CR LF, lone CR and lone LF end lines"},
    {"enc_ansi", "the same ASCII content without a mark leaves MojiCode false"},
    {"enc_cp932", "no mark: the ANSI code page (CP932) decodes Japanese text"},
    {"enc_utf16le", "UTF-16 little-endian with its mark"},
    {"enc_utf16be", "UTF-16 big-endian with its mark"},
    {"damaged_utf8", "invalid UTF-8 after the mark costs only the bytes it is in (U+FFFD)"},
    {"nul_bytes", "a NUL ends nothing: dropped from its line, every later line read"},
    {"utf16le_odd", "UTF-16 of odd length: every whole line read, the last byte dropped"},
    {"utf16le_nomark", "UTF-16LE without its mark, told by its NUL bytes"},
    {"utf16be_nomark_odd", "UTF-16BE without its mark and of odd length"},
};

// gtest finds this through the parameter's namespace, so it must stay beside FixtureCase. Without
// it a failing case would be shown as the raw bytes of two pointers.
void PrintTo(const FixtureCase& c, std::ostream* os) { *os << c.name; }

class ReaderFixture : public ::testing::TestWithParam<FixtureCase> {};

TEST_P(ReaderFixture, StoreMatchesExpected) {
    const FixtureCase& c = GetParam();
    TempDir dir("reader");
    // Read a copy in a temporary folder, as the tool reads its own JWC_TEMP.TXT.
    const std::string bytes = ReadBytes(FixturePath(std::string("reader/") + c.name + ".txt"));
    // An empty fixture would be read as a fresh store and could match an .expected file without
    // lines, so the test stops here.
    ASSERT_FALSE(bytes.empty()) << c.name;
    testing_support::WriteBytes(dir.path() / "JWC_TEMP.TXT", bytes);

    TJGdata g;
    // True is expected for the damaged fixtures as well: the result does not report damage in the
    // content.
    EXPECT_TRUE(g.OpenTempFile(dir.File(u"JWC_TEMP.TXT")));
    EXPECT_EQ(Join(ReadExpected(c.name)), Join(Describer(g).Describe()))
        << c.name << ": " << c.about;
}

INSTANTIATE_TEST_SUITE_P(Files, ReaderFixture, ::testing::ValuesIn(kFixtures),
                         [](const ::testing::TestParamInfo<FixtureCase>& info) {
                             return std::string(info.param.name);
                         });

// ---- Files that are missing or damaged ----

TEST(ReaderFile, MissingFileChangesNothing) {
    TempDir dir("reader");
    TJGdata g;
    // Set beforehand because a fresh store already holds false, which would hide whether the call
    // clears it.
    g.MojiCode = true;  // cleared even though nothing is read
    EXPECT_FALSE(g.OpenTempFile(dir.File(u"JWC_TEMP.TXT")));
    EXPECT_FALSE(g.MojiCode);
    EXPECT_TRUE(Describer(g).Describe().empty());
}

// On POSIX systems a folder can be opened for reading and only the read itself fails, which is a
// different failure from a missing file.
TEST(ReaderFile, FolderInsteadOfFileChangesNothing) {
    TempDir dir("reader");
    TJGdata g;
    EXPECT_FALSE(g.OpenTempFile(dir.Folder()));
    EXPECT_TRUE(Describer(g).Describe().empty());
}

struct DamagedCase {
    const char* about;
    std::string bytes;
};

// Damage costs no more than the line it is in: the circle before it is read in each case.
TEST(ReaderFile, DamagedFileKeepsEveryLine) {
    using namespace std::string_literals;
    // The literals are split on purpose. A hexadecimal escape takes every hex digit that follows,
    // so "\xBF" must end before the "c" of "ci", and "\0" before a digit "0" would be read as one
    // octal escape. The suffix s keeps the length, without which the string would end at its first
    // NUL. Both UTF-16 cases are 19 bytes long: the mark, eight whole characters "ci 0 0 5" and
    // one byte left over.
    const DamagedCase cases[] = {
        {"invalid UTF-8 after the mark",
         "\xEF\xBB\xBF"
         "ci 0 0 5\r\nlc3\r\n\xC3\x28\r\n"},
        {"truncated UTF-8 sequence at the end",
         "\xEF\xBB\xBF"
         "ci 0 0 5\r\n\xE3\x81"},
        {"UTF-8 encoded surrogate",
         "\xEF\xBB\xBF"
         "ci 0 0 5\r\n\xED\xA0\x80\r\n"},
        {"odd-length UTF-16LE",
         "\xFF\xFE"
         "c\0i\0 \0"
         "0\0 \0"
         "0\0 \0"
         "5\0\n"s},
        {"odd-length UTF-16BE",
         "\xFE\xFF"
         "\0c\0i\0 \0"
         "0\0 \0"
         "0\0 \0"
         "5\0"s},
    };
    for (const auto& c : cases) {
        TempDir dir("reader");
        testing_support::WriteBytes(dir.path() / "JWC_TEMP.TXT", c.bytes);
        TJGdata g;
        EXPECT_TRUE(g.OpenTempFile(dir.File(u"JWC_TEMP.TXT"))) << c.about;
        // The UTF-8 mark makes the reply UTF-8 whatever follows it.
        const bool utf8Mark = c.bytes.rfind("\xEF\xBB\xBF", 0) == 0;
        EXPECT_EQ(g.MojiCode, utf8Mark) << c.about;
        g.MojiCode = false;
        // ASSERT, because the next line reads element 0. It ends the whole test, so the cases
        // after a failing one are not run.
        ASSERT_EQ(g.EntCircN, 1) << c.about;
        EXPECT_EQ(g.EntCirc[0].cr, 5.0) << c.about;
    }
}

TEST(ReaderFile, EmptyFileAndMarkOnly) {
    // Inputs without any command: no bytes, a mark alone, and lines that are empty or blank. Each
    // must open successfully and leave the store as new, apart from MojiCode.
    const std::string cases[] = {"", "\xEF\xBB\xBF", "\xFF\xFE", "\r\n\r\n", "   \t\r\n\n"};
    for (const auto& bytes : cases) {
        TempDir dir("reader");
        testing_support::WriteBytes(dir.path() / "JWC_TEMP.TXT", bytes);
        TJGdata g;
        EXPECT_TRUE(g.OpenTempFile(dir.File(u"JWC_TEMP.TXT")));
        // Only the second input, the UTF-8 mark, is expected to set the flag; the UTF-16 mark is
        // not.
        EXPECT_EQ(bytes == "\xEF\xBB\xBF", g.MojiCode);
        // Already checked above, and cleared so that the UTF-8 case does not add a MojiCode line
        // to a description that must be empty.
        g.MojiCode = false;
        // PrintToString escapes the control characters and mark bytes, so a failure message shows
        // which input it was.
        EXPECT_EQ("", Join(Describer(g).Describe())) << testing::PrintToString(bytes);
    }
}

}  // namespace
