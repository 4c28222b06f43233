// FloatToText and TextToFloat against the straightforward algorithms they replaced, kept here as
// references: the fast paths (shortest digits for writing, one buffer on the stack for reading)
// must give the same text and the same double for every input.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "common/TestSupport.h"
#include "util/MyFunc.h"

using testing_support::U16;
using testing_support::U8;

namespace {

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// The general form from the 18 digits that to_chars gives with precision 17, rounded half up
// at the 15th, written through an array of digits.
std::u16string ReferenceFloatToText(double v) {
    if (v != v) return u"NAN";
    if (v == 0) return u"0";
    if (v > 1.7976931348623157e308) return u"INF";
    if (v < -1.7976931348623157e308) return u"-INF";
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, 17);
    const std::string_view sci(buf, static_cast<size_t>(r.ptr - buf));
    size_t p = 0;
    const bool negative = sci[p] == '-';
    if (negative) ++p;
    std::array<int, 18> d{};
    int count = 0;
    for (; p < sci.size() && sci[p] != 'e'; ++p) {
        if (sci[p] >= '0' && sci[p] <= '9' && count < 18) d[count++] = sci[p] - '0';
    }
    int x = 0;
    std::from_chars(sci.data() + p + 1 + (sci[p + 1] == '+' ? 1 : 0), sci.data() + sci.size(), x);
    if (d[15] >= 5) {
        int k = 14;
        while (k >= 0 && d[k] == 9) d[k--] = 0;
        if (k >= 0) {
            ++d[k];
        } else {
            d[0] = 1;
            ++x;
        }
    }
    // Past the largest double: the largest 15-digit value below it.
    static constexpr std::array<int, 15> kLargest = {1, 7, 9, 7, 6, 9, 3, 1, 3, 4, 8, 6, 2, 3, 1};
    if (x == 308 &&
        std::lexicographical_compare(kLargest.begin(), kLargest.end(), d.begin(), d.begin() + 15)) {
        std::copy(kLargest.begin(), kLargest.end(), d.begin());
    }
    int digitCount = 15;
    while (digitCount > 1 && d[digitCount - 1] == 0) --digitCount;
    std::u16string out;
    if (negative) out.push_back(u'-');
    auto digitChar = [&](int k) { return static_cast<char16_t>(u'0' + d[k]); };
    const int e = x + 1;
    if (e >= -3 && e <= 15) {
        if (e > 0) {
            for (int k = 0; k < e; ++k) out.push_back(k < digitCount ? digitChar(k) : u'0');
            if (digitCount > e) {
                out.push_back(u'.');
                for (int k = e; k < digitCount; ++k) out.push_back(digitChar(k));
            }
        } else {
            out += u"0.";
            out.append(static_cast<size_t>(-e), u'0');
            for (int k = 0; k < digitCount; ++k) out.push_back(digitChar(k));
        }
        return out;
    }
    out.push_back(digitChar(0));
    if (digitCount > 1) {
        out.push_back(u'.');
        for (int k = 1; k < digitCount; ++k) out.push_back(digitChar(k));
    }
    out.push_back(u'E');
    out += U16(std::to_string(x));
    return out;
}

