// Number and flag forms of unit MyFunc, and its text helpers.
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "common/TestSupport.h"
#include "platform/platform.h"
#include "util/MyFunc.h"

using testing_support::U16;
using testing_support::U8;

namespace {

// ---- TextToInt ----

struct IntCase {
    const char* text;  // UTF-8
    int32_t expected;
};

TEST(TextToInt, DecimalAndHexadecimalForms) {
    const std::vector<IntCase> cases = {
        {"42", 42},
        {"  42", 42},
        {"+7", 7},
        {"-0", 0},
        {"-15", -15},
        {"012", 12},  // a leading zero does not make it octal
        {"0", 0},
        {"2147483647", 2147483647},
        {"-2147483648", std::numeric_limits<int32_t>::min()},
        {"000000000000002147483647", 2147483647},
        {"$1f", 31},
        {"$1F", 31},
        {"0x10", 16},
        {"0X10", 16},
        {"x10", 16},
        {"X1a", 26},
        {"-$10", -16},
        {"+$10", 16},
        {"  -0x1", -1},
        {"$FFFFFFFF", -1},
        {"$80000000", std::numeric_limits<int32_t>::min()},
        {"$7FFFFFFF", 2147483647},
        {"-$80000000", std::numeric_limits<int32_t>::min()},  // negation wraps
        {"-$FFFFFFFF", 1},
        {"$000000000000FF", 255},  // leading zeros do not count towards the 32 bits
    };
    for (const auto& c : cases) EXPECT_EQ(TextToInt(U16(c.text)), c.expected) << c.text;
}

TEST(TextToInt, AnythingElseIsZero) {
    const std::vector<const char*> cases = {
        "",
        "   ",
        "42 ",
        "\t42",
        "4 2",
        "1.0",
        "1e3",
        "-",
        "+",
        "$",
        "0x",
        "x",
        "-$",
        "+-1",
        "- 1",
        "$100000000",
        "$1G",
        "0x-1",
        "2147483648",
        "-2147483649",
        "99999999999999999999",
        "00x1",
        "\xEF\xBC\x91",
        "1,000",
        "$FFFFFFFF0",
        "42\n",
        "0b101",
    };
    for (const char* c : cases) EXPECT_EQ(TextToInt(U16(c)), 0) << c;
}

TEST(TextToInt, VeryLongTextsAreReadWithoutOverflow) {
    std::u16string zeros(1000000, u'0');
    EXPECT_EQ(TextToInt(zeros + u"7"), 7);
    EXPECT_EQ(TextToInt(u"$" + zeros + u"A"), 10);
    EXPECT_EQ(TextToInt(std::u16string(1000000, u'9')), 0);
}

TEST(IntToText, DecimalWithMinusSign) {
    EXPECT_EQ(IntToText(0), u"0");
    EXPECT_EQ(IntToText(7), u"7");
    EXPECT_EQ(IntToText(-120), u"-120");
    EXPECT_EQ(IntToText(2147483647), u"2147483647");
    EXPECT_EQ(IntToText(std::numeric_limits<int32_t>::min()), u"-2147483648");
    for (int32_t v : {0, 1, -1, 99, -99, 123456789, std::numeric_limits<int32_t>::min()}) {
        EXPECT_EQ(TextToInt(IntToText(v)), v);
    }
}

TEST(IntToHexText, UnsignedUpperCaseWithoutPrefix) {
    EXPECT_EQ(IntToHexText(0), u"0");
    EXPECT_EQ(IntToHexText(10), u"A");
    EXPECT_EQ(IntToHexText(15), u"F");
    EXPECT_EQ(IntToHexText(16), u"10");
    EXPECT_EQ(IntToHexText(255), u"FF");
    EXPECT_EQ(IntToHexText(-1), u"FFFFFFFF");
    EXPECT_EQ(IntToHexText(std::numeric_limits<int32_t>::min()), u"80000000");
    for (int32_t v : {0, 10, 255, -1, 0x7ABCDEF0, std::numeric_limits<int32_t>::min()}) {
        EXPECT_EQ(TextToInt(u"$" + IntToHexText(v)), v);
    }
}

// ---- TextToFloat ----

struct FloatCase {
    std::u16string text;
    double expected;
};

TEST(TextToFloat, AcceptedForms) {
    const std::vector<FloatCase> cases = {
        {u"1.5", 1.5},
        {u"  -2.5e2", -250},
        {u".5", 0.5},
        {u"5.", 5},
        {u"1E-2", 0.01},
        {u"1e+2", 100},
        {u"+.5e1", 5},
        {u"-7", -7},
        {u"0.1", 0.1},
        {u"000123.4500", 123.45},
        {u"0.000001234e3", 0.001234},
        {u"1e0", 1},
        {u"12e-1", 1.2},
        {u"5e-324", std::numeric_limits<double>::denorm_min()},
        {u"1.7976931348623157e308", std::numeric_limits<double>::max()},
        {u"2.2250738585072014e-308", std::numeric_limits<double>::min()},
    };
    for (const auto& c : cases) EXPECT_EQ(TextToFloat(c.text), c.expected) << U8(c.text);
}

TEST(TextToFloat, ErrorsGiveZero) {
    const std::vector<const char*> cases = {
        "",    "   ", ".",    "+",     "-",    "1,5",          "1.5 ",  "\t1.5", "$10", "INF",
        "inf", "NAN", "0x10", "1.2.3", "1e",   "1e+",          "1e-",   "1E2.5", "1 5", "e5",
        "--1", "+-1", "1-",   "1d5",   "1.5f", "\xEF\xBC\x91", "1.5\n", "1e5 ",
    };
    for (const char* c : cases) {
        const double v = TextToFloat(U16(c));
        EXPECT_EQ(v, 0.0) << c;
        EXPECT_FALSE(std::signbit(v)) << c;
    }
    EXPECT_FALSE(std::signbit(TextToFloat(u"-0")));
    EXPECT_FALSE(std::signbit(TextToFloat(u"-0.0e5")));
}

// The Try forms give the same values and tell a text that gives no number from a real 0.
TEST(TryTextToFloat, TellsErrorsFromZero) {
    struct Case {
        std::u16string text;
        bool parses;
        double value;
    };
    const std::vector<Case> cases = {
        {u"", true, 0},
        {u".", true, 0},
        {u"-.", true, 0},
        {u"0", true, 0},
        {u"-0.0e5", true, 0},
        {u"  -2.5e2", true, -250},
        {u"5.", true, 5},
        {u"+.5e1", true, 5},
        {u"0e999999", true, 0},
        {u"   ", false, 0},
        {u"+", false, 0},
        {u"1,5", false, 0},
        {u"1.5 ", false, 0},
        {u"abc", false, 0},
        {u"1e", false, 0},
        {u".e5", true, 0},
        {u"e5", false, 0},
        {u"１", false, 0},
        {u"1e999", false, 0},
        {u"1e-999", false, 0},
        {u"--1", false, 0},
        {u"1.7976931348623157e308", true, std::numeric_limits<double>::max()},
    };
    for (const Case& c : cases) {
        double v = 99;
        EXPECT_EQ(TryTextToFloat(c.text, v), c.parses) << U8(c.text);
        EXPECT_EQ(v, c.value) << U8(c.text);
        if (v == 0) {
            EXPECT_FALSE(std::signbit(v)) << U8(c.text);
        }
        EXPECT_EQ(TextToFloat(c.text), c.value) << U8(c.text);
    }
    // The long path (more than 64 characters) reports its errors too.
    const std::u16string zeros(100, u'0');
    double v = 99;
    EXPECT_TRUE(TryTextToFloat(zeros + u"2.5", v));
    EXPECT_EQ(v, 2.5);
    EXPECT_FALSE(TryTextToFloat(u"1" + zeros + zeros + zeros + zeros, v));  // 1E400
    EXPECT_EQ(v, 0.0);
    EXPECT_TRUE(TryTextToFloat(zeros + zeros, v));
    EXPECT_EQ(v, 0.0);
}

TEST(TryTextToInt, TellsErrorsFromZero) {
    struct Case {
        const char* text;
        bool parses;
        int32_t value;
    };
    const Case cases[] = {
        {"", true, 0},      {"0", true, 0},           {"-0", true, 0},
        {"  42", true, 42}, {"$1f", true, 31},        {"-$80000000", true, INT32_MIN},
        {"   ", false, 0},  {"42 ", false, 0},        {"1.0", false, 0},
        {"-", false, 0},    {"$", false, 0},          {"2147483648", false, 0},
        {"abc", false, 0},  {"$100000000", false, 0},
    };
    for (const Case& c : cases) {
        int32_t v = 99;
        EXPECT_EQ(TryTextToInt(U16(c.text), v), c.parses) << c.text;
        EXPECT_EQ(v, c.value) << c.text;
        EXPECT_EQ(TextToInt(U16(c.text)), c.value) << c.text;
    }
}

TEST(TextToFloat, ResultIsCorrectlyRounded) {
    // 2^53 + 1 lies halfway between two doubles and rounds to the even one; anything above the
    // halfway point, however far down the digits, rounds up.
    EXPECT_EQ(TextToFloat(u"9007199254740993"), 9007199254740992.0);
    EXPECT_EQ(TextToFloat(u"9007199254740993.0000000001"), 9007199254740994.0);
    EXPECT_EQ(TextToFloat(u"9007199254740995"), 9007199254740996.0);
    EXPECT_EQ(TextToFloat(u"0.30000000000000004"), 0.1 + 0.2);
    EXPECT_EQ(TextToFloat(u"0.3"), 0.3);
    // The smallest subnormal and just below half of it.
    EXPECT_EQ(TextToFloat(u"2.4703282292062328e-324"), std::numeric_limits<double>::denorm_min());
    EXPECT_EQ(TextToFloat(u"2.4703282292062327e-324"), 0.0);
}

TEST(TextToFloat, DigitsFarBeyondTheFirstStillDecideTheRounding) {
    const std::u16string zeros(1000, u'0');
    // The deciding non-zero digit after a thousand zeros, behind the point and before it.
    EXPECT_EQ(TextToFloat(u"9007199254740993." + zeros + u"1"), 9007199254740994.0);
    EXPECT_EQ(TextToFloat(u"9007199254740993." + zeros), 9007199254740992.0);
    EXPECT_EQ(TextToFloat(u"9007199254740993" + zeros + u"1e-1001"), 9007199254740994.0);
    EXPECT_EQ(TextToFloat(u"9007199254740993" + zeros + u"0e-1001"), 9007199254740992.0);
}

// 2^1024 - 2^970, halfway between the largest double and 2^1024: it rounds to 2^1024, which
// is out of range; one less stays the largest double.
const char* const kOverflowThreshold =
    "1797693134862315807937289714053034150799341327100378269361737789804449682927647509466490179775"
    "8720709633028641669288791094655554785194040263065748867150582068190890200070838367627385484581"
    "7711531764475730270069855571366959622842914819860834936475292719074168444365510704342711559699"
    "508093042880177904174497792";

TEST(TextToFloat, ValuesOutsideTheRangeOfADoubleGiveZero) {
    const std::string threshold = kOverflowThreshold;
    for (const std::string& c :
         {std::string("1e999"), std::string("-1e999"), std::string("1.7976931348623159e308"),
          std::string("1e-999"), std::string("-1e-400"),
          std::string("1e99999999999999999999999999"), std::string("1e-99999999999999999999999999"),
          threshold, "-" + threshold}) {
        EXPECT_EQ(TextToFloat(U16(c)), 0.0) << c;
    }
    std::string below = threshold;
    below.back() = '1';
    EXPECT_EQ(TextToFloat(U16(below)), std::numeric_limits<double>::max());
    EXPECT_EQ(TextToFloat(U16("-" + below)), -std::numeric_limits<double>::max());
    EXPECT_EQ(TextToFloat(U16("1.7976931348623158e308")), std::numeric_limits<double>::max());
    // A zero mantissa stays zero whatever the exponent.
    EXPECT_EQ(TextToFloat(u"0e99999999999999999999"), 0.0);
}

TEST(TextToFloat, HugeTextsAreReadInOnePass) {
    const size_t n = 5'000'000;
    const std::u16string zeros(n, u'0');
    EXPECT_EQ(TextToFloat(std::u16string(n, u'7')), 0.0);  // ~7.8E4999999: out of range
    EXPECT_EQ(TextToFloat(u"1" + zeros + u"e-5000000"), 1.0);
    EXPECT_EQ(TextToFloat(u"0." + zeros + u"1e5000000"), 0.1);
    EXPECT_EQ(TextToFloat(u"0." + zeros + u"1"), 0.0);  // underflow
    EXPECT_EQ(TextToFloat(zeros + u"2.5"), 2.5);
    EXPECT_EQ(TextToFloat(u"2.5" + zeros), 2.5);
    EXPECT_EQ(TextToFloat(u"1e" + zeros + u"3"), 1000.0);
    EXPECT_EQ(TextToFloat(zeros + u"x"), 0.0);
}

double FromBits(uint64_t bits) {
    double x;
    static_assert(sizeof x == sizeof bits);
    std::memcpy(&x, &bits, sizeof x);
    return x;
}

// A random number in the accepted syntax: blanks, sign, mantissa with at least one digit,
// optional exponent (often far beyond the range of a double).
std::string RandomNumberText(std::mt19937_64& rng) {
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<uint64_t>(n)); };
    auto digits = [&](int n) {
        std::string s;
        for (int k = 0; k < n; ++k) s.push_back(static_cast<char>('0' + pick(10)));
        return s;
    };
    std::string text(static_cast<size_t>(pick(3)), ' ');
    text += std::string("  +-").substr(static_cast<size_t>(pick(4)), 1);
    if (text.back() == ' ') text.pop_back();
    std::string whole = std::string(static_cast<size_t>(pick(2) * pick(4)), '0') + digits(pick(21));
    const bool point = pick(3) != 0;
    std::string fraction =
        point ? std::string(static_cast<size_t>(pick(2) * pick(30)), '0') + digits(pick(25)) : "";
    if (whole.empty() && fraction.empty()) whole = digits(1);
    text += whole;
    if (point) text += "." + fraction;
    if (pick(4) != 0) {
        text += pick(2) ? "e" : "E";
        text += std::string("  +-").substr(static_cast<size_t>(pick(4)), 1);
        if (text.back() == ' ') text.pop_back();
        text += std::string(static_cast<size_t>(pick(3) == 0 ? pick(4) : 0), '0');
        text += std::to_string(pick(4) == 0 ? pick(10) : pick(360));
    }
    return text;
}

