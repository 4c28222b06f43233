// The exchange file reader: JWC_TEMP.TXT as the host writes it, applied line by line to the
// store.
//
// A line is first split into at most kMaxFields fields, then the keyword field f0 chooses one
// rule; the first rule that fits is applied. Across lines the reader keeps its state in the
// store's working attributes (w_...), which start from the defaults of DataInit.
#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "codec/TextCodec.h"
#include "exchange/JwwGaibu.h"
#include "platform/platform.h"
#include "util/HostLimits.h"
#include "util/LineFile.h"
#include "util/MyFunc.h"

namespace {

// The first line of an attribute kind also gives the host's current value of it.
void TakeFirst(bool& first, int32_t& current, int32_t value) {
    if (first) {
        current = value;
        first = false;
    }
}

// A line keeps its first kMaxFields fields. Everything from the start of field kMaxFields on is
// dropped, so the field count never exceeds kMaxFields.
constexpr int kMaxFields = 400;

// Number of "hrgb" values the store keeps (the slots of TJGdata::RGB).
constexpr int kMaxRgb = kRgbValues;

// Two solid corners closer than this in both coordinates are the same corner.
constexpr double kSameCorner = 1e-12;

// What a character is to the field splitting: part of a field, a separator (blank, tab), a mark
// that starts the tail (quote, equals sign), or a control character (dropped). Every byte of
// UTF-8 beyond ASCII is part of a field.
enum CharClass : uint8_t { kFieldChar, kSeparator, kTailMark, kControl };

constexpr std::array<uint8_t, 256> kCharClass = [] {
    std::array<uint8_t, 256> t{};
    for (size_t c = 0; c < 0x20; ++c) t[c] = kControl;
    t[static_cast<size_t>(' ')] = kSeparator;
    t[static_cast<size_t>('\t')] = kSeparator;
    t[static_cast<size_t>('"')] = kTailMark;
    t[static_cast<size_t>('=')] = kTailMark;
    return t;
}();

// The code unit or byte c as an unsigned number: bytes of UTF-8 beyond ASCII are never
// separators, quotes or control characters.
template <class C>
constexpr uint32_t Unit(C c) {
    return static_cast<std::make_unsigned_t<C>>(c);
}

template <class C>
uint8_t ClassOf(C c) {
    const uint32_t u = Unit(c);
    return u < kCharClass.size() ? kCharClass[u] : uint8_t{kFieldChar};
}

// The fields of one line: field k is a slice of the line itself, or of the caller's buffer when
// the line had to be copied. C is char16_t for decoded text, char for the bytes of ASCII or
// UTF-8, whose separators, quotes and control characters are the same single bytes.
//
// A field runs up to the next separator (blank or tab); runs of separators make no empty
// fields. A quote switches to the tail (the rest of the line, separators included) and is not
// kept; an equals sign is kept, then the tail. Control characters are dropped in both modes.
// Everything from the start of field kMaxFields on is dropped, so the field count never exceeds
// kMaxFields.
//
// A line without tabs, control characters and quotes inside a field has every field as an
// unbroken slice of the line, and is split in place when the caller allows it. Any other line is
// copied, field character by field character, into the buffer, which is reused from line to line
// so that splitting allocates nothing once it has grown to the longest line. Both ways are linear
// in the length of the line.
template <class C>
class LineFields {
  public:
    using View = std::basic_string_view<C>;

    // At most maxFields fields are kept (kMaxFields, or fewer where a count needs no more).
    LineFields(View s, std::basic_string<C>& buffer, bool inPlace, int maxFields = kMaxFields)
        : max_(static_cast<size_t>(maxFields)) {
        if (!(inPlace && SplitInPlace(s))) SplitCopying(s, buffer);
    }

    int Count() const { return n_; }

    // Field k; an empty text for a field the line does not have.
    View operator[](int k) const {
        if (k < 0 || k >= n_) return {};
        const auto f = static_cast<size_t>(k);
        return View(base_ + begin_[f], end_[f] - begin_[f]);
    }

  private:
    void Set(size_t k, size_t b, size_t e) {
        begin_[k] = b;
        end_[k] = e;
    }

    // The tail from position b on as the last field, k; false when it holds a control character.
    bool TailInPlace(View s, size_t k, size_t b) {
        for (size_t j = b; j < s.size(); ++j) {
            if (Unit(s[j]) < 0x20) return false;
        }
        Set(k, b, s.size());
        n_ = static_cast<int>(k) + 1;
        return true;
    }

    bool SplitInPlace(View s) {
        base_ = s.data();
        const size_t n = s.size();
        size_t i = 0;
        size_t k = 0;
        while (i < n && ClassOf(s[i]) == kSeparator) ++i;
        while (true) {
            if (i == n) {  // a separator at the end leaves an empty last field
                Set(k, n, n);
                n_ = static_cast<int>(k) + 1;
                return true;
            }
            if (s[i] == C('"')) return TailInPlace(s, k, i + 1);
            const size_t b = i;
            while (i < n && ClassOf(s[i]) == kFieldChar) ++i;
            if (i < n) {
                const uint8_t stop = ClassOf(s[i]);
                if (stop == kControl) return false;
                if (stop == kTailMark) {
                    // A quote inside a field joins the tail to it without the quote: copied.
                    if (s[i] == C('"')) return false;
                    return TailInPlace(s, k, b);  // the equals sign and the tail
                }
            }
            Set(k, b, i);
            ++k;
            if (i == n || k >= max_) {
                n_ = static_cast<int>(k);
                return true;
            }
            while (i < n && ClassOf(s[i]) == kSeparator) ++i;
        }
    }

    void SplitCopying(View s, std::basic_string<C>& buffer) {
        buffer.resize(s.size());  // the field characters never outnumber the line's
        C* const out = buffer.data();
        base_ = out;
        size_t len = 0;  // field characters written so far
        size_t cur = 0;  // index of the current field
        begin_[0] = 0;
        bool tail = false;
        for (const C c : s) {
            if (!tail) {
                if (c == C(' ') || c == C('\t')) {
                    // A separator ends a non-empty field; runs of separators make no empty
                    // fields.
                    if (len > begin_[cur]) {
                        end_[cur] = len;
                        ++cur;
                        if (cur >= max_) break;  // the rest is dropped
                        begin_[cur] = len;
                    }
                    continue;
                }
                if (c == C('"')) {  // switches to the tail, not stored
                    tail = true;
                    continue;
                }
                if (c == C('=')) tail = true;  // stored, then the tail
            }
            if (Unit(c) < 0x20) continue;  // control characters are dropped in both modes
            out[len++] = c;
        }
        if (cur >= max_) {
            n_ = static_cast<int>(max_);  // the last field kept ended at a separator
        } else {
            n_ = static_cast<int>(cur) + 1;
            end_[cur] = len;
        }
    }

