// The block of added settings after the fixed lines: its marker, the caps, the corner modes and
// the fills it holds.
#include "settings/SettingsBlock.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "util/MyFunc.h"

namespace {

constexpr std::u16string_view kMarkerHead = u"[multiline extension ";
constexpr std::u16string_view kMarkerTail = u"]";
// Versions take at most this many digits, so that the number always fits.
constexpr size_t kMaxVersionDigits = 6;

constexpr std::u16string_view kRgbHead = u"rgb:";
constexpr size_t kRgbDigits = 6;

int HexDigit(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    return -1;
}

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

std::u16string CornerModeToText(TCornerMode mode) {
    return mode == TCornerMode::Concentric ? u"1" : u"0";
}

bool TextToCornerMode(std::u16string_view text, TCornerMode& mode) {
    mode = TCornerMode::RowRadii;
    if (text == u"1") mode = TCornerMode::Concentric;
    return text == u"0" || text == u"1";
}

std::u16string FillToText(const TLineTable& table) {
    if (table.Fill == TFillKind::Colour && table.FillColour >= 1 && table.FillColour <= 9) {
        return IntToText(table.FillColour);
    }
    if (table.Fill == TFillKind::Rgb) {
        constexpr char16_t kDigits[] = u"0123456789ABCDEF";
        std::u16string text(kRgbHead);
        // Red first, as colours are usually written.
        for (int shift : {4, 0, 12, 8, 20, 16}) {
            text.push_back(kDigits[(static_cast<uint32_t>(table.FillRgb) >> shift) & 0xFu]);
        }
        return text;
    }
    return u"0";
}

void TextToFill(std::u16string_view text, TLineTable& table) {
    table.Fill = TFillKind::None;
    if (text.size() == 1 && text[0] >= u'1' && text[0] <= u'9') {
        table.Fill = TFillKind::Colour;
        table.FillColour = text[0] - u'0';
        return;
    }
    if (text.size() != kRgbHead.size() + kRgbDigits ||
        text.substr(0, kRgbHead.size()) != kRgbHead) {
        return;
    }
    int32_t rgb = 0;
    for (size_t i = 0; i < kRgbDigits; i += 2) {
        const int hi = HexDigit(text[kRgbHead.size() + i]);
        const int lo = HexDigit(text[kRgbHead.size() + i + 1]);
        if (hi < 0 || lo < 0) return;
        rgb |= (hi * 16 + lo) << (4 * static_cast<int>(i));
    }
    table.Fill = TFillKind::Rgb;
    table.FillRgb = rgb;
}

bool TableHasCaps(const TLineTable& table) {
    return table.StartCap != TCapKind::None || table.EndCap != TCapKind::None;
}

bool TableNeedsBlock(const TLineTable& table) {
    return TableHasCaps(table) || table.CornerMode != TCornerMode::RowRadii ||
           table.CentreR != 0.0 || FillToText(table) != u"0";
}

void AppendTablesBlock(std::vector<std::u16string>& lines, const TLineTable* tables, size_t count) {
    lines.push_back(AddedBlockMarker());
    for (size_t t = 0; t < count; ++t) {
        lines.push_back(CapToText(tables[t].StartCap));
        lines.push_back(CapToText(tables[t].EndCap));
    }
    for (size_t t = 0; t < count; ++t) {
        lines.push_back(CornerModeToText(tables[t].CornerMode));
        lines.push_back(FloatToText(tables[t].CentreR));
        lines.push_back(FillToText(tables[t]));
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

void ApplyTablesBlock(const std::vector<std::u16string>& lines, size_t first, TLineTable* tables,
                      size_t count) {
    ApplyCapsBlock(lines, first, tables, count);
    const bool version2 = first < lines.size() && AddedBlockVersion(lines[first]) >= 2;
    const size_t values = first + 1 + kCapValuesPerTable * count;
    auto line = [&](size_t t, size_t k) -> const std::u16string* {
        const size_t i = values + kCornerFillValuesPerTable * t + k;
        return version2 && i < lines.size() ? &lines[i] : nullptr;
    };
    for (size_t t = 0; t < count; ++t) {
        TLineTable& table = tables[t];
        table.CornerMode = TCornerMode::RowRadii;
        table.CentreR = 0.0;
        table.Fill = TFillKind::None;
        const std::u16string* mode = line(t, 0);
        const std::u16string* radius = line(t, 1);
        TCornerMode m = TCornerMode::RowRadii;
        double r = 0.0;
        if (mode != nullptr && radius != nullptr && TextToCornerMode(*mode, m) &&
            TryTextToFloat(*radius, r) && std::isfinite(r)) {
            table.CornerMode = m;
            table.CentreR = r;
        }
        if (const std::u16string* fill = line(t, 2)) TextToFill(*fill, table);
    }
}

bool DatNeedsAddedBlock(const TLineSettings& settings) {
    if (settings.Kept.LaterVersion > kAddedBlockVersion) return true;
    for (int t = 1; t <= kTableCount; ++t) {
        if (TableNeedsBlock(settings.LinTbl[static_cast<size_t>(t)])) return true;
    }
    return false;
}

void AppendDatAddedBlock(std::vector<std::u16string>& lines, const TLineSettings& settings) {
    const size_t marker = lines.size();
    AppendTablesBlock(lines, &settings.LinTbl[1], static_cast<size_t>(kTableCount));
    const TDatFileKeep& kept = settings.Kept;
    if (kept.LaterVersion > kAddedBlockVersion) {
        lines[marker] = AddedBlockMarker(kept.LaterVersion);
        lines.insert(lines.end(), kept.LaterLines.begin(), kept.LaterLines.end());
    }
}

void ApplyDatAddedBlock(const std::vector<std::u16string>& lines, TLineSettings& settings,
                        size_t first) {
    ApplyTablesBlock(lines, first, &settings.LinTbl[1], static_cast<size_t>(kTableCount));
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
