// The repeat snapshot file: its 379 fixed lines and the caps block after them.
#include "settings/RepeatSnapshot.h"

#include <algorithm>
#include <cstddef>
#include <string>

#include "settings/OwnFileLines.h"
#include "settings/SettingsBlock.h"
#include "util/LineFile.h"
#include "util/MyFunc.h"

namespace {

bool ValidTable(int32_t n) { return n >= 1 && n <= kTableCount; }

// One line of the points part: line rel (from line 82 on) sets one field of one point.
void ApplyPointLine(TRepeatSnapshot& snapshot, int rel, const std::u16string& line) {
    TSnapshotPoint& pt = snapshot.Points[static_cast<size_t>(rel / 3 + 1)];
    switch (rel % 3) {
        case 0:
            pt.Set = TextToBool(line);
            break;
        case 1:
            pt.x = TextToFloat(line);
            break;
        default:
            pt.y = TextToFloat(line);
            break;
    }
}

}  // namespace

int32_t CurrentTableNo(const TLineSettings& settings) {
    return ValidTable(settings.LinN) ? settings.LinN : 1;
}

std::vector<std::u16string> RepeatSnapshotLines(const TRepeatSnapshot& snapshot) {
    std::vector<std::u16string> lines;
    lines.reserve(static_cast<size_t>(kSnapshotLines));
    lines.push_back(IntToText(snapshot.TableNo));
    AppendTableBlock(lines, snapshot.Table);
    for (int p = 1; p <= kLastIPoint; ++p) {
        const TSnapshotPoint& pt = snapshot.Points[static_cast<size_t>(p)];
        lines.push_back(BoolToText(pt.Set));
        lines.push_back(FloatToText(pt.x));
        lines.push_back(FloatToText(pt.y));
    }
    // A table without caps, concentric corners or fill leaves the snapshot exactly as earlier
    // builds wrote it.
    if (TableNeedsBlock(snapshot.Table)) AppendTablesBlock(lines, &snapshot.Table, 1);
    return lines;
}

void ApplyRepeatSnapshotLines(const std::vector<std::u16string>& lines,
                              const TLineSettings& settings, TRepeatSnapshot& snapshot) {
    if (lines.empty()) return;
    const int32_t n = TextToInt(lines[0]);
    snapshot.TableNo = ValidTable(n) ? n : 1;
    snapshot.Table = settings.LinTbl[static_cast<size_t>(snapshot.TableNo)];
    const size_t count = std::min(lines.size(), static_cast<size_t>(kSnapshotLines));
    for (size_t i = 1; i < count; ++i) {
        const int idx = static_cast<int>(i);
        if (idx < kSnapshotFirstPointLine) {
            ApplyTableBlockLine(snapshot.Table, idx - 1, lines[i]);
        } else {
            ApplyPointLine(snapshot, idx - kSnapshotFirstPointLine, lines[i]);
        }
    }
    // The caps, corners and fill are those the snapshot's run drew with: the defaults where it
    // holds no block (a snapshot of an earlier build, or one cut short), whatever the settings
    // file says for the table.
    ApplyTablesBlock(lines, static_cast<size_t>(kSnapshotLines), &snapshot.Table, 1);
}

bool WriteRepeatSnapshot(const std::u16string& path, const TRepeatSnapshot& snapshot) {
    // A failed write keeps the previous snapshot whole: a later mode-4 run repeats that one.
    return SaveLines(path, RepeatSnapshotLines(snapshot), true, platform::kTransient);
}

bool ReadRepeatSnapshot(const std::u16string& path, const TLineSettings& settings,
                        TRepeatSnapshot& snapshot) {
    if (!ExistsFile(path)) return false;
    // Only the lines used are read: a snapshot grown to any size costs what a whole one costs.
    const TOwnFileLines file = ReadOwnFileLines(path, kSnapshotReadLines, kSnapshotReadBytes);
    if (!file.Read || !file.Decodable) return false;
    ApplyRepeatSnapshotLines(file.Lines, settings, snapshot);
    return !file.Lines.empty();
}

bool ReadRepeatSnapshotBytes(std::string_view bytes, const TLineSettings& settings,
                             TRepeatSnapshot& snapshot) {
    const TOwnFileLines file = OwnFileLines(bytes, kSnapshotReadLines, kSnapshotReadBytes);
    if (!file.Decodable) return false;
    ApplyRepeatSnapshotLines(file.Lines, settings, snapshot);
    return !file.Lines.empty();
}
