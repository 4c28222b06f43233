// The exchange data store: defaults, lifecycle, the order list and the code mappings.
#include "exchange/JwwGaibu.h"
#include "util/MyFunc.h"

TJGdata::~TJGdata() { DataFree(); }

void TJGdata::DataInit() { *this = TJGdata(); }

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
    switch (col) {
        case 1:
            return MakeRGB(0, 192, 192);
        case 2:
            return MakeRGB(0, 0, 0);
        case 3:
            return MakeRGB(0, 192, 0);
        case 4:
            return MakeRGB(192, 192, 0);
        case 5:
            return MakeRGB(192, 0, 192);
        case 6:
            return MakeRGB(0, 0, 255);
        case 7:
            return MakeRGB(0, 128, 128);
        case 8:
            return MakeRGB(255, 0, 128);
        case 9:
            return MakeRGB(255, 128, 255);
        case 101:
            return MakeRGB(0, 0, 0);
        case 102:
            return MakeRGB(255, 0, 0);
        case 103:
            return MakeRGB(0, 255, 0);
        case 104:
            return MakeRGB(0, 0, 255);
        case 105:
            return MakeRGB(255, 255, 0);
        case 106:
            return MakeRGB(255, 0, 255);
        case 107:
            return MakeRGB(0, 255, 255);
        case 108:
            return MakeRGB(0, 0, 0);  // white is shown black
        case 109:
            return MakeRGB(192, 0, 128);
        case 110:
            return MakeRGB(192, 128, 64);
        case 111:
            return MakeRGB(255, 128, 0);
        case 112:
            return MakeRGB(128, 192, 128);
        case 113:
            return MakeRGB(0, 128, 255);
        case 114:
            return MakeRGB(128, 64, 255);
        case 115:
            return MakeRGB(192, 192, 192);
        case 116:
            return MakeRGB(128, 128, 128);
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

std::u16string_view TextKeyword(int32_t no) {
    if (no < 0 || no >= static_cast<int32_t>(kTextKeywords.size())) return kTextKeywords[0];
    return kTextKeywords[static_cast<size_t>(no)];
}

int TextKind(std::u16string_view keyword) {
    for (size_t k = 0; k < kTextKeywords.size(); ++k) {
        if (keyword == kTextKeywords[k]) return static_cast<int>(k);
    }
    return -1;
}
