// The line tables and the settings file: one value per line, the header (window position and
// current table) followed by the 81-line block of each of the 40 tables.
#include "settings/LineTables.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "platform/platform.h"
#include "settings/OwnFileLines.h"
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

namespace {

// Applies lines 1 to count (lines[0] is line 1) of the fixed lines.
void ApplyFixedLines(const std::vector<std::u16string>& lines, size_t count,
                     TLineSettings& settings) {
    for (size_t i = 0; i < count; ++i) {
        // Lines are numbered from 1 here, as in the layout of the file.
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

// The block's marker is looked for from the line after the last table's comment on: every line
// before may be a comment, which may read like a marker; the lines from here to the end of the
// fixed lines are numbers, which never do.
constexpr size_t kMarkerSearchFrom = 3 + (kTableCount - 1) * kTableBlockLines + 1;

// The position of the first marker line at or after kMarkerSearchFrom; lines.size() when none.
size_t FindAddedBlock(const std::vector<std::u16string>& lines) {
    for (size_t i = kMarkerSearchFrom; i < lines.size(); ++i)
        if (AddedBlockVersion(lines[i]) >= 1) return i;
    return lines.size();
}

// The lines the block of a version holds at least, its marker included.
size_t AddedBlockLines(int version) {
    return static_cast<size_t>(version == 1 ? kDatVersion1BlockLines : kDatAddedBlockLines);
}

int32_t Count(size_t n) { return static_cast<int32_t>(n); }

}  // namespace

void ApplyDatFixedLines(const std::vector<std::u16string>& lines, TLineSettings& settings) {
    ApplyFixedLines(lines, std::min(lines.size(), static_cast<size_t>(kDatFileLines)), settings);
}

namespace {

// The settings from the lines read of a settings file, and the damage they show.
void ApplyDatFile(const TOwnFileLines& file, TLineSettings& settings) {
    if (!file.Read || !file.Decodable) {
        settings.Kept.Unreadable = true;
        return;
    }
    const std::vector<std::u16string>& lines = file.Lines;
    const size_t fixed = static_cast<size_t>(kDatFileLines);
    const size_t marker = FindAddedBlock(lines);
    // The fixed lines end at the marker, wherever it stands.
    const size_t fixedRead = std::min(marker, fixed);
    ApplyFixedLines(lines, fixedRead, settings);
    TDatDamage& damage = settings.Kept.Damage;
    damage.Mark = file.DamagedMark;
    damage.Bytes = file.InvalidBytes;
    damage.Missing = Count(fixed - fixedRead);
    if (marker < lines.size()) {
        ApplyDatAddedBlock(lines, settings, marker);
        if (marker > fixed) damage.Extra += Count(marker - fixed);
        const int version = AddedBlockVersion(lines[marker]);
        const size_t need = AddedBlockLines(version);
        const size_t have = lines.size() - marker;
        if (have < need && !file.More) damage.Missing += Count(need - have);
        // A later version's lines after the ones this build knows are its own, kept on save.
        if (version <= kAddedBlockVersion && have > need) damage.Extra += Count(have - need);
    } else if (lines.size() > fixed) {
        damage.Extra += Count(lines.size() - fixed);
    }
    if (file.More && damage.Extra == 0) damage.Extra = 1;
}

}  // namespace

void OpenDatFile(const std::u16string& path, TLineSettings& settings) {
    settings = TLineSettings{};
    if (!ExistsFile(path)) return;
    ApplyDatFile(ReadOwnFileLines(path, kDatReadLines, kDatReadBytes), settings);
}

void ReadDatBytes(std::string_view bytes, TLineSettings& settings) {
    settings = TLineSettings{};
    ApplyDatFile(OwnFileLines(bytes, kDatReadLines, kDatReadBytes), settings);
}

std::u16string DatBackupPath(const std::u16string& path) { return path + u".bak"; }

namespace {

// Keeps the bytes of a settings file that could not be read, or was damaged, beside it before
// it is saved over. False when it is there but could not be kept.
bool KeepUnreadableDatFile(const std::u16string& path) {
    if (!ExistsFile(path)) return true;
    const std::optional<std::string> bytes = platform::ReadFileBytes(path);
    return bytes && platform::ReplaceFileBytes(DatBackupPath(path), *bytes, platform::kLasting);
}

}  // namespace

TDatSave WriteDatFile(const std::u16string& path, const TLineSettings& settings) {
    // What this build could not read, or read damaged, is never overwritten without a copy.
    if (settings.Kept.KeepsBackup() && !KeepUnreadableDatFile(path)) return TDatSave::BackupFailed;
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
    return SaveLines(path, lines, true, platform::kLasting) ? TDatSave::Saved
                                                            : TDatSave::WriteFailed;
}

bool SaveDatFile(const std::u16string& path, const TLineSettings& settings) {
    return WriteDatFile(path, settings) == TDatSave::Saved;
}
