// The file of one line table: what it holds line by line, the round trip of every value, and the
// files it refuses (with the text that names what is wrong).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/TestSupport.h"
#include "platform/platform.h"
#include "settings/TableFile.h"

using testing_support::TempDir;
using testing_support::U16;
using testing_support::U8;

namespace {

TLineTable SampleTable() {
    TLineTable t;
    t.Comment = U16("歩道 2.3m ①");
    t.pa[1] = {true, 1150, 0, 0, false, 3, 1, 50};
    t.pa[2] = {true, -1150, 2.5, 1e-7, true, 265, 50, 30000};
    t.pa[10] = {false, 0.125, 0, 12, false, -1, -1, -1};
    t.StartCap = TCapKind::Arc;
    t.EndCap = TCapKind::Line;
    t.CornerMode = TCornerMode::Concentric;
    t.CentreR = 3000.5;
    t.Fill = TFillKind::Rgb;
    t.FillRgb = 0x00336699;  // red 0x99, green 0x66, blue 0x33
    return t;
}

std::string Join(const std::vector<std::string>& lines) {
    std::string s;
    for (const std::string& l : lines) s += l + "\r\n";
    return s;
}

// The file of the sample table as UTF-8 lines, to be damaged by the cases.
std::vector<std::string> SampleLines() {
    std::vector<std::string> out;
    for (const std::u16string& l : TableFileLines(SampleTable())) out.push_back(U8(l));
    return out;
}

TEST(TableFile, LinesInTheSettingsFilesForms) {
    const std::vector<std::string> l = SampleLines();
    ASSERT_EQ(l.size(), 87u);
    EXPECT_EQ(l[0], "[multiline table 1]");
    EXPECT_EQ(l[1], "歩道 2.3m ①");
    EXPECT_EQ(l[2], "1");       // Flg of row 1
    EXPECT_EQ(l[11], "0");      // Flg of row 10
    EXPECT_EQ(l[12], "1150");   // Kankaku of row 1
    EXPECT_EQ(l[13], "-1150");  // Kankaku of row 2
    EXPECT_EQ(l[23], "2.5");    // MaruR of row 2
    EXPECT_EQ(l[33], "1E-7");   // GyakuR of row 2, the general form
    EXPECT_EQ(l[82], "2");      // start cap: arc
    EXPECT_EQ(l[83], "1");      // end cap: line
    EXPECT_EQ(l[84], "1");      // concentric
    EXPECT_EQ(l[85], "3000.5");
    EXPECT_EQ(l[86], "rgb:996633");
    const std::string bytes = TableFileBytes(SampleTable());
    EXPECT_EQ(bytes, Join(l));  // UTF-8, CR LF, no mark
}

TEST(TableFile, EveryValueTravels) {
    std::vector<TLineTable> tables(4);
    tables[1] = SampleTable();
    tables[2].Fill = TFillKind::Colour;
    tables[2].FillColour = 9;
    tables[2].CentreR = -4;
    tables[3].Fill = TFillKind::Rgb;
    tables[3].FillRgb = 0xFFFFFF;
    tables[3].Comment = u"\U0001F600 a\u3000b";
    for (const TLineTable& t : tables) {
        const TTableFileResult r = ParseTableFile(TableFileBytes(t));
        ASSERT_TRUE(r.ok) << U8(r.error);
        EXPECT_EQ(r.table, t);
    }
}

TEST(TableFile, MarkLfAndLaterVersionsAreRead) {
    std::vector<std::string> l = SampleLines();
    std::string lf;
    for (const std::string& s : l) lf += s + "\n";
    TTableFileResult r = ParseTableFile("\xEF\xBB\xBF" + lf);
    ASSERT_TRUE(r.ok) << U8(r.error);
    EXPECT_EQ(r.table, SampleTable());
    // A later version keeps the meaning of these lines and may add lines after them.
    l[0] = "[multiline table 2]";
    l.push_back("something new");
    r = ParseTableFile(Join(l));
    ASSERT_TRUE(r.ok) << U8(r.error);
    EXPECT_EQ(r.table, SampleTable());
}

TEST(TableFile, DamagedFilesAreRefusedNamingWhatIsWrong) {
    struct Case {
        const char* what;
        size_t line;  // the line replaced (0-based)
        const char* text;
        const char* error;  // a part of the error text
    };
    const Case cases[] = {
        {"no marker", 0, "multiline table 1", "線の表のファイルではありません"},
        {"marker of version 0", 0, "[multiline table 0]", "線の表のファイルではありません"},
        {"Flg not 0 or 1", 2, "TRUE", "3行目の1行目の作図"},
        {"interval no number", 13, "abc", "14行目の2行目の間隔"},
        {"negative radius", 23, "-5", "24行目の2行目の丸めＲ"},
        {"reverse radius not finite", 32, "1E999", "33行目の1行目の逆方向R"},
        {"colour beyond the list", 53, "266", "54行目の2行目の色"},
        {"line type below -1", 62, "-2", "63行目の1行目の線種"},
        {"width beyond 30000", 72, "40000", "73行目の1行目の線幅"},
        {"width with blanks", 72, " 50", "73行目の1行目の線幅"},
        {"cap 3", 82, "3", "83行目の始端"},
        {"corner mode 2", 84, "2", "85行目の角の作り方"},
        {"centre radius no number", 85, "R", "86行目の同心のR"},
        {"fill colour 10", 86, "10", "87行目の塗り"},
        {"fill rgb short", 86, "rgb:12345", "87行目の塗り"},
        {"fill rgb not hex", 86, "rgb:12345G", "87行目の塗り"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> l = SampleLines();
        l[c.line] = c.text;
        const TTableFileResult r = ParseTableFile(Join(l));
        EXPECT_FALSE(r.ok) << c.what;
        EXPECT_NE(U8(r.error).find(c.error), std::string::npos) << c.what << ": " << U8(r.error);
    }
}

TEST(TableFile, ShortLongEmptyAndNonUtf8FilesAreRefused) {
    std::vector<std::string> l = SampleLines();
    l.resize(60);
    TTableFileResult r = ParseTableFile(Join(l));
    EXPECT_FALSE(r.ok);
    EXPECT_NE(U8(r.error).find("途中で終わっています（61行目"), std::string::npos) << U8(r.error);

    l = SampleLines();
    l.pop_back();  // the fill missing
    r = ParseTableFile(Join(l));
    EXPECT_FALSE(r.ok);
    EXPECT_NE(U8(r.error).find("87行目の塗り"), std::string::npos) << U8(r.error);

    l = SampleLines();
    l.push_back("extra");
    r = ParseTableFile(Join(l));
    EXPECT_FALSE(r.ok);
    EXPECT_NE(U8(r.error).find("88行目から後に余分な行"), std::string::npos) << U8(r.error);

    r = ParseTableFile("");
    EXPECT_FALSE(r.ok);
    EXPECT_NE(U8(r.error).find("線の表のファイルではありません"), std::string::npos);

    l = SampleLines();
    l[1] = "\x82\xA0\x82\xA2";  // a comment in Shift_JIS
    r = ParseTableFile(Join(l));
    EXPECT_FALSE(r.ok);
    EXPECT_NE(U8(r.error).find("UTF-8"), std::string::npos) << U8(r.error);
}

TEST(TableFile, WrittenAndReadThroughFilesWithNamesInAnyScript) {
    TempDir dir("tablefile");
    const std::u16string path = dir.File(U16("表 テーブル ①.txt"));
    ASSERT_TRUE(WriteTableFile(path, SampleTable()));
    EXPECT_TRUE(std::filesystem::exists(dir.path() / U16("表 テーブル ①.txt")));
    EXPECT_EQ(platform::ReadFileBytes(path), TableFileBytes(SampleTable()));
    TTableFileResult r = ReadTableFile(path);
    ASSERT_TRUE(r.ok) << U8(r.error);
    EXPECT_EQ(r.table, SampleTable());

    r = ReadTableFile(dir.File(u"missing.txt"));
    EXPECT_FALSE(r.ok);
    EXPECT_NE(U8(r.error).find("読めませんでした"), std::string::npos);
}

}  // namespace
