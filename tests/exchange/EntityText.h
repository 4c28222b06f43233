// Stored entities described as one line of text each, field by field, for test messages and
// for comparing stores: the reader fixtures' .expected files use this form.
#pragma once

#include <charconv>
#include <cstdio>
#include <sstream>
#include <string>

#include "common/TestSupport.h"
#include "exchange/JwwGaibu.h"

namespace entity_text {

// The shortest text that reads back as the same double.
inline std::string Num(double v) {
    // The shortest form of a double needs at most 24 characters, as in -1.7976931348623157e+308,
    // so the conversion cannot run out of room and r.ec needs no check.
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    // to_chars writes no terminating NUL, so r.ptr alone marks the end.
    return std::string(buf, r.ptr);
}

// A text in double quotes, control characters as \uXXXX.
inline std::string Str(const std::u16string& s) {
    std::string out = "\"";
    size_t run = 0;  // start of the current run of printable code units
    for (size_t i = 0; i <= s.size(); ++i) {
        // Only units below 0x20 end a run. Quotes and backslashes are copied as they stand.
        if (i < s.size() && s[i] >= 0x20) continue;
        // keeps surrogate pairs whole
        out += testing_support::U8(std::u16string_view(s).substr(run, i - run));
        if (i < s.size()) {
            // Six characters and the terminating NUL take 7 of the 8 bytes, as the value here is
            // below 0x20.
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04X", static_cast<unsigned>(s[i]));
            out += buf;
        }
        run = i + 1;
    }
    return out + "\"";
}

// The order of the seven values is part of the form the .expected files use, so changing it means
// changing those files as well.
inline std::string Att(const TJwwEntAttr& a) {
    std::ostringstream o;
    o << "att=" << a.IPNo << "," << a.LGrp << "," << a.Lay << "," << a.Col << "," << a.Ltp << ","
      << a.Wid << "," << a.Attr;
    return o.str();
}

// Leaves out the kind and index, because Describe puts them in front of a stored line but nests
// this text bare inside a dimension.
inline std::string Line(const TJwwEntLine& e) {
    return Att(e.att) + " crv=" + std::to_string(e.CrvNo) + " " + Num(e.x1) + "," + Num(e.y1) +
           " " + Num(e.x2) + "," + Num(e.y2);
}

inline std::string Text(const TJwwEntText& e) {
    std::ostringstream o;
    // Doubles go through Num because a stream would round them to six significant digits and hide
    // small differences between stores.
    o << Att(e.att) << " no=" << e.no << " cc=" << e.cc << " cn=" << e.cn << " m=" << Num(e.mw)
      << "," << Num(e.mh) << "," << Num(e.md) << " p=" << Num(e.x1) << "," << Num(e.y1)
      << " v=" << Num(e.x2) << "," << Num(e.y2) << " fo=" << Str(e.fo) << " st=" << Str(e.st);
    return o.str();
}

// Shared by the four kinds sldc, slde, sldo and sldg, whose records have these fields in common;
// Describe appends the one that differs, fl or ri.
template <class T>
std::string Round(const T& e) {
    return Att(e.att) + " color=" + std::to_string(e.Color) + " c=" + Num(e.cx) + "," + Num(e.cy) +
           " r=" + Num(e.cr) + " he=" + Num(e.he) + " ka=" + Num(e.ka) + " sa=" + Num(e.sa) +
           " da=" + Num(e.da);
}

// One record of kind K, e.g. "line[3] att=0,0,0,1,1,0,0 crv=0 0,0 10,0".
template <int32_t K, class R>
std::string Describe(EntKindCode<K>, const R& e, size_t k) {
    const std::string id = "[" + std::to_string(k) + "] ";
    // The chain has to be if constexpr: discarded branches are not instantiated, so each may name
    // fields that the other record types lack.
    if constexpr (K == kEntLine) {
        return "line" + id + Line(e);
    } else if constexpr (K == kEntCircle) {
        return "circle" + id + Att(e.att) + " c=" + Num(e.cx) + "," + Num(e.cy) + " r=" + Num(e.cr);
    } else if constexpr (K == kEntArc) {
        return "arc" + id + Att(e.att) + " c=" + Num(e.cx) + "," + Num(e.cy) + " r=" + Num(e.cr) +
               " sa=" + Num(e.sa) + " ea=" + Num(e.ea) + " he=" + Num(e.he) + " ka=" + Num(e.ka);
    } else if constexpr (K == kEntText) {
        return "text" + id + Text(e);
    } else if constexpr (K == kEntPnt) {
        return "pnt" + id + Att(e.att) + " p=" + Num(e.px) + "," + Num(e.py);
    } else if constexpr (K == kEntMark) {
        return "mark" + id + Att(e.att) + " p=" + Num(e.px) + "," + Num(e.py) +
               " bai=" + Num(e.bai) + " ang=" + Num(e.ang) + " cod=" + std::to_string(e.cod);
    } else if constexpr (K == kEntDim) {
        // The nested line and text bring their own attributes, so a dimension shows three att=
        // groups, which may differ.
        return "dim" + id + Att(e.att) + " lin=[" + Line(e.lin) + "] txt=[" + Text(e.txt) + "]";
    } else if constexpr (K == kEntBlk) {
        return "blk" + id + Att(e.att) + " p=" + Num(e.px) + "," + Num(e.py) + " nam=" + Str(e.nam);
    } else if constexpr (K == kEntSld2) {
        return "sld2" + id + Att(e.att) + " color=" + std::to_string(e.Color) + " " + Num(e.x1) +
               "," + Num(e.y1) + " " + Num(e.x2) + "," + Num(e.y2);
    } else if constexpr (K == kEntSld3) {
        return "sld3" + id + Att(e.att) + " color=" + std::to_string(e.Color) + " " + Num(e.x1) +
               "," + Num(e.y1) + " " + Num(e.x2) + "," + Num(e.y2) + " " + Num(e.x3) + "," +
               Num(e.y3);
    } else if constexpr (K == kEntSld4) {
        return "sld4" + id + Att(e.att) + " color=" + std::to_string(e.Color) + " " + Num(e.x1) +
               "," + Num(e.y1) + " " + Num(e.x2) + "," + Num(e.y2) + " " + Num(e.x3) + "," +
               Num(e.y3) + " " + Num(e.x4) + "," + Num(e.y4);
    } else if constexpr (K == kEntSldC) {
        return "sldc" + id + Round(e) + " fl=" + std::to_string(e.fl);
    } else if constexpr (K == kEntSldE) {
        return "slde" + id + Round(e) + " fl=" + std::to_string(e.fl);
    } else if constexpr (K == kEntSldO) {
        return "sldo" + id + Round(e) + " ri=" + Num(e.ri);
    } else {
        // Makes a kind without a branch of its own fail to compile instead of being described as
        // sldg.
        static_assert(K == kEntSldG);
        return "sldg" + id + Round(e) + " ri=" + Num(e.ri);
    }
}

// The entity an order entry names, or "?" when it names none.
inline std::string DescribeEntity(const TJGdata& g, TJwwEntNo n) {
    // Stays as it is when VisitEntity finds no record and so never calls the lambda.
    std::string out = "?";
    // The lambda is generic because each kind has its own record type; kind carries the code in
    // its type, from which Describe deduces K.
    VisitEntity(g, n, [&](auto kind, const auto& e) {
        // n.no counts within the array of its kind, so the index shown is not the position in the
        // drawing order.
        out = Describe(kind, e, static_cast<size_t>(n.no));
    });
    return out;
}

}  // namespace entity_text