    const size_t max_;
    const C* base_ = nullptr;
    std::array<size_t, kMaxFields> begin_;  // only entries 0 .. n_ - 1 are set and read
    std::array<size_t, kMaxFields> end_;
    int n_ = 0;
};

// Whether s equals the ASCII text t, code unit by code unit (a byte beyond ASCII never equals
// one of t's).
template <class C>
inline bool Equal(std::basic_string_view<C> s, std::u16string_view t) {
    if (s.size() != t.size()) return false;
    for (size_t k = 0; k < s.size(); ++k) {
        if (Unit(s[k]) != Unit(t[k])) return false;
    }
    return true;
}

// The position of the first occurrence of the ASCII text t in s from position from on, or npos.
template <class C>
size_t Find(std::basic_string_view<C> s, std::u16string_view t, size_t from = 0) {
    if (t.empty() || s.size() < t.size()) return std::basic_string_view<C>::npos;
    const uint32_t first = Unit(t[0]);
    for (size_t p = from; p + t.size() <= s.size(); ++p) {
        if (Unit(s[p]) == first && Equal(s.substr(p, t.size()), t)) return p;
    }
    return std::basic_string_view<C>::npos;
}

// The field characters of a copied line, reused from line to line, and a decoded text.
thread_local std::u16string g_fieldBuffer;
thread_local std::string g_byteFieldBuffer;
thread_local std::u16string g_textBuffer;

// A field as text of the store: UTF-16 as it is, or the bytes of ASCII or UTF-8 decoded (a whole
// field never cuts a character of UTF-8 apart).
std::u16string Text(std::u16string_view s) { return std::u16string(s); }

std::u16string Text(std::string_view s) {
    // Decoded into a reused buffer first, so that the text gets exactly its own length of
    // storage, as a text copied from decoded UTF-16 does.
    g_textBuffer.clear();
    if (!AppendUtf8Decoded(s, g_textBuffer)) AppendUtf8Replacing(s, g_textBuffer);
    return g_textBuffer;
}

// s without its first k code units (empty when it is shorter).
template <class C>
std::basic_string_view<C> Rest(std::basic_string_view<C> s, size_t k) {
    return k >= s.size() ? std::basic_string_view<C>() : s.substr(k);
}

// The code unit at position k as a text of length 1, or an empty text.
template <class C>
std::basic_string_view<C> OneChar(std::basic_string_view<C> s, size_t k) {
    return k >= s.size() ? std::basic_string_view<C>() : s.substr(k, 1);
}

// A layer group or layer number: the one character at position k of f0 read as a hexadecimal
// digit; anything else gives 0.
template <class C>
int32_t HexDigitNumber(std::basic_string_view<C> f0, size_t k) {
    if (k >= f0.size()) return 0;
    const int c = static_cast<int>(Unit(f0[k]));
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    return 0;
}

// Adds 1 with wrap-around instead of overflow.
int32_t Increment(int32_t v) { return static_cast<int32_t>(static_cast<uint32_t>(v) + 1u); }

bool SameCorner(double x1, double y1, double x2, double y2) {
    return std::fabs(x1 - x2) <= kSameCorner && std::fabs(y1 - y2) <= kSameCorner;
}

// ---- The keyword rules ----
//
// Every line whose first field is a keyword is read by the first rule of kRules whose keyword
// and field count fit it; a line that no rule fits is a plain segment when it has four fields.
// The rule names the step that applies the line (TempLineSteps::Apply) and the record kinds the
// step can add. Everything else about the keywords is derived from this one table: the rules
// tried for a first letter, in the order of the table (TempLineSteps::Read), and the first
// pass's bound on the records of each kind (RecordBounds), so that a new keyword is one row.

// How a rule's keyword must fit the first field: the whole field, or its beginning (the rest of
// the field then carries a number or a name).
enum class Match : uint8_t { kWhole, kStart };

// The field counts a rule takes: exactly count fields, or at least count.
struct FieldCount {
    int8_t count;
    bool exactly;