TEST(TextToFloat, AgreesWithStrtodOnRandomNumbers) {
    std::mt19937_64 rng(4711);
    int subnormal = 0;
    int overflow = 0;
    for (int i = 0; i < 100000; ++i) {
        const std::string text = RandomNumberText(rng);
        char* end = nullptr;
        const double expected = std::strtod(text.c_str(), &end);
        ASSERT_EQ(end, text.c_str() + text.size()) << text;
        const double got = TextToFloat(U16(text));
        if (std::isinf(expected)) {
            ++overflow;
            ASSERT_EQ(got, 0.0) << text;  // out of range reads as 0
            continue;
        }
        if (expected != 0 && std::fabs(expected) < std::numeric_limits<double>::min()) ++subnormal;
        ASSERT_EQ(got, expected) << text;
    }
    EXPECT_GT(subnormal, 100);
    EXPECT_GT(overflow, 100);
}

// Adds two non-negative decimals written in fixed notation with the same number of fraction
// digits.
std::string AddFixed(const std::string& a, const std::string& b) {
    const size_t pa = a.find('.');
    const size_t pb = b.find('.');
    const size_t width = std::max(pa, pb);
    const std::string x = std::string(width - pa, '0') + a;
    const std::string y = std::string(width - pb, '0') + b;
    std::string sum(x.size(), '0');
    int carry = 0;
    for (size_t k = x.size(); k-- > 0;) {
        if (x[k] == '.') {
            sum[k] = '.';
            continue;
        }
        const int d = (x[k] - '0') + (y[k] - '0') + carry;
        carry = d / 10;
        sum[k] = static_cast<char>('0' + d % 10);
    }
    return carry != 0 ? "1" + sum : sum;
}

