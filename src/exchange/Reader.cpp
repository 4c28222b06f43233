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

// "z1" ... "z5": the bit of the flag; 0 for any other keyword.
int32_t AttrBit(std::u16string_view f0) {
    if (f0.size() != 2 || f0[0] != u'z' || f0[1] < u'1' || f0[1] > u'5') return 0;
    return int32_t{1} << (f0[1] - u'1');
}

struct Pt {
    double x, y;
};

// The field characters of the line being applied, reused from line to line.
thread_local std::u16string g_fieldBuffer;

}  // namespace

bool TJGdata::OpenTempFile(const std::u16string& fn) {
    MojiCode = false;
    if (!ExistsFile(fn)) return false;
    const std::optional<std::string> bytes = platform::ReadFileBytes(fn);
    if (!bytes) return false;
    // One pass over the bytes: each line is decoded into one reused buffer and applied. The
    // reader checks the whole file before the first line, so a file that cannot be decoded
    // applies nothing. The UTF-8 mark alone still says that the host reads UTF-8, so the reply
    // keeps to it.
    LineReader lines(*bytes);
    MojiCode = lines.Encoding() == TextEncoding::Utf8;
    if (!lines.Decodable()) return false;
    std::u16string line;
    while (lines.Next(line)) ReadTempLine(line);
    std::u16string().swap(g_fieldBuffer);  // a very long line's storage is not kept
    return true;
}

