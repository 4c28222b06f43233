// libFuzzer target for the exchange file reader.
//
// The input bytes are taken as the contents of JWC_TEMP.TXT: read line by line with LineReader
// as the exchange file is read (InvalidUtf8::EveryLine: damage costs no more than its line) and
// applied with ReadTempLine, exactly as OpenTempFile does after loading the file (without the
// round trip through the file system). The strict reading (InvalidUtf8::NoLines) must agree with
// the whole decoded text (DecodeTextFile and SplitLines): undecodable for both or for neither,
// the same lines otherwise. Afterwards the store's invariants are checked: the order list matches
// the kind counts and no count exceeds its array; then every stored entity is re-emitted
// (S_EntAllp, and as read with S_EntAllpAsRead).
//
// One input in 32 (every input when replayed) is also written to a file and read by
// OpenTempFile, which applies lines of UTF-8 and of ASCII from their bytes without decoding them
// first: it must read every file, and leave a store that re-emits the same reply and holds the
// same names, points and counts. The other inputs stay in memory, so that the target tries
// thousands of them a second.
//
// Seeds: tests/fixtures/reader/*.txt; dictionary: fuzz/reader.dict.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "FuzzInput.h"
#include "exchange/JwwGaibu.h"
#include "util/LineFile.h"

namespace {

using fuzz_input::Check;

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

// The file OpenTempFile reads: one per fuzzing process, removed when it ends.
class FuzzFile {
  public:
    FuzzFile() {
        std::error_code ec;
        path_ = std::filesystem::temp_directory_path(ec) /
                ("ml-reader-fuzz-" + std::to_string(::getpid()) + ".txt");
    }
    ~FuzzFile() {
        std::error_code ec;
        std::filesystem::remove(path_, ec);
    }
    FuzzFile(const FuzzFile&) = delete;
    FuzzFile& operator=(const FuzzFile&) = delete;
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

const std::filesystem::path& TempFile() {
    static const FuzzFile file;
    return file.path();
}

// Everything of two stores that the reader fills, through their re-emission and the fields it
// does not write.
void CheckSameStore(TJGdata& a, TJGdata& b) {
    Check(a.MojiCode == b.MojiCode && a.EntN == b.EntN && a.EntNo == b.EntNo);
    Check(a.ZumenFile == b.ZumenFile && a.LGrpName == b.LGrpName && a.LayName == b.LayName);
    Check(a.IPoints == b.IPoints && a.IPointN == b.IPointN && a.CurFont == b.CurFont);
    Check(a.LGrpStat == b.LGrpStat && a.LayStat == b.LayStat && a.RGB == b.RGB);
    for (TJGdata* g : {&a, &b}) {
        g->S_Init();
        g->S_EntAllp(16, 16, -1, -1, -1, -1, -1, 0);
    }
    Check(a.t_MemN == b.t_MemN);
    for (int32_t i = 0; i < a.t_MemN; ++i) {
        Check(a.t_Mem[static_cast<size_t>(i)] == b.t_Mem[static_cast<size_t>(i)]);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    // The strict reading against the whole decoded text.
    {
        std::u16string text;
        TextEncoding encoding = TextEncoding::Ansi;
        const bool decoded = DecodeTextFile(bytes, text, encoding);
        LineReader strict(bytes);
        Check(strict.Encoding() == encoding);
        Check(strict.Decodable() == decoded);
        if (decoded) {
            const std::vector<std::u16string> whole = SplitLines(text);
            std::u16string line;
            size_t count = 0;
            while (strict.Next(line)) {
                Check(count < whole.size() && line == whole[count]);
                ++count;
            }
            Check(count == whole.size());
        }
    }

    // The file read by OpenTempFile, from its bytes, for a sample of the inputs.
    const bool throughFile = fuzz_input::Sampled(data, size, 32);
    TJGdata fromFile;
    if (throughFile) {
        {
            std::ofstream out(TempFile(), std::ios::binary | std::ios::trunc);
            out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        }
        Check(fromFile.OpenTempFile(TempFile().u16string()));
    }

    LineReader reader(bytes, InvalidUtf8::EveryLine);
    Check(reader.Decodable());
    TJGdata g;
    g.MojiCode = reader.Encoding() == TextEncoding::Utf8;
    std::u16string line;
    while (reader.Next(line)) g.ReadTempLine(line);
    CheckStore(g);
    if (throughFile) {
        CheckStore(fromFile);
        TJGdata decodedFirst;
        decodedFirst.MojiCode = g.MojiCode;
        LineReader again(bytes, InvalidUtf8::EveryLine);
        while (again.Next(line)) decodedFirst.ReadTempLine(line);
        CheckSameStore(decodedFirst, fromFile);
    }

    // Everything read can be written back: the re-emission stays within the store.
    g.S_Init();
    g.S_EntAllp(16, 16, -1, -1, -1, -1, -1, 0);
    Check(g.t_MemN >= 2);  // at least the closing layer group and layer
    const int32_t ruled = g.t_MemN;
    g.S_Init();
    g.S_EntAllpAsRead();
    Check(g.t_MemN - ruled >= ruled);  // never fewer lines than with the writer's rules
    return 0;
}