std::string ExactFixed(double x) {
    std::string buf(2000, '\0');
    const auto r = std::to_chars(buf.data(), buf.data() + buf.size(), x, std::chars_format::fixed,
                                 1080);  // a double has at most 1074 fraction digits
    buf.resize(static_cast<size_t>(r.ptr - buf.data()));
    return buf;
}

TEST(TextToFloat, ExactMidpointsBetweenDoublesRoundToEven) {
    // The exact decimal value halfway between a double and the next one up, written out in
    // full, reads as the neighbour with the even mantissa; with a digit 1 appended it reads as
    // the upper neighbour, and one unit lower in its 1080th fraction digit as the lower one.
    // The texts run to more than a thousand digits, so digits far behind the first ones decide.
    std::mt19937_64 rng(99);
    int tested = 0;
    for (int i = 0; i < 1500; ++i) {
        const double lo = std::fabs(FromBits(rng()));
        const double hi = std::nextafter(lo, std::numeric_limits<double>::infinity());
        if (!std::isfinite(hi) || lo == 0) continue;
        const double halfUlp = (hi - lo) / 2;
        if (halfUlp * 2 != hi - lo) continue;  // half the gap of the smallest subnormals
        const std::string full = AddFixed(ExactFixed(lo), ExactFixed(halfUlp));
        std::string trimmed = full;
        trimmed.erase(trimmed.find_last_not_of('0') + 1);
        // One unit of the last of the 1080 fraction digits below the midpoint.
        std::string below = full;
        for (size_t k = below.size(); k-- > 0;) {
            if (below[k] == '.') continue;
            if (below[k] != '0') {
                --below[k];
                break;
            }
            below[k] = '9';
        }

        uint64_t bits;
        std::memcpy(&bits, &lo, sizeof bits);
        const double even = (bits & 1) == 0 ? lo : hi;
        for (const char* sign : {"", "-"}) {
            const double s = *sign == '-' ? -1.0 : 1.0;
            SCOPED_TRACE(std::string(sign) + trimmed.substr(0, 40));
            EXPECT_EQ(TextToFloat(U16(sign + trimmed)), s * even);
            EXPECT_EQ(TextToFloat(U16(sign + full)), s * even);
            EXPECT_EQ(TextToFloat(U16(sign + trimmed + "1")), s * hi);
            EXPECT_EQ(TextToFloat(U16(sign + full + "1")), s * hi);
            EXPECT_EQ(TextToFloat(U16(sign + below)), s * lo);
        }
        ++tested;
    }
    EXPECT_GT(tested, 1200);
}

