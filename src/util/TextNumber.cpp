// Text and number forms, text helpers, file helpers and the Escape key of unit MyFunc.
//
// Numbers are parsed and formatted on plain ASCII with <charconv>, after the syntax has been
// checked on the UTF-16 text here; nothing depends on the C locale, and nothing throws.
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>
#include <system_error>
#include <type_traits>

#include "platform/platform.h"
#include "util/MyFunc.h"

namespace {

template <class C>
bool IsDigit(C c) {
    return c >= C('0') && c <= C('9');
}

template <class C>
int HexValue(C c) {
    if (c >= C('0') && c <= C('9')) return c - C('0');
    if (c >= C('A') && c <= C('F')) return c - C('A') + 10;
    if (c >= C('a') && c <= C('f')) return c - C('a') + 10;
    return -1;
}

std::u16string Widen(std::string_view ascii) { return std::u16string(ascii.begin(), ascii.end()); }

// Upper-cases ASCII letters only. None of the spellings TextToBool accepts contains a letter
// whose case mapping goes beyond ASCII, and no non-ASCII character upper-cases to one of
// theirs, so the locale's full mapping would give the same answers.
std::u16string UpperAscii(std::u16string_view s) {
    std::u16string out(s);
    for (char16_t& c : out) {
        if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - (u'a' - u'A'));
    }
    return out;
}

// Number of significant digits handed on to from_chars. Every decimal value halfway between two
// adjacent doubles has at most 767 significant digits, so keeping 800 digits and replacing the
// rest by one non-zero "sticky" digit rounds exactly as the full text would.
constexpr size_t kMaxSignificantDigits = 800;
// Written exponents are clamped to this magnitude while they are read, so that no number of
// exponent digits can overflow. A value whose first significant digit stands at a decimal
// exponent beyond kExponentLimit is far outside the range of a double.
constexpr int64_t kExponentClamp = 1000000000000000;
constexpr int64_t kExponentLimit = 100000;

}  // namespace

// ---- Text and number conversions ----

bool TextToBool(std::u16string_view s) {
    static constexpr std::array<std::u16string_view, 10> kTrue = {
        u"T", u"TR", u"TRU", u"TRUE", u"1", u"\uFF11", u"\u25CB", u"ON", u"\u771F", u"\u6B63"};
    if (s.empty()) return false;
    const std::u16string upper = UpperAscii(s);
    return std::find(kTrue.begin(), kTrue.end(), std::u16string_view(upper)) != kTrue.end();
}

std::u16string BoolToText(bool b) { return b ? u"1" : u"0"; }

namespace {

// The integer forms of TryTextToInt on UTF-16 code units or on bytes of ASCII and UTF-8 (whose
// other bytes are never digits, signs or prefixes).
template <class C>
bool ParseInt(std::basic_string_view<C> s, int32_t& out) {
    out = 0;
    if (s.empty()) return true;
    size_t i = 0;
    const size_t n = s.size();
    while (i < n && s[i] == u' ') ++i;
    bool negative = false;
    if (i < n && (s[i] == u'+' || s[i] == u'-')) {
        negative = s[i] == u'-';
        ++i;
    }
    if (i >= n) return false;

    bool hex = false;
    if (s[i] == u'$' || s[i] == u'x' || s[i] == u'X') {
        hex = true;
        ++i;
    } else if (s[i] == u'0' && i + 1 < n && (s[i + 1] == u'x' || s[i + 1] == u'X')) {
        hex = true;
        i += 2;
    }
    if (i >= n) return false;  // nothing after the sign or the prefix

    if (hex) {
        uint64_t value = 0;
        for (; i < n; ++i) {
            const int d = HexValue(s[i]);
            if (d < 0) return false;
            value = value * 16 + static_cast<uint64_t>(d);
            if (value > 0xFFFFFFFFu) return false;
        }
        // The 32 bits are read as a signed number; "-" negates that with wrap-around, so that
        // -$80000000 stays -2147483648.
        uint32_t bits = static_cast<uint32_t>(value);
        if (negative) bits = 0u - bits;
        out = static_cast<int32_t>(bits);
        return true;
    }

    uint64_t magnitude = 0;
    for (; i < n; ++i) {
        if (!IsDigit(s[i])) return false;
        magnitude = magnitude * 10 + static_cast<uint64_t>(s[i] - u'0');
        if (magnitude > 2147483648u) return false;
    }
    if (negative) {
        out = static_cast<int32_t>(0u - static_cast<uint32_t>(magnitude));
        return true;
    }
    if (magnitude > 2147483647u) return false;
    out = static_cast<int32_t>(magnitude);
    return true;
}

}  // namespace

