// The main form: what the settings window holds for the time it is open (the settings, the
// paths, the exchange store and the OK flag), with the named steps of a start as thin entry
// points over the run side's values (RunModes.h) and the repeat snapshot (RepeatSnapshot.h).
// Runs without a window go through RunTool alone.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/RunModes.h"
#include "exchange/JwwGaibu.h"
#include "settings/LineTables.h"

class TForm1 : public TLineSettings {
  public:
    std::u16string ExeFile;  // full path of the executable
    std::u16string ExePath;  // its folder with trailing separator
    std::u16string DatFile;
    bool OKflag = false;
    std::unique_ptr<TJGdata> JG;

  private:
    bool savedByOk_ = false;

  public:
    // Start sequence: paths, settings file, store, exchange file, S_Init. Returns the mode.
    int FormShow(const std::u16string& exeFullPath, const std::vector<std::u16string>& args);
    // One run without user interaction in mode pa, ending with the reply file (RunMode).
    void RunGaibuProc(int pa);
    // OK of the settings window: the window's position stored and the settings saved at once,
    // so that a save that fails can keep the window open. On success OKflag is set and closing
    // saves nothing more; on failure the previous file stays as it was.
    TDatSave SaveOk(int left, int top);
    // Close event: saves the settings when OKflag is set (and SaveOk has not saved them), then
    // frees the store.
    void FormClose(int left, int top);

    void OpenDatFile();
    TDatSave SaveDatFile();

    // Draws the parallel lines of the current table along the store's indicated points
    // (WriteMultiLine).
    void DrawMultiLine(int MaxSeg);

    // The repeat snapshot of the current table and the store's points (unset without a store),
    // and reading one back into LinN, its table and the store's points.
    std::u16string PreFile() const;
    void SavePreFile(const std::u16string& path);
    void OpenPreFile(const std::u16string& path);
};
