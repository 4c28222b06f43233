// The repeat snapshot: the table number, that table's 81-line block and the indicated points
// 1 to 99 of the last mode-2 run, one value per line (379 lines), then the table's caps in the
// block of added settings when it has any.
#include <vector>

#include "multiline/Form.h"
#include "settings/LineTables.h"
#include "settings/SettingsBlock.h"
#include "util/LineFile.h"
#include "util/MyFunc.h"

namespace {

constexpr int kFirstPointLine = 1 + kTableBlockLines;  // 82
constexpr int kPointCount = kLastIPoint;
constexpr int kPreFileLines = kFirstPointLine + 3 * kPointCount;  // 379

bool ValidTable(int32_t n) { return n >= 1 && n <= kTableCount; }

}  // namespace

void TForm1::SavePreFile(const std::u16string& path) {
    std::vector<std::u16string> lines;
    lines.reserve(static_cast<size_t>(kPreFileLines));
    const int32_t n = ValidTable(LinN) ? LinN : 1;
    lines.push_back(IntToText(n));
    AppendTableBlock(lines, LinTbl[static_cast<size_t>(n)]);
    for (int p = 1; p <= kPointCount; ++p) {
        TJwwIndPoint pt;
        if (JG && static_cast<size_t>(p) < JG->IPoints.size()) {
            pt = JG->IPoints[static_cast<size_t>(p)];
        }
        lines.push_back(BoolToText(pt.flg));
        lines.push_back(FloatToText(pt.x));
        lines.push_back(FloatToText(pt.y));
    }
    // A table without caps leaves the snapshot exactly as earlier builds wrote it.
    const TLineTable& table = LinTbl[static_cast<size_t>(n)];
    if (TableHasCaps(table)) AppendCapsBlock(lines, &table, 1);
    // A lost snapshot only means nothing to repeat: it is not flushed to disk.
    if (!SaveLines(path, lines, true, platform::kTransient)) {
        // No partial or stale snapshot may remain for a later mode-4 run.
        if (ExistsFile(path)) RemoveFile(path);
    }
}

void TForm1::OpenPreFile(const std::u16string& path) {
    if (!ExistsFile(path)) return;
    std::vector<std::u16string> lines;
    if (!LoadLines(path, lines)) return;

    const size_t count = lines.size() < static_cast<size_t>(kPreFileLines)
                             ? lines.size()
                             : static_cast<size_t>(kPreFileLines);
    for (size_t i = 0; i < count; ++i) {
        const int idx = static_cast<int>(i);
        const std::u16string& line = lines[i];
        if (idx == 0) {
            const int32_t v = TextToInt(line);
            LinN = ValidTable(v) ? v : 1;
        } else if (idx < kFirstPointLine) {
            ApplyTableBlockLine(LinTbl[static_cast<size_t>(LinN)], idx - 1, line);
        } else {
            if (!JG) continue;
            const int rel = idx - kFirstPointLine;
            const size_t p = static_cast<size_t>(rel / 3 + 1);
            if (p >= JG->IPoints.size()) continue;
            TJwwIndPoint& pt = JG->IPoints[p];
            switch (rel % 3) {
                case 0:
                    pt.flg = TextToBool(line);
                    break;
                case 1:
                    pt.x = TextToFloat(line);
                    break;
                default:
                    pt.y = TextToFloat(line);
                    break;
            }
        }
    }
    // The caps are those the snapshot's run drew with: none where it holds no block (a snapshot
    // of an earlier build, or one cut short), whatever the settings file says for the table.
    if (!lines.empty()) {
        ApplyCapsBlock(lines, static_cast<size_t>(kPreFileLines),
                       &LinTbl[static_cast<size_t>(LinN)], 1);
    }
}
