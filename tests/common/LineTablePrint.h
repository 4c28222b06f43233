// Readable failure messages for the line table types (GoogleTest finds PrintTo by argument-
// dependent lookup): a row as its eight fields, a table as its comment, caps and rows, the
// settings as their header and the tables that are not empty.
#pragma once

#include <ostream>

#include "common/TestSupport.h"
#include "settings/LineTables.h"

inline void PrintTo(const TLineItem& it, std::ostream* os) {
    *os << "{Flg " << it.Flg << ", Kankaku " << it.Kankaku << ", MaruR " << it.MaruR << ", GyakuR "
        << it.GyakuR << ", Zusun " << it.Zusun << ", Col " << it.Col << ", Ltp " << it.Ltp
        << ", Wid " << it.Wid << "}";
}

inline void PrintTo(const TLineTable& t, std::ostream* os) {
    *os << "{Comment \"" << testing_support::U8(t.Comment) << "\", caps "
        << static_cast<int>(t.StartCap) << "/" << static_cast<int>(t.EndCap);
    for (int r = 1; r <= kRowCount; ++r) {
        *os << "\n  row " << r << " ";
        PrintTo(t.pa[static_cast<size_t>(r)], os);
    }
    *os << "}";
}

inline void PrintTo(const TLineSettings& s, std::ostream* os) {
    *os << "{Fmx " << s.Fmx << ", Fmy " << s.Fmy << ", LinN " << s.LinN;
    for (int t = 1; t <= kTableCount; ++t) {
        const TLineTable& table = s.LinTbl[static_cast<size_t>(t)];
        if (table == TLineTable{}) continue;
        *os << "\n table " << t << " ";
        PrintTo(table, os);
    }
    *os << "}";
}