// Every text reduced to "d.ddd…e<exp>" (at most 800 digits and a sticky one) and read by
// from_chars in scientific form.
double ReferenceTextToFloat(std::u16string_view s) {
    size_t i = 0;
    const size_t n = s.size();
    while (i < n && s[i] == u' ') ++i;
    bool negative = false;
    if (i < n && (s[i] == u'+' || s[i] == u'-')) {
        negative = s[i] == u'-';
        ++i;
    }
    std::string digits;
    bool sticky = false;
    int64_t pointShift = 0;
    int64_t leadingZeros = 0;
    bool anyDigit = false;
    bool seenPoint = false;
    for (; i < n; ++i) {
        const char16_t c = s[i];
        if (IsDigit(c)) {
            anyDigit = true;
            if (digits.empty() && c == u'0') {
                if (seenPoint) ++leadingZeros;
                continue;
            }
            if (digits.size() < 800) {
                digits.push_back(static_cast<char>(c));
            } else if (c != u'0') {
                sticky = true;
            }
            if (!seenPoint) ++pointShift;
        } else if (c == u'.' && !seenPoint) {
            seenPoint = true;
        } else {
            break;
        }
    }
    if (!anyDigit && !seenPoint) return 0;
    int64_t exponent = 0;
    if (i < n && (s[i] == u'E' || s[i] == u'e')) {
        ++i;
        bool expNegative = false;
        if (i < n && (s[i] == u'+' || s[i] == u'-')) {
            expNegative = s[i] == u'-';
            ++i;
        }
        if (i >= n || !IsDigit(s[i])) return 0;
        for (; i < n && IsDigit(s[i]); ++i) {
            exponent = std::min<int64_t>(exponent * 10 + (s[i] - u'0'), 1000000000000000);
        }
        if (expNegative) exponent = -exponent;
    }
    if (i != n) return 0;
    if (digits.empty()) return 0;
    const int64_t e10 = pointShift - leadingZeros + exponent - 1;
    if (e10 > 100000 || e10 < -100000) return 0;
    std::string text;
    if (negative) text.push_back('-');
    text.push_back(digits[0]);
    if (digits.size() > 1 || sticky) {
        text.push_back('.');
        text.append(digits, 1, std::string::npos);
        if (sticky) text.push_back('1');
    }
    text += "e" + std::to_string(e10);
    double value = 0;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), value,
                                   std::chars_format::scientific);
    if (r.ec != std::errc() || r.ptr != text.data() + text.size()) return 0;
    return value;
}

double FromBits(uint64_t bits) {
    double x;
    std::memcpy(&x, &bits, sizeof x);
    return x;
}

uint64_t Bits(double x) {
    uint64_t b;
    std::memcpy(&b, &x, sizeof b);
    return b;
}

void ExpectSameText(double x) {
    ASSERT_EQ(U8(FloatToText(x)), U8(ReferenceFloatToText(x))) << std::hexfloat << x;
    std::u16string appended = u"pt ";
    AppendFloatText(appended, x);
    ASSERT_EQ(U8(appended), "pt " + U8(ReferenceFloatToText(x)));
}

TEST(NumberFormsEquivalence, FloatToTextOnRandomBitPatterns) {
    std::mt19937_64 rng(1001);
    for (int i = 0; i < 200000; ++i) ExpectSameText(FromBits(rng()));
}

TEST(NumberFormsEquivalence, FloatToTextOnShortDecimalsAndTheirNeighbours) {
    // Drawing coordinates: a few decimals, often the result of arithmetic on them; the
    // neighbouring doubles have 16 or 17 shortest digits on either side of every 15-digit
    // midpoint.
    std::mt19937_64 rng(1002);
    std::uniform_int_distribution<int64_t> mantissa(1, 999999999999999);
    std::uniform_int_distribution<int> digits(1, 15);
    std::uniform_int_distribution<int> exponent(-20, 20);
    for (int i = 0; i < 100000; ++i) {
        const std::string text =
            std::to_string(mantissa(rng) % static_cast<int64_t>(std::pow(10.0, digits(rng)))) +
            "e" + std::to_string(exponent(rng));
        const double x = std::strtod(text.c_str(), nullptr);
        ExpectSameText(x);
        ExpectSameText(-x);
        double y = x;
        for (int k = 0; k < 4; ++k) {
            y = std::nextafter(y, 2 * x + 1);
            ExpectSameText(y);
        }
        ExpectSameText(x / 3);
        ExpectSameText(x * 0.1 + 0.2);
    }
}