void TJGdata::ReadTempLine(const std::u16string& s) {
    const LineFields f(s, g_fieldBuffer);
    const int n = f.Count();
    const std::u16string_view f0 = f[0];
    if (n == 1 && f0.empty()) return;

    auto num = [&f](int k) { return TextToFloat(f[k]); };
    auto inum = [&f](int k) { return TextToInt(f[k]); };
    const bool groupOk = w_LGrp >= 0 && w_LGrp <= 15;

    // The name of a layer group or layer: the rest of f0, then each further field after a blank.
    auto joinName = [&f, n](std::u16string_view rest) {
        std::u16string name(rest);
        for (int k = 1; k < n; ++k) {
            name += u' ';
            name += f[k];
        }
        return name;
    };

    // Resets after every entity except a plain line segment (which clears only w_Attr and
    // w_IPNo).
    auto entityDone = [this]() {
        w_Attr = 0;
        w_IPNo = 0;
        w_CrvFl = false;
        w_DimFl = false;
    };

    // The text record of a text line, also the text of a dimension.
    auto buildText = [&](TJwwEntText& t, int kind) {
        SetEntAttr(t.att);
        t.no = kind;
        SetTextSizeFromWorking(t);
        t.x1 = num(1);
        t.y1 = num(2);
        t.x2 = num(3);
        t.y2 = num(4);
        t.fo = w_Font;
        t.st = std::u16string(f[5]);
    };

    auto addSolid2 = [this](Pt a, Pt b) {
        TJwwEntSld2& e = AppendEntity(kEntSld2, EntSld2, EntSld2N);
        e.Color = w_SlCol;
        e.x1 = a.x;
        e.y1 = a.y;
        e.x2 = b.x;
        e.y2 = b.y;
    };
    auto addSolid3 = [this](Pt a, Pt b, Pt c) {
        TJwwEntSld3& e = AppendEntity(kEntSld3, EntSld3, EntSld3N);
        e.Color = w_SlCol;
        e.x1 = a.x;
        e.y1 = a.y;
        e.x2 = b.x;
        e.y2 = b.y;
        e.x3 = c.x;
        e.y3 = c.y;
    };
    auto same = [](Pt a, Pt b) { return SameCorner(a.x, a.y, b.x, b.y); };

    // "sc" and "se" (with a fill code), "so" and "sg" (with an inner radius): the values are
    // carried through as the host sent them.
    auto fillCurvedSolid = [&](auto& e) {
        e.Color = w_SlCol;
        e.cx = num(1);
        e.cy = num(2);
        e.cr = num(3);
        e.he = num(4);
        e.ka = num(5);
        e.sa = num(6);
        e.da = num(7);
    };
    auto addSolidC = [&](int32_t kind, std::vector<TJwwEntSldC>& arr, int32_t& count) {
        TJwwEntSldC& e = AppendEntity(kind, arr, count);
        fillCurvedSolid(e);
        e.fl = inum(8);
        entityDone();
    };
    auto addSolidD = [&](int32_t kind, std::vector<TJwwEntSldD>& arr, int32_t& count) {
        TJwwEntSldD& e = AppendEntity(kind, arr, count);
        fillCurvedSolid(e);
        e.ri = num(8);
        entityDone();
    };

    // Rule 42, the plain line segment: any line of exactly four fields that no keyword took.
    auto plainSegment = [&]() {
        if (n != 4) return;
        if (w_DimFl) {
            // The line of the pending dimension; a later segment replaces it.
            SetEntAttr(EntSunLine.att);
            EntSunLine.CrvNo = 0;
            EntSunLine.x1 = num(0);
            EntSunLine.y1 = num(1);
            EntSunLine.x2 = num(2);
            EntSunLine.y2 = num(3);
        } else {
            TJwwEntLine& e = AppendEntity(kEntLine, EntLine, EntLineN);
            e.CrvNo = w_CrvFl ? w_CrvNo : 0;
            e.x1 = num(0);
            e.y1 = num(1);
            e.x2 = num(2);
            e.y2 = num(3);
        }
        w_Attr = 0;
        w_IPNo = 0;
    };

    // ---- Environment ----
    if (f0.find(u"file=") != std::u16string_view::npos) {
        ZumenFile = std::u16string(Rest(f0, 5));
        return;
    }
    // Every keyword below begins with one of these characters; any other line, such as the
    // four numbers of a segment, can only be a plain segment.
    if (std::u16string_view(u"hblczpm#Bs").find(f0.empty() ? u'\0' : f0[0]) ==
        std::u16string_view::npos) {
        plainSegment();
        return;
    }
    if (f0 == u"hk" && n >= 2) {
        Jikukaku = num(1);
        return;
    }
    if (f0 == u"hs" && n >= 17) {
        for (int k = 0; k < 16; ++k) LGrpScale[static_cast<size_t>(k)] = num(k + 1);
        return;
    }
    if (f0 == u"hzs" && n >= 3) {
        ZumenXsize = num(1);
        ZumenYsize = num(2);
        return;
    }
    if ((f0 == u"hcw" || f0 == u"hch" || f0 == u"hcd" || f0 == u"hcc") && n >= 11) {
        const char16_t which = f0[2];
        for (int k = 1; k <= 10; ++k) {
            TJwwMojisyu& m = Mojisyu[static_cast<size_t>(k)];
            switch (which) {
                case u'w':
                    m.W = num(k);
                    break;
                case u'h':
                    m.H = num(k);
                    break;
                case u'd':
                    m.D = num(k);
                    break;
                default:
                    m.C = inum(k);
                    break;
            }
        }
        return;
    }
    if (f0 == u"bz") {
        Zusun = true;
        return;
    }
    if (f0 == u"hn" && n >= 5) {
        AreaX1 = num(1);
        AreaY1 = num(2);
        AreaX2 = num(3);
        AreaY2 = num(4);
        return;
    }
    if (f0 == u"hrgb" && n >= 9) {
        // Values beyond the 356th have no slot and are dropped.
        for (int k = 1; k <= n - 1 && k <= kMaxRgb; ++k) RGB[static_cast<size_t>(k - 1)] = inum(k);
        return;
    }

    // ---- Layer names ----
    if (StartsWith(f0, u"lgn")) {
        if (groupOk) LGrpName[static_cast<size_t>(w_LGrp)] = joinName(Rest(f0, 3));
        return;
    }
    if (StartsWith(f0, u"lyn")) {
        if (groupOk && w_Lay >= 0 && w_Lay <= 15) {
            LayName[static_cast<size_t>(w_LGrp * 16 + w_Lay)] = joinName(Rest(f0, 3));
        }
        return;
    }

    // ---- Attributes in force ----
    if (StartsWith(f0, u"lg")) {
        const int32_t g = HexDigitNumber(f0, 2);
        TakeFirst(w_FlgLGrp, CurLGrp, g);
        w_LGrp = g;
        if (n >= 2) LGrpStat[static_cast<size_t>(g)] = inum(1);
        w_CrvFl = false;
        return;
    }
    if (StartsWith(f0, u"ly")) {
        const int32_t l = HexDigitNumber(f0, 2);
        TakeFirst(w_FlgLay, CurLay, l);
        w_Lay = l;
        if (n >= 2 && groupOk) LayStat[static_cast<size_t>(w_LGrp * 16 + l)] = inum(1);
        w_CrvFl = false;
        return;
    }
    if (StartsWith(f0, u"lc")) {
        const int32_t c = TextToInt(Rest(f0, 2));
        TakeFirst(w_FlgCol, CurCol, c);
        w_Col = c;
        if (c == 10 && n >= 2) w_SlCol = inum(1);
        w_CrvFl = false;
        return;
    }
    if (StartsWith(f0, u"lt")) {
        const int32_t v = TextToInt(Rest(f0, 2));
        TakeFirst(w_FlgLtp, CurLtp, v);
        w_Ltp = v;
        w_CrvFl = false;
        return;
    }
    if (StartsWith(f0, u"lw")) {
        const int32_t v = TextToInt(Rest(f0, 2));
        TakeFirst(w_FlgWid, CurWid, v);
        w_Wid = v;
        WidF = true;
        w_CrvFl = false;
        return;
    }
    if (StartsWith(f0, u"cn$")) {
        const std::u16string font(Rest(f0, 3));
        if (CurFont.empty()) CurFont = font;
        w_Font = font;
        w_CrvFl = false;
        return;
    }
    if (StartsWith(f0, u"cn")) {
        const int32_t m = TextToInt(Rest(f0, 2));
        const bool sizes = m == 0 && n >= 5;
        if (w_FlgMjs) {
            CurMjs = m;
            if (sizes) {
                CurMjsW = num(1);
                CurMjsH = num(2);
                CurMjsD = num(3);
                CurMjsC = inum(4);
            }
            w_FlgMjs = false;
        }
        w_Mjs = m;
        if (sizes) {
            w_MjsW = num(1);
            w_MjsH = num(2);
            w_MjsD = num(3);
            w_MjsC = inum(4);
        }
        w_CrvFl = false;
        return;
    }
    if (StartsWith(f0, u"cc")) {
        int32_t v = TextToInt(OneChar(f0, 2));
        if (v < 0 || v > 8) v = 0;
        w_Mbs = v;
        w_CrvFl = false;
        return;
    }
    if (const int32_t bit = AttrBit(f0); bit != 0) {
        w_Attr |= bit;
        return;
    }
    if (StartsWith(f0, u"pn")) {
        w_PtCol = TextToInt(Rest(f0, 2));
        w_CrvFl = false;
        return;
    }

    // ---- Polyline groups and dimensions ----
    if (f0 == u"pl") {
        w_CrvNo = Increment(w_CrvNo);
        w_CrvFl = true;
        w_DimFl = false;
        return;
    }
    if (f0 == u"msg") {
        w_DimFl = true;
        w_CrvFl = false;
        return;
    }
    if (f0 == u"#") {
        w_CrvFl = false;
        w_DimFl = false;
        return;
    }

    // ---- Indicated points ----
    if (StartsWith(f0, u"hp") && n >= 3) {
        std::u16string_view numberText = Rest(f0, 2);
        int32_t status = 0;
        // Suffixes in the order of their status codes 1 to 4; a later one that is found
        // overrides an earlier one, wherever each stands.
        static constexpr std::u16string_view kSuffixes[] = {u"-", u"ln", u"ci", u"ch"};
        for (int k = 0; k < 4; ++k) {
            const int p = TextPos(kSuffixes[k], f0);
            if (p < 0) continue;
            // Positions 2 .. p - 1 ("hp" itself occupies 0 and 1, so p >= 2).
            numberText = p > 2 ? f0.substr(2, static_cast<size_t>(p) - 2) : std::u16string_view();
            status = k + 1;
        }
        const int32_t slot = TextToInt(numberText);
        if (slot >= 1 && slot <= 99) {
            TJwwIndPoint& ip = IPoints[static_cast<size_t>(slot)];
            ip.flg = true;
            ip.x = num(1);
            ip.y = num(2);
            ip.sta = status;
            IPointN = Increment(IPointN);
        }
        return;
    }
    if (StartsWith(f0, u"hhp")) {
        // The number ends before "ln", "ci" or "ch"; "ch" wins over "ci", "ci" over "ln".
        size_t end = f0.size();
        for (const std::u16string_view suffix : {u"ln", u"ci", u"ch"}) {
            const size_t p = f0.find(suffix, 3);
            if (p != std::u16string_view::npos) end = p;
        }
        w_IPNo = TextToInt(f0.substr(3, end - 3));
        return;
    }

    // ---- Entities ----
    if (f0 == u"ci" && n == 4) {
        TJwwEntCircle& e = AppendEntity(kEntCircle, EntCirc, EntCircN);
        e.cx = num(1);
        e.cy = num(2);
        e.cr = num(3);
        entityDone();
        return;
    }
    if (f0 == u"ci" && n >= 8) {
        TJwwEntArc& e = AppendEntity(kEntArc, EntArc, EntArcN);
        e.cx = num(1);
        e.cy = num(2);
        e.cr = num(3);
        e.sa = num(4);
        e.ea = num(5);
        e.he = num(6);
        e.ka = num(7);
        entityDone();
        return;
    }
    if (const int kind = TextKind(f0); kind >= 0 && n >= 6) {
        if (w_DimFl && kind == 2) {
            TJwwEntDim& e = AppendEntity(kEntDim, EntDim, EntDimN);
            e.lin = EntSunLine;
            e.lin.CrvNo = 0;
            buildText(e.txt, 2);
        } else {
            buildText(AppendEntity(kEntText, EntText, EntTextN), kind);
        }
        entityDone();
        return;
    }
    if (f0 == u"pt" && n == 3) {
        TJwwEntPnt& e = AppendEntity(kEntPnt, EntPnt, EntPntN);
        e.att.Col = w_PtCol;
        e.px = num(1);
        e.py = num(2);
        entityDone();
        return;
    }
    if (f0 == u"pt" && n >= 6) {
        TJwwEntMark& e = AppendEntity(kEntMark, EntMark, EntMarkN);
        e.att.Col = w_PtCol;
        e.px = num(1);
        e.py = num(2);
        e.bai = num(3);
        e.ang = num(4);
        e.cod = inum(5);
        entityDone();
        return;
    }
    if (f0 == u"BL" && n >= 4) {
        TJwwEntBlk& e = AppendEntity(kEntBlk, EntBlk, EntBlkN);
        e.px = num(1);
        e.py = num(2);
        e.nam = std::u16string(f[3]);
        entityDone();
        return;
    }
    if (f0 == u"sl" && n == 5) {
        addSolid2({num(1), num(2)}, {num(3), num(4)});
        entityDone();
        return;
    }
    if (f0 == u"sl" && n == 7) {
        const Pt p1{num(1), num(2)}, p2{num(3), num(4)}, p3{num(5), num(6)};
        if (same(p1, p2)) {
            addSolid2(p1, p3);
        } else if (same(p2, p3)) {
            addSolid2(p1, p2);
        } else {
            addSolid3(p1, p2, p3);
        }
        entityDone();
        return;
    }
    if (f0 == u"sl" && n >= 9) {
        const Pt p1{num(1), num(2)}, p2{num(3), num(4)}, p3{num(5), num(6)}, p4{num(7), num(8)};
        // The first case that holds decides; "all equal" means every pair of them is equal.
        if (same(p1, p2) && same(p2, p3) && same(p1, p3)) {
            addSolid2(p1, p4);
        } else if (same(p2, p3) && same(p3, p4) && same(p2, p4)) {
            addSolid2(p1, p2);
        } else if (same(p1, p2) && same(p3, p4)) {
            addSolid2(p1, p3);
        } else if (same(p4, p1) || same(p4, p2) || same(p4, p3)) {
            addSolid3(p1, p2, p3);
        } else if (same(p3, p1) || same(p3, p2)) {
            addSolid3(p1, p2, p4);
        } else if (same(p2, p1)) {
            addSolid3(p1, p3, p4);
        } else {
            TJwwEntSld4& e = AppendEntity(kEntSld4, EntSld4, EntSld4N);
            e.Color = w_SlCol;
            e.x1 = p1.x;
            e.y1 = p1.y;
            e.x2 = p2.x;
            e.y2 = p2.y;
            e.x3 = p3.x;
            e.y3 = p3.y;
            e.x4 = p4.x;
            e.y4 = p4.y;
        }
        entityDone();
        return;
    }
    if (n >= 9) {
        if (f0 == u"sc") return addSolidC(kEntSldC, EntSldC, EntSldCN);
        if (f0 == u"se") return addSolidC(kEntSldE, EntSldE, EntSldEN);
        if (f0 == u"so") return addSolidD(kEntSldO, EntSldO, EntSldON);
        if (f0 == u"sg") return addSolidD(kEntSldG, EntSldG, EntSldGN);
    }

    // ---- Plain line segment: any other line of exactly four fields ----
    plainSegment();
}