    constexpr bool Takes(int n) const { return exactly ? n == count : n >= count; }
};

constexpr FieldCount AtLeast(int n) { return {static_cast<int8_t>(n), false}; }
constexpr FieldCount Exactly(int n) { return {static_cast<int8_t>(n), true}; }
constexpr FieldCount kAnyFields = AtLeast(0);

// The step that applies a line (TempLineSteps::Apply has one case for each).
enum class Step : uint8_t {
    // environment
    kAxisAngle,
    kScales,
    kPaperSize,
    kTextSizeKinds,
    kDrawingSize,
    kArea,
    kColourValues,
    // layers
    kGroupName,
    kLayerName,
    kGroup,
    kLayer,
    // the attributes in force
    kColour,
    kLineType,
    kWidth,
    kFlag,
    kPointColour,
    kFont,
    kTextSize,
    kTextCode,
    // polyline groups and dimensions
    kPolyline,
    kDimension,
    kGroupEnd,
    // indicated points
    kIndicatedPoint,
    kPointNumber,
    // entities
    kCircle,
    kArc,
    kPoint,
    kMark,
    kBlock,
    kText,
    kSolid2,
    kSolid3,
    kSolid4,
    kCurvedSolid,
};

// A set of record kinds, one bit per kind code.
using RecordKinds = uint32_t;

constexpr RecordKinds Adds(int32_t kind) { return RecordKinds{1} << kind; }

static_assert(kEntKindLast < 32);

struct Rule {
    std::u16string_view keyword;
    Match match;
    FieldCount fields;
    Step step;
    // The kinds of record the line can add (none: the line sets state). A line that adds a
    // record also ends the polyline group or dimension it belonged to (EntityDone).
    RecordKinds adds = 0;
    // The step's number: the bit of an attribute flag, the kind of a text.
    int8_t arg = 0;
};

constexpr Match kWhole = Match::kWhole;
constexpr Match kStart = Match::kStart;

// "cs", the text kind that follows "msg" as a dimension's text.
constexpr int kDimensionTextKind = 2;

// The rules except the texts, whose rows follow from kTextKeywords. Only rules of the same first
// letter compete for a line, and they are tried in the order of this table.
constexpr Rule kOtherRules[] = {
    // Axis angle, scales, paper size, text size kinds, drawing size, area and colour values.
    {u"hk", kWhole, AtLeast(2), Step::kAxisAngle},
    {u"hs", kWhole, AtLeast(1 + kLayerGroups), Step::kScales},
    {u"hzs", kWhole, AtLeast(3), Step::kPaperSize},
    {u"hcw", kWhole, AtLeast(11), Step::kTextSizeKinds},
    {u"hch", kWhole, AtLeast(11), Step::kTextSizeKinds},
    {u"hcd", kWhole, AtLeast(11), Step::kTextSizeKinds},
    {u"hcc", kWhole, AtLeast(11), Step::kTextSizeKinds},
    {u"bz", kWhole, kAnyFields, Step::kDrawingSize},
    {u"hn", kWhole, AtLeast(5), Step::kArea},
    {u"hrgb", kWhole, AtLeast(9), Step::kColourValues},
    // Layer group and layer names, then the layer group and layer in force with their states.
    {u"lgn", kStart, kAnyFields, Step::kGroupName},
    {u"lyn", kStart, kAnyFields, Step::kLayerName},
    {u"lg", kStart, kAnyFields, Step::kGroup},
    {u"ly", kStart, kAnyFields, Step::kLayer},
    // Colour, line type, width, the attribute flags and the point colour in force.
    {u"lc", kStart, kAnyFields, Step::kColour},
    {u"lt", kStart, kAnyFields, Step::kLineType},
    {u"lw", kStart, kAnyFields, Step::kWidth},
    {u"z1", kWhole, kAnyFields, Step::kFlag, 0, 1},
    {u"z2", kWhole, kAnyFields, Step::kFlag, 0, 2},
    {u"z3", kWhole, kAnyFields, Step::kFlag, 0, 4},
    {u"z4", kWhole, kAnyFields, Step::kFlag, 0, 8},
    {u"z5", kWhole, kAnyFields, Step::kFlag, 0, 16},
    {u"pn", kStart, kAnyFields, Step::kPointColour},
    // Font, text size kind and text code in force.
    {u"cn$", kStart, kAnyFields, Step::kFont},
    {u"cn", kStart, kAnyFields, Step::kTextSize},
    {u"cc", kStart, kAnyFields, Step::kTextCode},
    // "pl" opens a polyline group, "msg" a dimension, "#" closes either.
    {u"pl", kWhole, kAnyFields, Step::kPolyline},
    {u"msg", kWhole, kAnyFields, Step::kDimension},
    {u"#", kWhole, kAnyFields, Step::kGroupEnd},
    // An indicated point; the point number of the next entity.
    {u"hp", kStart, AtLeast(3), Step::kIndicatedPoint},
    {u"hhp", kStart, kAnyFields, Step::kPointNumber},
    // Circles, arcs, points, marks and block placements.
    {u"ci", kWhole, Exactly(4), Step::kCircle, Adds(kEntCircle)},
    {u"ci", kWhole, AtLeast(8), Step::kArc, Adds(kEntArc)},
    {u"pt", kWhole, Exactly(3), Step::kPoint, Adds(kEntPnt)},
    {u"pt", kWhole, AtLeast(6), Step::kMark, Adds(kEntMark)},
    {u"BL", kWhole, AtLeast(4), Step::kBlock, Adds(kEntBlk)},
    // Solids of two, three or four corners (coinciding corners make a solid of fewer), and the
    // curved solids.
    {u"sl", kWhole, Exactly(5), Step::kSolid2, Adds(kEntSld2)},
    {u"sl", kWhole, Exactly(7), Step::kSolid3, Adds(kEntSld2) | Adds(kEntSld3)},
    {u"sl", kWhole, AtLeast(9), Step::kSolid4, Adds(kEntSld2) | Adds(kEntSld3) | Adds(kEntSld4)},
    {u"sc", kWhole, AtLeast(9), Step::kCurvedSolid, Adds(kEntSldC)},
    {u"se", kWhole, AtLeast(9), Step::kCurvedSolid, Adds(kEntSldE)},
    {u"so", kWhole, AtLeast(9), Step::kCurvedSolid, Adds(kEntSldO)},
    {u"sg", kWhole, AtLeast(9), Step::kCurvedSolid, Adds(kEntSldG)},
};

// The rule table: the rules above, then a text of each kind (kTextKeywords); "cs" after "msg"
// is the text of a dimension instead.
constexpr auto kRules = [] {
    std::array<Rule, std::size(kOtherRules) + kTextKeywords.size()> all{};
    size_t n = 0;
    for (const Rule& r : kOtherRules) all[n++] = r;
    for (size_t k = 0; k < kTextKeywords.size(); ++k) {
        const RecordKinds adds =
            Adds(kEntText) |
            (k == static_cast<size_t>(kDimensionTextKind) ? Adds(kEntDim) : RecordKinds{0});
        all[n++] = {kTextKeywords[k], kWhole, AtLeast(6),
                    Step::kText,      adds,   static_cast<int8_t>(k)};
    }
    return all;
}();

// Keywords are ASCII, start with no character that starts a number, and are never blanks,
// quotes, equals signs or control characters, so a keyword is the same in the bytes of a line
// as in its decoded text.
constexpr bool IsKeywordChar(char16_t c) { return c > u' ' && c < 0x7F && c != u'"' && c != u'='; }
constexpr bool StartsNumber(char16_t c) {
    return (c >= u'0' && c <= u'9') || c == u'-' || c == u'+' || c == u'.';
}
static_assert(std::ranges::all_of(kRules, [](const Rule& r) {
    return !r.keyword.empty() && !StartsNumber(r.keyword[0]) &&
           std::ranges::all_of(r.keyword, IsKeywordChar);
}));

// Entries of a table grouped by their first letter, each group in the order of the table:
// group c is entries begin[c] .. begin[c + 1] - 1.
template <class T, size_t N>
struct ByFirstLetter {
    std::array<T, N> entries{};
    std::array<uint8_t, 129> begin{};
    size_t size = 0;
};

template <size_t N, class T, size_t M, class Keep>
constexpr ByFirstLetter<T, N> GroupByFirstLetter(const std::array<T, M>& table, Keep keep) {
    static_assert(N < 256);
    ByFirstLetter<T, N> g;
    for (size_t c = 0; c < 128; ++c) {
        g.begin[c] = static_cast<uint8_t>(g.size);
        for (const T& e : table) {
            if (keep(e) && static_cast<size_t>(KeywordOf(e)[0]) == c) g.entries[g.size++] = e;
        }
    }
    g.begin[128] = static_cast<uint8_t>(g.size);
    return g;
}

// Keywords have at most four characters: the first four code units of a field, 16 bits each,
// compare with a keyword in one step.
constexpr size_t kLongestKeyword = 4;
static_assert(std::ranges::all_of(kRules, [](const Rule& r) {
    return r.keyword.size() <= kLongestKeyword;
}));

template <class C>
constexpr uint64_t Packed(std::basic_string_view<C> s) {
    uint64_t p = 0;
    const size_t m = std::min(s.size(), kLongestKeyword);
    for (size_t j = 0; j < m; ++j) p |= uint64_t{Unit(s[j])} << (16 * j);
    return p;
}

// A keyword packed, with the mask of its length.
struct PackedKeyword {
    std::u16string_view text;
    uint64_t key = 0;
    uint64_t mask = 0;