TEST(NumberFormsEquivalence, FloatToTextAtFifteenDigitMidpoints) {
    // Values whose 16th and 17th digits lie around 50: the shortest digits cannot decide these,
    // and the ones just outside the undecided band must round as the 18 digits do.
    std::mt19937_64 rng(1003);
    std::uniform_int_distribution<int64_t> mantissa(100000000000000, 999999999999999);
    std::uniform_int_distribution<int> tail(30, 70);
    std::uniform_int_distribution<int> exponent(-310, 300);
    for (int i = 0; i < 100000; ++i) {
        const std::string text = std::to_string(mantissa(rng)) + std::to_string(tail(rng)) + "e" +
                                 std::to_string(exponent(rng));
        const double x = std::strtod(text.c_str(), nullptr);
        for (double y : {x, std::nextafter(x, 0.0), std::nextafter(x, 2 * x)}) ExpectSameText(y);
    }
    // Powers of ten and the doubles beside them, where the decimal exponent changes.
    for (int e = -320; e <= 308; ++e) {
        const double x = std::strtod(("1e" + std::to_string(e)).c_str(), nullptr);
        for (double y : {x, std::nextafter(x, 0.0), std::nextafter(x, 2 * x),
                         std::nextafter(std::nextafter(x, 0.0), 0.0)}) {
            ExpectSameText(y);
        }
    }
    for (double x : {std::numeric_limits<double>::min(), std::numeric_limits<double>::max(),
                     std::numeric_limits<double>::denorm_min(), 999999999999999.9,
                     999999999999999.4, 0.00009999999999999995, 1e15, 1e-4}) {
        ExpectSameText(x);
        ExpectSameText(std::nextafter(x, 0.0));
    }
}

TEST(NumberFormsEquivalence, FloatToTextAcrossTheRangeOfDrawingValues) {
    // 1e-10 <= |x| < 1e18 is rounded by integer arithmetic: every binary exponent of that range
    // with random mantissas, the ends of each binade, and short binary fractions, whose exact
    // decimal expansions end within the 18 digits or just after them (exact ties included).
    std::mt19937_64 rng(1004);
    const int low = std::ilogb(1e-11);
    const int high = std::ilogb(1e19);
    for (int e = low; e <= high; ++e) {
        const uint64_t exponentBits = static_cast<uint64_t>(e + 1023) << 52;
        const uint64_t fraction = (uint64_t{1} << 52) - 1;
        for (uint64_t f : {uint64_t{0}, uint64_t{1}, fraction - 1, fraction}) {
            ExpectSameText(FromBits(exponentBits | f));
        }
        for (int i = 0; i < 3000; ++i) {
            const double x = FromBits(exponentBits | (rng() & fraction));
            ExpectSameText(x);
            ExpectSameText(-x);
        }
    }
    for (int k = 0; k <= 40; ++k) {
        const double unit = std::ldexp(1.0, -k);
        for (int i = 0; i < 2000; ++i) {
            const double x = static_cast<double>(rng() % 100000000000000000ULL) * unit;
            ExpectSameText(x);
            ExpectSameText(static_cast<double>(rng() % 20000 + 1) * unit);
        }
    }
}

// Random texts, valid and invalid, around the forms of the accepted syntax.
std::string RandomText(std::mt19937_64& rng) {
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<uint64_t>(n)); };
    static const std::string kPieces[] = {
        " ", "+",  "-",  ".",  "e",     "E",
        "0", "00", "5",  "9",  "123",   "4567890123",
        "x", ",",  "e+", "e-", "1e400", "0000000000000000000000000000000000000000"};
    std::string text;
    const int parts = 1 + pick(8);
    for (int k = 0; k < parts; ++k) {
        if (pick(3) == 0) {
            text += kPieces[pick(static_cast<int>(std::size(kPieces)))];
        } else {
            text.push_back(static_cast<char>('0' + pick(10)));
        }
    }
    return text;
}

// The text read as UTF-16 and as its bytes (the exchange reader's form) gives the reference's
// double, and both forms tell an error alike.
void ExpectSameDouble(const std::string& text) {
    const double got = TextToFloat(U16(text));
    const double expected = ReferenceTextToFloat(U16(text));
    ASSERT_EQ(Bits(got), Bits(expected)) << "'" << text << "'";
    ASSERT_EQ(Bits(TextToFloat(std::string_view(text))), Bits(expected))
        << "bytes '" << text << "'";
    double fromText = 1;
    double fromBytes = 2;
    ASSERT_EQ(TryTextToFloat(U16(text), fromText),
              TryTextToFloat(std::string_view(text), fromBytes))
        << "'" << text << "'";
    ASSERT_EQ(Bits(fromText), Bits(fromBytes)) << "'" << text << "'";
}

TEST(NumberFormsEquivalence, TextToFloatOnRandomTexts) {
    std::mt19937_64 rng(1004);
    for (int i = 0; i < 300000; ++i) ExpectSameDouble(RandomText(rng));
}

