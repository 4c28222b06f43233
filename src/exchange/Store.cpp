// The exchange data store: defaults, lifecycle, the order list and the code mappings.
#include "exchange/JwwGaibu.h"

TJGdata::TJGdata() { DataInit(); }

TJGdata::~TJGdata() { DataFree(); }

void TJGdata::DataInit() {
    S_Init();  // the writer's force flags and last-sent values
    w_IPNo = 0;
    w_Attr = 0;
    w_CrvNo = 0;
    w_CrvFl = false;
    w_DimFl = false;

    MojiCode = false;
    Jikukaku = 0.0;
    ZumenFile.clear();
    LGrpScale.fill(1.0);
    ZumenXsize = 1189.0;
    ZumenYsize = 841.0;
    Mojisyu.fill(TJwwMojisyu{3.0, 3.0, 0.0, 2});
    RGB.fill(0);
    Zusun = false;
    AreaX1 = AreaY1 = AreaX2 = AreaY2 = 0.0;
    CurLGrp = 0;
    CurLay = 0;
    CurCol = 1;
    CurLtp = 1;
    CurWid = 0;
    CurMjs = 1;
    CurMjsW = 2.0;
    CurMjsH = 2.0;
    CurMjsD = 0.0;
    CurMjsC = 1;
    CurFont.clear();
    IPoints.assign(100, TJwwIndPoint{});
    IPointN = 0;
    WidF = false;
    LGrpStat.assign(16, 0);
    LGrpName.assign(16, std::u16string());
    LayStat.assign(256, 0);
    LayName.assign(256, std::u16string());

    EntN = 0;
    EntNo.clear();
    ForEachEntKind(*this, [](auto, auto& arr, int32_t& count) {
        arr.clear();
        count = 0;
    });
    EntSunLine = TJwwEntLine{};
    EntSunLine.att.Col = 1;
    EntSunLine.att.Ltp = 1;
    EntSunLine.x2 = 1.0;

    t_MemN = 0;
    t_Mem.Clear();
    t_PLineN = 0;
    t_PLine.clear();
    aCol = 0;
    aSCol = 0;
}

namespace {
template <class T>
void Release(std::vector<T>& v) {
    std::vector<T>().swap(v);
}
}  // namespace

void TJGdata::DataFree() {
    Release(LGrpStat);
    Release(LGrpName);
    Release(LayStat);
    Release(LayName);
    Release(IPoints);
    Release(EntNo);
    ForEachEntKind(*this, [](auto, auto& arr, int32_t) { Release(arr); });
    t_Mem.Clear();
    Release(t_PLine);
}

void TJGdata::SetEntNo(int32_t a_yn, int32_t a_no) {
    TJwwEntNo& e = GrowAppend(EntNo, EntN);
    e.yn = a_yn;
    e.no = a_no;
}

void TJGdata::SetEntAttr(TJwwEntAttr& at) const {
    at.IPNo = w_IPNo;
    at.LGrp = w_LGrp;
    at.Lay = w_Lay;
    at.Col = w_Col;
    at.Ltp = w_Ltp;
    at.Wid = w_Wid;
    at.Attr = w_Attr;
}

void TJGdata::CopyEntAttr(TJwwEntAttr& a1, const TJwwEntAttr& a2) { a1 = a2; }

int32_t TJGdata::GetColorDisp(int32_t col) {
    auto rgb = [](int32_t r, int32_t g, int32_t b) { return r + 256 * g + 65536 * b; };
    switch (col) {
        case 1:
            return rgb(0, 192, 192);
        case 2:
            return rgb(0, 0, 0);
        case 3:
            return rgb(0, 192, 0);
        case 4:
            return rgb(192, 192, 0);
        case 5:
            return rgb(192, 0, 192);
        case 6:
            return rgb(0, 0, 255);
        case 7:
            return rgb(0, 128, 128);
        case 8:
            return rgb(255, 0, 128);
        case 9:
            return rgb(255, 128, 255);
        case 101:
            return rgb(0, 0, 0);
        case 102:
            return rgb(255, 0, 0);
        case 103:
            return rgb(0, 255, 0);
        case 104:
            return rgb(0, 0, 255);
        case 105:
            return rgb(255, 255, 0);
        case 106:
            return rgb(255, 0, 255);
        case 107:
            return rgb(0, 255, 255);
        case 108:
            return rgb(0, 0, 0);  // white is shown black
        case 109:
            return rgb(192, 0, 128);
        case 110:
            return rgb(192, 128, 64);
        case 111:
            return rgb(255, 128, 0);
        case 112:
            return rgb(128, 192, 128);
        case 113:
            return rgb(0, 128, 255);
        case 114:
            return rgb(128, 64, 255);
        case 115:
            return rgb(192, 192, 192);
        case 116:
            return rgb(128, 128, 128);
        default:
            return 0;
    }
}

namespace {
// a + d with 32-bit wrap-around: damaged settings may hold any list position.
int32_t Wrap(int32_t a, uint32_t d) { return static_cast<int32_t>(static_cast<uint32_t>(a) + d); }
}  // namespace

int32_t TJGdata::GetColCode(int32_t a) const {
    if (a <= 0) return CurCol;
    if (a <= 9) return a;
    return Wrap(a, 91);
}

int32_t TJGdata::GetLtpCode(int32_t a) const {
    if (a <= 0) return CurLtp;
    if (a <= 9) return a;
    if (a <= 18) return a + 1;
    return Wrap(a, 12);
}

const char16_t* TextKeyword(int32_t no) {
    static const char16_t* const kKeywords[] = {u"ch", u"cv", u"cs", u"cr", u"co",
                                                u"cp", u"ct", u"ck", u"cz", u"c2"};
    if (no < 0 || no > 9) return kKeywords[0];
    return kKeywords[no];
}
