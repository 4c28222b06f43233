// UTF-8 and UTF-16 conversions of the line-list files.
//
// Hand-written: the standard library's codecvt facets are deprecated and do not report the
// exact failures we need (an invalid UTF-8 sequence must be found, and replaced by U+FFFD part
// by part where a file is read line by line, while unpaired UTF-16 surrogates must survive
// reading and become U+FFFD when written as UTF-8).
#pragma once

#include <optional>
#include <string>
#include <string_view>

// Strict UTF-8 decoding: overlong forms, surrogates, code points above U+10FFFF and truncated
// sequences are errors (std::nullopt).
[[nodiscard]] std::optional<std::u16string> DecodeUtf8(std::string_view bytes);

// True when DecodeUtf8 would succeed.
bool IsValidUtf8(std::string_view bytes);

// DecodeUtf8 appending to out; false (out unchanged) on an invalid sequence.
bool AppendUtf8Decoded(std::string_view bytes, std::u16string& out);

// UTF-8 decoding that always succeeds, appending to out: each invalid part becomes one U+FFFD.
// An invalid part is the longest start of a well-formed sequence that the bytes hold there, or
// else one byte (the practice the Unicode standard recommends), so that the characters after
// it read as they stand.
void AppendUtf8Replacing(std::string_view bytes, std::u16string& out);

// UTF-8 encoding; an unpaired surrogate is written as U+FFFD.
std::string EncodeUtf8(std::u16string_view text);

// EncodeUtf8 appending to out.
void AppendUtf8Encoded(std::u16string_view text, std::string& out);

// UTF-16 decoding of raw bytes (no mark); std::nullopt when the byte count is odd.
std::optional<std::u16string> DecodeUtf16(std::string_view bytes, bool bigEndian);