// ---- FloatToText ----

struct FormatCase {
    double value;
    const char* expected;
};

TEST(FloatToText, GeneralFormWithFifteenDigits) {
    const std::vector<FormatCase> cases = {
        {1, "1"},
        {-2.5, "-2.5"},
        {0.1, "0.1"},
        {0.5, "0.5"},
        {100, "100"},
        {1200, "1200"},
        {12.5, "12.5"},
        {0.05, "0.05"},
        {-1234.5678, "-1234.5678"},
        {1.0 / 3, "0.333333333333333"},
        {2.0 / 3, "0.666666666666667"},
        {-2.0 / 3, "-0.666666666666667"},
        {0.1 + 0.2, "0.3"},
        {1e15 - 1, "999999999999999"},
        {123456789012345.0, "123456789012345"},
        {999999999999999.9, "1E15"},
        {999999999999999.5, "1E15"},
        {99999.99999999999, "100000"},
        {1e15, "1E15"},
        {-1e15, "-1E15"},
        {1234567890123456.0, "1.23456789012346E15"},
        {9007199254740992.0, "9.00719925474099E15"},
        {123456789012345678.0, "1.23456789012346E17"},
        {1.5e17, "1.5E17"},
        {1e100, "1E100"},
        {0.0001, "0.0001"},
        {0.00012345, "0.00012345"},
        {-0.0001, "-0.0001"},
        {0.00009999, "9.999E-5"},
        {1e-5, "1E-5"},
        {-1e-5, "-1E-5"},
        {1.5e-7, "1.5E-7"},
        {1.25e-7, "1.25E-7"},
        {1e-300, "1E-300"},
        {5e-324, "4.94065645841247E-324"},
        {1.7976931348623157e308, "1.79769313486231E308"},
        {-1.7976931348623157e308, "-1.79769313486231E308"},
        {1.7976931348623149e308, "1.79769313486231E308"},
        {1.797693134862314e308, "1.79769313486231E308"},
        {1.797693134862309e308, "1.79769313486231E308"},
        {1.79769313486230e308, "1.7976931348623E308"},
        {2.2250738585072014e-308, "2.2250738585072E-308"},
        // 0.2500000000000005 is 0.25000000000000049960…: its 18 digits end in 500, so the
        // 15th digit is rounded up although the exact 16th digit is 4.
        {0.2500000000000005, "0.250000000000001"},
        {-0.2500000000000005, "-0.250000000000001"},
        // 0.1234567890123455 is 0.12345678901234549695…: 18 digits end in 497, rounded down.
        {0.1234567890123455, "0.123456789012345"},
    };
    for (const auto& c : cases) EXPECT_EQ(U8(FloatToText(c.value)), c.expected) << c.expected;
}

