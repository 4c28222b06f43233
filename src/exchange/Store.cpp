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

// List positions 1 to 9 are the host's codes 1 to 9 in both lists. The colour list goes on with
// the named colours, codes 101 and up; the line-type list with codes 11 to 19 (code 10 is never
// chosen) and then 31 and up.
constexpr int32_t kLastPlainCode = 9;
constexpr uint32_t kNamedColourOffset = 91;     // position 10 is colour 101
constexpr int32_t kLastLineTypeBeforeGap = 18;  // positions 10 to 18 are line types 11 to 19
constexpr int32_t kLineTypeGapOffset = 1;
constexpr uint32_t kLineTypeHighOffset = 12;  // position 19 is line type 31

// a + d with 32-bit wrap-around: damaged settings may hold any list position.
int32_t Wrap(int32_t a, uint32_t d) { return static_cast<int32_t>(static_cast<uint32_t>(a) + d); }

}  // namespace

int32_t TJGdata::GetColCode(int32_t a) const {
    if (a <= 0) return CurCol;
    if (a <= kLastPlainCode) return a;
    return Wrap(a, kNamedColourOffset);
}

int32_t TJGdata::GetLtpCode(int32_t a) const {
    if (a <= 0) return CurLtp;
    if (a <= kLastPlainCode) return a;
    if (a <= kLastLineTypeBeforeGap) return a + kLineTypeGapOffset;
    return Wrap(a, kLineTypeHighOffset);
}

std::u16string_view TextKeyword(int32_t no) {
    if (no < 0 || no >= static_cast<int32_t>(kTextKeywords.size())) return kTextKeywords[0];
    return kTextKeywords[static_cast<size_t>(no)];
}