    // Whether a field whose first code units packed are p starts with the keyword (a shorter
    // field leaves zeros where the keyword has characters).
    constexpr bool StartOf(uint64_t p) const { return (p & mask) == key; }
};

constexpr PackedKeyword Pack(std::u16string_view k) {
    const size_t bits = 16 * k.size();
    return {k, Packed(k), bits >= 64 ? ~uint64_t{0} : (uint64_t{1} << bits) - 1};
}

constexpr std::u16string_view KeywordOf(const PackedKeyword& k) { return k.text; }

// A rule with its keyword packed.
struct KeyedRule {
    Rule rule;
    PackedKeyword keyword;
};

constexpr std::u16string_view KeywordOf(const KeyedRule& r) { return r.rule.keyword; }

// The rules grouped by first letter: the rules a line can fit, found by its first letter.
constexpr auto kRulesByLetter = [] {
    std::array<KeyedRule, kRules.size()> keyed{};
    for (size_t k = 0; k < kRules.size(); ++k) keyed[k] = {kRules[k], Pack(kRules[k].keyword)};
    return GroupByFirstLetter<kRules.size()>(keyed, [](const KeyedRule&) { return true; });
}();

// Whether a first field of the given size whose first code units packed are p fits rule r, on
// a line of n fields.
inline bool Fits(const KeyedRule& r, uint64_t p, size_t size, int n) {
    if (!r.keyword.StartOf(p)) return false;
    const size_t length = r.rule.keyword.size();
    if (r.rule.match == Match::kWhole && size != length) return false;
    return r.rule.fields.Takes(n);
}

// The first rule that the line fits, or none.
template <class C>
inline const Rule* FirstFit(std::basic_string_view<C> f0, int n) {
    if (f0.empty() || Unit(f0[0]) >= 128) return nullptr;
    const size_t c = Unit(f0[0]);
    const size_t end = kRulesByLetter.begin[c + 1];
    size_t k = kRulesByLetter.begin[c];
    if (k == end) return nullptr;
    const uint64_t p = Packed(f0);
    for (; k < end; ++k) {
        const KeyedRule& r = kRulesByLetter.entries[k];
        if (Fits(r, p, f0.size(), n)) return &r.rule;
    }
    return nullptr;
}

// Whether rule r may fit a line whose first field starts with k: r's keyword starts with k, or
// r fits by the start of the field and k starts with r's keyword.
constexpr bool MayFitLineStarting(const Rule& r, std::u16string_view k) {
    return r.keyword.starts_with(k) || (r.match == Match::kStart && k.starts_with(r.keyword));
}

// Whether every line whose first field starts with k adds no record, whatever its fields: every
// rule that may fit such a line adds none, and a line of four fields fits one of them for sure
// (so it is no plain segment).
constexpr bool AddsNothingAfter(std::u16string_view k) {
    bool takesFour = false;
    for (const Rule& r : kRules) {
        if (!MayFitLineStarting(r, k)) continue;
        if (r.adds != 0) return false;
        takesFour = takesFour ||
                    (r.match == Match::kStart && k.starts_with(r.keyword) && r.fields.Takes(4));
    }
    return takesFour;
}

// The starts of a first field that add no record whatever follows, each not already covered by
// a shorter one: the first pass counts such a line without splitting it.
constexpr auto kQuietStarts = [] {
    std::array<PackedKeyword, kRules.size()> starts{};
    size_t n = 0;
    for (const Rule& r : kRules) {
        if (r.match != Match::kStart || !AddsNothingAfter(r.keyword)) continue;
        bool covered = false;
        for (const Rule& s : kRules) {
            covered = covered || (s.match == Match::kStart && s.keyword != r.keyword &&
                                  r.keyword.starts_with(s.keyword) && AddsNothingAfter(s.keyword));
        }
        if (!covered) starts[n++] = Pack(r.keyword);
    }
    return starts;
}();

constexpr auto kQuietStartsByLetter = GroupByFirstLetter<kQuietStarts.size()>(
    kQuietStarts, [](const PackedKeyword& k) { return !k.text.empty(); });

// Fields the first pass splits: enough to tell a plain segment's four fields, every count that a
// rule names exactly and the least count of every rule that adds records. A rule that adds
// nothing and needs more fields than that is missed by the first pass, which then counts
// whatever the line could add otherwise: the bound only grows.
constexpr int kCountedFields = [] {
    int n = 5;
    for (const Rule& r : kRules) {
        if (r.fields.exactly) n = std::max(n, r.fields.count + 1);
        if (r.adds != 0) n = std::max(n, static_cast<int>(r.fields.count));
    }
    return n;
}();

struct Pt {
    double x, y;
};

bool Same(Pt a, Pt b) { return SameCorner(a.x, a.y, b.x, b.y); }

}  // namespace

// One line of the exchange file and the steps that read it into the store: the first rule of
// kRules that the line fits chooses the step; a line that no rule fits is a plain segment when
// it has four fields, and is ignored otherwise. C is the line's code unit: char16_t for decoded
// text, char for the bytes of ASCII or UTF-8.
template <class C>
class TempLineSteps {
  public:
    using View = std::basic_string_view<C>;

    TempLineSteps(TJGdata& g, const LineFields<C>& f) : g_(g), f_(f), n_(f.Count()), f0_(f[0]) {}

