// The line tables and the settings file: one value per line, the header (window position and
// current table) followed by the 81-line block of each of the 40 tables.
#include "settings/LineTables.h"

#include <optional>

#include "platform/platform.h"
#include "settings/SettingsBlock.h"
#include "util/LineFile.h"
#include "util/MyFunc.h"

namespace {

// Field groups of the 81-line block: the field of row r stands at 10 * k + r.
enum BlockField : int {
    kFieldFlg = 0,
    kFieldKankaku = 1,
    kFieldMaruR = 2,
    kFieldGyakuR = 3,
    kFieldZusun = 4,
    kFieldCol = 5,
    kFieldLtp = 6,
    kFieldWid = 7,
};

constexpr int kFieldCount = 8;

}  // namespace

void AppendTableBlock(std::vector<std::u16string>& lines, const TLineTable& table) {
    lines.push_back(table.Comment);
    for (int k = 0; k < kFieldCount; ++k) {
        for (int r = 1; r <= kRowCount; ++r) {
            const TLineItem& it = table.pa[static_cast<size_t>(r)];
            switch (k) {
                case kFieldFlg:
                    lines.push_back(BoolToText(it.Flg));
                    break;
                case kFieldKankaku:
                    lines.push_back(FloatToText(it.Kankaku));
                    break;
                case kFieldMaruR:
                    lines.push_back(FloatToText(it.MaruR));
                    break;
                case kFieldGyakuR:
                    lines.push_back(FloatToText(it.GyakuR));
                    break;
                case kFieldZusun:
                    lines.push_back(BoolToText(it.Zusun));
                    break;
                case kFieldCol:
                    lines.push_back(IntToText(it.Col));
                    break;
                case kFieldLtp:
                    lines.push_back(IntToText(it.Ltp));
                    break;
                default:
                    lines.push_back(IntToText(it.Wid));
                    break;
            }
        }
    }
}

void ApplyTableBlockLine(TLineTable& table, int pos, const std::u16string& line) {
    if (pos < 0 || pos >= kTableBlockLines) return;
    if (pos == 0) {
        table.Comment = line;
        return;
    }
    const int k = (pos - 1) / kRowCount;
    const int r = (pos - 1) % kRowCount + 1;
    TLineItem& it = table.pa[static_cast<size_t>(r)];
    switch (k) {
        case kFieldFlg:
            it.Flg = TextToBool(line);
            break;
        case kFieldKankaku:
            it.Kankaku = TextToFloat(line);
            break;
        case kFieldMaruR:
            it.MaruR = TextToFloat(line);
            break;
        case kFieldGyakuR:
            it.GyakuR = TextToFloat(line);
            break;
        case kFieldZusun:
            it.Zusun = TextToBool(line);
            break;
        case kFieldCol:
            it.Col = TextToInt(line);
            break;
        case kFieldLtp:
            it.Ltp = TextToInt(line);
            break;
        default:
            it.Wid = TextToInt(line);
            break;
    }
}

void ApplyDatFixedLines(const std::vector<std::u16string>& lines, TLineSettings& settings) {
    // Lines are numbered from 1 here, as in the layout of the file.
    const size_t count = lines.size() < static_cast<size_t>(kDatFileLines)
                             ? lines.size()
                             : static_cast<size_t>(kDatFileLines);
    for (size_t i = 0; i < count; ++i) {
        const int n = static_cast<int>(i) + 1;
        const std::u16string& line = lines[i];
        if (n == 1) {
            settings.Fmx = TextToInt(line);
        } else if (n == 2) {
            settings.Fmy = TextToInt(line);
        } else if (n == 3) {
            const int32_t v = TextToInt(line);
            settings.LinN = (v < 1 || v > kTableCount) ? 1 : v;
        } else {
            const int t = (n - 4) / kTableBlockLines + 1;
            const int p = (n - 4) % kTableBlockLines;
            ApplyTableBlockLine(settings.LinTbl[static_cast<size_t>(t)], p, line);
        }
    }
}

void OpenDatFile(const std::u16string& path, TLineSettings& settings) {
    settings = TLineSettings{};
    if (!ExistsFile(path)) return;
    const std::optional<std::string> bytes = platform::ReadFileBytes(path);
    if (!bytes) {
        settings.Kept.Unreadable = true;
        return;
    }
    ReadDatBytes(*bytes, settings);
}

void ReadDatBytes(std::string_view bytes, TLineSettings& settings) {
    settings = TLineSettings{};
    // Room for a whole file at once: the vector does not grow (and copy) a dozen times while
    // the lines are read.
    std::vector<std::u16string> lines;
    lines.reserve(static_cast<size_t>(kDatFileLines + kDatAddedBlockLines));
    if (!LinesOfBytes(bytes, lines, nullptr, InvalidUtf8::Replaced)) {
        settings.Kept.Unreadable = true;
        return;
    }
    ApplyDatFixedLines(lines, settings);
    ApplyDatAddedBlock(lines, settings);
}

std::u16string DatBackupPath(const std::u16string& path) { return path + u".bak"; }

namespace {

// Keeps the bytes of a settings file that could not be read beside it, before it is saved
// over. False when it is there but could not be kept.
bool KeepUnreadableDatFile(const std::u16string& path) {
    if (!ExistsFile(path)) return true;
    const std::optional<std::string> bytes = platform::ReadFileBytes(path);
    return bytes && platform::ReplaceFileBytes(DatBackupPath(path), *bytes, platform::kLasting);
}

}  // namespace

bool SaveDatFile(const std::u16string& path, const TLineSettings& settings) {
    // What this build could not read is never overwritten without a copy of it.
    if (settings.Kept.Unreadable && !KeepUnreadableDatFile(path)) return false;
    std::vector<std::u16string> lines;
    lines.reserve(static_cast<size_t>(kDatFileLines + kDatAddedBlockLines) +
                  settings.Kept.LaterLines.size());
    lines.push_back(IntToText(settings.Fmx));
    lines.push_back(IntToText(settings.Fmy));
    lines.push_back(IntToText(settings.LinN));
    for (int t = 1; t <= kTableCount; ++t) {
        AppendTableBlock(lines, settings.LinTbl[static_cast<size_t>(t)]);
    }
    // Without caps (and without a later build's block) the file stays exactly what every
    // earlier build wrote.
    if (DatNeedsAddedBlock(settings)) AppendDatAddedBlock(lines, settings);
    // SaveLines replaces the file atomically: on failure the previous settings stay on disk, and
    // the user's tables are flushed to disk before they replace them.
    return SaveLines(path, lines, true, platform::kLasting);
}