bool TryTextToInt(std::u16string_view s, int32_t& out) { return ParseInt(s, out); }

bool TryTextToInt(std::string_view s, int32_t& out) { return ParseInt(s, out); }

int32_t TextToInt(std::u16string_view s) {
    int32_t v = 0;
    return TryTextToInt(s, v) ? v : 0;
}

int32_t TextToInt(std::string_view s) {
    int32_t v = 0;
    return TryTextToInt(s, v) ? v : 0;
}

std::u16string IntToText(int32_t v) {
    char buf[16];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return Widen(std::string_view(buf, static_cast<size_t>(r.ptr - buf)));
}

std::u16string IntToHexText(int32_t v) {
    char buf[16];
    const auto r = std::to_chars(buf, buf + sizeof buf, static_cast<uint32_t>(v), 16);
    std::u16string out = Widen(std::string_view(buf, static_cast<size_t>(r.ptr - buf)));
    for (char16_t& c : out) {
        if (c >= u'a' && c <= u'f') c = static_cast<char16_t>(c - (u'a' - u'A'));
    }
    return out;
}

namespace {

// The slow path of TextToFloat, for texts too long for the fast one: reduced to "d.ddd…e<exp>"
// with at most 800 significant digits (see kMaxSignificantDigits) and converted by
// std::from_chars, which rounds correctly. Reducing it first keeps the work linear in the length
// of the text, however long it is. The syntax has been checked by the caller.
template <class C>
bool ReduceAndConvert(std::basic_string_view<C> s, double& out) {
    out = 0;
    size_t i = 0;
    const size_t n = s.size();
    while (i < n && s[i] == u' ') ++i;
    bool negative = false;
    if (i < n && (s[i] == u'+' || s[i] == u'-')) {
        negative = s[i] == u'-';
        ++i;
    }

    // Mantissa: significant digits (leading zeros skipped) and the decimal exponent of the
    // first kept digit's position.
    std::string digits;
    bool sticky = false;       // a non-zero digit beyond the kept ones
    int64_t pointShift = 0;    // digits before the point after the first significant digit
    int64_t leadingZeros = 0;  // zeros after the point before the first significant digit
    bool seenPoint = false;
    for (; i < n; ++i) {
        const C c = s[i];
        if (IsDigit(c)) {
            if (digits.empty() && c == u'0') {
                if (seenPoint) ++leadingZeros;
                continue;
            }
            if (digits.size() < kMaxSignificantDigits) {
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

    int64_t exponent = 0;
    if (i < n && (s[i] == u'E' || s[i] == u'e')) {
        ++i;
        bool expNegative = false;
        if (i < n && (s[i] == u'+' || s[i] == u'-')) {
            expNegative = s[i] == u'-';
            ++i;
        }
        for (; i < n && IsDigit(s[i]); ++i) {
            exponent = std::min<int64_t>(exponent * 10 + (s[i] - u'0'), kExponentClamp);
        }
        if (expNegative) exponent = -exponent;
    }
    if (digits.empty()) return true;  // zero, also "-0": never a negative zero

    // value = 0.d1 d2 … × 10^(pointShift - leadingZeros + exponent); written for from_chars as
    // d1.d2 … e(that - 1).
    const int64_t e10 = pointShift - leadingZeros + exponent - 1;
    if (e10 > kExponentLimit || e10 < -kExponentLimit) return false;  // far outside a double
    std::string text;
    text.reserve(digits.size() + 32);
    if (negative) text.push_back('-');
    text.push_back(digits[0]);
    if (digits.size() > 1 || sticky) {
        text.push_back('.');
        text.append(digits, 1, std::string::npos);
        if (sticky) text.push_back('1');
    }
    text.push_back('e');
    char expBuf[24];
    const auto er = std::to_chars(expBuf, expBuf + sizeof expBuf, e10);
    text.append(expBuf, er.ptr);

    double value = 0;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), value,
                                   std::chars_format::scientific);
    if (r.ec != std::errc() || r.ptr != text.data() + text.size()) return false;
    out = value;
    return true;
}

// Texts of numbers up to this many characters (after leading blanks and a "+") are copied to a
// buffer on the stack and handed to std::from_chars as they are.
constexpr size_t kShortNumber = 64;
// ... provided their exponent has at most this many digits, so that from_chars never sees an
// exponent beyond what it reads exactly.
constexpr int kShortExponentDigits = 5;

// The syntax is checked in one pass over the text, which copies the number's ASCII
// characters into a small buffer for std::from_chars (correctly rounded). Only a text too long for
// the buffer takes the reducing path above.
//
// A value outside the range of a double reads as 0, like any other text that does not give a
// number: this covers overflow (1E400) and also underflow below the smallest subnormal (1E-400),
// which from_chars reports as out of range as well.
template <class C>
bool ParseFloat(std::basic_string_view<C> s, double& out) {
    out = 0;
    if (s.empty()) return true;
    size_t i = 0;
    const size_t n = s.size();
    while (i < n && s[i] == u' ') ++i;
    char buf[kShortNumber];
    size_t len = 0;
    bool fits = true;
    auto put = [&](C c) {
        if (len < kShortNumber) {
            buf[len++] = static_cast<char>(c);
        } else {
            fits = false;
        }
    };
    if (i < n && (s[i] == u'+' || s[i] == u'-')) {
        if (s[i] == u'-') put(C('-'));  // from_chars takes no "+"
        ++i;
    }

    bool anyDigit = false;
    bool seenPoint = false;
    for (; i < n; ++i) {
        const C c = s[i];
        if (IsDigit(c)) {
            anyDigit = true;
        } else if (c == u'.' && !seenPoint) {
            seenPoint = true;
        } else {
            break;
        }
        put(c);
    }
    if (!anyDigit && !seenPoint) return false;  // a sign alone, or no mantissa

    if (i < n && (s[i] == u'E' || s[i] == u'e')) {
        put(C('e'));
        ++i;
        if (i < n && (s[i] == u'+' || s[i] == u'-')) put(s[i++]);
        if (i >= n || !IsDigit(s[i])) return false;
        int expDigits = 0;
        for (; i < n && IsDigit(s[i]); ++i) {
            if (expDigits == 0 && s[i] == u'0' && i + 1 < n && IsDigit(s[i + 1])) continue;
            put(s[i]);
            if (++expDigits > kShortExponentDigits) fits = false;
        }
    }
    if (i != n) return false;    // anything after the number
    if (!anyDigit) return true;  // a lone point, with or without sign and exponent, reads as 0
    if (!fits) return ReduceAndConvert(s, out);

    double value = 0;
    const auto r = std::from_chars(buf, buf + len, value, std::chars_format::general);
    if (r.ec != std::errc() || r.ptr != buf + len) return false;
    out = value == 0 ? 0.0 : value;  // never a negative zero
    return true;
}

// The powers of ten that a double holds exactly.
constexpr std::array<double, 23> kExactPowersOfTen = {
    1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
    1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// A plain decimal, as the exchange file writes its numbers: an optional "-", digits and at most
// one point, nothing else; anything else is left to ParseFloat. Hand-written beside
// from_chars for speed, on the one case where the correctly rounded value is a single
// operation: when the digits without the point make an integer m of at most 2^53 and there are
// k <= 22 decimals, m and 10^k are exact doubles and the division m / 10^k, rounded once by the
// hardware, is the correctly rounded value of the text (Clinger's fast path). Every other plain
// decimal of bytes goes to from_chars here, and of decoded text to ParseFloat. Both ways give the
// value ParseFloat gives.
template <class C>
bool ParsePlainDecimal(std::basic_string_view<C> s, double& out) {
    if (s.empty() || s.size() > kShortNumber) return false;
    const C* p = s.data();
    const C* const end = p + s.size();
    const bool negative = *p == C('-');
    if (negative) ++p;
    uint64_t m = 0;  // wraps beyond 19 digits, when it is not used
    auto digitsFrom = [&m, end](const C*& q) {
        const C* const first = q;
        for (; q < end; ++q) {
            const unsigned d =
                static_cast<unsigned>(static_cast<std::make_unsigned_t<C>>(*q)) - '0';
            if (d >= 10) break;
            m = m * 10 + d;
        }
        return static_cast<int>(q - first);
    };
    int digits = digitsFrom(p);
    int decimals = 0;
    if (p < end && *p == C('.')) {
        ++p;
        decimals = digitsFrom(p);
        digits += decimals;
    }
    if (p != end || digits == 0) return false;
    double value = 0;
    if (digits <= 19 && m <= (uint64_t{1} << 53) &&
        decimals < static_cast<int>(kExactPowersOfTen.size())) {
        value = static_cast<double>(m) / kExactPowersOfTen[static_cast<size_t>(decimals)];
        if (negative) value = -value;
    } else if constexpr (std::is_same_v<C, char>) {
        const auto r = std::from_chars(s.data(), end, value, std::chars_format::fixed);
        if (r.ec != std::errc() || r.ptr != end) return false;
    } else {
        return false;  // decoded text: ParseFloat copies it for from_chars
    }
    out = value == 0 ? 0.0 : value;  // never a negative zero
    return true;
}

}  // namespace

bool TryTextToFloat(std::u16string_view s, double& out) {
    return ParsePlainDecimal(s, out) || ParseFloat(s, out);
}

bool TryTextToFloat(std::string_view s, double& out) {
    return ParsePlainDecimal(s, out) || ParseFloat(s, out);
}

double TextToFloat(std::u16string_view s) {
    double v = 0;
    return TryTextToFloat(s, v) ? v : 0.0;
}

double TextToFloat(std::string_view s) {
    double v = 0;
    return TryTextToFloat(s, v) ? v : 0.0;
}

namespace {

// A finite non-zero value rounded to 15 significant digits: value = ±0.d1…dn × 10^e with n ≤ 15
// digits, d1 not 0 and no trailing zeros.
struct Rounded15 {
    bool negative = false;
    int count = 0;
    int e = 0;
    char d[18] = {};
};

// Reads "[-]d[.ddd]e±X" as written by std::to_chars in scientific notation: up to 18 digits
// into r.d, and the decimal exponent x of d1.d2… × 10^x.
int ReadScientific(std::string_view sci, Rounded15& r) {
    const char* p = sci.data();
    const char* const end = p + sci.size();
    r.negative = *p == '-';
    if (r.negative) ++p;
    // Counted in a local: stores into r.d (chars) could otherwise alias r.count.
    int count = 0;
    for (; *p != 'e'; ++p) {
        if (*p != '.' && count < 18) r.d[count++] = static_cast<char>(*p - '0');
    }
    r.count = count;
    ++p;  // 'e'
    const bool expNegative = *p == '-';
    ++p;  // the exponent's sign, always written
    int x = 0;
    for (; p < end; ++p) x = x * 10 + (*p - '0');
    return expNegative ? -x : x;
}

// Keeps the first 15 digits and adds one unit at the 15th when roundUp is set; a carry out of
// the first digit makes it 1 and raises x. Then drops trailing zeros and sets r.e.
void Round15(Rounded15& r, int x, bool roundUp) {
    for (int k = r.count; k < 15; ++k) r.d[k] = 0;
    if (roundUp) {
        int k = 14;
        while (k >= 0 && r.d[k] == 9) r.d[k--] = 0;
        if (k >= 0) {
            ++r.d[k];
        } else {
            r.d[0] = 1;
            ++x;
        }
    }
    r.count = 15;
    while (r.count > 1 && r.d[r.count - 1] == 0) --r.count;
    r.e = x + 1;
}

// The definition: the 18 significant digits of the correctly rounded decimal expansion, rounded
// half up at the 15th.
void RoundFrom18Digits(double v, Rounded15& r) {
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, 17);
    const int x = ReadScientific(std::string_view(buf, static_cast<size_t>(res.ptr - buf)), r);
    Round15(r, x, r.d[15] >= 5);
}

// The same result from the shortest digits that read back as v.
//
// For a normal double, the shortest digits S lie within half a unit in the last place of v, and
// the 18 digits D within 0.05 units of the 17th digit of v. Half a unit in the last place is at
// most 2^-53 |v|, and |v| < 10^(x+1), so S and D lie within 11.2 units of the 17th digit of
// each other.
// - S has at most 15 digits: D lies within 0.12 units of the 15th digit of S, so rounding it at
//   the 15th digit gives S again (also when D falls just below a power of ten).
// - S has 16 or 17 digits, t being its 16th and 17th digits read as a number 0…99, P its first
//   15 digits: when t <= 38, D lies below the midpoint P + 0.5 units (of the 15th digit) and
//   rounds to P; when t >= 62 it lies above it and rounds up to P + 1, as S does.
// - In between, D begins with P, and its 16th digit is 5 or more exactly when v is at least
//   B = P4995 × 10^(x-18), the point halfway between the 18-digit neighbours P499 and P500.
//   With b the double nearest to B (from_chars), v > b means v > B and v < b means v < B; only
//   v == b leaves it open, and false is returned.
// Subnormals have fewer bits than the bound assumes and always take RoundFrom18Digits.
bool RoundFromShortest(double v, Rounded15& r) {
    if (std::fabs(v) < std::numeric_limits<double>::min()) return false;
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
    const int x = ReadScientific(std::string_view(buf, static_cast<size_t>(res.ptr - buf)), r);
    if (r.count <= 15) {
        Round15(r, x, false);
        return true;
    }
    const int t = r.d[15] * 10 + (r.count > 16 ? r.d[16] : 0);
    if (t <= 38 || t >= 62) {
        Round15(r, x, t >= 62);
        return true;
    }
    char text[40];
    for (int k = 0; k < 15; ++k) text[k] = static_cast<char>('0' + r.d[k]);
    std::memcpy(text + 15, "4995e", 5);
    const auto er = std::to_chars(text + 20, text + sizeof text, x - 18);
    double b = 0;
    const auto fr = std::from_chars(text, er.ptr, b);
    if (fr.ec != std::errc() || fr.ptr != er.ptr) return false;
    const double a = std::fabs(v);
    if (a == b) return false;
    Round15(r, x, a > b);
    return true;
}

// The same result by exact integer arithmetic, for 1e-10 <= |v| < 1e18 (decimal exponent x of
// the leading digit from -10 to 17). With N = |v| * 10^(17 - x) the 18 digits are N rounded
// to an integer, and the 15 digits round those half up at the 15th: floor((round(N) + 500) /
// 1000). That equals floor((N + 500.5) / 1000) whichever way an exact tie of N rounds, as the
// two differ only when round(N) = n ends in 499 (odd) while N = n + 0.5, where rounding to even
// takes n + 1. |v| = m * 2^q exactly, so N = m * 5^s * 2^(q + s) with s = 17 - x <= 27: the
// product m * 5^s < 2^116 is exact in 128 bits and the power of two is a shift. Gives the 15
// digits as an integer from 10^14 to 10^15 - 1 and the decimal exponent of the first; returns
// false outside the range (and for subnormals).
bool RoundByIntegers(double v, uint64_t& digits, int& exponent) {
    __extension__ typedef unsigned __int128 U128;
    static constexpr auto kPow5 = [] {
        std::array<uint64_t, 28> p{};
        p[0] = 1;
        for (size_t i = 1; i < p.size(); ++i) p[i] = p[i - 1] * 5;
        return p;
    }();
    constexpr uint64_t k1e17 = 100000000000000000ULL;
    constexpr uint64_t k1e15 = 1000000000000000ULL;
    uint64_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    const int biased = static_cast<int>((bits >> 52) & 0x7FF);
    if (biased == 0 || biased == 0x7FF) return false;
    const uint64_t m = (bits & ((uint64_t{1} << 52) - 1)) | (uint64_t{1} << 52);
    const int q = biased - 1075;
    // |v| < 2^(q + 53), so x <= floor((q + 53) log10 2), and x is at most one less.
    int x = ((q + 53) * 78913) >> 18;
    if (x < -9 || x > 17) return false;
    uint64_t n = 0;  // floor((2N + 1001) / 2000)
    for (;;) {
        if (x < -10) return false;
        const int s = 17 - x;
        const U128 a = static_cast<U128>(m) * kPow5[static_cast<size_t>(s)];
        const int k = q + s;
        uint64_t whole = 0;  // floor(N), below 10^18
        if (k >= 0) {
            whole = static_cast<uint64_t>(a << k);
            if (whole < k1e17) {
                --x;
                continue;
            }
            n = (2 * whole + 1001) / 2000;
        } else {
            const int shift = -k;
            whole = static_cast<uint64_t>(a >> shift);
            if (whole < k1e17) {
                --x;
                continue;
            }
            n = static_cast<uint64_t>((2 * a + (static_cast<U128>(1001) << shift)) >> shift) / 2000;
        }
        break;
    }
    if (n == k1e15) {
        n = k1e15 / 10;
        ++x;
    }
    digits = n;
    exponent = x;
    return true;
}

// Rounding the largest doubles to 15 digits can pass the largest finite double
// (1.7976931348623157E308 would become 1.79769313486232E308), and that text reads back as
// infinity. Such a value takes the largest 15-digit value below the limit instead.
void KeepFinite(Rounded15& r) {
    static constexpr char kLargest[15] = {1, 7, 9, 7, 6, 9, 3, 1, 3, 4, 8, 6, 2, 3, 1};
    if (r.e != 309) return;
    char padded[15] = {};
    std::copy(r.d, r.d + r.count, padded);
    if (!std::lexicographical_compare(kLargest, kLargest + 15, padded, padded + 15)) return;
    std::copy(kLargest, kLargest + 15, r.d);
    r.count = 15;
}

// Writes the rounded digits in the general form.
size_t WriteGeneralForm(const Rounded15& r, char16_t* out) {
    size_t len = 0;
    if (r.negative) out[len++] = u'-';
    auto digitChar = [&r](int k) { return static_cast<char16_t>(u'0' + r.d[k]); };
    const int e = r.e;
    if (e >= -3 && e <= 15) {
        if (e > 0) {
            for (int k = 0; k < e; ++k) out[len++] = k < r.count ? digitChar(k) : u'0';
            if (r.count > e) {
                out[len++] = u'.';
                for (int k = e; k < r.count; ++k) out[len++] = digitChar(k);
            }
        } else {
            out[len++] = u'0';
            out[len++] = u'.';
            for (int k = 0; k < -e; ++k) out[len++] = u'0';
            for (int k = 0; k < r.count; ++k) out[len++] = digitChar(k);
        }
        return len;
    }
    out[len++] = digitChar(0);
    if (r.count > 1) {
        out[len++] = u'.';
        for (int k = 1; k < r.count; ++k) out[len++] = digitChar(k);
    }
    out[len++] = u'E';
    int x = e - 1;
    if (x < 0) {
        out[len++] = u'-';
        x = -x;
    }
    char exp[8];
    const auto er = std::to_chars(exp, exp + sizeof exp, x);
    for (const char* p = exp; p != er.ptr; ++p) out[len++] = static_cast<char16_t>(*p);
    return len;
}

// The general form of |v| = digits * 10^(exponent - 14) (digits from 10^14 to 10^15 - 1),
// as WriteGeneralForm writes it. The 15 digits are made two at a time in 32-bit halves, the
// trailing zeros dropped by looking at them, and runs of digits are moved 16 characters at a
// time (out needs room for kFormRoom characters; only the first len count).
constexpr size_t kFormRoom = 64;

size_t WriteGeneralForm(bool negative, uint64_t digits, int exponent, char16_t* out) {
    static constexpr auto kPairs = [] {
        std::array<char16_t, 200> p{};
        for (size_t i = 0; i < 100; ++i) {
            p[2 * i] = static_cast<char16_t>(u'0' + i / 10);
            p[2 * i + 1] = static_cast<char16_t>(u'0' + i % 10);
        }
        return p;
    }();
    // d[0..14]: the digits; the rest pads the 16-character moves below.
    char16_t d[32] = {};
    auto pair = [&d](size_t at, uint32_t v) {  // v < 100 at d[at], d[at + 1]
        std::memcpy(d + at, kPairs.data() + 2 * v, 2 * sizeof(char16_t));
    };
    auto four = [&pair](size_t at, uint32_t v) {  // v < 10^4 at d[at..at + 3]
        pair(at, v / 100);
        pair(at + 2, v % 100);
    };
    const auto high = static_cast<uint32_t>(digits / 100000000);  // 7 digits
    const auto low = static_cast<uint32_t>(digits % 100000000);   // 8 digits
    d[0] = static_cast<char16_t>(u'0' + high / 1000000);
    pair(1, high / 10000 % 100);
    four(3, high % 10000);
    four(7, low / 10000);
    four(11, low % 10000);
    int count = 15;
    while (d[count - 1] == u'0') --count;  // d[0] is not 0
    size_t len = 0;
    if (negative) out[len++] = u'-';
    auto copy = [&](int from, int to) {
        std::memcpy(out + len, d + from, 16 * sizeof(char16_t));
        len += static_cast<size_t>(to - from);
    };
    const int e = exponent + 1;
    if (e >= -3 && e <= 15) {
        if (e <= 0) {
            out[len++] = u'0';
            out[len++] = u'.';
            for (int i = 0; i < -e; ++i) out[len++] = u'0';
            copy(0, count);
        } else if (count <= e) {
            copy(0, count);
            for (int i = count; i < e; ++i) out[len++] = u'0';
        } else {
            copy(0, e);
            out[len++] = u'.';
            copy(e, count);
        }
        return len;
    }
    out[len++] = d[0];
    if (count > 1) {
        out[len++] = u'.';
        copy(1, count);
    }
    out[len++] = u'E';
    int x = exponent;
    if (x < 0) {
        out[len++] = u'-';
        x = -x;
    }
    if (x >= 10) {
        out[len++] = kPairs[2 * static_cast<size_t>(x)];
        out[len++] = kPairs[2 * static_cast<size_t>(x) + 1];
    } else {
        out[len++] = static_cast<char16_t>(u'0' + x);
    }
    return len;
}

}  // namespace

void AppendFloatText(std::u16string& out, double v) {
    if (v != v) {
        out += u"NAN";
        return;
    }
    if (v == 0) {
        out += u'0';
        return;
    }
    if (v > 1.7976931348623157e308) {
        out += u"INF";
        return;
    }
    if (v < -1.7976931348623157e308) {
        out += u"-INF";
        return;
    }
    // At most "-0.000" and 15 digits, or 15 digits, ".", "E-308"; the fast form's moves need
    // kFormRoom.
    char16_t buf[kFormRoom];
    uint64_t digits = 0;
    int exponent = 0;
    if (RoundByIntegers(v, digits, exponent)) {
        out.append(buf, WriteGeneralForm(v < 0, digits, exponent, buf));
        return;
    }
    Rounded15 r;
    if (!RoundFromShortest(v, r)) RoundFrom18Digits(v, r);
    KeepFinite(r);
    out.append(buf, WriteGeneralForm(r, buf));
}

std::u16string FloatToText(double v) {
    std::u16string out;
    AppendFloatText(out, v);
    return out;
}

// ---- Text helpers ----

int TextLength(std::u16string_view s) { return static_cast<int>(s.size()); }

std::u16string TextChar(std::u16string_view s, int i) {
    if (i < 0 || static_cast<size_t>(i) >= s.size()) return {};
    return std::u16string(1, s[static_cast<size_t>(i)]);
}

int TextPos(std::u16string_view sub, std::u16string_view s) {
    if (sub.empty() || s.empty()) return -1;
    const size_t p = s.find(sub);
    return p == std::u16string_view::npos ? -1 : static_cast<int>(p);
}

std::u16string TextTail(std::u16string_view s, int i) {
    const size_t start = i < 0 ? 0 : static_cast<size_t>(i);
    if (start >= s.size()) return {};
    return std::u16string(s.substr(start));
}

std::u16string TextMid(std::u16string_view s, int i, int n) {
    const size_t start = i < 0 ? 0 : static_cast<size_t>(i);
    if (n <= 0 || start >= s.size()) return {};
    return std::u16string(s.substr(start, static_cast<size_t>(n)));
}

std::u16string RemoveSpaces(std::u16string_view s) {
    std::u16string out;
    out.reserve(s.size());
    for (char16_t c : s) {
        if (c == u' ' || c == u'\u3000' || c < u' ') continue;
        out.push_back(c);
    }
    return out;
}

bool IsHalfWidth(std::u16string_view c) {
    if (c.empty()) return false;
    const char16_t u = c[0];
    return (u >= 0x20 && u <= 0x7E) || (u >= 0xFF61 && u <= 0xFF9F);
}

int SurrogateKind(std::u16string_view c) {
    if (c.empty()) return 0;
    const char16_t u = c[0];
    if (u >= 0xD800 && u <= 0xDBFF) return 1;
    if (u >= 0xDC00 && u <= 0xDFFF) return 2;
    return 0;
}

// ---- File helpers and keyboard ----

bool ExistsFile(const std::u16string& path) {
    if (path.empty()) return false;
    return platform::FileExists(path);
}

bool RemoveFile(const std::u16string& path) {
    if (path.empty()) return false;
    return platform::RemoveFilePath(path);
}

bool EscapePressed() { return platform::EscapeKeyDown(); }

int32_t MakeRGB(int32_t r, int32_t g, int32_t b) {
    const uint32_t v = static_cast<uint32_t>(r) + 256u * static_cast<uint32_t>(g) +
                       65536u * static_cast<uint32_t>(b);
    return static_cast<int32_t>(v);
}