    void Read() {
        if (DrawingFile()) return;
        if (const Rule* r = FirstFit(f0_, n_)) {
            Apply(*r);
            if (r->adds != 0) EntityDone();
            return;
        }
        PlainSegment();
    }

  private:
    // The step of rule r, for a line that fits it.
    void Apply(const Rule& r) {
        switch (r.step) {
            case Step::kAxisAngle:
                return AxisAngle();
            case Step::kScales:
                return Scales();
            case Step::kPaperSize:
                return PaperSize();
            case Step::kTextSizeKinds:
                return TextSizeKinds(static_cast<char16_t>(Unit(f0_[2])));
            case Step::kDrawingSize:
                return DrawingSize();
            case Step::kArea:
                return Area();
            case Step::kColourValues:
                return ColourValues();
            case Step::kGroupName:
                return GroupName();
            case Step::kLayerName:
                return LayerName();
            case Step::kGroup:
                return Group();
            case Step::kLayer:
                return Layer();
            case Step::kColour:
                return Colour();
            case Step::kLineType:
                return LineType();
            case Step::kWidth:
                return Width();
            case Step::kFlag:
                return Flag(r.arg);
            case Step::kPointColour:
                return PointColour();
            case Step::kFont:
                return Font();
            case Step::kTextSize:
                return TextSize(TextToInt(Rest(f0_, 2)));
            case Step::kTextCode:
                return TextCode();
            case Step::kPolyline:
                return Polyline();
            case Step::kDimension:
                return Dimension();
            case Step::kGroupEnd:
                return GroupEnd();
            case Step::kIndicatedPoint:
                return IndicatedPoint();
            case Step::kPointNumber:
                return PointNumber();
            case Step::kCircle:
                return Circle();
            case Step::kArc:
                return Arc();
            case Step::kPoint:
                return Point();
            case Step::kMark:
                return Mark();
            case Step::kBlock:
                return Block();
            case Step::kText:
                return TextOrDimension(r.arg);
            case Step::kSolid2:
                return AddSolid2({Num(1), Num(2)}, {Num(3), Num(4)});
            case Step::kSolid3:
                return SolidOfThree({Num(1), Num(2)}, {Num(3), Num(4)}, {Num(5), Num(6)});
            case Step::kSolid4:
                return SolidOfFour({Num(1), Num(2)}, {Num(3), Num(4)}, {Num(5), Num(6)},
                                   {Num(7), Num(8)});
            case Step::kCurvedSolid:
                return CurvedSolid(std::countr_zero(r.adds));
        }
    }

    double Num(int k) const { return TextToFloat(f_[k]); }
    int32_t Int(int k) const { return TextToInt(f_[k]); }

    // "file=" anywhere in the first field: the drawing's file name, the first field without its
    // first five characters.
    bool DrawingFile() {
        if (Find(f0_, u"file=") == View::npos) return false;
        // Five code units of the decoded text: what precedes "file=" need not be ASCII.
        const std::u16string f0 = Text(f0_);
        g_.ZumenFile = std::u16string(Rest(std::u16string_view(f0), 5));
        return true;
    }

    // ---- Environment ----

    void AxisAngle() { g_.Jikukaku = Num(1); }

    void Scales() {
        for (int k = 0; k < kLayerGroups; ++k) g_.LGrpScale[static_cast<size_t>(k)] = Num(k + 1);
    }

    void PaperSize() {
        g_.ZumenXsize = Num(1);
        g_.ZumenYsize = Num(2);
    }

    void DrawingSize() { g_.Zusun = true; }

    void Area() {
        g_.AreaX1 = Num(1);
        g_.AreaY1 = Num(2);
        g_.AreaX2 = Num(3);
        g_.AreaY2 = Num(4);
    }

    void ColourValues() {
        // Values beyond the 356th have no slot and are dropped.
        for (int k = 1; k <= n_ - 1 && k <= kMaxRgb; ++k) {
            g_.RGB[static_cast<size_t>(k - 1)] = Int(k);
        }
    }

    // One of the four "hc" lines: the widths, heights, spacings or colours of the ten text size
    // kinds.
    void TextSizeKinds(char16_t which) {
        for (int k = 1; k <= 10; ++k) {
            TJwwMojisyu& m = g_.Mojisyu[static_cast<size_t>(k)];
            switch (which) {
                case u'w':
                    m.W = Num(k);
                    break;
                case u'h':
                    m.H = Num(k);
                    break;
                case u'd':
                    m.D = Num(k);
                    break;
                default:
                    m.C = Int(k);
                    break;
            }
        }
    }

    // ---- Layers ----

    bool GroupOk() const { return g_.w_LGrp >= 0 && g_.w_LGrp < kLayerGroups; }

    void GroupName() {
        if (GroupOk()) g_.LGrpName[static_cast<size_t>(g_.w_LGrp)] = JoinName();
    }

    void LayerName() {
        if (GroupOk() && g_.w_Lay >= 0 && g_.w_Lay < kLayers) {
            g_.LayName[static_cast<size_t>(g_.w_LGrp * kLayers + g_.w_Lay)] = JoinName();
        }
    }

    void Group() {
        const int32_t grp = HexDigitNumber(f0_, 2);
        TakeFirst(g_.w_FlgLGrp, g_.CurLGrp, grp);
        g_.w_LGrp = grp;
        if (n_ >= 2) g_.LGrpStat[static_cast<size_t>(grp)] = Int(1);
        g_.w_CrvFl = false;
    }

    void Layer() {
        const int32_t lay = HexDigitNumber(f0_, 2);
        TakeFirst(g_.w_FlgLay, g_.CurLay, lay);
        g_.w_Lay = lay;
        if (n_ >= 2 && GroupOk()) {
            g_.LayStat[static_cast<size_t>(g_.w_LGrp * kLayers + lay)] = Int(1);
        }
        g_.w_CrvFl = false;
    }

    // The name of a layer group or layer: the first field after its three letters, then each
    // further field after a blank.
    std::u16string JoinName() const {
        std::u16string name = Text(Rest(f0_, 3));
        for (int k = 1; k < n_; ++k) {
            name += u' ';
            name += Text(f_[k]);
        }
        return name;
    }

    // ---- The attributes in force ----

    // Colour, with the solid colour value after "lc10".
    void Colour() {
        const int32_t col = TextToInt(Rest(f0_, 2));
        TakeFirst(g_.w_FlgCol, g_.CurCol, col);
        g_.w_Col = col;
        if (col == 10 && n_ >= 2) g_.w_SlCol = Int(1);
        g_.w_CrvFl = false;
    }

