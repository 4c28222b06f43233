// Program start: the start sequence, the mode of the first argument, the run driver and the
// close event of the main form.
#include <cmath>
#include <cstddef>

#include "multiline/Form.h"
#include "multiline/MultiLineGeometry.h"
#include "settings/LineTables.h"
#include "util/MyFunc.h"

namespace {

// True when the construction has a path to draw along: two base points at least that do not
// coincide, consecutive points within 1e-10 in x and in y counting as one.
bool HasPath(const TJGdata& jg, int maxSeg) {
    const TMlBasePath base = BasePoints(jg.IPoints.data(), jg.IPoints.size(), maxSeg);
    for (size_t i = 1; i < base.P.size(); ++i) {
        const TPoint& a = base.P[i - 1];
        const TPoint& b = base.P[i];
        if (!(std::fabs(b.x - a.x) < kEqualTolerance && std::fabs(b.y - a.y) < kEqualTolerance))
            return true;
    }
    return false;
}

}  // namespace

int ModeFromArguments(const std::vector<std::u16string>& args) {
    if (args.empty()) return 0;
    const std::u16string& a = args.front();
    if (a == u"1") return 1;
    if (a == u"2") return 2;
    if (a == u"4") return 4;
    return 0;
}

std::u16string FolderOf(const std::u16string& exeFullPath) {
    const size_t cut = exeFullPath.find_last_of(u"\\/");
    if (cut == std::u16string::npos) return std::u16string();
    return exeFullPath.substr(0, cut + 1);
}

std::u16string ChangeExtension(const std::u16string& exeFullPath, const std::u16string& ext) {
    const size_t sep = exeFullPath.find_last_of(u"\\/");
    const size_t dot = exeFullPath.find_last_of(u'.');
    const size_t nameStart = sep == std::u16string::npos ? 0 : sep + 1;
    if (dot == std::u16string::npos || dot < nameStart || dot == nameStart)
        return exeFullPath + ext;
    return exeFullPath.substr(0, dot) + ext;
}

int TForm1::FormShow(const std::u16string& exeFullPath, const std::vector<std::u16string>& args) {
    ExeFile = exeFullPath;
    ExePath = FolderOf(exeFullPath);
    DatFile = ChangeExtension(exeFullPath, u".dat");
    OpenDatFile();
    OKflag = false;
    JG = std::make_unique<TJGdata>();
    JG->OpenTempFile(ExePath + u"JWC_TEMP.TXT");
    // The reader leaves the file's last attributes in the writer's fields: the writer starts
    // from its own reset state instead.
    JG->S_Init();
    return ModeFromArguments(args);
}

void TForm1::RunGaibuProc(int pa) {
    if (!JG) return;
    // The host sent drawing-size coordinates ("bz"): the reply says that its coordinates are
    // drawing size too, before anything else, or the host would draw it at real size.
    if (JG->Zusun) JG->SendMem(u"bz");
    // Everything is drawn on the host's current layer group and layer.
    JG->S_LGrp(JG->CurLGrp);
    JG->S_Lay(JG->CurLay);
    switch (pa) {
        case 1:
            DrawMultiLine(1);
            break;
        case 2:
            DrawMultiLine(kMaxBaseSegments);
            // A run without a path to draw along keeps the snapshot of the last one that had
            // a path, so that a repeat still draws that.
            if (HasPath(*JG, kMaxBaseSegments)) SavePreFile(PreFile());
            break;
        case 4:
            if (ExistsFile(PreFile())) {
                OpenPreFile(PreFile());
                DrawMultiLine(kMaxBaseSegments);
            }
            break;
        default:
            break;
    }
    JG->SaveTempFile(ExePath + u"JWC_TEMP.TXT");
}

void TForm1::FormClose(int left, int top) {
    if (OKflag) {
        Fmx = left;
        Fmy = top;
        SaveDatFile();
    }
    JG.reset();
}

void TForm1::OpenDatFile() { ::OpenDatFile(DatFile, *this); }

void TForm1::SaveDatFile() { ::SaveDatFile(DatFile, *this); }

std::u16string TForm1::PreFile() const { return ChangeExtension(ExeFile, u".pre"); }

int RunTool(const std::u16string& exeFullPath, const std::vector<std::u16string>& args) {
    TForm1 form;
    const int mode = form.FormShow(exeFullPath, args);
    if (mode != 0) {
        form.RunGaibuProc(mode);
        form.FormClose(form.Fmx, form.Fmy);
    }
    return mode;
}
