// Unit JwwGaibu: the exchange with Jw_cad.
//
// TJGdata holds what the host sent in JWC_TEMP.TXT (environment, current attributes, layer
// tables, indicated points and every picked entity, in order) and is at the same time the
// command writer whose buffered lines become the reply. The entity records are plain values.
//
// Source files: Store.cpp (records, store lifecycle, growth, code mappings), Reader.cpp (the
// exchange file reader), Append.cpp (in-memory appending), Buffer.cpp (reply buffer and reply
// file), AttrCommands.cpp, EntityCommands.cpp, SolidCommands.cpp (the writer's commands),
// Reemit.cpp (re-emitting every stored entity).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "exchange/ReplyLines.h"
#include "util/HostLimits.h"

// Entity kind codes as recorded in TJwwEntNo::yn.
enum : int32_t {
    kEntLine = 1,
    kEntCircle = 2,
    kEntArc = 3,
    kEntText = 4,
    kEntPnt = 5,
    kEntMark = 6,
    kEntDim = 7,
    kEntBlk = 8,
    kEntSld2 = 9,
    kEntSld3 = 10,
    kEntSld4 = 11,
    kEntSldC = 12,
    kEntSldE = 13,
    kEntSldO = 14,
    kEntSldG = 15,
};

// The first and the last kind code.
inline constexpr int32_t kEntKindFirst = kEntLine;
inline constexpr int32_t kEntKindLast = kEntSldG;

// Which entity kind the store keeps where: EntKind<code> names the array and the count of that
// kind (the table follows TJGdata). ForEachEntKind and VisitEntity below are built on it.
template <int32_t K>
struct EntKind;

// Attributes every entity carries. Attr: 1 = z1, 2 = z2, 4 = z3, 8 = z4, 16 = z5.
struct TJwwEntAttr {
    int32_t IPNo = 0;
    int32_t LGrp = 0;
    int32_t Lay = 0;
    int32_t Col = 0;
    int32_t Ltp = 0;
    int32_t Wid = 0;
    int32_t Attr = 0;

    bool operator==(const TJwwEntAttr&) const = default;
};

struct TJwwIndPoint {
    bool flg = false;
    double x = 0.0;
    double y = 0.0;
    int32_t sta = 0;  // 0 none, 1 "-", 2 "ln", 3 "ci", 4 "ch"

    bool operator==(const TJwwIndPoint&) const = default;
};

struct TJwwEntNo {
    int32_t yn = 0;  // kind code
    int32_t no = 0;  // zero-based index in the array of that kind

    bool operator==(const TJwwEntNo&) const = default;
};

struct TJwwEntLine {
    TJwwEntAttr att;
    int32_t CrvNo = 0;
    double x1 = 0.0, y1 = 0.0;
    double x2 = 0.0, y2 = 0.0;

    bool operator==(const TJwwEntLine&) const = default;
};

struct TJwwEntCircle {
    TJwwEntAttr att;
    double cx = 0.0, cy = 0.0;
    double cr = 0.0;

    bool operator==(const TJwwEntCircle&) const = default;
};

struct TJwwEntArc {
    TJwwEntAttr att;
    double cx = 0.0, cy = 0.0;
    double cr = 0.0;
    double sa = 0.0;
    double ea = 0.0;
    double he = 0.0;
    double ka = 0.0;

    bool operator==(const TJwwEntArc&) const = default;
};

struct TJwwEntText {
    TJwwEntAttr att;
    int32_t no = 0;  // 0 "ch" ... 9 "c2"
    int32_t cc = 0;
    int32_t cn = 0;
    double mw = 0.0;
    double mh = 0.0;
    double md = 0.0;
    double x1 = 0.0, y1 = 0.0;
    double x2 = 0.0, y2 = 0.0;
    std::u16string fo;
    std::u16string st;

    bool operator==(const TJwwEntText&) const = default;
};

