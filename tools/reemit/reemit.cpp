// reemit: prints the re-emission of an exchange file.
//
//   reemit FILE [a1 a2 a3 a4 a5 a6 a7 a8] > reply.txt
//
// FILE is read as the tool's start reads JWC_TEMP.TXT (a fresh store, OpenTempFile, S_Init);
// then S_EntAllp writes every stored entity back with the eight overrides: a1 layer group,
// a2 layer, a3 colour, a4 line type, a5 width, a6 text colour, a7 text code, a8 solid colour
// value (defaults 16 16 -1 -1 -1 -1 -1 0: every entity with its own attributes; fewer than
// eight keep the defaults for the rest). Standard output receives exactly the bytes of the
// reply file that SaveTempFile would write: UTF-8 with its mark when FILE had the UTF-8 mark,
// the ANSI code page otherwise, every line ended by CR LF, "hq" when nothing was written.
//
// A missing or unreadable FILE or a bad argument: one line on standard error, exit status 1
// (2 for wrong usage).
#include <array>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "codec/TextCodec.h"
#include "exchange/JwwGaibu.h"
#include "platform/platform.h"
#include "util/LineFile.h"
#include "util/MyFunc.h"

namespace {

constexpr const char* kUsage = "usage: reemit FILE [a1 a2 a3 a4 a5 a6 a7 a8]\n";

int Fail(const std::string& message, int status) {
    std::fputs(("reemit: " + message + "\n").c_str(), stderr);
    return status;
}

// A whole decimal integer of 32 bits, nothing else.
bool ParseInt(const std::u16string& arg, int32_t& v) {
    std::string ascii;
    for (char16_t c : arg) {
        if (c > 0x7F) return false;
        ascii.push_back(static_cast<char>(c));
    }
    if (ascii.empty()) return false;
    const char* end = ascii.data() + ascii.size();
    const auto r = std::from_chars(ascii.data(), end, v);
    return r.ec == std::errc() && r.ptr == end;
}

}  // namespace

int main(int argc, char** argv) {
    platform::SetCommandLine(argc, argv);
    const std::vector<std::u16string> args = platform::Arguments();
    if (args.empty() || args.size() > 9) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    const std::u16string& file = args[0];
    const std::string shown = EncodeUtf8(file);

    std::array<int32_t, 8> a = {16, 16, -1, -1, -1, -1, -1, 0};
    for (size_t k = 1; k < args.size(); ++k) {
        if (!ParseInt(args[k], a[k - 1])) {
            return Fail(
                "argument " + std::to_string(k + 1) + " is not an integer: " + EncodeUtf8(args[k]),
                2);
        }
    }

    if (!ExistsFile(file)) return Fail("no such file: " + shown, 1);
    TJGdata jg;
    if (!jg.OpenTempFile(file)) return Fail("cannot read " + shown, 1);
    jg.S_Init();
    jg.S_EntAllp(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7]);

    // The reply file's lines, as SaveTempFile writes them.
    std::vector<std::u16string> lines;
    if (jg.t_MemN <= 0) {
        lines.emplace_back(u"hq");
    } else {
        for (int32_t i = 0; i < jg.t_MemN; ++i) lines.push_back(jg.t_Mem[static_cast<size_t>(i)]);
    }
    if (!platform::WriteStandardOutput(EncodeLines(lines, jg.MojiCode))) {
        return Fail("cannot write to standard output", 1);
    }
    return 0;
}
