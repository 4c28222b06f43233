// The solid fill commands: the lines, the four-point reduction and the rejected input.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "WriterSupport.h"
#include "exchange/JwwGaibu.h"

using writer_test::Sent;

namespace {

struct SolidCase {
    const char* name;
    std::function<void(TJGdata&)> run;
    std::vector<std::string> expected;
};

void RunCases(const std::vector<SolidCase>& cases) {
    for (const SolidCase& c : cases) {
        SCOPED_TRACE(c.name);
        TJGdata jg;
        jg.S_Init();
        c.run(jg);
        EXPECT_EQ(Sent(jg), c.expected);
    }
}

}  // namespace

TEST(SolidCommands, PointSolids) {
    RunCases({
        {"two points", [](TJGdata& jg) { jg.S_Solid2(0, 0, 10, 10); }, {"sl 0 0 10 10"}},
        {"two coincident points", [](TJGdata& jg) { jg.S_Solid2(1, 1, 1 + 5e-11, 1 - 5e-11); }, {}},
        {"triangle", [](TJGdata& jg) { jg.S_Solid3(0, 0, 10, 0, 0, 10); }, {"sl 0 0 10 0 0 10"}},
        {"collinear triangle is written",
         [](TJGdata& jg) { jg.S_Solid3(0, 0, 1, 1, 2, 2); },
         {"sl 0 0 1 1 2 2"}},
        {"triangle with any two corners coincident",
         [](TJGdata& jg) {
             jg.S_Solid3(0, 0, 0, 0, 5, 5);
             jg.S_Solid3(0, 0, 5, 5, 0, 0);
             jg.S_Solid3(0, 0, 5, 5, 5, 5);
         },
         {}},
        {"quadrilateral",
         [](TJGdata& jg) { jg.S_Solid4(0, 0, 10, 0, 10, 10, 0, 10); },
         {"sl 0 0 10 0 10 10 0 10"}},
    });
}

TEST(SolidCommands, QuadrilateralReduction) {
    // Corners: a (0, 0), b (10, 0), c (10, 10), d (0, 10).
    RunCases({
        {"p2 = p1: triangle p1 p3 p4",
         [](TJGdata& jg) { jg.S_Solid4(0, 0, 0, 0, 10, 0, 10, 10); },
         {"sl 0 0 10 0 10 10"}},
        {"p3 = p1: nothing", [](TJGdata& jg) { jg.S_Solid4(0, 0, 10, 0, 0, 0, 0, 10); }, {}},
        {"p4 = p1: triangle p1 p2 p3",
         [](TJGdata& jg) { jg.S_Solid4(0, 0, 10, 0, 10, 10, 0, 0); },
         {"sl 0 0 10 0 10 10"}},
        {"p3 = p2: triangle p1 p2 p4",
         [](TJGdata& jg) { jg.S_Solid4(0, 0, 10, 0, 10, 0, 0, 10); },
         {"sl 0 0 10 0 0 10"}},
        {"p4 = p2: nothing", [](TJGdata& jg) { jg.S_Solid4(0, 0, 10, 0, 10, 10, 10, 0); }, {}},
        {"p4 = p3: triangle p1 p2 p3",
         [](TJGdata& jg) { jg.S_Solid4(0, 0, 10, 0, 10, 10, 10, 10); },
         {"sl 0 0 10 0 10 10"}},
        {"p2 = p1 is tested before p3 = p2",
         // p2 lies within the tolerance of p1 and of p3, p3 does not lie within it of p1.
         [](TJGdata& jg) { jg.S_Solid4(0, 0, 6e-11, 0, 1.2e-10, 0, 10, 10); },
         {"sl 0 0 1.2E-10 0 10 10"}},
        {"three coincident corners",
         [](TJGdata& jg) { jg.S_Solid4(0, 0, 0, 0, 10, 10, 0, 0); },
         {}},
    });
}

TEST(SolidCommands, CurvedSolids) {
    RunCases({
        {"sc", [](TJGdata& jg) { jg.S_SolidC(0, 0, 5, 1, 0, 0, 90, 0); }, {"sc 0 0 5 1 0 0 90 0"}},
        {"sc codes",
         [](TJGdata& jg) {
             for (int cod : {-2, -1, 0, 1, 5, 6, 99, 100, 101}) {
                 jg.S_SolidC(1, 2, 3, 0.5, 15, 30, 45, cod);
             }
         },
         {"sc 1 2 3 0.5 15 30 45 -1", "sc 1 2 3 0.5 15 30 45 0", "sc 1 2 3 0.5 15 30 45 5",
          "sc 1 2 3 0.5 15 30 45 100"}},
        {"se codes",
         [](TJGdata& jg) {
             for (int cod : {-1, 0, 5, 100}) jg.S_SolidD(1, 2, 3, 0.5, 15, 30, 45, cod);
         },
         {"se 1 2 3 0.5 15 30 45 0", "se 1 2 3 0.5 15 30 45 100"}},
        {"so", [](TJGdata& jg) { jg.S_SolidO(0, 0, 5, 1, 0, 0, 90, 2); }, {"so 0 0 5 1 0 0 90 2"}},
        {"inner radius bounds",
         [](TJGdata& jg) {
             jg.S_SolidO(0, 0, 5, 1, 0, 0, 90, 5);
             jg.S_SolidO(0, 0, 5, 1, 0, 0, 90, 5 - 5e-11);
             jg.S_SolidO(0, 0, 5, 1, 0, 0, 90, 1e-10);
             jg.S_SolidO(0, 0, 5, 1, 0, 0, 90, -1);
             jg.S_SolidG(0, 0, 5, 1, 0, 0, 90, 6);
             jg.S_SolidO(0, 0, 5, 1, 0, 0, 90, 4.9999999998);
             jg.S_SolidG(0, 0, 5, 1, 0, 0, 90, 2e-10);
         },
         {"so 0 0 5 1 0 0 90 4.9999999998", "sg 0 0 5 1 0 0 90 2E-10"}},
        {"radius and flatness",
         [](TJGdata& jg) {
             jg.S_SolidC(0, 0, 1e-10, 1, 0, 0, 90, 0);
             jg.S_SolidD(0, 0, -5, 1, 0, 0, 90, 0);
             jg.S_SolidO(0, 0, 5, 0, 0, 0, 90, 2);
             jg.S_SolidG(0, 0, 5, 1e-10, 0, 0, 90, 2);
             jg.S_SolidC(0, 0, 5, -1, 0, 0, 90, 0);
             jg.S_SolidD(0, 0, 5, -1, 0, 0, 90, 0);
             jg.S_SolidO(0, 0, 5, -1, 0, 0, 90, 2);
             jg.S_SolidG(0, 0, 5, -1, 0, 0, 90, 2);
         },
         {"sc 0 0 5 -1 0 0 90 0", "se 0 0 5 -1 0 0 90 0", "so 0 0 5 -1 0 0 90 2",
          "sg 0 0 5 -1 0 0 90 2"}},
    });
}