struct TJwwEntPnt {
    TJwwEntAttr att;
    double px = 0.0, py = 0.0;

    bool operator==(const TJwwEntPnt&) const = default;
};

struct TJwwEntMark {
    TJwwEntAttr att;
    double px = 0.0, py = 0.0;
    double bai = 0.0;
    double ang = 0.0;
    int32_t cod = 0;

    bool operator==(const TJwwEntMark&) const = default;
};

struct TJwwEntDim {
    TJwwEntAttr att;
    TJwwEntLine lin;
    TJwwEntText txt;

    bool operator==(const TJwwEntDim&) const = default;
};

struct TJwwEntBlk {
    TJwwEntAttr att;
    double px = 0.0, py = 0.0;
    std::u16string nam;

    bool operator==(const TJwwEntBlk&) const = default;
};

struct TJwwEntSld2 {
    TJwwEntAttr att;
    int32_t Color = 0;
    double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;

    bool operator==(const TJwwEntSld2&) const = default;
};

struct TJwwEntSld3 {
    TJwwEntAttr att;
    int32_t Color = 0;
    double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
    double x3 = 0.0, y3 = 0.0;

    bool operator==(const TJwwEntSld3&) const = default;
};

struct TJwwEntSld4 {
    TJwwEntAttr att;
    int32_t Color = 0;
    double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
    double x3 = 0.0, y3 = 0.0;
    double x4 = 0.0, y4 = 0.0;

    bool operator==(const TJwwEntSld4&) const = default;
};

// The curved solids up to their last field, which is the fill code of "sc" and "se"
// (TJwwEntSldC) and the inner radius of "so" and "sg" (TJwwEntSldD).
struct TJwwEntSldCurve {
    TJwwEntAttr att;
    int32_t Color = 0;
    double cx = 0.0, cy = 0.0;
    double cr = 0.0;
    double he = 0.0;
    double ka = 0.0;
    double sa = 0.0;
    double da = 0.0;

    bool operator==(const TJwwEntSldCurve&) const = default;
};

struct TJwwEntSldC : TJwwEntSldCurve {
    int32_t fl = 0;

    bool operator==(const TJwwEntSldC&) const = default;
};

struct TJwwEntSldD : TJwwEntSldCurve {
    double ri = 0.0;

    bool operator==(const TJwwEntSldD&) const = default;
};

struct TJwwPLine {
    double x1 = 0.0, y1 = 0.0;
    double x2 = 0.0, y2 = 0.0;

    bool operator==(const TJwwPLine&) const = default;
};

// The eight overrides of a re-emission (S_EntAll, S_EntAllp): a1 layer group and a2 layer (each
// used when within 0 ... 15), a3 colour, a4 line type, a5 width, a6 text colour, a7 text code
// (each used when not -1), a8 the solid colour value used when a3 is 10.
struct TJwwEntAllArgs {
    int32_t a1 = 16, a2 = 16, a3 = -1, a4 = -1, a5 = -1, a6 = -1, a7 = -1, a8 = 0;
};

struct TJwwMojisyu {
    double W = 3.0;
    double H = 3.0;
    double D = 0.0;
    int32_t C = 2;

    bool operator==(const TJwwMojisyu&) const = default;
};

// Growth policy shared by every entity array, EntNo and t_Mem's slots: the count is incremented;
// the array grows by the store's growth rule (HostLimits.h: at n mod 1000 = 1 its length becomes
// n + 999, new elements cleared); the new element n - 1 is returned for filling.
template <class T>
T& GrowAppend(std::vector<T>& arr, int32_t& count) {
    ++count;
    if (StartsGrowthStep(static_cast<size_t>(count)))
        arr.resize(GrownLength(static_cast<size_t>(count)));
    return arr[static_cast<size_t>(count) - 1];
}

