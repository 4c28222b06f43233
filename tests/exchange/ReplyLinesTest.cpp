// The reply buffer's compact storage against the buffer it replaced, kept here as the reference:
// a vector of UTF-16 lines written by EncodeLines. On random lines (ASCII, other characters of
// the basic plane, surrogate pairs, lone surrogates, line breaks and NUL inside a line, empty and
// long lines) both must give the same lines back, the same slot count and the same file bytes,
// in UTF-8 and in the ANSI code page.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "common/TestSupport.h"
#include "exchange/JwwGaibu.h"
#include "exchange/ReplyLines.h"
#include "util/LineFile.h"

using testing_support::ReadBytes;
using testing_support::TempDir;

namespace {

// The reference: the buffer as a vector of lines growing by the store's rule.
struct ReferenceBuffer {
    std::vector<std::u16string> lines;
    int32_t count = 0;
    void Append(std::u16string_view s) { GrowAppend(lines, count) = std::u16string(s); }
    std::string File(bool utf8) const {
        return EncodeLines(lines.data(), static_cast<size_t>(count), utf8);
    }
};

// A random line; kind chooses which characters it may hold.
std::u16string RandomLine(std::mt19937& rng, int kind) {
    static const char16_t kSamples[] = {u'a',   u' ',   u'"',   u'0',   u'\r',  u'\n',
                                        u'\0',  0x00E9, 0x07FF, 0x0800, 0x30B4, 0xFF2D,
                                        0xFFFD, 0xD83D, 0xDE00, 0xDBFF, 0xDC00, u'\t'};
    std::uniform_int_distribution<int> length(0, kind == 0 ? 80 : 30);
    std::uniform_int_distribution<int> ascii(0x20, 0x7E);
    std::uniform_int_distribution<size_t> sample(0, std::size(kSamples) - 1);
    std::u16string s;
    const int n = rng() % 50 == 0 ? 5000 : length(rng);
    for (int i = 0; i < n; ++i) {
        if (kind == 0 || rng() % 3 != 0) {
            s.push_back(static_cast<char16_t>(ascii(rng)));
        } else if (kind == 1 && rng() % 2 == 0) {
            s += u"\U0001F600";  // a surrogate pair
        } else {
            s.push_back(kSamples[sample(rng)]);
        }
    }
    return s;
}

class ReplyLinesEquivalence : public ::testing::TestWithParam<int> {};

TEST_P(ReplyLinesEquivalence, SameLinesSlotsAndFileAsTheVectorOfLines) {
    const int kind = GetParam();  // 0 ASCII only, 1 also pairs, 2 also lone surrogates
    TempDir dir;
    for (unsigned seed = 1; seed <= 6; ++seed) {
        std::mt19937 rng(seed * 97 + static_cast<unsigned>(kind));
        TReplyLines lines;
        ReferenceBuffer ref;
        const int n = static_cast<int>(rng() % 4000);
        for (int i = 0; i < n; ++i) {
            std::u16string line = RandomLine(rng, kind);
            if (kind == 1) {
                // No lone surrogates: cut a pair that the line would split.
                for (size_t k = 0; k < line.size(); ++k) {
                    const bool high = line[k] >= 0xD800 && line[k] <= 0xDBFF;
                    const bool low = line[k] >= 0xDC00 && line[k] <= 0xDFFF;
                    const bool paired = high && k + 1 < line.size() && line[k + 1] >= 0xDC00 &&
                                        line[k + 1] <= 0xDFFF;
                    if (paired) {
                        ++k;
                    } else if (high || low) {
                        line[k] = u'x';
                    }
                }
            }
            lines.Append(line);
            ref.Append(line);
            ASSERT_EQ(lines.Slots(), ref.lines.size()) << "line " << i;
        }
        ASSERT_EQ(lines.Count(), static_cast<size_t>(ref.count));
        for (int i = 0; i < ref.count; ++i) {
            ASSERT_EQ(lines[static_cast<size_t>(i)], ref.lines[static_cast<size_t>(i)])
                << "seed " << seed << ", line " << i;
        }
        EXPECT_EQ(lines.Line(lines.Count()), u"") << "no line after the last";
        for (const bool utf8 : {true, false}) {
            const auto fn = dir.File(u"reply.txt");
            ASSERT_TRUE(lines.Save(fn, utf8));
            EXPECT_EQ(ReadBytes(dir.path() / "reply.txt"), ref.File(utf8))
                << "seed " << seed << (utf8 ? ", UTF-8" : ", ANSI");
        }
        // A copy holds the same lines.
        const TReplyLines copy = lines;
        ASSERT_EQ(copy.Count(), lines.Count());
        for (size_t i = 0; i < copy.Count(); i += 37) EXPECT_EQ(copy[i], lines[i]);
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, ReplyLinesEquivalence, ::testing::Values(0, 1, 2));

TEST(ReplyLines, ClearReleasesEverythingAndStartsOver) {
    TReplyLines lines;
    for (int i = 0; i < 3000; ++i) lines.Append(u"0 0 1 1");
    lines.Append(u"\xD800");
    lines.Clear();
    EXPECT_EQ(lines.Count(), 0u);
    EXPECT_EQ(lines.SlotCapacity(), 0u);
    lines.Append(u"x");
    EXPECT_EQ(lines[0], u"x");
    TempDir dir;
    ASSERT_TRUE(lines.Save(dir.File(u"r.txt"), true));
    EXPECT_EQ(ReadBytes(dir.path() / "r.txt"), "\xEF\xBB\xBFx\r\n");
}

}  // namespace