// The bytes' fast path (a plain decimal straight to from_chars) next to everything it must leave
// to the full syntax: words from_chars would take ("inf", "nan"), exponents, signs, blanks,
// bytes beyond ASCII (UTF-8 of "１" and "－"), lone points and signs. Integers too.
TEST(NumberFormsEquivalence, BytesReadAsTheirText) {
    std::mt19937_64 rng(1006);
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<uint64_t>(n)); };
    static const std::string kPieces[] = {"-",
                                          ".",
                                          "+",
                                          " ",
                                          "e",
                                          "e5",
                                          "inf",
                                          "nan",
                                          "infinity",
                                          "INF",
                                          "0x",
                                          "$",
                                          "\t",
                                          "1.5",
                                          "\xEF\xBC\x91",
                                          "\xEF\xBC\x8D",
                                          "7",
                                          "0",
                                          "123",
                                          "9.9",
                                          "e-320",
                                          "E+3",
                                          std::string(70, '4')};
    for (int i = 0; i < 200000; ++i) {
        std::string text;
        const int parts = 1 + pick(5);
        for (int k = 0; k < parts; ++k) text += kPieces[pick(static_cast<int>(std::size(kPieces)))];
        ExpectSameDouble(text);
        int32_t fromText = 1;
        int32_t fromBytes = 2;
        ASSERT_EQ(TryTextToInt(U16(text), fromText),
                  TryTextToInt(std::string_view(text), fromBytes))
            << "'" << text << "'";
        ASSERT_EQ(fromText, fromBytes) << "'" << text << "'";
        ASSERT_EQ(TextToInt(U16(text)), TextToInt(std::string_view(text))) << "'" << text << "'";
    }
}

// Where the bytes' exact division stops: integers of the digits around 2^53 and of 19 and 20
// digits, with the point at every place up to 24 decimals.
TEST(NumberFormsEquivalence, BytesAtTheLimitsOfTheExactDivision) {
    for (const std::string digits :
         {"9007199254740991", "9007199254740992", "9007199254740993", "9999999999999999999",
          "18446744073709551615", "18446744073709551617", "99999999999999999999", "1"}) {
        for (size_t decimals = 0; decimals <= 24; ++decimals) {
            std::string d = digits;
            if (d.size() <= decimals) d.insert(0, decimals - d.size() + 1, '0');
            const std::string text = d.insert(d.size() - decimals, ".");
            ExpectSameDouble(text);
            ExpectSameDouble("-" + text);
            if (decimals == 0) ExpectSameDouble(digits);
        }
    }
}

TEST(NumberFormsEquivalence, TextToFloatOnWrittenNumbers) {
    // Everything FloatToText writes, and the shortest and 17-digit forms of the same doubles.
    std::mt19937_64 rng(1005);
    char buf[64];
    for (int i = 0; i < 100000; ++i) {
        const double x = FromBits(rng());
        if (!std::isfinite(x)) continue;
        ExpectSameDouble(U8(FloatToText(x)));
        auto r = std::to_chars(buf, buf + sizeof buf, x);
        ExpectSameDouble(std::string(buf, r.ptr));
        r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific, 16);
        ExpectSameDouble(std::string(buf, r.ptr));
        r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed, 3);
        ExpectSameDouble(std::string(buf, r.ptr));
    }
}

TEST(NumberFormsEquivalence, TextToFloatAtTheLengthsWhereThePathsMeet) {
    // Around the length of the stack buffer and the number of exponent digits it takes, in
    // every combination of sign, point and exponent.
    for (int len = 55; len <= 75; ++len) {
        for (const char* head : {"", "-", "+", "  -", "0.", "."}) {
            for (const char* tail : {"", "e5", "E-00012", "e+99999", "e000000000300", "e-400"}) {
                std::string digits;
                for (int k = 0; k < len; ++k) digits.push_back(static_cast<char>('1' + k % 9));
                ExpectSameDouble(head + digits + tail);
                ExpectSameDouble(head + std::string(static_cast<size_t>(len), '0') + "7" + tail);
                ExpectSameDouble(head + digits + "." + tail);
            }
        }
    }
}

}  // namespace
