// libFuzzer target for the exchange file reader.
//
// The input bytes are taken as the contents of JWC_TEMP.TXT: read line by line with LineReader
// and applied with ReadTempLine, exactly as OpenTempFile does after loading the file (without the
// round trip through the file system). The streamed lines must equal those of the whole decoded
// text (DecodeTextFile and SplitLines), and a file must be undecodable for both or for neither.
// Afterwards the store's invariants are checked: the order list matches the kind counts and no
// count exceeds its array; then every stored entity is re-emitted (S_EntAllp).
//
// Seeds: tests/fixtures/reader/*.txt; dictionary: fuzz/reader.dict.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/JwwGaibu.h"
#include "util/LineFile.h"

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

template <class T>
void CheckArray(const std::vector<T>& arr, int32_t count) {
    Check(count >= 0);
    Check(static_cast<size_t>(count) <= arr.size());
    Check(arr.size() % 1000 == 0);
}

void CheckStore(const TJGdata& g) {
    int32_t counts[16] = {};
    CheckArray(g.EntNo, g.EntN);
    ForEachEntKind(g, [&](auto kind, const auto& arr, int32_t count) {
        CheckArray(arr, count);
        counts[kind()] = count;
    });

    // Entry k of EntNo names the k-th entity added: per kind, the indices run 0, 1, 2, ...
    int32_t seen[16] = {};
    for (int32_t k = 0; k < g.EntN; ++k) {
        const TJwwEntNo& e = g.EntNo[static_cast<size_t>(k)];
        Check(e.yn >= 1 && e.yn <= 15);
        Check(e.no == seen[e.yn]);
        ++seen[e.yn];
    }
    for (int yn = 1; yn <= 15; ++yn) Check(seen[yn] == counts[yn]);

    Check(g.IPoints.size() == 100 && g.LGrpStat.size() == 16 && g.LGrpName.size() == 16 &&
          g.LayStat.size() == 256 && g.LayName.size() == 256);
    Check(g.w_LGrp >= 0 && g.w_LGrp <= 15 && g.w_Lay >= 0 && g.w_Lay <= 15);
    Check(g.CurLGrp >= 0 && g.CurLGrp <= 15 && g.CurLay >= 0 && g.CurLay <= 15);
    Check(g.w_Mbs >= 0 && g.w_Mbs <= 8);
    Check(g.w_Attr >= 0 && g.w_Attr <= 31);
    Check(!g.IPoints[0].flg);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::u16string text;
    TextEncoding encoding = TextEncoding::Ansi;
    const bool decoded = DecodeTextFile(bytes, text, encoding);
    LineReader reader(bytes);
    Check(reader.Encoding() == encoding);
    Check(reader.Decodable() == decoded);
    if (!decoded) return 0;  // nothing is applied

    const std::vector<std::u16string> whole = SplitLines(text);
    TJGdata g;
    g.MojiCode = encoding == TextEncoding::Utf8;
    std::u16string line;
    size_t count = 0;
    while (reader.Next(line)) {
        Check(count < whole.size() && line == whole[count]);
        ++count;
        g.ReadTempLine(line);
    }
    Check(count == whole.size());
    CheckStore(g);

    // Everything read can be written back: the re-emission stays within the store.
    g.S_Init();
    g.S_EntAllp(16, 16, -1, -1, -1, -1, -1, 0);
    Check(g.t_MemN >= 2);  // at least the closing layer group and layer
    return 0;
}