// The font of the writer's attribute state until a font is sent: <ＭＳ ゴシック>.
inline constexpr char16_t kDefaultFont[] = u"<\uFF2D\uFF33 \u30B4\u30B7\u30C3\u30AF>";

// The writer's attribute state: the last value each attribute command sent and its force flag.
// The reader keeps the attributes in force in the same fields, the in-memory setters set them.
// These initialisers are the store's defaults and what S_Init resets the state to.
struct TJwwWriterState {
    bool w_FlgLGrp = true, w_FlgLay = true, w_FlgCol = true, w_FlgLtp = true, w_FlgWid = true,
         w_FlgMjs = true, w_FlgMbs = true, w_FlgFont = true, w_FlgPCol = true, w_FlgSCol = true;
    int32_t w_LGrp = 0;
    int32_t w_Lay = 0;
    int32_t w_Col = 1;
    int32_t w_Ltp = 1;
    int32_t w_Wid = 0;
    int32_t w_Mjs = 1;
    double w_MjsW = 2.0;
    double w_MjsH = 2.0;
    double w_MjsD = 0.0;
    int32_t w_MjsC = 1;
    int32_t w_Mbs = 0;
    std::u16string w_Font = kDefaultFont;
    int32_t w_PtCol = 1;
    int32_t w_SlCol = 0;
};

namespace jww_detail {
template <class T, size_t N>
constexpr std::array<T, N> Filled(T v) {
    std::array<T, N> a{};
    a.fill(v);
    return a;
}
}  // namespace jww_detail

// Every field's initialiser is its default: Create builds the store with them and DataInit
// restores them.
class TJGdata : public TJwwWriterState {
  public:
    TJGdata() = default;  // Create
    ~TJGdata();           // Destroy: DataFree
    TJGdata(const TJGdata&) = default;
    TJGdata& operator=(const TJGdata&) = default;
    TJGdata(TJGdata&&) = default;
    TJGdata& operator=(TJGdata&&) = default;

    // ---- Working attributes besides the writer's state ----
    // Public so that tests and the construction can look at them; callers outside the exchange
    // unit only read them.
    int32_t w_IPNo = 0;
    int32_t w_Attr = 0;
    int32_t w_CrvNo = 0;
    bool w_CrvFl = false;
    bool w_DimFl = false;

    // ---- Environment and current attributes ----
    bool MojiCode = false;
    double Jikukaku = 0.0;
    std::u16string ZumenFile;
    std::array<double, kLayerGroups> LGrpScale = jww_detail::Filled<double, kLayerGroups>(1.0);
    double ZumenXsize = 1189.0;
    double ZumenYsize = 841.0;
    std::array<TJwwMojisyu, 11> Mojisyu{};  // [1..10]; index 0 unused
    std::array<int32_t, kRgbValues> RGB{};
    bool Zusun = false;
    double AreaX1 = 0.0, AreaY1 = 0.0, AreaX2 = 0.0, AreaY2 = 0.0;
    int32_t CurLGrp = 0;
    int32_t CurLay = 0;
    int32_t CurCol = 1;
    int32_t CurLtp = 1;
    int32_t CurWid = 0;
    int32_t CurMjs = 1;
    double CurMjsW = 2.0, CurMjsH = 2.0, CurMjsD = 0.0;
    int32_t CurMjsC = 1;
    std::u16string CurFont;
    std::vector<TJwwIndPoint> IPoints = std::vector<TJwwIndPoint>(kIPointSlots);  // slots 1..99
    int32_t IPointN = 0;
    bool WidF = false;
    std::vector<int32_t> LGrpStat = std::vector<int32_t>(kLayerGroups);
    std::vector<std::u16string> LGrpName = std::vector<std::u16string>(kLayerGroups);
    // Index LGrp * kLayers + Lay.
    std::vector<int32_t> LayStat = std::vector<int32_t>(kLayerGroups * kLayers);
    std::vector<std::u16string> LayName = std::vector<std::u16string>(kLayerGroups * kLayers);

