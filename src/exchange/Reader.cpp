// The exchange file reader: JWC_TEMP.TXT as the host writes it, applied line by line to the
// store.
//
// A line is first split into at most kMaxFields fields, then the keyword field f0 chooses one
// rule; the first rule that fits is applied. Across lines the reader keeps its state in the
// store's working attributes (w_...), which start from the defaults of DataInit.
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

// The fields of one line. All field characters are kept one after the other in one buffer;
// field k is text[start[k], start[k + 1]). Building them is linear in the length of the line.
// The buffer is the caller's and is reused from line to line, so that splitting a line
// allocates nothing once the buffer has grown to the longest line.
class LineFields {
  public:
    LineFields(std::u16string_view s, std::u16string& buffer) : text_(buffer) { Split(s); }

    int Count() const { return n_; }

    // Field k; an empty text for a field the line does not have.
    std::u16string_view operator[](int k) const {
        if (k < 0 || k >= n_) return {};
        const size_t b = start_[static_cast<size_t>(k)];
        const size_t e = start_[static_cast<size_t>(k) + 1];
        return std::u16string_view(text_).substr(b, e - b);
    }

  private:
    void Split(std::u16string_view s) {
        text_.resize(s.size());  // the field characters never outnumber the line's
        char16_t* const out = text_.data();
        size_t len = 0;  // field characters written so far
        size_t cur = 0;  // index of the current field
        start_[0] = 0;
        bool tail = false;
        for (const char16_t c : s) {
            if (!tail) {
                if (c == u' ' || c == u'\t') {
                    // A separator ends a non-empty field; runs of separators make no empty
                    // fields.
                    if (len > start_[cur]) {
                        ++cur;
                        start_[cur] = len;
                        if (cur >= static_cast<size_t>(kMaxFields)) break;  // the rest is dropped
                    }
                    continue;
                }
                if (c == u'"') {  // switches to the tail, not stored
                    tail = true;
                    continue;
                }
                if (c == u'=') tail = true;  // stored, then the tail
            }
            if (c < u' ') continue;  // control characters are dropped in both modes
            out[len++] = c;
        }
        text_.resize(len);
        if (cur >= static_cast<size_t>(kMaxFields)) {
            n_ = kMaxFields;  // start_[kMaxFields] was set when the 400th field ended
        } else {
            n_ = static_cast<int>(cur) + 1;
            start_[cur + 1] = len;
        }
    }

    std::u16string& text_;
    std::array<size_t, kMaxFields + 1> start_;  // only entries 0 .. n_ are set and read
    int n_ = 0;
};

bool StartsWith(std::u16string_view s, std::u16string_view prefix) {
    return s.size() >= prefix.size() && s.substr(0, prefix.size()) == prefix;
}

// s without its first k code units (empty when it is shorter).
std::u16string_view Rest(std::u16string_view s, size_t k) {
    return k >= s.size() ? std::u16string_view() : s.substr(k);
}

// The code unit at position k as a text of length 1, or an empty text.
std::u16string_view OneChar(std::u16string_view s, size_t k) {
    return k >= s.size() ? std::u16string_view() : s.substr(k, 1);
}