    void LineType() {
        const int32_t ltp = TextToInt(Rest(f0_, 2));
        TakeFirst(g_.w_FlgLtp, g_.CurLtp, ltp);
        g_.w_Ltp = ltp;
        g_.w_CrvFl = false;
    }

    void Width() {
        const int32_t wid = TextToInt(Rest(f0_, 2));
        TakeFirst(g_.w_FlgWid, g_.CurWid, wid);
        g_.w_Wid = wid;
        g_.WidF = true;
        g_.w_CrvFl = false;
    }

    // "z1" ... "z5": an attribute flag; the flags leave a polyline group open.
    void Flag(int32_t bit) { g_.w_Attr |= bit; }

    void PointColour() {
        g_.w_PtCol = TextToInt(Rest(f0_, 2));
        g_.w_CrvFl = false;
    }

    void Font() {
        const std::u16string font = Text(Rest(f0_, 3));
        if (g_.CurFont.empty()) g_.CurFont = font;
        g_.w_Font = font;
        g_.w_CrvFl = false;
    }

    // "cn" with size kind kind (with the free size after "cn0"); the first such line also gives
    // the host's current text size.
    void TextSize(int32_t kind) {
        const bool sizes = kind == 0 && n_ >= 5;
        if (g_.w_FlgMjs) {
            g_.CurMjs = kind;
            if (sizes) {
                g_.CurMjsW = Num(1);
                g_.CurMjsH = Num(2);
                g_.CurMjsD = Num(3);
                g_.CurMjsC = Int(4);
            }
            g_.w_FlgMjs = false;
        }
        g_.w_Mjs = kind;
        if (sizes) {
            g_.w_MjsW = Num(1);
            g_.w_MjsH = Num(2);
            g_.w_MjsD = Num(3);
            g_.w_MjsC = Int(4);
        }
        g_.w_CrvFl = false;
    }

    void TextCode() {
        int32_t mbs = TextToInt(OneChar(f0_, 2));
        if (mbs < 0 || mbs > 8) mbs = 0;
        g_.w_Mbs = mbs;
        g_.w_CrvFl = false;
    }

    // ---- Polyline groups and dimensions ----

    void Polyline() {
        g_.w_CrvNo = Increment(g_.w_CrvNo);
        g_.w_CrvFl = true;
        g_.w_DimFl = false;
    }

    void Dimension() {
        g_.w_DimFl = true;
        g_.w_CrvFl = false;
    }

    void GroupEnd() {
        g_.w_CrvFl = false;
        g_.w_DimFl = false;
    }

    // ---- Indicated points ----

    // "hp": an indicated point into its slot.
    void IndicatedPoint() {
        View numberText = Rest(f0_, 2);
        int32_t status = 0;
        // Suffixes in the order of their status codes 1 to 4; a later one that is found
        // overrides an earlier one, wherever each stands.
        static constexpr std::u16string_view kSuffixes[] = {u"-", u"ln", u"ci", u"ch"};
        for (int k = 0; k < 4; ++k) {
            const size_t p = Find(f0_, kSuffixes[k]);
            if (p == View::npos) continue;
            // Positions 2 .. p - 1 ("hp" itself occupies 0 and 1, so p >= 2).
            numberText = p > 2 ? f0_.substr(2, p - 2) : View();
            status = k + 1;
        }
        const int32_t slot = TextToInt(numberText);
        if (slot < 1 || slot > kLastIPoint) return;
        TJwwIndPoint& ip = g_.IPoints[static_cast<size_t>(slot)];
        ip.flg = true;
        ip.x = Num(1);
        ip.y = Num(2);
        ip.sta = status;
        g_.IPointN = Increment(g_.IPointN);
    }

    // "hhp": the point number of the next entity.
    void PointNumber() {
        // The number ends before "ln", "ci" or "ch"; "ch" wins over "ci", "ci" over "ln".
        size_t end = f0_.size();
        for (const std::u16string_view suffix : {u"ln", u"ci", u"ch"}) {
            const size_t p = Find(f0_, suffix, 3);
            if (p != View::npos) end = p;
        }
        g_.w_IPNo = TextToInt(f0_.substr(3, end - 3));
    }

    // ---- Entities ----

    void Circle() {
        TJwwEntCircle& e = g_.AppendEntity(kEntCircle, g_.EntCirc, g_.EntCircN);
        e.cx = Num(1);
        e.cy = Num(2);
        e.cr = Num(3);
    }

    void Arc() {
        TJwwEntArc& e = g_.AppendEntity(kEntArc, g_.EntArc, g_.EntArcN);
        e.cx = Num(1);
        e.cy = Num(2);
        e.cr = Num(3);
        e.sa = Num(4);
        e.ea = Num(5);
        e.he = Num(6);
        e.ka = Num(7);
    }

    void Point() {
        TJwwEntPnt& e = g_.AppendEntity(kEntPnt, g_.EntPnt, g_.EntPntN);
        e.att.Col = g_.w_PtCol;
        e.px = Num(1);
        e.py = Num(2);
    }

    void Mark() {
        TJwwEntMark& e = g_.AppendEntity(kEntMark, g_.EntMark, g_.EntMarkN);
        e.att.Col = g_.w_PtCol;
        e.px = Num(1);
        e.py = Num(2);
        e.bai = Num(3);
        e.ang = Num(4);
        e.cod = Int(5);
    }

    void Block() {
        TJwwEntBlk& e = g_.AppendEntity(kEntBlk, g_.EntBlk, g_.EntBlkN);
        e.px = Num(1);
        e.py = Num(2);
        e.nam = Text(f_[3]);
    }

    // A text line; "cs" after "msg" is the text of a dimension whose line came before it.
    void TextOrDimension(int kind) {
        if (g_.w_DimFl && kind == kDimensionTextKind) {
            TJwwEntDim& e = g_.AppendEntity(kEntDim, g_.EntDim, g_.EntDimN);
            e.lin = g_.EntSunLine;
            e.lin.CrvNo = 0;
            FillText(e.txt, kind);
        } else {
            FillText(g_.AppendEntity(kEntText, g_.EntText, g_.EntTextN), kind);
        }
    }

