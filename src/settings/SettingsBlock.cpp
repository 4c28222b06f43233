// The block of added settings after the fixed lines: its marker and the caps it holds.
#include "settings/SettingsBlock.h"

#include "util/MyFunc.h"

namespace {

constexpr std::u16string_view kMarkerHead = u"[multiline extension ";
constexpr std::u16string_view kMarkerTail = u"]";
// Versions take at most this many digits, so that the number always fits.
constexpr size_t kMaxVersionDigits = 6;

}  // namespace

std::u16string AddedBlockMarker() {
    return std::u16string(kMarkerHead) + IntToText(kAddedBlockVersion) +
           std::u16string(kMarkerTail);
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
    for (int t = 1; t <= kTableCount; ++t) {
        if (TableHasCaps(settings.LinTbl[static_cast<size_t>(t)])) return true;
    }
    return false;
}

void AppendDatAddedBlock(std::vector<std::u16string>& lines, const TLineSettings& settings) {
    AppendCapsBlock(lines, &settings.LinTbl[1], static_cast<size_t>(kTableCount));
}

void ApplyDatAddedBlock(const std::vector<std::u16string>& lines, TLineSettings& settings) {
    ApplyCapsBlock(lines, static_cast<size_t>(kDatFileLines), &settings.LinTbl[1],
                   static_cast<size_t>(kTableCount));
}
