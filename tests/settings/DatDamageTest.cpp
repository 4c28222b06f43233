// What reading a damaged settings file reports, what it still reads, and that saving over it
// keeps it as ".bak" first: each case one kind of damage done to the bytes of a whole file.
#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "common/LineTablePrint.h"
#include "common/TestSupport.h"
#include "settings/LineTables.h"
#include "settings/SettingsBlock.h"

using testing_support::ReadBytes;
using testing_support::TempDir;
using testing_support::U16;
using testing_support::WriteBytes;

namespace {

// Settings with Japanese comments and, in the block, caps, concentric corners and fills.
TLineSettings Whole() {
    TLineSettings s;
    s.Fmx = 120;
    s.Fmy = 80;
    s.LinN = 7;
    for (int t = 1; t <= kTableCount; ++t) {
        TLineTable& tb = s.LinTbl[static_cast<size_t>(t)];
        tb.Comment = U16("道路 ") + std::u16string(1, static_cast<char16_t>(u'A' + t % 26));
        tb.pa[static_cast<size_t>(t % 10 + 1)] = {true, t * 1.5, 2, 3, false, t, 2, 1};
        tb.StartCap = t % 2 == 1 ? TCapKind::Line : TCapKind::None;
        tb.EndCap = t % 3 == 0 ? TCapKind::Arc : TCapKind::None;
        if (t % 4 == 0) {
            tb.CornerMode = TCornerMode::Concentric;
            tb.CentreR = t;
        }
        if (t % 5 == 0) {
            tb.Fill = TFillKind::Colour;
            tb.FillColour = t % 9 + 1;
        }
    }
    return s;
}

// The settings the block holds, each table's.
struct TBlockValues {
    TCapKind start, end;
    TCornerMode mode;
    double centre;
    TFillKind fill;
    bool operator==(const TBlockValues&) const = default;
};

std::vector<TBlockValues> BlockValues(const TLineSettings& s) {
    std::vector<TBlockValues> v;
    for (int t = 1; t <= kTableCount; ++t) {
        const TLineTable& tb = s.LinTbl[static_cast<size_t>(t)];
        v.push_back({tb.StartCap, tb.EndCap, tb.CornerMode, tb.CentreR, tb.Fill});
    }
    return v;
}

// The byte offset of the line break that ends line n (1-based) of a file with CR LF breaks.
size_t EndOfLine(const std::string& bytes, int n) {
    size_t at = 0;
    for (int i = 0; i < n; ++i) at = bytes.find("\r\n", at) + (i + 1 < n ? 2 : 0);
    return at;
}

// The offset where line n (1-based) begins.
size_t StartOfLine(const std::string& bytes, int n) {
    return n == 1 ? 3 : EndOfLine(bytes, n - 1) + 2;
}

// What the reading gives besides the damage.
enum class Reads {
    Whole,       // every value as written
    BlockWhole,  // the block's values as written (the fixed lines after the damage may not be)
    NoBlock,     // the block's values are the defaults
    AnyValues,   // nothing to say about the values
};

TEST(DatDamage, EachDamageIsReportedAndSavingOverKeepsTheFileAsBak) {
    TempDir dir("dmg");
    const std::u16string path = dir.File(u"multiline.dat");
    ASSERT_TRUE(SaveDatFile(path, Whole()));
    const std::string whole = ReadBytes(dir.path() / "multiline.dat");
    const int blockLine = kDatFileLines + 1;  // the marker's line
    const int table5 = 3 + 4 * kTableBlockLines + 1;
    const int table20 = 3 + 19 * kTableBlockLines + 1;
    struct Case {
        const char* what;
        std::function<std::string(std::string)> damage;
        TDatDamage want;
        Reads reads;
    };
    const std::vector<Case> cases = {
        {"a whole file", [](std::string b) { return b; }, {}, Reads::Whole},
        {"valid UTF-8 without its mark",
         [](std::string b) { return b.substr(3); },
         {},
         Reads::Whole},
        {"one bit flipped in the mark's last byte",
         [](std::string b) {
             b[2] = static_cast<char>(b[2] ^ 0x01);
             return b;
         },
         {.Mark = true},
         Reads::Whole},
        {"one bit flipped in the mark's first byte",
         [](std::string b) {
             b[0] = static_cast<char>(b[0] ^ 0x10);
             return b;
         },
         {.Mark = true},
         Reads::Whole},
        {"the mark's last byte lost",
         [](std::string b) { return b.erase(2, 1); },
         {.Mark = true},
         Reads::Whole},
        {"a byte inserted between a CR and its LF in table 5",
         [&](std::string b) { return b.insert(EndOfLine(b, table5 + 12) + 1, "7"); },
         {.Extra = 1},
         Reads::BlockWhole},
        {"a line lost in table 40",
         [&](std::string b) {
             const size_t at = StartOfLine(b, kDatFileLines - 5);
             return b.erase(at, EndOfLine(b, kDatFileLines - 5) + 2 - at);
         },
         {.Missing = 1},
         Reads::BlockWhole},
        {"cut short in table 20",
         [&](std::string b) { return b.substr(0, StartOfLine(b, table20)); },
         {.Missing = kDatFileLines - table20 + 1},
         Reads::NoBlock},
        {"cut short in the block",
         [&](std::string b) { return b.substr(0, StartOfLine(b, blockLine + 100)); },
         {.Missing = kDatAddedBlockLines - 100},
         Reads::AnyValues},
        {"a line added after the block",
         [](std::string b) { return b + "0\r\n"; },
         {.Extra = 1},
         Reads::Whole},
        {"an invalid byte in table 5's comment",
         [&](std::string b) { return b.insert(StartOfLine(b, table5), "\xFF"); },
         {.Bytes = true},
         Reads::AnyValues},
        {"a NUL in table 5's comment",
         [&](std::string b) { return b.insert(StartOfLine(b, table5), std::string(1, '\0')); },
         {.Bytes = true},
         Reads::AnyValues},
        {"an empty file",
         [](const std::string&) { return std::string(); },
         {.Missing = kDatFileLines},
         Reads::NoBlock},
    };
    const TLineSettings written = Whole();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string damaged = c.damage(whole);
        std::filesystem::remove(dir.path() / "multiline.dat.bak");
        WriteBytes(dir.path() / "multiline.dat", damaged);
        TLineSettings s;
        OpenDatFile(path, s);
        EXPECT_EQ(s.Kept.Damage, c.want);
        EXPECT_FALSE(s.Kept.Unreadable);
        switch (c.reads) {
            case Reads::Whole: {
                TLineSettings read = s;
                read.Kept = {};
                EXPECT_EQ(read, written);
                break;
            }
            case Reads::BlockWhole:
                EXPECT_TRUE(BlockValues(s) == BlockValues(written));
                EXPECT_EQ(s.LinTbl[1], written.LinTbl[1]);  // before the damage
                break;
            case Reads::NoBlock:
                EXPECT_TRUE(BlockValues(s) == BlockValues(TLineSettings{}));
                break;
            case Reads::AnyValues:
                break;
        }
        // Saving over it keeps the damaged bytes first, then saves what was read.
        ASSERT_TRUE(SaveDatFile(path, s));
        EXPECT_EQ(std::filesystem::exists(dir.path() / "multiline.dat.bak"), c.want.Any());
        if (c.want.Any()) {
            EXPECT_TRUE(ReadBytes(dir.path() / "multiline.dat.bak") == damaged);
        }
        TLineSettings back;
        OpenDatFile(path, back);
        EXPECT_FALSE(back.Kept.KeepsBackup());
        s.Kept = {};
        EXPECT_EQ(back, s);
    }
}

TEST(DatDamage, ASettingsFileOfAnySizeIsReadOnlyAsFarAsItsLinesGo) {
    // A whole file followed by junk: the tables as written, the junk reported (and kept as .bak
    // on the next save), however large it is.
    TempDir dir("dmg");
    const std::u16string path = dir.File(u"multiline.dat");
    ASSERT_TRUE(SaveDatFile(path, Whole()));
    std::string bytes = ReadBytes(dir.path() / "multiline.dat");
    const size_t whole = bytes.size();
    while (bytes.size() < whole + kDatReadBytes + 1000) bytes += "junk\r\n";
    WriteBytes(dir.path() / "multiline.dat", bytes);
    TLineSettings s;
    OpenDatFile(path, s);
    EXPECT_GE(s.Kept.Damage.Extra, 1);
    s.Kept = {};
    EXPECT_EQ(s, Whole());
}

}  // namespace