TEST(FloatToText, SixteenthDigitFiveRoundsTheMagnitudeUp) {
    // These integers are exact doubles, so the digit after the 15th is exactly 5 or 4.
    EXPECT_EQ(FloatToText(1000000000000005.0), u"1.00000000000001E15");
    EXPECT_EQ(FloatToText(-1000000000000005.0), u"-1.00000000000001E15");
    EXPECT_EQ(FloatToText(2000000000000005.0), u"2.00000000000001E15");
    EXPECT_EQ(FloatToText(1000000000000004.0), u"1E15");
    EXPECT_EQ(FloatToText(100000000000000.5), u"100000000000001");
    EXPECT_EQ(FloatToText(100000000000000.25), u"100000000000000");
}

TEST(FloatToText, TheLargestDoublesAreWrittenAsNumbersThatReadBackFinite) {
    // Rounded to 15 digits, the doubles from 1.797693134862315E308 up to the largest would be
    // 1.79769313486232E308, which lies beyond the largest double and reads back as infinity.
    // They are written as the largest 15-digit value below the limit instead.
    const double max = std::numeric_limits<double>::max();
    int checked = 0;
    for (double x = max; x >= 1.797693134862315e308; x = std::nextafter(x, 0.0)) {
        for (const double v : {x, -x}) {
            const std::u16string written = FloatToText(v);
            EXPECT_EQ(U8(written), v < 0 ? "-1.79769313486231E308" : "1.79769313486231E308");
            const double back = TextToFloat(written);
            EXPECT_TRUE(std::isfinite(back)) << U8(written);
            EXPECT_EQ(back, v < 0 ? -1.79769313486231e308 : 1.79769313486231e308);
            EXPECT_EQ(FloatToText(back), written);
        }
        ++checked;
    }
    EXPECT_GE(checked, 3);
    // The double just below keeps its own rounding.
    EXPECT_EQ(FloatToText(std::nextafter(1.797693134862315e308, 0.0)), u"1.79769313486231E308");
    EXPECT_EQ(FloatToText(1.7976931348623e308), u"1.7976931348623E308");
}

TEST(FloatToText, ZeroInfinityAndNaN) {
    EXPECT_EQ(FloatToText(0.0), u"0");
    EXPECT_EQ(FloatToText(-0.0), u"0");
    EXPECT_EQ(FloatToText(std::numeric_limits<double>::infinity()), u"INF");
    EXPECT_EQ(FloatToText(-std::numeric_limits<double>::infinity()), u"-INF");
    EXPECT_EQ(FloatToText(std::numeric_limits<double>::quiet_NaN()), u"NAN");
    EXPECT_EQ(FloatToText(-std::numeric_limits<double>::quiet_NaN()), u"NAN");
}

// Significant digits of a written number, without sign, point, exponent, leading or trailing
// zeros.
std::string SignificantDigits(std::u16string_view text) {
    std::string digits;
    for (char16_t c : text) {
        if (c == u'E') break;
        if (c >= u'0' && c <= u'9' && !(digits.empty() && c == u'0')) {
            digits.push_back(static_cast<char>(c));
        }
    }
    while (!digits.empty() && digits.back() == '0') digits.pop_back();
    return digits;
}

