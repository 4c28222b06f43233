// Writes the example line tables that the release package carries as examples/multiline.dat,
// through the settings file writer of the program itself, so that the file is exactly what the
// settings window would have saved.
//   make_examples FILE
// The tables that follow the outer lines of a road, a sidewalk, a curb or a pipe round their
// corners concentrically ("同心"): about one centre-line radius, a line on the inner side of a
// turn gets that radius less its interval, one on the outer side that radius plus it, whichever
// way the path turns first. The wall and the curb are filled between their outer lines.
#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

#include "codec/TextCodec.h"
#include "platform/platform.h"
#include "settings/LineTables.h"

namespace {

// Positions in the settings window's colour and line-type lists.
constexpr int kCurrentColour = 0;
constexpr int kColour1 = 1;
constexpr int kColour2 = 2;
constexpr int kColour6 = 6;
constexpr int kCurrentType = 0;
constexpr int kSolid = 1;
constexpr int kChain1 = 5;
constexpr int kDoubleChain1 = 7;
constexpr int kCurrentWidth = -1;

struct Row {
    double interval;
    double rounding;
    double reverse;
    int colour;
    int type;
    bool drawingSize = false;
};

TLineTable Table(const char16_t* comment, std::initializer_list<Row> rows,
                 TCapKind caps = TCapKind::None, double concentricR = 0) {
    TLineTable t;
    if (concentricR > 0) {
        t.CornerMode = TCornerMode::Concentric;
        t.CentreR = concentricR;
    }
    t.Comment = comment;
    t.StartCap = caps;
    t.EndCap = caps;
    size_t r = 1;
    for (const Row& row : rows) {
        TLineItem& it = t.pa[r++];
        it.Flg = true;
        it.Kankaku = row.interval;
        it.MaruR = row.rounding;
        it.GyakuR = row.reverse;
        it.Zusun = row.drawingSize;
        it.Col = row.colour;
        it.Ltp = row.type;
        it.Wid = kCurrentWidth;
    }
    return t;
}

// A sidewalk 2 m wide between two curbs 15 cm wide; its centre line (the indicated path) turns
// with a radius of 3 m.
TLineTable Sidewalk() {
    auto row = [](double k) { return Row{k, 0, 0, kColour2, kSolid}; };
    return Table(u"歩道 幅2m 両側縁石15cm 角R3m 同心",
                 {row(1150), row(1000), row(-1000), row(-1150)}, TCapKind::None, 3000);
}

TLineSettings Examples() {
    TLineSettings s;
    s.LinTbl[1] = Sidewalk();
    // A curb on its own, filled in line colour 7, its ends closed.
    s.LinTbl[2] =
        Table(u"縁石 幅15cm 角R3m 同心 塗り 端部閉じ",
              {{75, 0, 0, kColour2, kSolid}, {-75, 0, 0, kColour2, kSolid}}, TCapKind::Line, 3000);
    s.LinTbl[2].Fill = TFillKind::Colour;
    s.LinTbl[2].FillColour = 7;
    // A wall and a pipe end closed: a line across their ends at the start and at the end.
    s.LinTbl[3] =
        Table(u"外壁 厚さ150 芯振分け 角は直角 端部閉じ",
              {{75, 0, 0, kColour2, kSolid}, {-75, 0, 0, kColour2, kSolid}}, TCapKind::Line);
    s.LinTbl[4] = Table(u"道路 幅員6m 中央線 角R12m 同心",
                        {{3000, 0, 0, kColour2, kSolid},
                         {0, 0, 0, kColour1, kChain1},
                         {-3000, 0, 0, kColour2, kSolid}},
                        TCapKind::None, 12000);
    s.LinTbl[5] = Table(
        u"配管 φ100 曲げR150 中心線 同心",
        {{50, 0, 0, kColour6, kSolid}, {0, 0, 0, kColour1, kChain1}, {-50, 0, 0, kColour6, kSolid}},
        TCapKind::Line, 150);
    s.LinTbl[6] = Table(u"フェンス 二点鎖線 基礎幅120", {{0, 0, 0, kColour2, kDoubleChain1},
                                                         {60, 0, 0, kColour1, kSolid},
                                                         {-60, 0, 0, kColour1, kSolid}});
    s.LinTbl[7] = Table(u"二重線 図寸1mm 現在の線色・線種",
                        {{0.5, 0, 0, kCurrentColour, kCurrentType, true},
                         {-0.5, 0, 0, kCurrentColour, kCurrentType, true}});
    // The outer wall of table 3 filled in grey (any RGB colour), its ends closed.
    s.LinTbl[8] =
        Table(u"外壁 厚さ150 芯振分け 角は直角 塗り（灰色） 端部閉じ",
              {{75, 0, 0, kColour2, kSolid}, {-75, 0, 0, kColour2, kSolid}}, TCapKind::Line);
    s.LinTbl[8].Fill = TFillKind::Rgb;
    s.LinTbl[8].FillRgb = 0xC0C0C0;
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    platform::SetCommandLine(argc, argv);
    const std::vector<std::u16string> args = platform::Arguments();
    if (args.size() != 1) {
        std::fputs("usage: make_examples FILE\n", stderr);
        return 2;
    }
    if (!SaveDatFile(args[0], Examples())) {
        std::fprintf(stderr, "make_examples: cannot write %s\n", EncodeUtf8(args[0]).c_str());
        return 1;
    }
    return 0;
}