    // ---- Entities ----
    int32_t EntN = 0;
    std::vector<TJwwEntNo> EntNo;
    int32_t EntLineN = 0;
    std::vector<TJwwEntLine> EntLine;
    // The line of the dimension being read.
    TJwwEntLine EntSunLine{.att = {.Col = 1, .Ltp = 1}, .x2 = 1.0};
    int32_t EntCircN = 0;
    std::vector<TJwwEntCircle> EntCirc;
    int32_t EntArcN = 0;
    std::vector<TJwwEntArc> EntArc;
    int32_t EntTextN = 0;
    std::vector<TJwwEntText> EntText;
    int32_t EntPntN = 0;
    std::vector<TJwwEntPnt> EntPnt;
    int32_t EntMarkN = 0;
    std::vector<TJwwEntMark> EntMark;
    int32_t EntDimN = 0;
    std::vector<TJwwEntDim> EntDim;
    int32_t EntBlkN = 0;
    std::vector<TJwwEntBlk> EntBlk;
    int32_t EntSld2N = 0;
    std::vector<TJwwEntSld2> EntSld2;
    int32_t EntSld3N = 0;
    std::vector<TJwwEntSld3> EntSld3;
    int32_t EntSld4N = 0;
    std::vector<TJwwEntSld4> EntSld4;
    int32_t EntSldCN = 0;
    std::vector<TJwwEntSldC> EntSldC;
    int32_t EntSldEN = 0;
    std::vector<TJwwEntSldC> EntSldE;
    int32_t EntSldON = 0;
    std::vector<TJwwEntSldD> EntSldO;
    int32_t EntSldGN = 0;
    std::vector<TJwwEntSldD> EntSldG;

    // ---- Writer buffers ----
    int32_t t_MemN = 0;
    TReplyLines t_Mem;           // the lines as the reply file's bytes; t_Mem[i] reads line i + 1
    std::u16string t_ReplyPath;  // the file a reply begun by BeginReply goes to
    int32_t t_PLineN = 0;
    std::vector<TJwwPLine> t_PLine;

    // ---- Display colours (24-bit, red in the low byte) ----
    int32_t aCol = 0;
    int32_t aSCol = 0;

    // ---- Store (Store.cpp) ----
    void DataInit();
    void DataFree();
    void SetEntNo(int32_t a_yn, int32_t a_no);
    void SetEntAttr(TJwwEntAttr& at) const;
    static void CopyEntAttr(TJwwEntAttr& a1, const TJwwEntAttr& a2);
    static int32_t GetColorDisp(int32_t col);
    int32_t GetColCode(int32_t a) const;
    int32_t GetLtpCode(int32_t a) const;
    // The append step of every entity: order entry (kind, index to come), count and growth,
    // then the attributes in force. The caller fills the other fields.
    template <class T>
    T& AppendEntity(int32_t kind, std::vector<T>& arr, int32_t& count) {
        SetEntNo(kind, count);
        T& e = GrowAppend(arr, count);
        SetEntAttr(e.att);
        return e;
    }
    // The same step for kind K, with the array and count of the kind table.
    template <int32_t K>
    typename EntKind<K>::Record& AppendEntity();

    // ---- Reader (Reader.cpp) ----
    [[nodiscard]] bool OpenTempFile(const std::u16string& fn);
    void ReadTempLine(const std::u16string& s);

    // ---- Reply buffer and file (Buffer.cpp) ----
    void S_Init();
    void SendMem(std::u16string_view s);
    void S_Comment(const std::u16string& s);
    void S_Area();
    void StopJwwGaibu();
    [[nodiscard]] bool SaveTempFile(const std::u16string& fn);
    // The reply goes to fn's temporary file as it is produced (or, in place, over fn's own
    // bytes, never past its size), so that it is never held whole; SaveTempFile(fn) then puts it
    // in place. False (the reply is then held until SaveTempFile) when that file cannot be had.
    bool BeginReply(const std::u16string& fn, bool inPlace = false);
    // Drops a reply begun by BeginReply: fn is left as it was.
    void AbandonReply();