// A layer group or layer number: the one character at position k of f0 read as a hexadecimal
// digit; anything else gives 0.
int32_t HexDigitNumber(std::u16string_view f0, size_t k) {
    if (k >= f0.size()) return 0;
    const char16_t c = f0[k];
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

bool MayBeKeyword(std::u16string_view f0) {
    return !f0.empty() && f0[0] < kKeywordFirstLetters.size() &&
           kKeywordFirstLetters[static_cast<size_t>(f0[0])];
}

bool Is(std::u16string_view f0, Keyword k) { return f0 == k.Text(); }

bool Begins(std::u16string_view f0, Keyword k) { return StartsWith(f0, k.Text()); }

// "z1" ... "z5": the bit of the flag; 0 for any other keyword.
int32_t AttrBit(std::u16string_view f0) {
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

// The field characters of the line being applied, reused from line to line.
thread_local std::u16string g_fieldBuffer;

}  // namespace

// One line of the exchange file and the steps that read it into the store, in the order in which
// they are tried. Each step returns whether it took the line; a line that no step takes is a
// plain segment when it has four fields, and is ignored otherwise.
class TempLineSteps {
  public:
    TempLineSteps(TJGdata& g, const LineFields& f) : g_(g), f_(f), n_(f.Count()), f0_(f[0]) {}

    void Read() {
        if (DrawingFile()) return;
        if (MayBeKeyword(f0_) &&
            (Environment() || Layers() || LineAttributes() || TextAttributes() || GroupMarks() ||
             IndicatedPoints() || Entities() || TextsAndDimensions() || Solids())) {
            return;
        }
        PlainSegment();
    }

  private:
    double Num(int k) const { return TextToFloat(f_[k]); }
    int32_t Int(int k) const { return TextToInt(f_[k]); }

    // "file=" anywhere in the first field: the drawing's file name, the first field without its
    // first five characters.
    bool DrawingFile() {
        if (f0_.find(u"file=") == std::u16string_view::npos) return false;
        g_.ZumenFile = std::u16string(Rest(f0_, 5));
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
            TextSizeKinds(f0_[2]);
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
        std::u16string name(Rest(f0_, 3));
        for (int k = 1; k < n_; ++k) {
            name += u' ';
            name += f_[k];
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
            const std::u16string font(Rest(f0_, 3));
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
                const size_t p = f0_.find(suffix, 3);
                if (p != std::u16string_view::npos) end = p;
            }
            g_.w_IPNo = TextToInt(f0_.substr(3, end - 3));
        } else {
            return false;
        }
        return true;
    }

    void IndicatedPoint() {
        std::u16string_view numberText = Rest(f0_, 2);
        int32_t status = 0;
        // Suffixes in the order of their status codes 1 to 4; a later one that is found
        // overrides an earlier one, wherever each stands.
        static constexpr std::u16string_view kSuffixes[] = {u"-", u"ln", u"ci", u"ch"};
        for (int k = 0; k < 4; ++k) {
            const int p = TextPos(kSuffixes[k], f0_);
            if (p < 0) continue;
            // Positions 2 .. p - 1 ("hp" itself occupies 0 and 1, so p >= 2).
            numberText = p > 2 ? f0_.substr(2, static_cast<size_t>(p) - 2) : std::u16string_view();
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
            e.nam = std::u16string(f_[3]);
        } else {
            return false;
        }
        EntityDone();
        return true;
    }

    // A text line; "cs" after "msg" is the text of a dimension whose line came before it.
    bool TextsAndDimensions() {
        const int kind = TextKind(f0_);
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
        t.st = std::u16string(f_[5]);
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
    const LineFields& f_;
    const int n_;
    const std::u16string_view f0_;
};

namespace {

// The exchange file is read in pieces of this size, twice: once to check and count, once to
// apply.
constexpr size_t kPieceSize = size_t{1} << 14;

// The first field of a line's bytes (as far as a keyword of two letters needs it) and the number
// of fields, split as LineFields splits the decoded line; fields from the tenth on are not
// counted.
struct LineShape {
    std::array<char, 3> f0{};  // the first two characters, then 0 when the field is longer
    int n = 0;
};

LineShape ShapeOf(std::string_view bytes) {
    LineShape shape;
    int done = 0;    // fields ended so far
    size_t cur = 0;  // characters of the current field
    bool tail = false;
    for (const char c : bytes) {
        if (!tail) {
            if (c == ' ' || c == '\t') {
                if (cur > 0) {
                    ++done;
                    cur = 0;
                    if (done >= 9) break;
                }
                continue;
            }
            if (c == '"' || c == '=') {
                // From the tail on no field ends: the count is known, unless the first field
                // itself goes on.
                tail = true;
                if (done > 0) break;
                if (c == '"') continue;
            }
        }
        if (static_cast<unsigned char>(c) < 0x20) continue;
        if (done == 0 && cur < shape.f0.size()) shape.f0[cur] = c;
        ++cur;
    }
    shape.n = done + 1;
    return shape;
}

bool IsTwoLetters(const LineShape& s, std::u16string_view keyword) {
    return s.f0[2] == 0 && keyword.size() == 2 && s.f0[0] == keyword[0] && s.f0[1] == keyword[1];
}

// At most how many records of each kind the steps add for the lines of a file, counted from the
// lines' shapes in a first pass, so that every entity array is sized once before the second
// pass. A bound, not the count: a line whose kind depends on what came before or on its numbers
// (a segment after "msg", "cs" after "msg", a solid whose corners coincide) counts for each kind
// it can add. Room beyond the count is never written, so it costs address space, not memory.
class RecordBounds {
  public:
    void Count(std::string_view lineBytes) {
        const LineShape s = ShapeOf(lineBytes);
        const int n = s.n;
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
        DecodeLineBytes(bytes, encoding, line);
        ReadTempLine(line);
    };
    platform::ReadFilePieces(fn, kPieceSize, [&](std::string_view piece) {
        if (first && encoding == TextEncoding::Utf8) piece.remove_prefix(kUtf8Mark.size());
        first = false;
        lines.Feed(piece, apply);
        return !lines.Ended();
    });
    lines.Finish(apply);
    std::u16string().swap(g_fieldBuffer);  // a very long line's storage is not kept
    return true;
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
    const LineFields f(s, g_fieldBuffer);
    if (f.Count() == 1 && f[0].empty()) return;
    TempLineSteps(*this, f).Read();
}