TEST(FloatToText, FifteenDigitDecimalsSurviveTheRoundTrip) {
    // A decimal of at most 15 significant digits survives the trip through a double, so writing
    // it gives back the same digits and reading that gives back the same double.
    std::mt19937_64 rng(12345);
    std::uniform_int_distribution<int64_t> mantissa(100000000000000, 999999999999999);
    std::uniform_int_distribution<int> exponent(-300, 300);
    std::uniform_int_distribution<int> length(1, 15);
    for (int i = 0; i < 20000; ++i) {
        std::string digits = std::to_string(mantissa(rng)).substr(0, length(rng));
        std::string text = (i % 2 ? "-0." : "0.") + digits + "e" + std::to_string(exponent(rng));
        const double x = TextToFloat(U16(text));
        ASSERT_NE(x, 0.0) << text;
        const std::u16string written = FloatToText(x);
        while (digits.back() == '0') digits.pop_back();
        ASSERT_EQ(SignificantDigits(written), digits) << text << " -> " << U8(written);
        ASSERT_EQ(TextToFloat(written), x) << text << " -> " << U8(written);
        ASSERT_EQ(written[0] == u'-', x < 0) << U8(written);
    }
}

TEST(FloatToText, AnyDoubleIsWrittenWithinHalfAUnitOfTheFifteenthDigit) {
    std::mt19937_64 rng(777);
    for (int i = 0; i < 20000; ++i) {
        const uint64_t bits = rng();
        double x;
        static_assert(sizeof x == sizeof bits);
        std::memcpy(&x, &bits, sizeof x);
        if (!std::isfinite(x) || x == 0) continue;
        const std::u16string written = FloatToText(x);
        ASSERT_LE(SignificantDigits(written).size(), 15u) << U8(written);
        const double y = TextToFloat(written);
        // Reading back gives x rounded to 15 digits: within half a unit of the 15th digit (plus
        // a little for the double's own rounding) ...
        const double unit = std::pow(10.0, std::floor(std::log10(std::fabs(x))) - 14);
        if (std::isfinite(unit) && unit > 0) {
            ASSERT_LE(std::fabs(y - x), 0.5001 * unit + std::fabs(x) * 1e-16) << U8(written);
        }
        // ... and writing that again gives the same text.
        ASSERT_EQ(FloatToText(y), written);
    }
}

// The general form computed separately, by plain string arithmetic on the 18 significant digits
// that std::to_chars gives: keep 15 digits, add one unit at the 15th when the 16th is 5 or more,
// drop trailing zeros, then place the point or write an exponent.
std::string ReferenceGeneralForm(double v) {
    char buf[48];
    const auto r =
        std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific, 17);
    const std::string sci(buf, r.ptr);
    const size_t ePos = sci.find('e');
    const std::string digits = sci.substr(0, 1) + sci.substr(2, ePos - 2);
    int before = std::stoi(sci.substr(ePos + 1)) + 1;  // digits before the decimal point
    std::string kept = digits.substr(0, 15);
    if (digits.at(15) >= '5') {
        std::string sum;
        int carry = 1;
        for (auto it = kept.rbegin(); it != kept.rend(); ++it) {
            const int d = (*it - '0') + carry;
            carry = d / 10;
            sum.insert(sum.begin(), static_cast<char>('0' + d % 10));
        }
        if (carry != 0) {
            sum.insert(sum.begin(), '1');
            ++before;
        }
        kept = sum.substr(0, 15);
    }
    // Beyond the largest double, the largest 15-digit value below it.
    if (before == 309 && kept > "179769313486231") kept = "179769313486231";
    kept.erase(kept.find_last_not_of('0') + 1);
    std::string out = v < 0 ? "-" : "";
    if (before >= -3 && before <= 15) {
        if (before <= 0) return out + "0." + std::string(static_cast<size_t>(-before), '0') + kept;
        std::string whole = kept;
        if (whole.size() < static_cast<size_t>(before))
            whole.resize(static_cast<size_t>(before), '0');
        out += whole.substr(0, static_cast<size_t>(before));
        if (whole.size() > static_cast<size_t>(before)) {
            out += "." + whole.substr(static_cast<size_t>(before));
        }
        return out;
    }
    out += kept.substr(0, 1);
    if (kept.size() > 1) out += "." + kept.substr(1);
    return out + "E" + std::to_string(before - 1);
}

// Significant digits first..last (1-based) of the exact value of |x|, from to_chars.
std::string ExactDigits(double x, int last) {
    char buf[64];
    const auto r =
        std::to_chars(buf, buf + sizeof buf, std::fabs(x), std::chars_format::scientific, last - 1);
    std::string s(buf, r.ptr);
    s.erase(s.find('e'));
    s.erase(1, 1);
    return s;
}

