// Unit MyFunc: text and number forms, text helpers, file helpers and plane geometry.
// Every number that reaches the exchange file, the settings file or the snapshot goes through
// the conversions declared here. No function throws; text that does not parse yields 0/false.
#pragma once

#include <cstdint>
#include <numbers>
#include <string>
#include <string_view>

#include "util/Point.h"

// ---- Text and number conversions (TextNumber.cpp) ----

// True for "T", "TR", "TRU", "TRUE", "1", "１", "○", "ON", "真", "正" after upper-casing.
bool TextToBool(std::u16string_view s);
// "1" or "0".
std::u16string BoolToText(bool b);
// Decimal or hexadecimal ("$", "x", "X", "0x", "0X") 32-bit integer; 0 on any error.
int32_t TextToInt(std::u16string_view s);
// TextToInt that tells an error from a real 0: false (and out 0) when the text does not parse.
// The empty text parses as 0.
[[nodiscard]] bool TryTextToInt(std::u16string_view s, int32_t& out);
// TextToInt and TryTextToInt on bytes of ASCII or UTF-8 (the exchange file's own): the same
// result as on the decoded text.
int32_t TextToInt(std::string_view s);
[[nodiscard]] bool TryTextToInt(std::string_view s, int32_t& out);
// Decimal, "-" for negatives.
std::u16string IntToText(int32_t v);
// Decimal real with the full stop as separator; 0 on any error (also when out of range).
double TextToFloat(std::u16string_view s);
// TextToFloat that tells an error (out of range included) from a real 0: false (and out 0) when
// the text gives no number. The empty text and a lone point parse as 0.
[[nodiscard]] bool TryTextToFloat(std::u16string_view s, double& out);
// TextToFloat and TryTextToFloat on bytes of ASCII or UTF-8: the same result as on the decoded
// text.
double TextToFloat(std::string_view s);
[[nodiscard]] bool TryTextToFloat(std::string_view s, double& out);
// The general form: at most 15 significant digits, "E" exponents.
std::u16string FloatToText(double v);
// FloatToText's form appended to out.
void AppendFloatText(std::u16string& out, double v);
// The hexadecimal form of layer group and layer numbers: unsigned 32-bit, upper case, no
// prefix, at least one digit.
std::u16string IntToHexText(int32_t v);

// ---- Text helpers (TextNumber.cpp); positions and lengths count UTF-16 code units ----

int TextLength(std::u16string_view s);
std::u16string TextChar(std::u16string_view s, int i);
// Position of sub in s, or -1 (also when either is empty).
int TextPos(std::u16string_view sub, std::u16string_view s);
std::u16string TextTail(std::u16string_view s, int i);
std::u16string TextMid(std::u16string_view s, int i, int n);
// s without U+0020, U+3000 and code units below U+0020.
std::u16string RemoveSpaces(std::u16string_view s);
bool IsHalfWidth(std::u16string_view c);
// 1 high surrogate, 2 low surrogate, 0 otherwise (first code unit of c).
int SurrogateKind(std::u16string_view c);

// ---- File helpers and keyboard (TextNumber.cpp, through the platform layer) ----

[[nodiscard]] bool ExistsFile(const std::u16string& path);
bool RemoveFile(const std::u16string& path);
bool EscapePressed();
int32_t MakeRGB(int32_t r, int32_t g, int32_t b);

// ---- Plane geometry (Geometry.cpp) ----

inline constexpr double kPi = std::numbers::pi;
inline constexpr double kHalfPi = kPi / 2.0;
// The full turn that VectorAngle adds to a direction below the x axis: 2 pi to 15 significant
// digits, a little short of 2 pi, as the host's own tools have it. The digits of every such
// direction, and so of the replies, depend on it, which is why it is not 2 * kPi.
inline constexpr double kFullTurn = 6.28318530717958;
inline constexpr double kOneDegree = 0.017453292519943277778;

// The tolerances of the drawing units, each applied at fixed places that the construction
// depends on:
// two numbers or points closer than this are equal, and a length or radius not above it is
// degenerate;
inline constexpr double kEqualTolerance = 1e-10;
// a line whose x extent rounds to a multiple of this is vertical, two lines whose slopes do are
// parallel, and a point this far beyond a segment's bounds still lies on it;
inline constexpr double kLineTolerance = 1e-8;
// a vector shorter than this in both coordinates has no direction.
inline constexpr double kZeroVectorTolerance = 1e-14;

// Sine and cosine of an angle in radians, with the same digits on every platform; a result
// within 1e-15 of zero is exactly 0 (Trig.cpp).
double SinOf(double a);
double CosOf(double a);
// The two-argument arc tangent (-pi ... pi), with the same digits on every platform.
double ArcTan2(double y, double x);

void ExchangeFloat(double& a, double& b);
double RotateY(double px, double py, double cx, double cy, double ang);
// Direction of (dx, dy) in radians, 0 <= result < kFullTurn, snapped to 0 near the x axis.
double VectorAngle(double dx, double dy);
double VectorAngleDeg(double dx, double dy);
double PointDistance(double x1, double y1, double x2, double y2);
bool SameFloat(double a, double b);
bool SamePoint(double x1, double y1, double x2, double y2);
// +1 left of the directed line (x1,y1)->(x2,y2), -1 right, 0 on it.
int PointSide(double x1, double y1, double x2, double y2, double px, double py);
// 0 parallel (px, py untouched), 1 intersection on both segments, 2 outside a segment.
int IntersectLines(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                   double y4, double& px, double& py);
// Fillet of radius r between the lines of two segments on the given sides (0 left, else right).
bool FilletCorner(int side1, int side2, double r, double x1, double y1, double x2, double y2,
                  double x3, double y3, double x4, double y4, double& cx, double& cy, double& t1x,
                  double& t1y, double& t2x, double& t2y);

// ---- The same primitives over points and segments (Geometry.cpp) ----

// Direction of the vector v, as VectorAngle / VectorAngleDeg.
double VectorAngle(TPoint v);
double VectorAngleDeg(TPoint v);
double PointDistance(TPoint a, TPoint b);
bool SamePoint(TPoint a, TPoint b);
// +1 left of the directed segment, -1 right, 0 on its line.
int PointSide(const TSegment& line, TPoint p);
// IntersectLines of the two segments' lines; p is set unless they are parallel (result 0).
int IntersectLines(const TSegment& l1, const TSegment& l2, TPoint& p);
// A corner's fillet: centre, tangent point on the first segment's line (t1) and on the second's
// (t2); found is false (and every point 0) when no fillet could be built.
struct TFillet {
    TPoint centre;
    TPoint t1;
    TPoint t2;
    bool found = false;
};
// FilletCorner of radius r between the lines of s1 and s2 on the given sides (0 left, else right).
TFillet FilletCorner(int side1, int side2, double r, const TSegment& s1, const TSegment& s2);
