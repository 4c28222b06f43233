// Reading the tool's own line-list files, the settings file and the repeat snapshot: only as
// many lines and bytes as their readers use (a file grown to any size costs no more than a whole
// one), each line decoded on its own, and what was wrong with the bytes reported, so that damage
// costs at most the field it is in and the settings window can keep a damaged file before it
// saves over it.
//
// The encoding is chosen by the byte order mark as for every line-list file (EF BB BF UTF-8,
// FF FE and FE FF UTF-16), with these additions for files that only this tool writes:
// - a mark that is not a clean UTF-8 mark (a flipped bit, a byte lost or left over) reads as
//   UTF-8 after it: the first line of both files is a number, which never begins with bytes
//   beyond ASCII, so such bytes at the start can only be what is left of the mark;
// - a file without mark whose bytes read are valid UTF-8 reads as UTF-8, otherwise in the ANSI
//   code page (files of the first builds);
// - a byte that is no text (invalid UTF-8, a NUL) reads as U+FFFD and ends nothing: the lines
//   after it read as they stand.
// Lines end at CR LF, a lone CR or a lone LF; a break at the very end adds no line.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

struct TOwnFileLines {
    // The file was opened and read; false leaves everything else empty.
    bool Read = false;
    // False for a file marked UTF-16 with an odd number of bytes after its mark: no lines.
    bool Decodable = true;
    // The lines read, at most the number asked for.
    std::vector<std::u16string> Lines;
    // The file began with a damaged UTF-8 mark.
    bool DamagedMark = false;
    // Bytes that are no text were read as U+FFFD.
    bool InvalidBytes = false;
    // The file holds more than was read: a line after the last one asked for, or bytes beyond the
    // bound.
    bool More = false;
};

// The lines of a file's bytes: at most maxLines lines from at most maxBytes bytes.
TOwnFileLines OwnFileLines(std::string_view bytes, size_t maxLines, size_t maxBytes);

// The same for the file at path, of which at most about maxBytes bytes are read, and fewer when
// the lines end before (a whole file of short lines is never read to its end).
TOwnFileLines ReadOwnFileLines(const std::u16string& path, size_t maxLines, size_t maxBytes);