TEST(FloatToText, AgreesWithAStringArithmeticReference) {
    std::mt19937_64 rng(20240601);
    std::vector<double> values;
    // Random bit patterns: every exponent of a double, subnormals included.
    for (int i = 0; i < 30000; ++i) values.push_back(FromBits(rng()));
    // Random mantissas with exponents around the fixed notation range 1E-4 … 1E15.
    std::uniform_int_distribution<uint64_t> biased(1023 - 40, 1023 + 60);
    for (int i = 0; i < 30000; ++i) {
        values.push_back(FromBits((rng() & 0x800FFFFFFFFFFFFFu) | (biased(rng) << 52)));
    }
    // The largest doubles, whose rounding to 15 digits would pass the largest one.
    for (double x = std::numeric_limits<double>::max(), k = 0; k < 20;
         x = std::nextafter(x, 0.0), ++k) {
        values.push_back(x);
        values.push_back(-x);
    }
    // Near-halfway values: fifteen random digits followed by a tail that puts the 16th digit at
    // or just below 5, with the neighbouring doubles.
    std::uniform_int_distribution<int64_t> mantissa(100000000000000, 999999999999999);
    std::uniform_int_distribution<int> exponent(-25, 25);
    int endsIn500 = 0;           // 18 digits end in 500
    int endsIn500FromBelow = 0;  // … although the exact 16th digit is 4
    for (int i = 0; i < 10000; ++i) {
        for (const char* tail : {"5", "4999", "49995", "499999", "5000001"}) {
            const std::string head = std::to_string(mantissa(rng));
            const std::string text = (i % 2 ? "-" : "") + head.substr(0, 1) + "." + head.substr(1) +
                                     tail + "e" + std::to_string(exponent(rng));
            const double x = std::strtod(text.c_str(), nullptr);
            for (double y : {x, std::nextafter(x, 0.0), std::nextafter(x, 2 * x)}) {
                values.push_back(y);
                const std::string d = ExactDigits(y, 18);
                if (d.compare(15, 3, "500") == 0) {
                    ++endsIn500;
                    if (ExactDigits(y, 25)[15] == '4') ++endsIn500FromBelow;
                }
            }
        }
    }
    EXPECT_GT(endsIn500, 500);
    EXPECT_GT(endsIn500FromBelow, 50);

    int compared = 0;
    for (double x : values) {
        if (!std::isfinite(x) || x == 0) continue;
        ASSERT_EQ(U8(FloatToText(x)), ReferenceGeneralForm(x)) << ExactDigits(x, 25);
        ++compared;
    }
    EXPECT_GT(compared, 100000);
}

// ---- Flags ----

TEST(TextToBool, TenSpellingsAreTrue) {
    for (const char* c : {"T", "TR", "TRU", "TRUE", "true", "True", "t", "tr", "tru", "On", "on",
                          "ON", "oN", "1", "\xEF\xBC\x91" /* １ */, "\xE2\x97\x8B" /* ○ */,
                          "\xE7\x9C\x9F" /* 真 */, "\xE6\xAD\xA3" /* 正 */}) {
        EXPECT_TRUE(TextToBool(U16(c))) << c;
    }
}

TEST(TextToBool, EverythingElseIsFalse) {
    for (const char* c :
         {"", "yes", "0", "FALSE", "F", " 1", "1 ", "TRUE ", " T", "TRUEE", "11", "ONN", "O", "-1",
          "\xE2\x97\x8F" /* ● */, "\xEF\xBD\x94" /* ｔ */, "\xE5\x81\xBD" /* 偽 */}) {
        EXPECT_FALSE(TextToBool(U16(c))) << c;
    }
}

TEST(BoolToText, OneAndZeroReadBack) {
    EXPECT_EQ(BoolToText(true), u"1");
    EXPECT_EQ(BoolToText(false), u"0");
    EXPECT_TRUE(TextToBool(BoolToText(true)));
    EXPECT_FALSE(TextToBool(BoolToText(false)));
}

// ---- Text helpers ----

TEST(TextHelpers, LengthAndCharCountCodeUnits) {
    EXPECT_EQ(TextLength(u""), 0);
    EXPECT_EQ(TextLength(u"abc"), 3);
    EXPECT_EQ(TextLength(U16("a\xF0\x9F\x98\x80")), 3);  // a surrogate pair counts twice
    EXPECT_EQ(TextChar(u"abc", 0), u"a");
    EXPECT_EQ(TextChar(u"abc", 2), u"c");
    EXPECT_EQ(TextChar(U16("\xF0\x9F\x98\x80"), 1), std::u16string(1, char16_t(0xDE00)));
    EXPECT_EQ(TextChar(u"abc", 3), u"");  // out of range: empty, not a crash
    EXPECT_EQ(TextChar(u"abc", -1), u"");
}

TEST(TextHelpers, PosFindsTheFirstExactOccurrence) {
    EXPECT_EQ(TextPos(u"ab", u"cab"), 1);
    EXPECT_EQ(TextPos(u"hp", u"hp1 0 0"), 0);
    EXPECT_EQ(TextPos(u"a", u"banana"), 1);
    EXPECT_EQ(TextPos(u"AB", u"cab"), -1);  // case matters
    EXPECT_EQ(TextPos(u"abcd", u"abc"), -1);
    EXPECT_EQ(TextPos(u"", u"abc"), -1);
    EXPECT_EQ(TextPos(u"a", u""), -1);
    EXPECT_EQ(TextPos(u"", u""), -1);
}

