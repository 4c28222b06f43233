// The exchange file reader on hostile input: huge lines, huge field counts, NUL characters,
// values that no slot can hold and working attributes outside their ranges. The inputs are
// generated here; the sanitizer build checks that nothing is read or written out of bounds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "common/TestSupport.h"
#include "exchange/JwwGaibu.h"

namespace {

using testing_support::TempDir;
using testing_support::U16;
using testing_support::WriteBytes;

std::u16string Ascii(const std::string& s) { return std::u16string(s.begin(), s.end()); }

// " 1 2 3 ... last", each number preceded by one to three blanks or a tab.
std::string NumberedFields(int first, int last) {
    std::string s;
    for (int k = first; k <= last; ++k) {
        s += (k % 3 == 0) ? "   " : (k % 3 == 1) ? " " : "\t";
        s += std::to_string(k);
    }
    return s;
}

// " 1 2 ... k" as a name is built: one blank before each field.
std::u16string JoinedNumbers(int first, int last) {
    std::string s;
    for (int k = first; k <= last; ++k) s += " " + std::to_string(k);
    return Ascii(s);
}

std::string Utf16LE(const std::u16string& s) {
    std::string out;
    for (const char16_t c : s) {
        out += static_cast<char>(c & 0xFF);
        out += static_cast<char>(c >> 8);
    }
    return out;
}

bool NothingAdded(const TJGdata& g) { return g.EntN == 0 && g.EntNo.empty(); }

TEST(ReaderHostile, LineOfBlanksAndDigitsIsIgnored) {
    // 100,000 characters of digits and blank runs: far more than four fields, so no rule.
    std::string line;
    uint32_t x = 12345;
    while (line.size() < 100000) {
        x = x * 1103515245u + 12345u;
        const uint32_t r = (x >> 16) % 10;
        line += r < 3 ? ' ' : static_cast<char>('0' + r);
    }
    line[0] = '7';
    TJGdata g;
    g.ReadTempLine(Ascii(line));
    EXPECT_TRUE(NothingAdded(g));

    // The same line as the tail of "lgn": the name keeps 399 fields, the rest is dropped.
    g.ReadTempLine(u"lgn" + Ascii(line));
    const std::u16string& name = g.LGrpName[0];
    EXPECT_EQ(399, std::count(name.begin(), name.end(), u' '));
    EXPECT_EQ(u'7', name.front());
    EXPECT_NE(u' ', name.back());
}

TEST(ReaderHostile, FieldsBeyondTheFourHundredthAreDropped) {
    TJGdata g;
    // 10,000 fields: the name is built from f1 ... f399 only.
    g.ReadTempLine(u"lgn" + Ascii(NumberedFields(1, 9999)));
    EXPECT_EQ(JoinedNumbers(1, 399), g.LGrpName[0]);

    // Exactly 400 fields keep all of them; a trailing blank would start a 401st field, which is
    // dropped, so no empty field (and no trailing blank in the name) appears.
    g.ReadTempLine(u"lgn" + Ascii(NumberedFields(1, 399)));
    EXPECT_EQ(JoinedNumbers(1, 399), g.LGrpName[0]);
    g.ReadTempLine(u"lgn" + Ascii(NumberedFields(1, 399)) + u" ");
    EXPECT_EQ(JoinedNumbers(1, 399), g.LGrpName[0]);
    g.ReadTempLine(u"lgn" + Ascii(NumberedFields(1, 400)));
    EXPECT_EQ(JoinedNumbers(1, 399), g.LGrpName[0]);

    // The 400th field in tail mode keeps its blanks.
    g.ReadTempLine(u"lgn" + Ascii(NumberedFields(1, 398)) + u" \"a  b \"c\" ");
    EXPECT_EQ(JoinedNumbers(1, 398) + u" a  b \"c\" ", g.LGrpName[0]);

    // Four numbers followed by 9,996 more fields are no line segment; an arc takes its first
    // seven numbers from a line of 10,000 fields.
    g.ReadTempLine(Ascii(NumberedFields(1, 10000)));
    EXPECT_TRUE(NothingAdded(g));
    g.ReadTempLine(u"ci" + Ascii(NumberedFields(1, 9999)));
    ASSERT_EQ(1, g.EntArcN);
    EXPECT_EQ(1.0, g.EntArc[0].cx);
    EXPECT_EQ(7.0, g.EntArc[0].ka);
}

TEST(ReaderHostile, HrgbKeepsAtMost356Values) {
    TJGdata g;
    g.ReadTempLine(u"hrgb" + Ascii(NumberedFields(1, 1000)));
    for (size_t k = 0; k < g.RGB.size(); ++k) ASSERT_EQ(static_cast<int32_t>(k + 1), g.RGB[k]);

    TJGdata h;
    h.ReadTempLine(u"hrgb" + Ascii(NumberedFields(1, 357)));
    EXPECT_EQ(356, h.RGB[355]);
    h.ReadTempLine(u"hrgb" + Ascii(NumberedFields(1, 9)) + u" ");  // n = 11: slot 9 gets ""
    EXPECT_EQ(9, h.RGB[8]);
    EXPECT_EQ(0, h.RGB[9]);
    EXPECT_EQ(11, h.RGB[10]);  // untouched from the line before
}

TEST(ReaderHostile, FiveMegabyteLine) {
    TempDir dir("reader");
    const size_t big = 5'000'000;
    std::string bytes =
        "\xEF\xBB\xBF"
        "ch 0 0 1 0 \"";
    bytes.append(big, 'x');
    bytes += "\r\n";
    bytes.append(big, '9');  // one field of five million digits: ignored
    bytes += "\r\n";
    for (size_t k = 0; k < big / 2; ++k) bytes += "1 ";  // 2.5 million fields: ignored
    bytes += "\nci 0 0 1\n";
    WriteBytes(dir.path() / "JWC_TEMP.TXT", bytes);

    TJGdata g;
    ASSERT_TRUE(g.OpenTempFile(dir.File(u"JWC_TEMP.TXT")));
    EXPECT_TRUE(g.MojiCode);
    ASSERT_EQ(1, g.EntTextN);
    EXPECT_EQ(big, g.EntText[0].st.size());
    EXPECT_EQ(std::u16string::npos, g.EntText[0].st.find_first_not_of(u'x'));
    ASSERT_EQ(2, g.EntN);
    EXPECT_EQ(kEntCircle, g.EntNo[1].yn);
    EXPECT_EQ(1.0, g.EntCirc[0].cr);
}

TEST(ReaderHostile, NulCharacters) {
    // In a file a NUL ends nothing: it is dropped from its line and every later line is read.
    using namespace std::string_literals;
    const std::string files[] = {
        "ci 0 0 1\r\nci 0 0 2\0\r\nci 0 0 3\r\n"s,
        "\xEF\xBB\xBF"
        "ci 0 0 1\r\nci 0 0 2\0\0\0\r\nci 0 0 3\r\n"s,
        "\xFF\xFE"s + Utf16LE(u"ci 0 0 1\nci 0 0 2"s + u'\0' + u"\nci 0 0 3"s),
        Utf16LE(u"ci 0 0 1\nci 0 0 2"s + u'\0' + u"\nci 0 0 3"s),  // no mark: told by its NULs
    };
    for (const auto& bytes : files) {
        TempDir dir("reader");
        WriteBytes(dir.path() / "JWC_TEMP.TXT", bytes);
        TJGdata g;
        ASSERT_TRUE(g.OpenTempFile(dir.File(u"JWC_TEMP.TXT")));
        ASSERT_EQ(3, g.EntCircN) << testing::PrintToString(bytes);
        EXPECT_EQ(1.0, g.EntCirc[0].cr);
        EXPECT_EQ(2.0, g.EntCirc[1].cr);
        EXPECT_EQ(3.0, g.EntCirc[2].cr);
    }

    // A NUL handed to ReadTempLine is a control character like any other: dropped.
    TJGdata g;
    g.ReadTempLine(std::u16string(u"ci 0 0 5\0", 9));
    g.ReadTempLine(std::u16string(u"ci 0 \0 0 6", 10));
    g.ReadTempLine(std::u16string(u"ch 0 0 1 0 \"a\0b", 15));
    ASSERT_EQ(2, g.EntCircN);
    EXPECT_EQ(5.0, g.EntCirc[0].cr);
    EXPECT_EQ(6.0, g.EntCirc[1].cr);
    ASSERT_EQ(1, g.EntTextN);
    EXPECT_EQ(u"ab", g.EntText[0].st);
}

TEST(ReaderHostile, LoneSurrogatesAndNonCharactersAreKept) {
    TJGdata g;
    const std::u16string odd =
        std::u16string(u"lyn") + char16_t(0xDC00) + char16_t(0xFFFF) + char16_t(0xD800);
    g.ReadTempLine(odd);
    EXPECT_EQ(odd.substr(3), g.LayName[0]);
    g.ReadTempLine(U16("lg\xEF\xBC\xA1 3"));  // a full-width A is no hexadecimal digit
    EXPECT_EQ(0, g.w_LGrp);
    EXPECT_EQ(3, g.LGrpStat[0]);
}

// The reader itself keeps the layer group and layer in 0..15; when a caller has put other
// values into the working attributes, the layer lines still stay inside the tables.
TEST(ReaderHostile, WorkingAttributesOutOfRange) {
    const int32_t groups[] = {-1, 16, std::numeric_limits<int32_t>::max(),
                              std::numeric_limits<int32_t>::min()};
    for (const int32_t grp : groups) {
        TJGdata g;
        g.w_LGrp = grp;
        g.w_Lay = grp;
        g.ReadTempLine(u"lgnName");
        g.ReadTempLine(u"lynName");
        g.ReadTempLine(u"ly3 7");  // sets w_Lay 3 but has no slot for its state
        for (const auto& s : g.LGrpName) EXPECT_TRUE(s.empty());
        for (const auto& s : g.LayName) EXPECT_TRUE(s.empty());
        for (const int32_t v : g.LayStat) EXPECT_EQ(0, v);
        EXPECT_EQ(3, g.w_Lay);
    }

    TJGdata g;
    g.w_Mjs = std::numeric_limits<int32_t>::min();
    g.ReadTempLine(u"ch 0 0 1 0 x");
    ASSERT_EQ(1, g.EntTextN);
    EXPECT_EQ(2.0, g.EntText[0].mw);  // the free size, not Mojisyu

    g.w_CrvNo = std::numeric_limits<int32_t>::max();
    g.IPointN = std::numeric_limits<int32_t>::max();
    g.ReadTempLine(u"pl");
    g.ReadTempLine(u"hp1 0 0");
    EXPECT_EQ(std::numeric_limits<int32_t>::min(), g.w_CrvNo);
    EXPECT_EQ(std::numeric_limits<int32_t>::min(), g.IPointN);
}

TEST(ReaderHostile, ManyEntitiesKeepTheirOrder) {
    TempDir dir("reader");
    std::string bytes;
    for (int k = 0; k < 3001; ++k) {
        bytes += (k % 3 == 2) ? "ci 0 0 " + std::to_string(k) : "0 0 " + std::to_string(k) + " 0";
        bytes += "\r\n";
    }
    WriteBytes(dir.path() / "JWC_TEMP.TXT", bytes);
    TJGdata g;
    ASSERT_TRUE(g.OpenTempFile(dir.File(u"JWC_TEMP.TXT")));
    ASSERT_EQ(3001, g.EntN);
    EXPECT_EQ(2001, g.EntLineN);
    EXPECT_EQ(1000, g.EntCircN);
    EXPECT_EQ(3000u, g.EntLine.size());  // grown at 1, 1001 and 2001
    EXPECT_EQ(1000u, g.EntCirc.size());
    EXPECT_EQ(4000u, g.EntNo.size());
    int32_t lines = 0, circles = 0;
    for (int k = 0; k < 3001; ++k) {
        const TJwwEntNo& e = g.EntNo[static_cast<size_t>(k)];
        if (k % 3 == 2) {
            ASSERT_EQ(kEntCircle, e.yn);
            ASSERT_EQ(circles++, e.no);
            ASSERT_EQ(static_cast<double>(k), g.EntCirc[static_cast<size_t>(e.no)].cr);
        } else {
            ASSERT_EQ(kEntLine, e.yn);
            ASSERT_EQ(lines++, e.no);
            ASSERT_EQ(static_cast<double>(k), g.EntLine[static_cast<size_t>(e.no)].x2);
        }
    }
}

}  // namespace
