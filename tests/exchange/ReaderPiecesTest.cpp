// OpenTempFile reads the exchange file in pieces, in two passes (check and count, then apply),
// with every entity array sized before the second. The reference is the reader it replaced, kept
// here: the whole file read at once, cut into lines by LineReader and applied line by line. On
// random files larger than several pieces (random keywords, numbers, texts, separators, every
// kind of line break, lines across piece boundaries, NUL, non-ASCII text, UTF-8 with and without
// its mark, invalid UTF-8) both must leave the same store. The lines of UTF-8, and those of ASCII
// in the ANSI code page, are applied from their bytes; the reference decodes every line first,
// so these files also compare the bytes' field splitting and number reading with the decoded
// text's.
#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "common/TestSupport.h"
#include "exchange/JwwGaibu.h"
#include "platform/platform.h"
#include "util/LineFile.h"

using testing_support::TempDir;
using testing_support::WriteBytes;

namespace {

// The former OpenTempFile, reading every line as the exchange file is read.
bool ReferenceOpen(TJGdata& g, const std::u16string& fn) {
    g.MojiCode = false;
    if (!platform::FileExists(fn)) return false;
    const std::optional<std::string> bytes = platform::ReadFileBytes(fn);
    if (!bytes) return false;
    LineReader lines(*bytes, InvalidUtf8::EveryLine);
    g.MojiCode = lines.Encoding() == TextEncoding::Utf8;
    if (!lines.Decodable()) return false;
    std::u16string line;
    while (lines.Next(line)) g.ReadTempLine(line);
    return true;
}

// Every field the reader writes, and every entity array with its count and length.
void ExpectSameStore(const TJGdata& a, const TJGdata& b, const std::string& what) {
#define ML_SAME(field) EXPECT_EQ(a.field, b.field) << what << ": " #field
    ML_SAME(MojiCode);
    ML_SAME(Jikukaku);
    ML_SAME(ZumenFile);
    ML_SAME(LGrpScale);
    ML_SAME(ZumenXsize);
    ML_SAME(ZumenYsize);
    ML_SAME(Mojisyu);
    ML_SAME(RGB);
    ML_SAME(Zusun);
    ML_SAME(AreaX1);
    ML_SAME(AreaY1);
    ML_SAME(AreaX2);
    ML_SAME(AreaY2);
    ML_SAME(CurLGrp);
    ML_SAME(CurLay);
    ML_SAME(CurCol);
    ML_SAME(CurLtp);
    ML_SAME(CurWid);
    ML_SAME(CurMjs);
    ML_SAME(CurMjsW);
    ML_SAME(CurMjsH);
    ML_SAME(CurMjsD);
    ML_SAME(CurMjsC);
    ML_SAME(CurFont);
    ML_SAME(IPoints);
    ML_SAME(IPointN);
    ML_SAME(WidF);
    ML_SAME(LGrpStat);
    ML_SAME(LGrpName);
    ML_SAME(LayStat);
    ML_SAME(LayName);
    ML_SAME(EntN);
    ML_SAME(EntNo);
    ML_SAME(EntSunLine);
    ML_SAME(w_FlgLGrp);
    ML_SAME(w_FlgLay);
    ML_SAME(w_FlgCol);
    ML_SAME(w_FlgLtp);
    ML_SAME(w_FlgWid);
    ML_SAME(w_FlgMjs);
    ML_SAME(w_IPNo);
    ML_SAME(w_LGrp);
    ML_SAME(w_Lay);
    ML_SAME(w_Col);
    ML_SAME(w_Ltp);
    ML_SAME(w_Wid);
    ML_SAME(w_Mjs);
    ML_SAME(w_MjsW);
    ML_SAME(w_MjsH);
    ML_SAME(w_MjsD);
    ML_SAME(w_MjsC);
    ML_SAME(w_Mbs);
    ML_SAME(w_Font);
    ML_SAME(w_Attr);
    ML_SAME(w_CrvNo);
    ML_SAME(w_CrvFl);
    ML_SAME(w_DimFl);
    ML_SAME(w_PtCol);
    ML_SAME(w_SlCol);
#undef ML_SAME
    ForEachEntKind(a, [&](auto kind, const auto& arr, int32_t count) {
        const auto& other = b.*EntKind<kind()>::array;
        EXPECT_EQ(count, b.*EntKind<kind()>::count) << what << ": count of kind " << kind();
        EXPECT_EQ(arr, other) << what << ": records of kind " << kind();
    });
}

// A random exchange file of about size bytes, in the host's form with random damage.
std::string RandomFile(std::mt19937& rng, size_t size, bool mark, bool nonAscii) {
    static const char* const kKeys[] = {
        "", "", "", "", "ci", "ci", "pt", "BL", "sl", "sl", "sc", "se", "so", "sg", "ch", "cs",
        "cv", "c2", "msg", "pl", "#", "lg3", "lyA", "lc10", "lc5", "lt2", "lw4", "cn3", "cn0",
        "cc2", "cn$Font", "pn7", "z1", "z4", "hp5", "hp7ln", "hhp3ci", "hk", "hs", "hzs", "hcw",
        "hcc", "bz", "hn", "hrgb", "lgn", "lyn", "file=x.jww", "pq", "#x",
        // keywords with text of their own, in the fields' bytes
        "hp\xE5\xAF\xB8"
        "1ci",
        "hhp2\xE5\xAF\xB8"
        "ch",
        "cc\xE5\xAF\xB8", "lyn\xE5\xAF\xB8", "cn$\xEF\xBC\xAD",
        "\xE5\xAF\xB8"
        "file=\xE5\xAF\xB8",
        "c\x01i", " ci", "\"ci"};
    static const char* const kTexts[] = {"abc", "\"q\" = r", "\xE5\xAF\xB8\xE6\xB3\x95 10",
                                         "\xEF\xBD\x81", "x\ty"};
    static const char* const kBreaks[] = {"\r\n", "\r\n", "\r\n", "\n", "\r"};
    std::uniform_int_distribution<int> fieldCount(0, 10);
    std::string s = mark ? "\xEF\xBB\xBF" : "";
    while (s.size() < size) {
        s += kKeys[rng() % std::size(kKeys)];
        const int n = fieldCount(rng);
        for (int k = 0; k < n; ++k) {
            s += rng() % 8 == 0 ? "\t" : " ";
            if (rng() % 20 == 0) s += " ";
            if (rng() % 10 == 0) {
                // A field that is no plain decimal, or that splits unusually.
                static const char* const kOdd[] = {
                    "+5", "1e3", "-2.5E-2", "inf", "nan", ".", "-", "7.", "a\"b c", "x=y z", "\x01",
                    "5\x7F", "\"", "\"\"", "=", "$1F", "0x10", "\xEF\xBC\x91", "1\v2", "ln",
                    "ci\xE5\xAF\xB8",
                    // long fields whose stop falls anywhere in a word of eight bytes
                    "123456789\"x y", "12345678901=5 6", "1234567\x7F\x80\x81z12345",
                    "\xE5\xAF\xB8\xE5\xAF\xB8\xE5\xAF\xB8\"q", "123456789012345\x1F;6"};
                s += kOdd[rng() % std::size(kOdd)];
                continue;
            }
            const int v = static_cast<int>(rng() % 2000) - 1000;
            s += std::to_string(v);
            if (rng() % 3 == 0) s += "." + std::to_string(rng() % 1000);
        }
        if (rng() % 6 == 0) {
            s += " \"";
            s += nonAscii ? kTexts[rng() % std::size(kTexts)] : "text";
        }
        s += kBreaks[rng() % std::size(kBreaks)];
        if (rng() % 400 == 0) s += std::string(70000, 'y');  // a line longer than a piece
    }
    return s;
}

TEST(ReaderPieces, SameStoreAsReadingTheWholeFile) {
    TempDir dir;
    const std::u16string fn = dir.File(u"JWC_TEMP.TXT");
    for (unsigned seed = 1; seed <= 12; ++seed) {
        std::mt19937 rng(seed);
        const bool mark = seed % 3 != 0;
        std::string bytes = RandomFile(rng, 150'000 + rng() % 100'000, mark, seed % 2 == 0);
        if (seed == 5) bytes[100'000] = '\0';                               // a NUL in its line
        if (seed == 7) bytes += std::string(1, '\0') + "\xFF after a NUL";  // invalid, after NUL
        if (seed == 8) bytes.insert(90'000, "\xC3");  // invalid UTF-8 (or a lone ANSI byte)
        WriteBytes(dir.path() / "JWC_TEMP.TXT", bytes);
        TJGdata pieces;
        TJGdata whole;
        const std::string what = "seed " + std::to_string(seed);
        EXPECT_EQ(pieces.OpenTempFile(fn), ReferenceOpen(whole, fn)) << what;
        ExpectSameStore(pieces, whole, what);
    }
}

// A piece boundary at 65536 bytes (for every piece size that divides it): a CR LF, a character
// of UTF-8, a line and a NUL cut apart there.
TEST(ReaderPieces, BreaksAndCharactersAcrossPieceBoundaries) {
    constexpr size_t kPiece = 65536;
    TempDir dir;
    const std::u16string fn = dir.File(u"JWC_TEMP.TXT");
    struct Case {
        const char* name;
        std::string at;  // the bytes that straddle the boundary
        size_t before;   // how many of them come before it
    };
    const Case cases[] = {
        {"CR LF", "\r\n", 1},
        {"CR then a line", "\rci 0 0 5\r\n", 1},
        {"UTF-8 character", "ch 0 0 1 0 \"\xE5\xAF\xB8\r\n", 13},
        {"segment", "1 2 3 4\r\n", 3},
        {"NUL", std::string("\0\r\n0 0 1 1\r\n", 12), 0},
    };
    for (const bool mark : {true, false}) {
        for (const Case& c : cases) {
            std::string bytes = mark ? "\xEF\xBB\xBF" : "";
            while (bytes.size() + 200 < kPiece - c.before) bytes += "0 0 100 0\r\n";
            bytes += "lgn ";
            bytes += std::string(kPiece - c.before - bytes.size() - 2, 'n');
            bytes += "\r\n";
            bytes += std::string_view(c.at.data(), c.at.size());
            bytes += "ci 1 1 1\r\nlast line without a break";
            ASSERT_EQ(bytes.substr(kPiece - c.before, c.at.size()), c.at) << c.name;
            WriteBytes(dir.path() / "JWC_TEMP.TXT", bytes);
            TJGdata pieces;
            TJGdata whole;
            EXPECT_EQ(pieces.OpenTempFile(fn), ReferenceOpen(whole, fn)) << c.name;
            ExpectSameStore(pieces, whole, c.name);
        }
    }
}

}  // namespace