    // ---- Attribute commands (AttrCommands.cpp) ----
    void S_LGrp(int32_t lgrp);
    void S_Lay(int32_t lay);
    void S_Col(int32_t col, int32_t mode);
    void S_Ltp(int32_t ltp, int32_t mode);
    void S_Wid(int32_t wid);
    void S_Mjs(int32_t mjs, double mw, double mh, double md, int32_t col, int32_t mode);
    void S_Mbs(int32_t mbs);
    void S_Font(const std::u16string& fnt);
    void S_PCol(int32_t col, int32_t mode);
    void S_SCol(int32_t col);
    void S_SColRGB(int32_t r, int32_t g, int32_t b);
    void S_Attr(int32_t att);
    void S_Attr(bool at1, bool at2, bool at3, bool at4, bool at5);
    void S_Attr(int32_t at1, int32_t at2, int32_t at3, int32_t at4, int32_t at5);

    // ---- Entity commands (EntityCommands.cpp) ----
    void S_Line(double x1, double y1, double x2, double y2);
    void S_PLineStart();
    void S_PLineEnd();
    void S_PLineSet(double px1, double py1, double px2, double py2);
    void S_PLineReset();
    void S_PLine();
    void S_Ten(double x, double y);
    void S_Mark(double x, double y, double bai, double ang, int32_t cod);
    void S_Circle(double x, double y, double r);
    void S_Arc(double x, double y, double r, double sa, double ea, double h, double ka);
    void S_Text(int32_t no, double x1, double y1, double x2, double y2, const std::u16string& m);
    void S_Dim(double lx1, double ly1, double lx2, double ly2, double tx1, double ty1, double tx2,
               double ty2, const std::u16string& m);

    // ---- Solid fill commands (SolidCommands.cpp) ----
    void S_Solid2(double x1, double y1, double x2, double y2);
    void S_Solid3(double x1, double y1, double x2, double y2, double x3, double y3);
    void S_Solid4(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                  double y4);
    void S_SolidC(double x, double y, double r, double h, double ka, double sa, double da,
                  int32_t cod);
    void S_SolidD(double x, double y, double r, double h, double ka, double sa, double da,
                  int32_t cod);
    void S_SolidO(double x, double y, double r, double h, double ka, double sa, double da,
                  double ri);
    void S_SolidG(double x, double y, double r, double h, double ka, double sa, double da,
                  double ri);

    // ---- Re-emitting the stored entities (Reemit.cpp) ----
    // Every stored entity in EntNo order, each after the attribute commands of its stored
    // attributes or of the overrides; line entities as plain segments. Block placements are not
    // written. The Escape key, polled at every 100th entity, discards the whole reply buffer.
    void S_EntAll(int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5, int32_t a6,
                  int32_t a7, int32_t a8);
    // As S_EntAll, but the segments of each polyline (CrvNo above 0) are written last, one
    // "pl" ... "#" block per curve number in ascending order.
    void S_EntAllp(int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5, int32_t a6,
                   int32_t a7, int32_t a8);
    // S_EntAllp without overrides, every stored entity written exactly as it is stored: the
    // entity commands leave out their zero tests and value rules, so that a degenerate entity (a
    // line shorter than 1e-10, a circle or arc of radius 1e-10 or less or of shape ratio 0, a
    // text of direction (0, 0) or of blanks only, a dimension without text, a mark of size 0, a
    // solid whose corners coincide or whose codes the writer does not take) comes back as it was
    // read. The attribute commands keep their rules. The host erases what the user selected and
    // draws the reply in its place: a selection written back this way loses nothing.
    void S_EntAllpAsRead();

