// The file of one line table: writing its lines, and reading them back strictly.
#include "settings/TableFile.h"

#include <cmath>
#include <cstdint>
#include <optional>

#include "codec/TextCodec.h"
#include "platform/platform.h"
#include "settings/SettingsBlock.h"
#include "util/HostLimits.h"
#include "util/LineFile.h"
#include "util/MyFunc.h"

namespace {

constexpr std::u16string_view kMarkerStart = u"[multiline table ";
constexpr int32_t kLastColourPosition = 265;   // the colour list's last entry
constexpr int32_t kLastLineTypePosition = 50;  // the line-type list's last entry

// Field groups of the 81-line block, as the settings file orders them.
enum BlockField : int { kFlg, kKankaku, kMaruR, kGyakuR, kZusun, kCol, kLtp, kWid };

const char16_t* FieldName(int field) {
    switch (field) {
        case kFlg:
            return u"作図";
        case kKankaku:
            return u"間隔";
        case kMaruR:
            return u"丸めＲ";
        case kGyakuR:
            return u"逆方向R";
        case kZusun:
            return u"図寸";
        case kCol:
            return u"色";
        case kLtp:
            return u"線種";
        default:
            return u"線幅";
    }
}

// The whole number of a line, exactly in the file's form (decimal, optional minus).
std::optional<int32_t> StrictInt(std::u16string_view s) {
    if (s.empty()) return std::nullopt;
    for (size_t i = 0; i < s.size(); ++i)
        if (!((s[i] >= u'0' && s[i] <= u'9') || (i == 0 && s[i] == u'-' && s.size() > 1)))
            return std::nullopt;
    int32_t v = 0;
    if (!TryTextToInt(s, v)) return std::nullopt;
    return v;
}

std::optional<double> StrictFloat(std::u16string_view s) {
    double v = 0;
    if (s.empty() || !TryTextToFloat(s, v) || !std::isfinite(v)) return std::nullopt;
    return v;
}

class TReader {
  public:
    explicit TReader(const std::vector<std::u16string>& lines) : lines_(lines) {}

    // The line of number n (1-based), or an error when the file ends before it.
    const std::u16string* Line(int n, std::u16string_view what) {
        if (n > static_cast<int>(lines_.size())) {
            Fail(u"ファイルが途中で終わっています（" + IntToText(n) + u"行目の" +
                 std::u16string(what) + u"がありません）");
            return nullptr;
        }
        return &lines_[static_cast<size_t>(n - 1)];
    }
    void Wrong(int n, std::u16string_view what) {
        Fail(IntToText(n) + u"行目の" + std::u16string(what) + u"の値「" +
             lines_[static_cast<size_t>(n - 1)].substr(0, 20) + u"」が正しくありません");
    }
    void Fail(std::u16string text) {
        if (error.empty()) error = std::move(text);
    }
    std::u16string error;

  private:
    const std::vector<std::u16string>& lines_;
};

// One row field at block position pos (1..80), checked against its range.
bool ReadRowField(TReader& in, int n, int pos, TLineTable& table) {
    const int field = (pos - 1) / kRowCount;
    const int r = (pos - 1) % kRowCount + 1;
    const std::u16string what = IntToText(r) + u"行目の" + FieldName(field);
    const std::u16string* line = in.Line(n, what);
    if (line == nullptr) return false;
    TLineItem& it = table.pa[static_cast<size_t>(r)];
    bool good = false;
    switch (field) {
        case kFlg:
        case kZusun:
            good = *line == u"0" || *line == u"1";
            (field == kFlg ? it.Flg : it.Zusun) = *line == u"1";
            break;
        case kKankaku:
        case kMaruR:
        case kGyakuR: {
            const std::optional<double> v = StrictFloat(*line);
            good = v && (field == kKankaku || *v >= 0);
            if (good)
                (field == kKankaku ? it.Kankaku : field == kMaruR ? it.MaruR : it.GyakuR) = *v;
            break;
        }
        default: {
            const std::optional<int32_t> v = StrictInt(*line);
            const int32_t last = field == kCol   ? kLastColourPosition
                                 : field == kLtp ? kLastLineTypePosition
                                                 : kMaxLineWidth;
            good = v && *v >= -1 && *v <= last;
            if (good) (field == kCol ? it.Col : field == kLtp ? it.Ltp : it.Wid) = *v;
            break;
        }
    }
    if (!good) in.Wrong(n, what);
    return good;
}

bool ReadCap(TReader& in, int n, std::u16string_view what, TCapKind& cap) {
    const std::u16string* line = in.Line(n, what);
    if (line == nullptr) return false;
    if (*line == u"0" || *line == u"1" || *line == u"2") {
        cap = static_cast<TCapKind>((*line)[0] - u'0');
        return true;
    }
    in.Wrong(n, what);
    return false;
}

bool ReadFill(TReader& in, int n, TLineTable& table) {
    const std::u16string* line = in.Line(n, u"塗り");
    if (line == nullptr) return false;
    // The settings file's form; anything it reads as no fill but "0" is damaged here.
    TLineTable read = table;
    TextToFill(*line, read);
    if (read.Fill == TFillKind::None && *line != u"0") {
        in.Wrong(n, u"塗り");
        return false;
    }
    table.Fill = read.Fill;
    table.FillColour = read.FillColour;
    table.FillRgb = read.FillRgb;
    return true;
}

// The version a marker names, 0 when the line is no marker.
int MarkerVersion(std::u16string_view line) {
    if (!line.starts_with(kMarkerStart) || !line.ends_with(u"]")) return 0;
    const std::u16string_view digits =
        line.substr(kMarkerStart.size(), line.size() - kMarkerStart.size() - 1);
    const std::optional<int32_t> v = StrictInt(digits);
    return v && *v >= 1 && digits[0] != u'-' ? *v : 0;
}

TTableFileResult Refused(std::u16string error) {
    TTableFileResult r;
    r.error = std::move(error);
    return r;
}

}  // namespace

