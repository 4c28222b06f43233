// The main form's entry points, each a step of the run side over the form's values.
#include "app/Form.h"

#include <cstddef>

#include "app/ReplyRows.h"
#include "settings/RepeatSnapshot.h"

namespace {

// The snapshot of the form's current table, with the store's points where it has a store.
TRepeatSnapshot FormSnapshot(const TForm1& form) {
    if (form.JG) return CurrentSnapshot(form, *form.JG);
    TRepeatSnapshot snapshot;
    snapshot.TableNo = CurrentTableNo(form);
    snapshot.Table = form.LinTbl[static_cast<size_t>(snapshot.TableNo)];
    return snapshot;
}

}  // namespace

int TForm1::FormShow(const std::u16string& exeFullPath, const std::vector<std::u16string>& args) {
    const TToolPaths paths = ToolPaths(exeFullPath);
    ExeFile = exeFullPath;
    ExePath = paths.Folder;
    DatFile = paths.Settings;
    OpenDatFile();
    OKflag = false;
    JG = OpenStore(paths.Exchange);
    return ModeFromArguments(args);
}

void TForm1::RunGaibuProc(int pa) {
    if (JG) RunMode(pa, *this, *JG, ToolPaths(ExeFile));
}

TDatSave TForm1::SaveOk(int left, int top) {
    Fmx = left;
    Fmy = top;
    const TDatSave result = SaveDatFile();
    if (result == TDatSave::Saved) {
        OKflag = true;
        savedByOk_ = true;
    }
    return result;
}

void TForm1::FormClose(int left, int top) {
    if (OKflag && !savedByOk_) {
        Fmx = left;
        Fmy = top;
        // Not looked at: the window is closing, and a failed save keeps the previous file whole.
        (void)SaveDatFile();
    }
    JG.reset();
}

void TForm1::OpenDatFile() { ::OpenDatFile(DatFile, *this); }

TDatSave TForm1::SaveDatFile() { return ::WriteDatFile(DatFile, *this); }

void TForm1::DrawMultiLine(int MaxSeg) {
    if (JG) WriteMultiLine(*JG, LinTbl[static_cast<size_t>(CurrentTableNo(*this))], MaxSeg);
}

std::u16string TForm1::PreFile() const { return ToolPaths(ExeFile).Snapshot; }

void TForm1::SavePreFile(const std::u16string& path) {
    // A failed write leaves no snapshot; nothing more is to be done about it.
    (void)WriteRepeatSnapshot(path, FormSnapshot(*this));
}

void TForm1::OpenPreFile(const std::u16string& path) {
    TRepeatSnapshot snapshot = FormSnapshot(*this);
    if (!ReadRepeatSnapshot(path, *this, snapshot)) return;
    LinN = snapshot.TableNo;
    LinTbl[static_cast<size_t>(LinN)] = snapshot.Table;
    if (JG) PutSnapshotPoints(snapshot, JG->IPoints);
}
