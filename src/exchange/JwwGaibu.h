// Unit JwwGaibu: the exchange with Jw_cad.
//
// TJGdata holds what the host sent in JWC_TEMP.TXT (environment, current attributes, layer
// tables, indicated points and every picked entity, in order) and is at the same time the
// command writer whose buffered lines become the reply. The entity records are plain values.
//
// Source files: Store.cpp (records, store lifecycle, growth, code mappings), Reader.cpp (the
// exchange file reader), Buffer.cpp (reply buffer and reply file), AttrCommands.cpp,
// EntityCommands.cpp, SolidCommands.cpp (the writer's commands).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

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

// Attributes every entity carries. Attr: 1 = z1, 2 = z2, 4 = z3, 8 = z4, 16 = z5.
struct TJwwEntAttr {
    int32_t IPNo = 0;
    int32_t LGrp = 0;
    int32_t Lay = 0;
    int32_t Col = 0;
    int32_t Ltp = 0;
    int32_t Wid = 0;
    int32_t Attr = 0;
};

struct TJwwIndPoint {
    bool flg = false;
    double x = 0.0;
    double y = 0.0;
    int32_t sta = 0;  // 0 none, 1 "-", 2 "ln", 3 "ci", 4 "ch"
};

struct TJwwEntNo {
    int32_t yn = 0;  // kind code
    int32_t no = 0;  // zero-based index in the array of that kind
};

struct TJwwEntLine {
    TJwwEntAttr att;
    int32_t CrvNo = 0;
    double x1 = 0.0, y1 = 0.0;
    double x2 = 0.0, y2 = 0.0;
};

struct TJwwEntCircle {
    TJwwEntAttr att;
    double cx = 0.0, cy = 0.0;
    double cr = 0.0;
};

struct TJwwEntArc {
    TJwwEntAttr att;
    double cx = 0.0, cy = 0.0;
    double cr = 0.0;
    double sa = 0.0;
    double ea = 0.0;
    double he = 0.0;
    double ka = 0.0;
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
};

struct TJwwEntPnt {
    TJwwEntAttr att;
    double px = 0.0, py = 0.0;
};

struct TJwwEntMark {
    TJwwEntAttr att;
    double px = 0.0, py = 0.0;
    double bai = 0.0;
    double ang = 0.0;
    int32_t cod = 0;
};

struct TJwwEntDim {
    TJwwEntAttr att;
    TJwwEntLine lin;
    TJwwEntText txt;
};

struct TJwwEntBlk {
    TJwwEntAttr att;
    double px = 0.0, py = 0.0;
    std::u16string nam;
};

struct TJwwEntSld2 {
    TJwwEntAttr att;
    int32_t Color = 0;
    double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
};

struct TJwwEntSld3 {
    TJwwEntAttr att;
    int32_t Color = 0;
    double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
    double x3 = 0.0, y3 = 0.0;
};

struct TJwwEntSld4 {
    TJwwEntAttr att;
    int32_t Color = 0;
    double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
    double x3 = 0.0, y3 = 0.0;
    double x4 = 0.0, y4 = 0.0;
};

// "sc" and "se" solids.
struct TJwwEntSldC {
    TJwwEntAttr att;
    int32_t Color = 0;
    double cx = 0.0, cy = 0.0;
    double cr = 0.0;
    double he = 0.0;
    double ka = 0.0;
    double sa = 0.0;
    double da = 0.0;
    int32_t fl = 0;
};

// "so" and "sg" solids.
struct TJwwEntSldD {
    TJwwEntAttr att;
    int32_t Color = 0;
    double cx = 0.0, cy = 0.0;
    double cr = 0.0;
    double he = 0.0;
    double ka = 0.0;
    double sa = 0.0;
    double da = 0.0;
    double ri = 0.0;
};

struct TJwwPLine {
    double x1 = 0.0, y1 = 0.0;
    double x2 = 0.0, y2 = 0.0;
};

struct TJwwMojisyu {
    double W = 3.0;
    double H = 3.0;
    double D = 0.0;
    int32_t C = 2;
};

// Growth policy shared by every entity array, EntNo and t_Mem: the count is incremented; when
// the new count n has n mod 1000 = 1 the array's length becomes n + 999 (new elements
// cleared); the new element n - 1 is returned for filling.
template <class T>
T& GrowAppend(std::vector<T>& arr, int32_t& count) {
    ++count;
    if (count % 1000 == 1) arr.resize(static_cast<size_t>(count) + 999);
    return arr[static_cast<size_t>(count) - 1];
}

class TJGdata {
  public:
    TJGdata();   // Create: builds the object and calls DataInit
    ~TJGdata();  // Destroy: DataFree
    TJGdata(const TJGdata&) = default;
    TJGdata& operator=(const TJGdata&) = default;

    // ---- Working attributes and flags ----
    // The reader keeps the attributes in force here, the writer the last values sent. They are
    // public so that tests and the construction can look at them; callers outside the exchange
    // unit only read them.
    bool w_FlgLGrp = true, w_FlgLay = true, w_FlgCol = true, w_FlgLtp = true, w_FlgWid = true,
         w_FlgMjs = true, w_FlgMbs = true, w_FlgFont = true, w_FlgPCol = true, w_FlgSCol = true;
    int32_t w_IPNo = 0;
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
    std::u16string w_Font;
    int32_t w_Attr = 0;
    int32_t w_CrvNo = 0;
    bool w_CrvFl = false;
    bool w_DimFl = false;
    int32_t w_PtCol = 1;
    int32_t w_SlCol = 0;

    // ---- Environment and current attributes ----
    bool MojiCode = false;
    double Jikukaku = 0.0;
    std::u16string ZumenFile;
    std::array<double, 16> LGrpScale{};
    double ZumenXsize = 1189.0;
    double ZumenYsize = 841.0;
    std::array<TJwwMojisyu, 11> Mojisyu{};  // [1..10]; index 0 unused
    std::array<int32_t, 356> RGB{};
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
    std::vector<TJwwIndPoint> IPoints;  // length 100, slots 1..99 used
    int32_t IPointN = 0;
    bool WidF = false;
    std::vector<int32_t> LGrpStat;         // 16
    std::vector<std::u16string> LGrpName;  // 16
    std::vector<int32_t> LayStat;          // 256, index LGrp * 16 + Lay
    std::vector<std::u16string> LayName;   // 256

    // ---- Entities ----
    int32_t EntN = 0;
    std::vector<TJwwEntNo> EntNo;
    int32_t EntLineN = 0;
    std::vector<TJwwEntLine> EntLine;
    TJwwEntLine EntSunLine;  // the line of the dimension being read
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
    std::vector<std::u16string> t_Mem;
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

    // ---- Reader (Reader.cpp) ----
    bool OpenTempFile(const std::u16string& fn);
    void ReadTempLine(const std::u16string& s);

    // ---- Reply buffer and file (Buffer.cpp) ----
    void S_Init();
    void SendMem(const std::u16string& s);
    void SendMem(std::u16string&& s);  // the line is moved into the buffer, not copied
    void S_Comment(const std::u16string& s);
    void S_Area();
    void StopJwwGaibu();
    bool SaveTempFile(const std::u16string& fn);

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
};

// The text command keyword of a text kind: 0 "ch" ... 9 "c2", any other value "ch".
const char16_t* TextKeyword(int32_t no);
