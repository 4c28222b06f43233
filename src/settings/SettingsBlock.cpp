// The block of added settings after the fixed lines: its marker and the caps it holds.
#include "settings/SettingsBlock.h"

#include <cstddef>

#include "util/MyFunc.h"

namespace {

constexpr std::u16string_view kMarkerHead = u"[multiline extension ";
constexpr std::u16string_view kMarkerTail = u"]";
// Versions take at most this many digits, so that the number always fits.
constexpr size_t kMaxVersionDigits = 6;

}  // namespace

std::u16string AddedBlockMarker(int version) {
    return std::u16string(kMarkerHead) + IntToText(version) + std::u16string(kMarkerTail);
}

int AddedBlockVersion(std::u16string_view line) {
    if (line.size() < kMarkerHead.size() + 1 + kMarkerTail.size()) return 0;
    if (line.substr(0, kMarkerHead.size()) != kMarkerHead) return 0;
    if (line.substr(line.size() - kMarkerTail.size()) != kMarkerTail) return 0;
    const std::u16string_view digits =
        line.substr(kMarkerHead.size(), line.size() - kMarkerHead.size() - kMarkerTail.size());
    if (digits.empty() || digits.size() > kMaxVersionDigits) return 0;
    int v = 0;
    for (const char16_t c : digits) {
        if (c < u'0' || c > u'9') return 0;
        v = v * 10 + (c - u'0');
    }
    return v;
}

std::u16string CapToText(TCapKind cap) { return IntToText(static_cast<int32_t>(cap)); }

TCapKind TextToCap(std::u16string_view text) {
    if (text == u"1") return TCapKind::Line;
    if (text == u"2") return TCapKind::Arc;
    return TCapKind::None;
}

bool TableHasCaps(const TLineTable& table) {
    return table.StartCap != TCapKind::None || table.EndCap != TCapKind::None;
}

void AppendCapsBlock(std::vector<std::u16string>& lines, const TLineTable* tables, size_t count) {
    lines.push_back(AddedBlockMarker());
    for (size_t t = 0; t < count; ++t) {
        lines.push_back(CapToText(tables[t].StartCap));
        lines.push_back(CapToText(tables[t].EndCap));
    }
}

void ApplyCapsBlock(const std::vector<std::u16string>& lines, size_t first, TLineTable* tables,
                    size_t count) {
    const bool marked = first < lines.size() && AddedBlockVersion(lines[first]) >= 1;
    auto cap = [&](size_t t, size_t k) {
        const size_t i = first + 1 + kCapValuesPerTable * t + k;
        return marked && i < lines.size() ? TextToCap(lines[i]) : TCapKind::None;
    };
    for (size_t t = 0; t < count; ++t) {
        tables[t].StartCap = cap(t, 0);
        tables[t].EndCap = cap(t, 1);
    }
}

bool DatNeedsAddedBlock(const TLineSettings& settings) {
    if (settings.Kept.LaterVersion > kAddedBlockVersion) return true;
    for (int t = 1; t <= kTableCount; ++t) {
        if (TableHasCaps(settings.LinTbl[static_cast<size_t>(t)])) return true;
    }
    return false;
}

void AppendDatAddedBlock(std::vector<std::u16string>& lines, const TLineSettings& settings) {
    const size_t marker = lines.size();
    AppendCapsBlock(lines, &settings.LinTbl[1], static_cast<size_t>(kTableCount));
    const TDatFileKeep& kept = settings.Kept;
    if (kept.LaterVersion > kAddedBlockVersion) {
        lines[marker] = AddedBlockMarker(kept.LaterVersion);
        lines.insert(lines.end(), kept.LaterLines.begin(), kept.LaterLines.end());
    }
}

void ApplyDatAddedBlock(const std::vector<std::u16string>& lines, TLineSettings& settings) {
    const size_t first = static_cast<size_t>(kDatFileLines);
    ApplyCapsBlock(lines, first, &settings.LinTbl[1], static_cast<size_t>(kTableCount));
    TDatFileKeep& kept = settings.Kept;
    kept.LaterVersion = 0;
    kept.LaterLines.clear();
    const int version = first < lines.size() ? AddedBlockVersion(lines[first]) : 0;
    if (version <= kAddedBlockVersion) return;
    kept.LaterVersion = version;
    const size_t known = first + static_cast<size_t>(kDatAddedBlockLines);
    if (known < lines.size()) {
        kept.LaterLines.assign(lines.begin() + static_cast<std::ptrdiff_t>(known), lines.end());
    }
}
