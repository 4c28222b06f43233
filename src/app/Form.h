// The run side of the main form: the start sequence, the run driver, the multi-line
// construction and the repeat snapshot. The Windows settings window (ui/) builds on it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "exchange/JwwGaibu.h"
#include "settings/LineTables.h"

// The first argument compared as a whole with "1", "2" and "4"; anything else, or none, is 0.
int ModeFromArguments(const std::vector<std::u16string>& args);

// The folder of a full executable path, with its trailing separator ('\\' or '/').
std::u16string FolderOf(const std::u16string& exeFullPath);

// The executable path with its extension replaced by ext (".dat", ".pre").
std::u16string ChangeExtension(const std::u16string& exeFullPath, const std::u16string& ext);

class TForm1 : public TLineSettings {
  public:
    std::u16string ExeFile;  // full path of the executable
    std::u16string ExePath;  // its folder with trailing separator
    std::u16string DatFile;
    bool OKflag = false;
    std::unique_ptr<TJGdata> JG;

    // Start sequence: paths, settings file, store, exchange file, S_Init. Returns the mode.
    int FormShow(const std::u16string& exeFullPath, const std::vector<std::u16string>& args);
    // One run without user interaction in mode pa, ending with the reply file.
    void RunGaibuProc(int pa);
    // Close event: saves the settings when OKflag is set, then frees the store.
    void FormClose(int left, int top);

    void OpenDatFile();
    void SaveDatFile();

    // Draws the parallel lines of table LinN along the indicated points (MultiLine.cpp).
    void DrawMultiLine(int MaxSeg);

    // Repeat snapshot (PreFile.cpp).
    std::u16string PreFile() const;
    void SavePreFile(const std::u16string& path);
    void OpenPreFile(const std::u16string& path);
};

// A whole start without a window: FormShow, then in modes 1, 2 and 4 RunGaibuProc and
// FormClose. Returns the mode; in mode 0 nothing is run and nothing is written.
int RunTool(const std::u16string& exeFullPath, const std::vector<std::u16string>& args);