std::u16string TableFileMarker(int version) {
    return std::u16string(kMarkerStart) + IntToText(version) + u"]";
}

std::vector<std::u16string> TableFileLines(const TLineTable& table) {
    std::vector<std::u16string> lines;
    lines.reserve(static_cast<size_t>(kTableFileLines));
    lines.push_back(TableFileMarker());
    AppendTableBlock(lines, table);
    lines.push_back(CapToText(table.StartCap));
    lines.push_back(CapToText(table.EndCap));
    lines.push_back(CornerModeToText(table.CornerMode));
    lines.push_back(FloatToText(table.CentreR));
    lines.push_back(FillToText(table));
    return lines;
}

std::string TableFileBytes(const TLineTable& table) {
    std::string bytes;
    for (const std::u16string& line : TableFileLines(table)) {
        AppendUtf8Encoded(line, bytes);
        bytes += "\r\n";
    }
    return bytes;
}

TTableFileResult ParseTableFile(std::string_view bytes) {
    if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
    std::u16string text;
    if (!AppendUtf8Decoded(bytes, text))
        return Refused(
            u"UTF-"
            u"8の文字として読めないバイトがあります（壊れたファイルか、別の形式のファイルです）");
    const std::vector<std::u16string> lines = SplitLines(text);
    if (lines.empty() || MarkerVersion(lines[0]) == 0)
        return Refused(u"線の表のファイルではありません（1行目が「" + TableFileMarker() +
                       u"」ではありません）");
    const int version = MarkerVersion(lines[0]);
    if (version == kTableFileVersion && static_cast<int>(lines.size()) > kTableFileLines)
        return Refused(u"ファイルの" + IntToText(kTableFileLines + 1) +
                       u"行目から後に余分な行があります");
    TReader in(lines);
    TTableFileResult result;
    TLineTable& t = result.table;
    const std::u16string* comment = in.Line(2, u"コメント");
    if (comment == nullptr) return Refused(in.error);
    t.Comment = *comment;
    int n = 3;
    for (int pos = 1; pos < kTableBlockLines; ++pos, ++n)
        if (!ReadRowField(in, n, pos, t)) return Refused(in.error);
    if (!ReadCap(in, n, u"始端", t.StartCap) || !ReadCap(in, n + 1, u"終端", t.EndCap))
        return Refused(in.error);
    n += 2;
    const std::u16string* mode = in.Line(n, u"角の作り方");
    if (mode == nullptr) return Refused(in.error);
    if (*mode != u"0" && *mode != u"1") {
        in.Wrong(n, u"角の作り方");
        return Refused(in.error);
    }
    t.CornerMode = *mode == u"1" ? TCornerMode::Concentric : TCornerMode::RowRadii;
    const std::u16string* centre = in.Line(++n, u"同心のR");
    if (centre == nullptr) return Refused(in.error);
    const std::optional<double> r = StrictFloat(*centre);
    if (!r) {
        in.Wrong(n, u"同心のR");
        return Refused(in.error);
    }
    t.CentreR = *r;
    if (!ReadFill(in, ++n, t)) return Refused(in.error);
    result.ok = true;
    return result;
}

bool WriteTableFile(const std::u16string& path, const TLineTable& table) {
    return platform::ReplaceFileBytes(path, TableFileBytes(table), platform::kLasting);
}

TTableFileResult ReadTableFile(const std::u16string& path) {
    const std::optional<std::string> bytes = platform::ReadFileBytes(path);
    if (!bytes) return Refused(u"ファイルを読めませんでした");
    return ParseTableFile(*bytes);
}