    // ---- In-memory appending (Append.cpp) ----
    // Setters of the working attributes: they also change what the writer regards as sent.
    void A_LGrp(int32_t lgrp);
    void A_Lay(int32_t lay);
    void A_Col(int32_t col, int32_t mode);
    void A_Ltp(int32_t ltp, int32_t mode);
    void A_Wid(int32_t wid);
    void A_Mjs(int32_t mjs, double mw, double mh, double md, int32_t col, int32_t mode);
    void A_Mbs(int32_t mbs);
    void A_Font(const std::u16string& fnt);
    void A_PCol(int32_t col, int32_t mode);
    void A_SCol(int32_t col);
    void A_SColRGB(int32_t r, int32_t g, int32_t b);
    void A_Attr(int32_t att);
    // Appenders: one entity each with the working attributes, or (second form) with the
    // attributes at. Degenerate input adds nothing.
    void A_Line(double ax1, double ay1, double ax2, double ay2);
    void A_Line(const TJwwEntAttr& at, double ax1, double ay1, double ax2, double ay2);
    void A_Ten(double ax, double ay);
    void A_Ten(const TJwwEntAttr& at, double ax, double ay);
    void A_Mark(double ax, double ay, double abai, double aang, int32_t acod);
    void A_Mark(const TJwwEntAttr& at, double ax, double ay, double abai, double aang,
                int32_t acod);
    void A_Circle(double ax, double ay, double ar);
    void A_Circle(const TJwwEntAttr& at, double ax, double ay, double ar);
    void A_Arc(double ax, double ay, double ar, double asa, double aea, double ah, double aka);
    void A_Arc(const TJwwEntAttr& at, double ax, double ay, double ar, double asa, double aea,
               double ah, double aka);
    void A_Text(int32_t ano, double ax1, double ay1, double ax2, double ay2,
                const std::u16string& am);
    void A_Text(const TJwwEntAttr& at, int32_t ano, double ax1, double ay1, double ax2, double ay2,
                const std::u16string& am);
    void A_Dim(double lx1, double ly1, double lx2, double ly2, double tx1, double ty1, double tx2,
               double ty2, const std::u16string& m);
    void A_Dim(const TJwwEntAttr& at, double lx1, double ly1, double lx2, double ly2, double tx1,
               double ty1, double tx2, double ty2, const std::u16string& m);
    void A_Solid2(double ax1, double ay1, double ax2, double ay2);
    void A_Solid2(const TJwwEntAttr& at, double ax1, double ay1, double ax2, double ay2);
    void A_Solid3(double ax1, double ay1, double ax2, double ay2, double ax3, double ay3);
    void A_Solid3(const TJwwEntAttr& at, double ax1, double ay1, double ax2, double ay2, double ax3,
                  double ay3);
    void A_Solid4(double ax1, double ay1, double ax2, double ay2, double ax3, double ay3,
                  double ax4, double ay4);
    void A_Solid4(const TJwwEntAttr& at, double ax1, double ay1, double ax2, double ay2, double ax3,
                  double ay3, double ax4, double ay4);
    void A_SolidC(double ax, double ay, double ar, double ah, double aka, double asa, double ada,
                  int32_t acod);
    void A_SolidC(const TJwwEntAttr& at, double ax, double ay, double ar, double ah, double aka,
                  double asa, double ada, int32_t acod);
    void A_SolidD(double ax, double ay, double ar, double ah, double aka, double asa, double ada,
                  int32_t acod);
    void A_SolidD(const TJwwEntAttr& at, double ax, double ay, double ar, double ah, double aka,
                  double asa, double ada, int32_t acod);
    void A_SolidO(double ax, double ay, double ar, double ah, double aka, double asa, double ada,
                  double ari);
    void A_SolidO(const TJwwEntAttr& at, double ax, double ay, double ar, double ah, double aka,
                  double asa, double ada, double ari);
    void A_SolidG(double ax, double ay, double ar, double ah, double aka, double asa, double ada,
                  double ari);
    void A_SolidG(const TJwwEntAttr& at, double ax, double ay, double ar, double ah, double aka,
                  double asa, double ada, double ari);