    void FillText(TJwwEntText& t, int kind) const {
        g_.SetEntAttr(t.att);
        t.no = kind;
        g_.SetTextSizeFromWorking(t);
        t.x1 = Num(1);
        t.y1 = Num(2);
        t.x2 = Num(3);
        t.y2 = Num(4);
        t.fo = g_.w_Font;
        t.st = Text(f_[5]);
    }

    // ---- Solids ----

    void SolidOfThree(Pt p1, Pt p2, Pt p3) {
        if (Same(p1, p2)) {
            AddSolid2(p1, p3);
        } else if (Same(p2, p3)) {
            AddSolid2(p1, p2);
        } else {
            AddSolid3(p1, p2, p3);
        }
    }

    void SolidOfFour(Pt p1, Pt p2, Pt p3, Pt p4) {
        // The first case that holds decides; "all equal" means every pair of them is equal.
        if (Same(p1, p2) && Same(p2, p3) && Same(p1, p3)) {
            AddSolid2(p1, p4);
        } else if (Same(p2, p3) && Same(p3, p4) && Same(p2, p4)) {
            AddSolid2(p1, p2);
        } else if (Same(p1, p2) && Same(p3, p4)) {
            AddSolid2(p1, p3);
        } else if (Same(p4, p1) || Same(p4, p2) || Same(p4, p3)) {
            AddSolid3(p1, p2, p3);
        } else if (Same(p3, p1) || Same(p3, p2)) {
            AddSolid3(p1, p2, p4);
        } else if (Same(p2, p1)) {
            AddSolid3(p1, p3, p4);
        } else {
            TJwwEntSld4& e = g_.AppendEntity(kEntSld4, g_.EntSld4, g_.EntSld4N);
            e.Color = g_.w_SlCol;
            e.x1 = p1.x;
            e.y1 = p1.y;
            e.x2 = p2.x;
            e.y2 = p2.y;
            e.x3 = p3.x;
            e.y3 = p3.y;
            e.x4 = p4.x;
            e.y4 = p4.y;
        }
    }

    void AddSolid2(Pt a, Pt b) {
        TJwwEntSld2& e = g_.AppendEntity(kEntSld2, g_.EntSld2, g_.EntSld2N);
        e.Color = g_.w_SlCol;
        e.x1 = a.x;
        e.y1 = a.y;
        e.x2 = b.x;
        e.y2 = b.y;
    }

    void AddSolid3(Pt a, Pt b, Pt c) {
        TJwwEntSld3& e = g_.AppendEntity(kEntSld3, g_.EntSld3, g_.EntSld3N);
        e.Color = g_.w_SlCol;
        e.x1 = a.x;
        e.y1 = a.y;
        e.x2 = b.x;
        e.y2 = b.y;
        e.x3 = c.x;
        e.y3 = c.y;
    }

    // The fields the curved solids share, carried through as the host sent them; the caller sets
    // the last one (the fill code of "sc" and "se", the inner radius of "so" and "sg").
    template <class Solid>
    Solid& FillCurvedSolid(Solid& e) const {
        e.Color = g_.w_SlCol;
        e.cx = Num(1);
        e.cy = Num(2);
        e.cr = Num(3);
        e.he = Num(4);
        e.ka = Num(5);
        e.sa = Num(6);
        e.da = Num(7);
        return e;
    }

    // A curved solid of record kind kind ("sc", "se", "so" or "sg").
    void CurvedSolid(int kind) {
        switch (kind) {
            case kEntSldC:
                FillCurvedSolid(g_.AppendEntity<kEntSldC>()).fl = Int(8);
                break;
            case kEntSldE:
                FillCurvedSolid(g_.AppendEntity<kEntSldE>()).fl = Int(8);
                break;
            case kEntSldO:
                FillCurvedSolid(g_.AppendEntity<kEntSldO>()).ri = Num(8);
                break;
            default:
                FillCurvedSolid(g_.AppendEntity<kEntSldG>()).ri = Num(8);
                break;
        }
    }

    // Any line of exactly four fields that no rule fits: a line segment, or the line of the
    // dimension that "msg" opened (a later one replaces it).
    void PlainSegment() {
        if (n_ != 4) return;
        if (g_.w_DimFl) {
            TJwwEntLine& l = g_.EntSunLine;
            g_.SetEntAttr(l.att);
            l.CrvNo = 0;
            l.x1 = Num(0);
            l.y1 = Num(1);
            l.x2 = Num(2);
            l.y2 = Num(3);
        } else {
            TJwwEntLine& e = g_.AppendEntity(kEntLine, g_.EntLine, g_.EntLineN);
            e.CrvNo = g_.w_CrvFl ? g_.w_CrvNo : 0;
            e.x1 = Num(0);
            e.y1 = Num(1);
            e.x2 = Num(2);
            e.y2 = Num(3);
        }
        // A segment leaves a polyline group and a dimension open.
        g_.w_Attr = 0;
        g_.w_IPNo = 0;
    }

    // After every entity but a plain segment, the flags, the point number and any open polyline
    // group or dimension end.
    void EntityDone() {
        g_.w_Attr = 0;
        g_.w_IPNo = 0;
        g_.w_CrvFl = false;
        g_.w_DimFl = false;
    }

    TJGdata& g_;
    const LineFields<C>& f_;
    const int n_;
    const View f0_;
};

namespace {

// The exchange file is read in pieces of this size, twice: once to check and count, once to
// apply.
constexpr size_t kPieceSize = size_t{1} << 14;

// At most how many records of each kind the steps add for the lines of a file, counted in a
// first pass from each line's first field and field count by the rule it fits, so that every
// entity array is sized once before the second pass. A bound, not the count: a line whose kind
// depends on what came before or on its numbers (a segment after "msg", "cs" after "msg", a
// solid whose corners coincide) counts for each kind its rule can add, and a line that names the
// drawing's file counts as the rule it fits. Room beyond the count is never written, so it costs
// address space, not memory.
class RecordBounds {
  public:
    void Count(std::string_view lineBytes) {
        size_t i = 0;
        while (i < lineBytes.size() && (kCharClass[Unit(lineBytes[i])] == kSeparator ||
                                        kCharClass[Unit(lineBytes[i])] == kControl)) {
            ++i;
        }
        if (i == lineBytes.size()) return;  // no field
        const std::string_view rest = lineBytes.substr(i);
        // A line whose first field begins with a digit, a sign or a point is no keyword: at most
        // a segment, whatever its field count.
        if (StartsNumber(static_cast<char16_t>(Unit(rest[0])))) {
            Add(Adds(kEntLine));
            return;
        }
        // A line that starts as a keyword that adds no record, whatever its fields.
        const size_t c0 = Unit(rest[0]);
        if (c0 < 128) {
            const uint64_t p = Packed(rest);
            for (size_t k = kQuietStartsByLetter.begin[c0]; k < kQuietStartsByLetter.begin[c0 + 1];
                 ++k) {
                if (kQuietStartsByLetter.entries[k].StartOf(p)) return;
            }
        }
        const LineFields<char> fields(rest, g_byteFieldBuffer, true, kCountedFields);
        const int n = fields.Count();
        if (const Rule* r = FirstFit(fields[0], n)) {
            Add(r->adds);
        } else if (n == 4) {
            Add(Adds(kEntLine));
        }
    }

