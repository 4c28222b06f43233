// Writes the example line tables that the release package carries as examples/multiline.dat,
// through the settings file writer of the program itself, so that the file is exactly what the
// settings window would have saved.
//   make_examples FILE
// The tables that follow the outer lines of a road or a sidewalk round the corners about one
// centre: a line on the inner side of a turn gets the centre radius less its interval, one on
// the outer side the centre radius plus it. The rounding radius serves the first corner and
// the corners that turn the same way, the reverse radius the others, so such a table is
// concentric only for paths whose first corner turns the way its comment says; the second
// sidewalk table is the first one mirrored for paths that turn right first.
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
                 TCapKind caps = TCapKind::None) {
    TLineTable t;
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
// with a radius of 3 m. leftFirst: the first corner turns left.
TLineTable Sidewalk(bool leftFirst) {
    const double centre = 3000;
    auto row = [&](double k) {
        // On a left turn the lines left of the path (positive interval) are inside.
        const double left = centre - k, right = centre + k;
        return Row{k, leftFirst ? left : right, leftFirst ? right : left, kColour2, kSolid};
    };
    return Table(leftFirst ? u"歩道 幅2m 両側縁石15cm 角R3m（最初の角が左折）"
                           : u"歩道 幅2m 両側縁石15cm 角R3m（最初の角が右折）",
                 {row(1150), row(1000), row(-1000), row(-1150)});
}

TLineSettings Examples() {
    TLineSettings s;
    s.LinTbl[1] = Sidewalk(true);
    s.LinTbl[2] = Sidewalk(false);
    // A wall and a pipe end closed: a line across their ends at the start and at the end.
    s.LinTbl[3] =
        Table(u"外壁 厚さ150 芯振分け 角は直角 端部閉じ",
              {{75, 0, 0, kColour2, kSolid}, {-75, 0, 0, kColour2, kSolid}}, TCapKind::Line);
    s.LinTbl[4] = Table(u"道路 幅員6m 中央線 角R12m（最初の角が左折）",
                        {{3000, 9000, 15000, kColour2, kSolid},
                         {0, 12000, 12000, kColour1, kChain1},
                         {-3000, 15000, 9000, kColour2, kSolid}});
    s.LinTbl[5] = Table(u"配管 φ100 曲げR150 中心線（最初の角が左折）",
                        {{50, 100, 200, kColour6, kSolid},
                         {0, 150, 150, kColour1, kChain1},
                         {-50, 200, 100, kColour6, kSolid}},
                        TCapKind::Line);
    s.LinTbl[6] = Table(u"フェンス 二点鎖線 基礎幅120", {{0, 0, 0, kColour2, kDoubleChain1},
                                                         {60, 0, 0, kColour1, kSolid},
                                                         {-60, 0, 0, kColour1, kSolid}});
    s.LinTbl[7] = Table(u"二重線 図寸1mm 現在の線色・線種",
                        {{0.5, 0, 0, kCurrentColour, kCurrentType, true},
                         {-0.5, 0, 0, kCurrentColour, kCurrentType, true}});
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