  private:
    template <class C>
    friend class TempLineSteps;  // the reader's steps (Reader.cpp) fill texts as the appenders do

    // A file of UTF-16 (marked, or told by its NUL bytes), read whole and applied line by line.
    bool ReadWholeTempFile(const std::u16string& fn);

    // True while S_EntAllpAsRead runs: the entity commands write what they are given, without
    // their zero tests and value rules.
    bool w_AsRead = false;

    // The re-emitters: one stored entity, with the overrides that apply to its kind.
    void S_EntOne(TJwwEntNo n, const TJwwEntAllArgs& a);
    void S_EntLayer(const TJwwEntAttr& att, const TJwwEntAllArgs& a);
    void S_EntLineAttr(const TJwwEntAttr& att, const TJwwEntAllArgs& a);
    void S_EntTextAttr(const TJwwEntText& t, const TJwwEntAllArgs& a);
    void S_EntSolidColour(const TJwwEntAttr& att, int32_t color, const TJwwEntAllArgs& a);
    void S_EntLine(const TJwwEntLine& e, const TJwwEntAllArgs& a);
    void S_EntPLine(const TJwwEntLine& e, const TJwwEntAllArgs& a, bool first, bool last);
    void S_EntCircle(const TJwwEntCircle& e, const TJwwEntAllArgs& a);
    void S_EntArc(const TJwwEntArc& e, const TJwwEntAllArgs& a);
    void S_EntText(const TJwwEntText& e, const TJwwEntAllArgs& a);
    void S_EntPnt(const TJwwEntPnt& e, const TJwwEntAllArgs& a);
    void S_EntMark(const TJwwEntMark& e, const TJwwEntAllArgs& a);
    void S_EntDim(const TJwwEntDim& e, const TJwwEntAllArgs& a);
    void S_EntSld2(const TJwwEntSld2& e, const TJwwEntAllArgs& a);
    void S_EntSld3(const TJwwEntSld3& e, const TJwwEntAllArgs& a);
    void S_EntSld4(const TJwwEntSld4& e, const TJwwEntAllArgs& a);
    void S_EntSldC(const TJwwEntSldC& e, const TJwwEntAllArgs& a);
    void S_EntSldE(const TJwwEntSldC& e, const TJwwEntAllArgs& a);
    void S_EntSldO(const TJwwEntSldD& e, const TJwwEntAllArgs& a);
    void S_EntSldG(const TJwwEntSldD& e, const TJwwEntAllArgs& a);
    // The second form of an appender: when append added an entity of kind K, its attributes
    // become at.
    template <int32_t K, class Append>
    void AppendWith(const TJwwEntAttr& at, Append&& append);
    // The code, size kind, size and colour of a read or appended text, from the working
    // attributes.
    void SetTextSizeFromWorking(TJwwEntText& t) const;
    // The text fields of a text or dimension text being appended.
    void FillAppendedText(TJwwEntText& t, int32_t ano, double ax1, double ay1, double ax2,
                          double ay2, const std::u16string& am) const;
};

// ---- The kind table: one entry per kind code, in code order ----

template <auto Array, auto Count>
struct EntKindOf {
    static constexpr auto array = Array;  // pointer to the TJGdata member array
    static constexpr auto count = Count;  // pointer to its count
    using Record =
        typename std::remove_reference_t<decltype(std::declval<TJGdata&>().*Array)>::value_type;
};