TEST(TextHelpers, TailAndMidClampTheirPositions) {
    EXPECT_EQ(TextTail(u"abc", 0), u"abc");
    EXPECT_EQ(TextTail(u"abc", 1), u"bc");
    EXPECT_EQ(TextTail(u"abc", 3), u"");
    EXPECT_EQ(TextTail(u"abc", 5), u"");
    EXPECT_EQ(TextTail(u"abc", -2), u"abc");
    EXPECT_EQ(TextMid(u"abc", 1, 5), u"bc");
    EXPECT_EQ(TextMid(u"abc", -1, 2), u"ab");
    EXPECT_EQ(TextMid(u"abc", 0, 1), u"a");
    EXPECT_EQ(TextMid(u"abc", 1, 0), u"");
    EXPECT_EQ(TextMid(u"abc", 1, -1), u"");
    EXPECT_EQ(TextMid(u"abc", 3, 1), u"");
    EXPECT_EQ(TextMid(u"abc", 0, 2147483647), u"abc");
}

TEST(TextHelpers, RemoveSpacesDropsBlanksAndControlCharacters) {
    EXPECT_EQ(RemoveSpaces(U16(" a\xE3\x80\x80 b\t\tc \r\n")), u"abc");
    EXPECT_EQ(RemoveSpaces(std::u16string(u"a\x01\x1F\x7F", 4) + u"b"),
              u"a\x7F"
              u"b");
    EXPECT_EQ(RemoveSpaces(std::u16string(u"x\0y", 3)), u"xy");
    // Other characters stay in order, surrogate pairs and full-width letters included.
    EXPECT_EQ(RemoveSpaces(U16("\xF0\x9F\x98\x80 \xEF\xBC\xA1\xC2\xA0")),
              U16("\xF0\x9F\x98\x80\xEF\xBC\xA1\xC2\xA0"));
    EXPECT_EQ(RemoveSpaces(u""), u"");
}

TEST(TextHelpers, IsHalfWidth) {
    for (const char* c : {" ", "a", "~", "0", "\xEF\xBD\xB1" /* ｱ */, "\xEF\xBD\xA1" /* U+FF61 */,
                          "\xEF\xBE\x9F" /* U+FF9F */}) {
        EXPECT_TRUE(IsHalfWidth(U16(c))) << c;
    }
    for (const char* c :
         {"", "\t", "\x7F", "\xE3\x81\x82" /* あ */, "\xEF\xBC\xA1" /* Ａ */,
          "\xEF\xBD\xA0" /* U+FF60 */, "\xEF\xBE\xA0" /* U+FFA0 */, "\xC3\xA9" /* é */}) {
        EXPECT_FALSE(IsHalfWidth(U16(c))) << c;
    }
}

TEST(TextHelpers, SurrogateKind) {
    const std::u16string pair = U16("\xF0\x9F\x98\x80");
    EXPECT_EQ(SurrogateKind(TextChar(pair, 0)), 1);
    EXPECT_EQ(SurrogateKind(TextChar(pair, 1)), 2);
    EXPECT_EQ(SurrogateKind(std::u16string(1, char16_t(0xD800))), 1);
    EXPECT_EQ(SurrogateKind(std::u16string(1, char16_t(0xDBFF))), 1);
    EXPECT_EQ(SurrogateKind(std::u16string(1, char16_t(0xDC00))), 2);
    EXPECT_EQ(SurrogateKind(std::u16string(1, char16_t(0xDFFF))), 2);
    EXPECT_EQ(SurrogateKind(std::u16string(1, char16_t(0xD7FF))), 0);
    EXPECT_EQ(SurrogateKind(std::u16string(1, char16_t(0xE000))), 0);
    EXPECT_EQ(SurrogateKind(u"a"), 0);
}

// ---- Colour and keyboard ----

TEST(MakeRGB, RedLowGreenMiddleBlueHigh) {
    EXPECT_EQ(MakeRGB(255, 0, 0), 0x0000FF);
    EXPECT_EQ(MakeRGB(0, 255, 0), 0x00FF00);
    EXPECT_EQ(MakeRGB(0, 0, 255), 0xFF0000);
    EXPECT_EQ(MakeRGB(1, 2, 3), 0x030201);
    EXPECT_EQ(MakeRGB(255, 255, 255), 16777215);
    EXPECT_EQ(MakeRGB(300, 0, 0), 300);                                    // not masked
    EXPECT_EQ(MakeRGB(0, 0, 32768), std::numeric_limits<int32_t>::min());  // wraps, no overflow
}

TEST(EscapePressed, FollowsTheKeyboardState) {
    platform::SetEscapeKeyOverride(true);
    EXPECT_TRUE(EscapePressed());
    platform::SetEscapeKeyOverride(false);
    EXPECT_FALSE(EscapePressed());
    platform::SetEscapeKeyOverride(std::nullopt);
}

}  // namespace
