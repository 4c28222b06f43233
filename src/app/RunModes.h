// The run side of the program, over plain values: the paths of a start, the start sequence
// (settings and store), one function per run mode, and the run driver that brackets a mode with
// the layer commands and the reply file.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "exchange/JwwGaibu.h"
#include "settings/LineTables.h"
#include "settings/RepeatSnapshot.h"

// The run modes beyond 1, 2 and 4: along the selected lines and arcs ("3"), and the same with
// every path reversed ("3r").
inline constexpr int kModeAlong = 3;
inline constexpr int kModeAlongReversed = 30;

// The first argument compared as a whole with "1", "2", "3", "3r" and "4"; anything else, or
// none, is 0.
int ModeFromArguments(const std::vector<std::u16string>& args);

// The folder of a full executable path, with its trailing separator ('\\' or '/').
std::u16string FolderOf(const std::u16string& exeFullPath);

// The executable path with its extension replaced by ext (".dat", ".pre").
std::u16string ChangeExtension(const std::u16string& exeFullPath, const std::u16string& ext);

// The files of one start, all derived from the executable's full path.
struct TToolPaths {
    std::u16string Folder;    // the executable's folder, with its trailing separator
    std::u16string Settings;  // ".dat" beside the executable
    std::u16string Snapshot;  // ".pre" beside the executable
    std::u16string Exchange;  // JWC_TEMP.TXT in the folder: read at the start, the reply at the end
};
TToolPaths ToolPaths(const std::u16string& exeFullPath);

// The store of a start: the exchange file read into it (a missing or unreadable file leaves
// the defaults), then the writer's attribute state reset.
std::unique_ptr<TJGdata> OpenStore(const std::u16string& exchangePath);

// The snapshot of what a run would draw from now: the current table and the store's points.
TRepeatSnapshot CurrentSnapshot(const TLineSettings& settings, const TJGdata& store);
// Sets the set flag and coordinates of indicated points 1 to 99 in slots from the snapshot.
void PutSnapshotPoints(const TRepeatSnapshot& snapshot, std::vector<TJwwIndPoint>& slots);

// The modes, each appending its drawing to the store's reply buffer.
// Mode 1: the current table along indicated points 1 and 2.
void RunMode1(const TLineSettings& settings, TJGdata& store);
// Mode 2: the current table along indicated points 1 to 99. The snapshot to keep for a repeat,
// or nothing when there was no path to draw along (the last snapshot with a path stays).
std::optional<TRepeatSnapshot> RunMode2(const TLineSettings& settings, TJGdata& store);
// Mode 4: the snapshot's table along the snapshot's points.
void RunMode4(const TRepeatSnapshot& snapshot, TJGdata& store);
// Mode 3: the whole selection written back unchanged (the host has erased it from the drawing),
// then the current table along the paths of the selected lines and arcs, on the current layer.
// Neither reads nor writes the snapshot.
void RunMode3(const TLineSettings& settings, TJGdata& store, bool reversed);

// One run without user interaction: the layer commands, the mode's drawing (with the snapshot
// written after mode 2 and read before mode 4), the reply file. Any other mode draws nothing.
void RunMode(int mode, const TLineSettings& settings, TJGdata& store, const TToolPaths& paths);

// A whole start without a window: settings and store, then in modes 1, 2, 3 and 4 the run.
// Returns the mode; in mode 0 nothing is run and nothing is written.
int RunTool(const std::u16string& exeFullPath, const std::vector<std::u16string>& args);