// clang-format off
template <> struct EntKind<kEntLine> : EntKindOf<&TJGdata::EntLine, &TJGdata::EntLineN> {};
template <> struct EntKind<kEntCircle> : EntKindOf<&TJGdata::EntCirc, &TJGdata::EntCircN> {};
template <> struct EntKind<kEntArc> : EntKindOf<&TJGdata::EntArc, &TJGdata::EntArcN> {};
template <> struct EntKind<kEntText> : EntKindOf<&TJGdata::EntText, &TJGdata::EntTextN> {};
template <> struct EntKind<kEntPnt> : EntKindOf<&TJGdata::EntPnt, &TJGdata::EntPntN> {};
template <> struct EntKind<kEntMark> : EntKindOf<&TJGdata::EntMark, &TJGdata::EntMarkN> {};
template <> struct EntKind<kEntDim> : EntKindOf<&TJGdata::EntDim, &TJGdata::EntDimN> {};
template <> struct EntKind<kEntBlk> : EntKindOf<&TJGdata::EntBlk, &TJGdata::EntBlkN> {};
template <> struct EntKind<kEntSld2> : EntKindOf<&TJGdata::EntSld2, &TJGdata::EntSld2N> {};
template <> struct EntKind<kEntSld3> : EntKindOf<&TJGdata::EntSld3, &TJGdata::EntSld3N> {};
template <> struct EntKind<kEntSld4> : EntKindOf<&TJGdata::EntSld4, &TJGdata::EntSld4N> {};
template <> struct EntKind<kEntSldC> : EntKindOf<&TJGdata::EntSldC, &TJGdata::EntSldCN> {};
template <> struct EntKind<kEntSldE> : EntKindOf<&TJGdata::EntSldE, &TJGdata::EntSldEN> {};
template <> struct EntKind<kEntSldO> : EntKindOf<&TJGdata::EntSldO, &TJGdata::EntSldON> {};
template <> struct EntKind<kEntSldG> : EntKindOf<&TJGdata::EntSldG, &TJGdata::EntSldGN> {};
// clang-format on

// The kind code K as a type, so that a visitor knows the kind at compile time.
template <int32_t K>
using EntKindCode = std::integral_constant<int32_t, K>;

// Calls f(EntKindCode<K>{}, array, count) for every kind K in code order. Store is TJGdata or
// const TJGdata; array and count are references to the store's members.
template <class Store, class F>
void ForEachEntKind(Store& g, F&& f) {
    [&]<int32_t... I>(std::integer_sequence<int32_t, I...>) {
        (f(EntKindCode<kEntKindFirst + I>{}, g.*EntKind<kEntKindFirst + I>::array,
           g.*EntKind<kEntKindFirst + I>::count),
         ...);
    }
    (std::make_integer_sequence<int32_t, kEntKindLast - kEntKindFirst + 1>{});
}

// Calls f(EntKindCode<K>{}, record) for the entity that an order entry names. False, without a
// call, when the entry names no stored entity (kind 0 or above 15, index outside the count).
template <class Store, class F>
bool VisitEntity(Store& g, TJwwEntNo e, F&& f) {
    bool found = false;
    auto visit = [&](auto kind, auto& arr, int32_t count) {
        if (kind() != e.yn || e.no < 0 || e.no >= count) return;
        if (static_cast<size_t>(e.no) >= arr.size()) return;
        f(kind, arr[static_cast<size_t>(e.no)]);
        found = true;
    };
    ForEachEntKind(g, visit);
    return found;
}

template <int32_t K>
typename EntKind<K>::Record& TJGdata::AppendEntity() {
    return AppendEntity(K, this->*EntKind<K>::array, this->*EntKind<K>::count);
}

// The text command keywords in the order of their text kinds, 0 "ch" ... 9 "c2".
inline constexpr std::array<std::u16string_view, 10> kTextKeywords = {
    u"ch", u"cv", u"cs", u"cr", u"co", u"cp", u"ct", u"ck", u"cz", u"c2"};

// The text command keyword of a text kind: any kind outside 0 ... 9 writes "ch".
std::u16string_view TextKeyword(int32_t no);