    // Room for the counted records beside those the store holds, in whole thousands as the
    // store's growth rule sizes its arrays.
    void Reserve(TJGdata& g) const {
        auto room = [](size_t n) { return (n + 999) / 1000 * 1000; };
        ForEachEntKind(g, [&](auto kind, auto& arr, int32_t count) {
            arr.reserve(room(static_cast<size_t>(count) + kinds_[static_cast<size_t>(kind())]));
        });
        g.EntNo.reserve(room(static_cast<size_t>(g.EntN) + entities_));
    }

  private:
    void Add(RecordKinds adds) {
        if (adds == 0) return;
        ++entities_;  // a line adds at most one record
        for (RecordKinds k = adds; k != 0; k &= k - 1) ++kinds_[std::countr_zero(k)];
    }

    std::array<size_t, kEntKindLast + 1> kinds_{};
    size_t entities_ = 0;
};

const std::string_view kUtf8Mark = "\xEF\xBB\xBF";

// Whether every byte is ASCII, which reads the same in UTF-8 and in every ANSI code page here.
bool IsAscii(std::string_view bytes) {
    unsigned char any = 0;
    for (const char c : bytes) any |= static_cast<unsigned char>(c);
    return any < 0x80;
}

// A line of UTF-8 (or of ASCII in the ANSI code page) applied from its bytes, as ReadTempLine
// applies the decoded line: the fields are the same bytes that decode to ReadTempLine's fields,
// the steps read numbers from them directly and decode only the texts they keep.
void ApplyLineBytes(TJGdata& g, std::string_view bytes) {
    const LineFields<char> f(bytes, g_byteFieldBuffer, true);
    if (f.Count() == 1 && f[0].empty()) return;
    TempLineSteps<char>(g, f).Read();
}

bool IsUtf16Mark(std::string_view bytes) {
    return bytes.size() >= 2 &&
           (bytes.substr(0, 2) == "\xFF\xFE" || bytes.substr(0, 2) == "\xFE\xFF");
}

}  // namespace

bool TJGdata::OpenTempFile(const std::u16string& fn) {
    MojiCode = false;
    if (!ExistsFile(fn)) return false;
    // First pass: the encoding by the mark, and at most how many records each kind gets. Damage
    // costs no more than the line it is in: a line of invalid UTF-8 is read with U+FFFD for its
    // invalid parts, a NUL is a control character of its line like any other. A file of UTF-16,
    // with its mark or without (which the host does not write), is read whole instead.
    TextEncoding encoding = TextEncoding::Ansi;
    bool first = true;
    bool utf16 = false;
    LineCutter cutter(true);
    RecordBounds bounds;
    auto count = [&bounds](std::string_view line) { bounds.Count(line); };
    const bool read = platform::ReadFilePieces(fn, kPieceSize, [&](std::string_view piece) {
        if (first) {
            first = false;
            if (IsUtf16Mark(piece) || Utf16ByNuls(piece) != TextEncoding::Ansi) {
                utf16 = true;
                return false;
            }
            if (piece.substr(0, kUtf8Mark.size()) == kUtf8Mark) {
                encoding = TextEncoding::Utf8;
                piece.remove_prefix(kUtf8Mark.size());
            }
        }
        cutter.Feed(piece, count);
        return true;
    });
    if (!read) return false;
    if (utf16) return ReadWholeTempFile(fn);
    cutter.Finish(count);
    // The UTF-8 mark alone says that the host reads UTF-8, so the reply keeps to it.
    MojiCode = encoding == TextEncoding::Utf8;
    bounds.Reserve(*this);

    // Second pass: each line decoded into one reused buffer and applied.
    std::u16string line;
    LineCutter lines(true);
    first = true;
    auto apply = [&](std::string_view bytes) {
        if (encoding == TextEncoding::Utf8 ? IsValidUtf8(bytes) : IsAscii(bytes)) {
            ApplyLineBytes(*this, bytes);
        } else {
            DecodeLineBytes(bytes, encoding, line);
            ReadTempLine(line);
        }
    };
    // A second read that fails, or a file whose mark is gone since the first (replaced between
    // the passes), makes the reading fail, though the lines read so far stay applied.
    bool markKept = true;
    const bool reread = platform::ReadFilePieces(fn, kPieceSize, [&](std::string_view piece) {
        if (first && encoding == TextEncoding::Utf8) {
            if (!piece.starts_with(kUtf8Mark)) {
                markKept = false;
                return false;
            }
            piece.remove_prefix(kUtf8Mark.size());
        }
        first = false;
        lines.Feed(piece, apply);
        return !lines.Ended();
    });
    if (reread && markKept) lines.Finish(apply);
    // A very long line's storage is not kept.
    std::u16string().swap(g_fieldBuffer);
    std::string().swap(g_byteFieldBuffer);
    std::u16string().swap(g_textBuffer);
    return reread && markKept;
}

bool TJGdata::ReadWholeTempFile(const std::u16string& fn) {
    const std::optional<std::string> bytes = platform::ReadFileBytes(fn);
    if (!bytes) return false;
    LineReader lines(*bytes, InvalidUtf8::EveryLine);
    MojiCode = lines.Encoding() == TextEncoding::Utf8;
    if (!lines.Decodable()) return false;
    std::u16string line;
    while (lines.Next(line)) ReadTempLine(line);
    std::u16string().swap(g_fieldBuffer);
    return true;
}

void TJGdata::ReadTempLine(const std::u16string& s) {
    const LineFields<char16_t> f(s, g_fieldBuffer, false);
    if (f.Count() == 1 && f[0].empty()) return;
    TempLineSteps<char16_t>(*this, f).Read();
}
