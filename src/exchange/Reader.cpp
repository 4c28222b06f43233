// The exchange file reader: JWC_TEMP.TXT as the host writes it, applied line by line to the
// store.
//
// A line is first split into at most kMaxFields fields, then the keyword field f0 chooses one
// rule; the first rule that fits is applied. Across lines the reader keeps its state in the
// store's working attributes (w_...), which start from the defaults of DataInit.
#include <algorithm>
#include <array>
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
constexpr int kMaxRgb = 356;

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
uint32_t Unit(C c) {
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
// one of t's). Most comparisons of the steps fail on the length or the first letter.
template <class C>
inline bool Equal(std::basic_string_view<C> s, std::u16string_view t) {
    if (s.size() != t.size()) return false;
    for (size_t k = 0; k < s.size(); ++k) {
        if (Unit(s[k]) != Unit(t[k])) return false;
    }
    return true;
}

template <class C>
inline bool StartsWith(std::basic_string_view<C> s, std::u16string_view prefix) {
    if (prefix.empty()) return true;
    if (s.size() < prefix.size() || Unit(s[0]) != Unit(prefix[0])) return false;
    return Equal(s.substr(0, prefix.size()), prefix);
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
    AppendUtf8Decoded(s, g_textBuffer);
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

// Every keyword that a step below takes, each once. A line whose first field begins with none of
// their first letters can only be a plain segment.
constexpr std::u16string_view kOtherKeywords[] = {
    // environment
    u"hk", u"hs", u"hzs", u"hcw", u"hch", u"hcd", u"hcc", u"bz", u"hn", u"hrgb",
    // layers and the attributes in force
    u"lgn", u"lyn", u"lg", u"ly", u"lc", u"lt", u"lw", u"pn", u"z1", u"z2", u"z3", u"z4", u"z5",
    u"cn$", u"cn", u"cc",
    // polyline groups and dimensions
    u"pl", u"msg", u"#",
    // indicated points
    u"hp", u"hhp",
    // entities besides the texts
    u"ci", u"pt", u"BL",
    // solids
    u"sl", u"sc", u"se", u"so", u"sg"};

// The keywords above and the text keywords of the store (kTextKeywords).
constexpr auto kKeywords = [] {
    std::array<std::u16string_view, std::size(kOtherKeywords) + kTextKeywords.size()> all{};
    size_t n = 0;
    for (const std::u16string_view k : kOtherKeywords) all[n++] = k;
    for (const std::u16string_view k : kTextKeywords) all[n++] = k;
    return all;
}();

// A keyword of kKeywords. A text that is not in the list does not compile, so that the
// first-letter filter, which is derived from the list, knows every keyword a step takes.
class Keyword {
  public:
    consteval Keyword(const char16_t* text) : text_(text) {
        bool listed = false;
        for (const std::u16string_view k : kKeywords) listed = listed || k == text_;
        if (!listed) throw "the reader takes a keyword that kKeywords does not list";
    }
    std::u16string_view Text() const { return text_; }

  private:
    std::u16string_view text_;
};

// The first letters of the keywords (all of them ASCII).
constexpr std::array<bool, 128> kKeywordFirstLetters = [] {
    std::array<bool, 128> first{};
    for (const std::u16string_view k : kKeywords) first[static_cast<size_t>(k[0])] = true;
    return first;
}();

template <class C>
bool MayBeKeyword(std::basic_string_view<C> f0) {
    return !f0.empty() && Unit(f0[0]) < kKeywordFirstLetters.size() &&
           kKeywordFirstLetters[Unit(f0[0])];
}

template <class C>
inline bool Is(std::basic_string_view<C> f0, Keyword k) {
    const std::u16string_view t = k.Text();
    return f0.size() == t.size() && Unit(f0[0]) == Unit(t[0]) && Equal(f0, t);
}

template <class C>
inline bool Begins(std::basic_string_view<C> f0, Keyword k) {
    return StartsWith(f0, k.Text());
}

// The text kind of a keyword (see kTextKeywords), or -1.
static_assert(std::ranges::all_of(kTextKeywords, [](std::u16string_view k) {
    return k.size() == 2 && k[0] == u'c';
}));

template <class C>
int TextKindOf(std::basic_string_view<C> f0) {
    if (f0.size() != 2 || f0[0] != C('c')) return -1;  // every text keyword is "c" and one more
    for (size_t k = 0; k < kTextKeywords.size(); ++k) {
        if (Equal(f0, kTextKeywords[k])) return static_cast<int>(k);
    }
    return -1;
}

// "z1" ... "z5": the bit of the flag; 0 for any other keyword.
template <class C>
int32_t AttrBit(std::basic_string_view<C> f0) {
    static constexpr Keyword kFlags[] = {u"z1", u"z2", u"z3", u"z4", u"z5"};
    for (int k = 0; k < 5; ++k) {
        if (Is(f0, kFlags[k])) return int32_t{1} << k;
    }
    return 0;
}

struct Pt {
    double x, y;
};

bool Same(Pt a, Pt b) { return SameCorner(a.x, a.y, b.x, b.y); }

}  // namespace

// One line of the exchange file and the steps that read it into the store, in the order in which
// they are tried. Each step returns whether it took the line; a line that no step takes is a
// plain segment when it has four fields, and is ignored otherwise. C is the line's code unit:
// char16_t for decoded text, char for the bytes of ASCII or UTF-8.
template <class C>
class TempLineSteps {
  public:
    using View = std::basic_string_view<C>;

    TempLineSteps(TJGdata& g, const LineFields<C>& f) : g_(g), f_(f), n_(f.Count()), f0_(f[0]) {}

    void Read() {
        if (DrawingFile()) return;
        if (MayBeKeyword(f0_) && Steps()) return;
        PlainSegment();
    }

  private:
    // The keyword steps in their order; the first that takes the line ends it.
    bool AllSteps() {
        return Environment() || Layers() || LineAttributes() || TextAttributes() || GroupMarks() ||
               IndicatedPoints() || Entities() || TextsAndDimensions() || Solids();
    }

    // A step takes only lines whose first field begins with one of its keywords, so for the
    // commonest first letters only the steps with keywords of that letter are tried, still in
    // their order. Decoded lines (C = char16_t: ReadTempLine, which the tests also use as the
    // reference for the bytes) always try every step.
    bool Steps() {
        if constexpr (std::is_same_v<C, char>) {
            switch (f0_[0]) {
                case 'c':  // cn$ cn cc, ci, the texts
                    return TextAttributes() || Entities() || TextsAndDimensions();
                case 'l':  // lgn lyn lg ly, lc lt lw
                    return Layers() || LineAttributes();
                case 's':  // sl sc se so sg
                    return Solids();
                case 'p':  // pn, pl, pt
                    return LineAttributes() || GroupMarks() || Entities();
                case '#':
                case 'm':  // msg
                    return GroupMarks();
                default:
                    break;
            }
        }
        return AllSteps();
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

    // Axis angle, scales, paper size, text size kinds, drawing size, area and colour values.
    bool Environment() {
        if (Is(f0_, u"hk") && n_ >= 2) {
            g_.Jikukaku = Num(1);
        } else if (Is(f0_, u"hs") && n_ >= 17) {
            for (int k = 0; k < kLayerGroups; ++k)
                g_.LGrpScale[static_cast<size_t>(k)] = Num(k + 1);
        } else if (Is(f0_, u"hzs") && n_ >= 3) {
            g_.ZumenXsize = Num(1);
            g_.ZumenYsize = Num(2);
        } else if ((Is(f0_, u"hcw") || Is(f0_, u"hch") || Is(f0_, u"hcd") || Is(f0_, u"hcc")) &&
                   n_ >= 11) {
            TextSizeKinds(static_cast<char16_t>(Unit(f0_[2])));
        } else if (Is(f0_, u"bz")) {
            g_.Zusun = true;
        } else if (Is(f0_, u"hn") && n_ >= 5) {
            g_.AreaX1 = Num(1);
            g_.AreaY1 = Num(2);
            g_.AreaX2 = Num(3);
            g_.AreaY2 = Num(4);
        } else if (Is(f0_, u"hrgb") && n_ >= 9) {
            // Values beyond the 356th have no slot and are dropped.
            for (int k = 1; k <= n_ - 1 && k <= kMaxRgb; ++k) {
                g_.RGB[static_cast<size_t>(k - 1)] = Int(k);
            }
        } else {
            return false;
        }
        return true;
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

    // Layer group and layer names, then the layer group and layer in force with their states.
    bool Layers() {
        const bool groupOk = g_.w_LGrp >= 0 && g_.w_LGrp < kLayerGroups;
        if (Begins(f0_, u"lgn")) {
            if (groupOk) g_.LGrpName[static_cast<size_t>(g_.w_LGrp)] = JoinName();
        } else if (Begins(f0_, u"lyn")) {
            if (groupOk && g_.w_Lay >= 0 && g_.w_Lay < kLayers) {
                g_.LayName[static_cast<size_t>(g_.w_LGrp * kLayers + g_.w_Lay)] = JoinName();
            }
        } else if (Begins(f0_, u"lg")) {
            const int32_t grp = HexDigitNumber(f0_, 2);
            TakeFirst(g_.w_FlgLGrp, g_.CurLGrp, grp);
            g_.w_LGrp = grp;
            if (n_ >= 2) g_.LGrpStat[static_cast<size_t>(grp)] = Int(1);
            g_.w_CrvFl = false;
        } else if (Begins(f0_, u"ly")) {
            const int32_t lay = HexDigitNumber(f0_, 2);
            TakeFirst(g_.w_FlgLay, g_.CurLay, lay);
            g_.w_Lay = lay;
            if (n_ >= 2 && groupOk) {
                g_.LayStat[static_cast<size_t>(g_.w_LGrp * kLayers + lay)] = Int(1);
            }
            g_.w_CrvFl = false;
        } else {
            return false;
        }
        return true;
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

    // Colour (with the solid colour value after "lc10"), line type, width, point colour and the
    // attribute flags "z1" ... "z5" in force.
    bool LineAttributes() {
        if (Begins(f0_, u"lc")) {
            const int32_t col = TextToInt(Rest(f0_, 2));
            TakeFirst(g_.w_FlgCol, g_.CurCol, col);
            g_.w_Col = col;
            if (col == 10 && n_ >= 2) g_.w_SlCol = Int(1);
        } else if (Begins(f0_, u"lt")) {
            const int32_t ltp = TextToInt(Rest(f0_, 2));
            TakeFirst(g_.w_FlgLtp, g_.CurLtp, ltp);
            g_.w_Ltp = ltp;
        } else if (Begins(f0_, u"lw")) {
            const int32_t wid = TextToInt(Rest(f0_, 2));
            TakeFirst(g_.w_FlgWid, g_.CurWid, wid);
            g_.w_Wid = wid;
            g_.WidF = true;
        } else if (const int32_t bit = AttrBit(f0_); bit != 0) {
            g_.w_Attr |= bit;
            return true;  // the flags leave a polyline group open
        } else if (Begins(f0_, u"pn")) {
            g_.w_PtCol = TextToInt(Rest(f0_, 2));
        } else {
            return false;
        }
        g_.w_CrvFl = false;
        return true;
    }

    // Font, text size kind (with the free size after "cn0") and text code in force.
    bool TextAttributes() {
        if (Begins(f0_, u"cn$")) {
            const std::u16string font = Text(Rest(f0_, 3));
            if (g_.CurFont.empty()) g_.CurFont = font;
            g_.w_Font = font;
        } else if (Begins(f0_, u"cn")) {
            TextSize(TextToInt(Rest(f0_, 2)));
        } else if (Begins(f0_, u"cc")) {
            int32_t mbs = TextToInt(OneChar(f0_, 2));
            if (mbs < 0 || mbs > 8) mbs = 0;
            g_.w_Mbs = mbs;
        } else {
            return false;
        }
        g_.w_CrvFl = false;
        return true;
    }

    // "cn" with size kind kind; the first such line also gives the host's current text size.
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
    }

    // "pl" opens a polyline group, "msg" a dimension, "#" closes either.
    bool GroupMarks() {
        if (Is(f0_, u"pl")) {
            g_.w_CrvNo = Increment(g_.w_CrvNo);
            g_.w_CrvFl = true;
            g_.w_DimFl = false;
        } else if (Is(f0_, u"msg")) {
            g_.w_DimFl = true;
            g_.w_CrvFl = false;
        } else if (Is(f0_, u"#")) {
            g_.w_CrvFl = false;
            g_.w_DimFl = false;
        } else {
            return false;
        }
        return true;
    }

    // "hp": an indicated point into its slot; "hhp": the point number of the next entity.
    bool IndicatedPoints() {
        if (Begins(f0_, u"hp") && n_ >= 3) {
            IndicatedPoint();
        } else if (Begins(f0_, u"hhp")) {
            // The number ends before "ln", "ci" or "ch"; "ch" wins over "ci", "ci" over "ln".
            size_t end = f0_.size();
            for (const std::u16string_view suffix : {u"ln", u"ci", u"ch"}) {
                const size_t p = Find(f0_, suffix, 3);
                if (p != View::npos) end = p;
            }
            g_.w_IPNo = TextToInt(f0_.substr(3, end - 3));
        } else {
            return false;
        }
        return true;
    }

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

    // Circles, arcs, points, marks and block placements.
    bool Entities() {
        if (Is(f0_, u"ci") && n_ == 4) {
            TJwwEntCircle& e = g_.AppendEntity(kEntCircle, g_.EntCirc, g_.EntCircN);
            e.cx = Num(1);
            e.cy = Num(2);
            e.cr = Num(3);
        } else if (Is(f0_, u"ci") && n_ >= 8) {
            TJwwEntArc& e = g_.AppendEntity(kEntArc, g_.EntArc, g_.EntArcN);
            e.cx = Num(1);
            e.cy = Num(2);
            e.cr = Num(3);
            e.sa = Num(4);
            e.ea = Num(5);
            e.he = Num(6);
            e.ka = Num(7);
        } else if (Is(f0_, u"pt") && n_ == 3) {
            TJwwEntPnt& e = g_.AppendEntity(kEntPnt, g_.EntPnt, g_.EntPntN);
            e.att.Col = g_.w_PtCol;
            e.px = Num(1);
            e.py = Num(2);
        } else if (Is(f0_, u"pt") && n_ >= 6) {
            TJwwEntMark& e = g_.AppendEntity(kEntMark, g_.EntMark, g_.EntMarkN);
            e.att.Col = g_.w_PtCol;
            e.px = Num(1);
            e.py = Num(2);
            e.bai = Num(3);
            e.ang = Num(4);
            e.cod = Int(5);
        } else if (Is(f0_, u"BL") && n_ >= 4) {
            TJwwEntBlk& e = g_.AppendEntity(kEntBlk, g_.EntBlk, g_.EntBlkN);
            e.px = Num(1);
            e.py = Num(2);
            e.nam = Text(f_[3]);
        } else {
            return false;
        }
        EntityDone();
        return true;
    }

    // A text line; "cs" after "msg" is the text of a dimension whose line came before it.
    bool TextsAndDimensions() {
        const int kind = TextKindOf(f0_);
        if (kind < 0 || n_ < 6) return false;
        if (g_.w_DimFl && kind == 2) {
            TJwwEntDim& e = g_.AppendEntity(kEntDim, g_.EntDim, g_.EntDimN);
            e.lin = g_.EntSunLine;
            e.lin.CrvNo = 0;
            FillText(e.txt, 2);
        } else {
            FillText(g_.AppendEntity(kEntText, g_.EntText, g_.EntTextN), kind);
        }
        EntityDone();
        return true;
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

    // "sl" with two, three or four corners (coinciding corners make a solid of fewer), and the
    // curved solids "sc", "se", "so", "sg".
    bool Solids() {
        if (Is(f0_, u"sl") && n_ == 5) {
            AddSolid2({Num(1), Num(2)}, {Num(3), Num(4)});
        } else if (Is(f0_, u"sl") && n_ == 7) {
            SolidOfThree({Num(1), Num(2)}, {Num(3), Num(4)}, {Num(5), Num(6)});
        } else if (Is(f0_, u"sl") && n_ >= 9) {
            SolidOfFour({Num(1), Num(2)}, {Num(3), Num(4)}, {Num(5), Num(6)}, {Num(7), Num(8)});
        } else if (n_ >= 9 && Is(f0_, u"sc")) {
            FillCurvedSolid(g_.AppendEntity(kEntSldC, g_.EntSldC, g_.EntSldCN)).fl = Int(8);
        } else if (n_ >= 9 && Is(f0_, u"se")) {
            FillCurvedSolid(g_.AppendEntity(kEntSldE, g_.EntSldE, g_.EntSldEN)).fl = Int(8);
        } else if (n_ >= 9 && Is(f0_, u"so")) {
            FillCurvedSolid(g_.AppendEntity(kEntSldO, g_.EntSldO, g_.EntSldON)).ri = Num(8);
        } else if (n_ >= 9 && Is(f0_, u"sg")) {
            FillCurvedSolid(g_.AppendEntity(kEntSldG, g_.EntSldG, g_.EntSldGN)).ri = Num(8);
        } else {
            return false;
        }
        EntityDone();
        return true;
    }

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

    // Any line of exactly four fields that no step took: a line segment, or the line of the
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

// Fields a line needs to tell every record kind it can add: the kinds differ up to nine.
constexpr int kCountedFields = 10;

bool IsTwoLetters(std::string_view f0, std::u16string_view keyword) {
    return keyword.size() == 2 && Equal(f0, keyword);
}

// At most how many records of each kind the steps add for the lines of a file, counted in a
// first pass from each line's first letters or, where the kind depends on them, its first field
// and field count, so that every entity array is sized once before the second pass. A bound, not
// the count: a line whose kind depends on what came before or on its numbers
// (a segment after "msg", "cs" after "msg", a solid whose corners coincide) counts for each kind
// it can add. Room beyond the count is never written, so it costs address space, not memory.
class RecordBounds {
  public:
    void Count(std::string_view lineBytes) {
        // A line whose first field begins with a digit, a sign or a point is no keyword: at most
        // a segment, whatever its field count.
        size_t i = 0;
        while (i < lineBytes.size() && (kCharClass[Unit(lineBytes[i])] == kSeparator ||
                                        kCharClass[Unit(lineBytes[i])] == kControl)) {
            ++i;
        }
        if (i == lineBytes.size()) return;  // no field
        const char c0 = lineBytes[i];
        if ((c0 >= '0' && c0 <= '9') || c0 == '-' || c0 == '+' || c0 == '.') {
            ++kinds_[static_cast<size_t>(kEntLine)];
            ++entities_;
            return;
        }
        // Lines that a step takes whatever their fields, and that add no record: the layers
        // and attributes in force and the indicated points.
        auto at = [&](size_t k) { return i + k < lineBytes.size() ? lineBytes[i + k] : '\0'; };
        const char c1 = at(1);
        if ((c0 == 'l' && (c1 == 'g' || c1 == 'y' || c1 == 'c' || c1 == 't' || c1 == 'w')) ||
            ((c0 == 'c' || c0 == 'p') && c1 == 'n') || (c0 == 'c' && c1 == 'c') ||
            (c0 == 'h' && (c1 == 'p' || (c1 == 'h' && at(2) == 'p')))) {
            return;
        }
        const LineFields<char> fields(lineBytes, g_byteFieldBuffer, true, kCountedFields);
        const std::string_view s = fields[0];
        const int n = fields.Count();
        bool any = false;
        auto add = [&](int32_t kind) {
            ++kinds_[static_cast<size_t>(kind)];
            any = true;
        };
        if (n == 4) add(kEntLine);
        if (IsTwoLetters(s, u"ci")) {
            if (n == 4) add(kEntCircle);
            if (n >= 8) add(kEntArc);
        } else if (IsTwoLetters(s, u"pt")) {
            if (n == 3) add(kEntPnt);
            if (n >= 6) add(kEntMark);
        } else if (IsTwoLetters(s, u"BL")) {
            if (n >= 4) add(kEntBlk);
        } else if (IsTwoLetters(s, u"sl")) {
            if (n == 5 || n == 7 || n >= 9) add(kEntSld2);
            if (n == 7 || n >= 9) add(kEntSld3);
            if (n >= 9) add(kEntSld4);
        } else if (n >= 9 && IsTwoLetters(s, u"sc")) {
            add(kEntSldC);
        } else if (n >= 9 && IsTwoLetters(s, u"se")) {
            add(kEntSldE);
        } else if (n >= 9 && IsTwoLetters(s, u"so")) {
            add(kEntSldO);
        } else if (n >= 9 && IsTwoLetters(s, u"sg")) {
            add(kEntSldG);
        } else if (n >= 6) {
            for (size_t k = 0; k < kTextKeywords.size(); ++k) {
                if (!IsTwoLetters(s, kTextKeywords[k])) continue;
                add(kEntText);
                if (k == 2) add(kEntDim);  // "cs" after "msg"
            }
        }
        if (any) ++entities_;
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
    // First pass: the encoding by the mark, whether the whole file decodes (a file that does not
    // applies nothing), and at most how many records each kind gets. A file marked UTF-16 (which
    // the host does not write) is read whole instead.
    TextEncoding encoding = TextEncoding::Ansi;
    bool first = true;
    bool utf16 = false;
    Utf8Checker utf8;
    LineCutter cutter;
    RecordBounds bounds;
    auto count = [&bounds](std::string_view line) { bounds.Count(line); };
    const bool read = platform::ReadFilePieces(fn, kPieceSize, [&](std::string_view piece) {
        if (first) {
            first = false;
            if (IsUtf16Mark(piece)) {
                utf16 = true;
                return false;
            }
            if (piece.substr(0, kUtf8Mark.size()) == kUtf8Mark) {
                encoding = TextEncoding::Utf8;
                piece.remove_prefix(kUtf8Mark.size());
            }
        }
        if (encoding == TextEncoding::Utf8) utf8.Feed(piece);
        cutter.Feed(piece, count);
        return true;
    });
    if (!read) return false;
    if (utf16) return ReadWholeTempFile(fn);
    cutter.Finish(count);
    // The UTF-8 mark alone says that the host reads UTF-8, so the reply keeps to it.
    MojiCode = encoding == TextEncoding::Utf8;
    if (MojiCode && !utf8.Finish()) return false;
    bounds.Reserve(*this);

    // Second pass: each line decoded into one reused buffer and applied.
    std::u16string line;
    LineCutter lines;
    first = true;
    auto apply = [&](std::string_view bytes) {
        if (encoding == TextEncoding::Utf8 || IsAscii(bytes)) {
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
    LineReader lines(*bytes);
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
