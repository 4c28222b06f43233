// The run side over plain values: the start sequence, the run modes and the run driver.
#include "app/RunModes.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "app/ReplyRows.h"
#include "exchange/IndicatedPoints.h"
#include "multiline/MultiLineGeometry.h"
#include "platform/platform.h"
#include "settings/LineTables.h"
#include "util/HostLimits.h"
#include "util/MyFunc.h"

namespace {

// True when the construction has a path to draw along: two base points at least, once the
// points within the path's tolerance of each other count as one.
bool HasPath(const TJGdata& jg, int maxSeg) {
    return BasePoints(IndicatedPoints(jg.IPoints), maxSeg).P.size() >= 2;
}

// Mode 2 with a current table that draws no row draws nothing: the user is told why once, and
// where the tables are set up. The reply has been written as always.
void NoticeTableWithoutRows(const TLineSettings& settings) {
    const int no = CurrentTableNo(settings);
    const TLineTable& table = settings.LinTbl[static_cast<size_t>(no)];
    for (int r = 1; r <= kRowCount; ++r)
        if (table.pa[static_cast<size_t>(r)].Flg) return;
    platform::ShowNotice(u"multiline",
                         u"線テーブル " + IntToText(no) +
                             u" には描く行がない（チェックのある行が 1 つもない）ので、"
                             u"何も描きませんでした。\n\n"
                             u"multiline-0.bat で設定画面を開き、行にチェックを入れるか、"
                             u"描く行のあるテーブルのタブを選んで ＯＫ を押してください。\n"
                             u"例のテーブルは examples\\multiline.dat にあります。");
}

// What a run tells the user when a file could not be written (a full disk, a folder or file
// that may not be written). The exchange file is never deleted or emptied: where the reply
// could not be written it is left as it was, or in mode 3 holds the selection written back.
enum class TReplyOutcome { Written, LeftAsItWas, SelectionWrittenBack };

void NoticeNotWritten(TReplyOutcome reply, bool snapshotKept, bool along) {
    std::u16string text;
    if (reply == TReplyOutcome::SelectionWrittenBack) {
        text +=
            u"JWC_TEMP.TXT に返信を書けなかった（ディスクの空きが足りないか、書き込みが"
            u"許されていない）ので、線は描かず、選択した図形だけを元どおりに書き戻しました。";
    } else if (reply == TReplyOutcome::LeftAsItWas) {
        text +=
            u"JWC_TEMP.TXT に返信を書けなかった（ディスクの空きが足りないか、書き込みが"
            u"許されていない）ので、何も描きませんでした。JWC_TEMP.TXT は元のままです";
        text += along ? u"（選択した図形もそのまま残っています）。" : u"。";
    }
    if (!snapshotKept) {
        if (!text.empty()) text += u"\n\n";
        text +=
            u"繰り返し用の multiline.pre を書けなかったので、前のファイルを残しました。"
            u"multiline-4.bat は前の描画を繰り返します。";
    }
    text += u"\n\nディスクの空きと、フォルダーとファイルに書き込めることを確かめてください。";
    platform::ShowNotice(u"multiline", text);
}

// The whole selection, with its own layers and attributes and no override, every entity as it
// was read, the degenerate ones too (the host erases the selection and draws the reply in its
// place); it begins with "bz" when the host sent it and ends on the current layer group and
// layer.
void WriteBackSelection(TJGdata& store) {
    store.S_EntAllpAsRead();
    store.S_LGrp(store.CurLGrp);
    store.S_Lay(store.CurLay);
}

// Writes the selection back over the exchange file's own bytes, which still hold the selection
// as the host sent it, when those bytes leave room for it (bytes: its size in the reply): it
// then needs no room the disk does not have. The key is not polled meanwhile: a write-back cut
// short in place would lose what it had not yet written. False when nothing was written.
bool WriteBackInPlace(TJGdata& store, const std::u16string& exchange, uint64_t bytes) {
    const std::optional<uint64_t> size = platform::FileSize(exchange);
    if (!size || bytes > *size) return false;
    store.StopJwwGaibu();
    store.S_Init();
    if (!store.BeginReply(exchange, true)) return false;
    platform::SetEscapeKeyOverride(false);
    WriteBackSelection(store);
    platform::SetEscapeKeyOverride(std::nullopt);
    return store.SaveTempFile(exchange);
}

// Mode 3 as a run: the selection written back, then the drawing along it, into the reply.
// Escape during the write-back leaves the exchange file as it was (the host reads back the
// selection it sent, and nothing new); a reply that cannot be written whole leaves the
// selection written back in its place where it fits, else the file as it was.
void RunAlong(const TLineSettings& settings, TJGdata& store, const TToolPaths& paths,
              bool reversed) {
    const size_t discards = store.t_Mem.Discards();
    WriteBackSelection(store);
    if (store.t_Mem.Discards() != discards) {
        store.AbandonReply();
        return;
    }
    const uint64_t writeBack = store.t_Mem.FileBytes(store.MojiCode);
    WriteMultiLineAlong(store, settings.LinTbl[static_cast<size_t>(CurrentTableNo(settings))],
                        reversed);
    if (store.SaveTempFile(paths.Exchange)) return;
    const bool back = WriteBackInPlace(store, paths.Exchange, writeBack);
    NoticeNotWritten(back ? TReplyOutcome::SelectionWrittenBack : TReplyOutcome::LeftAsItWas, true,
                     true);
}

}  // namespace

int ModeFromArguments(const std::vector<std::u16string>& args) {
    if (args.empty()) return 0;
    const std::u16string& a = args.front();
    if (a == u"1") return 1;
    if (a == u"2") return 2;
    if (a == u"3") return kModeAlong;
    if (a == u"3r") return kModeAlongReversed;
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

TToolPaths ToolPaths(const std::u16string& exeFullPath) {
    TToolPaths paths;
    paths.Folder = FolderOf(exeFullPath);
    paths.Settings = ChangeExtension(exeFullPath, u".dat");
    paths.Snapshot = ChangeExtension(exeFullPath, u".pre");
    paths.Exchange = paths.Folder + u"JWC_TEMP.TXT";
    return paths;
}

std::unique_ptr<TJGdata> OpenStore(const std::u16string& exchangePath) {
    auto store = std::make_unique<TJGdata>();
    // Not looked at: a missing or unreadable exchange file leaves the store at its defaults,
    // without indicated points, and the run replies with the layer commands alone.
    (void)store->OpenTempFile(exchangePath);
    // The reader leaves the file's last attributes in the writer's fields: the writer starts
    // from its own reset state instead.
    store->S_Init();
    return store;
}

TRepeatSnapshot CurrentSnapshot(const TLineSettings& settings, const TJGdata& store) {
    TRepeatSnapshot snapshot;
    snapshot.TableNo = CurrentTableNo(settings);
    snapshot.Table = settings.LinTbl[static_cast<size_t>(snapshot.TableNo)];
    for (size_t p = 1; p < snapshot.Points.size() && p < store.IPoints.size(); ++p) {
        const TJwwIndPoint& pt = store.IPoints[p];
        snapshot.Points[p] = {pt.flg, pt.x, pt.y};
    }
    return snapshot;
}

void PutSnapshotPoints(const TRepeatSnapshot& snapshot, std::vector<TJwwIndPoint>& slots) {
    for (size_t p = 1; p < snapshot.Points.size() && p < slots.size(); ++p) {
        const TSnapshotPoint& pt = snapshot.Points[p];
        slots[p].flg = pt.Set;
        slots[p].x = pt.x;
        slots[p].y = pt.y;
    }
}

void RunMode1(const TLineSettings& settings, TJGdata& store) {
    WriteMultiLine(store, settings.LinTbl[static_cast<size_t>(CurrentTableNo(settings))], 1);
}

std::optional<TRepeatSnapshot> RunMode2(const TLineSettings& settings, TJGdata& store) {
    WriteMultiLine(store, settings.LinTbl[static_cast<size_t>(CurrentTableNo(settings))],
                   kMaxBaseSegments);
    // A run without a path to draw along keeps the snapshot of the last one that had a path, so
    // that a repeat still draws that.
    if (!HasPath(store, kMaxBaseSegments)) return std::nullopt;
    return CurrentSnapshot(settings, store);
}

void RunMode4(const TRepeatSnapshot& snapshot, TJGdata& store) {
    PutSnapshotPoints(snapshot, store.IPoints);
    WriteMultiLine(store, snapshot.Table, kMaxBaseSegments);
}

void RunMode3(const TLineSettings& settings, TJGdata& store, bool reversed) {
    WriteBackSelection(store);
    WriteMultiLineAlong(store, settings.LinTbl[static_cast<size_t>(CurrentTableNo(settings))],
                        reversed);
}

void RunMode(int mode, const TLineSettings& settings, TJGdata& store, const TToolPaths& paths) {
    // The reply goes to its file as it is produced; only where no temporary file can be had
    // beside the exchange file is it held until the end (and then written in place).
    (void)store.BeginReply(paths.Exchange);
    if (mode == kModeAlong || mode == kModeAlongReversed) {
        RunAlong(settings, store, paths, mode == kModeAlongReversed);
        return;
    }
    // The host sent drawing-size coordinates ("bz"): the reply says that its coordinates are
    // drawing size too, before anything else, or the host would draw it at real size.
    if (store.Zusun) store.SendMem(u"bz");
    // Everything is drawn on the host's current layer group and layer.
    store.S_LGrp(store.CurLGrp);
    store.S_Lay(store.CurLay);
    if (mode == 1) RunMode1(settings, store);
    bool snapshotKept = true;
    if (mode == 2) {
        // Written after the drawing, so that it holds exactly what this run drew from. A failed
        // write keeps the previous snapshot: the reply is still written.
        if (const auto snapshot = RunMode2(settings, store))
            snapshotKept = WriteRepeatSnapshot(paths.Snapshot, *snapshot);
    }
    if (mode == 4 && ExistsFile(paths.Snapshot)) {
        // A snapshot that cannot be read draws the current table along the store's points.
        TRepeatSnapshot snapshot = CurrentSnapshot(settings, store);
        (void)ReadRepeatSnapshot(paths.Snapshot, settings, snapshot);
        RunMode4(snapshot, store);
    }
    const bool written = store.SaveTempFile(paths.Exchange);
    if (!written || !snapshotKept)
        NoticeNotWritten(written ? TReplyOutcome::Written : TReplyOutcome::LeftAsItWas,
                         snapshotKept, false);
    if (mode == 2) NoticeTableWithoutRows(settings);
}

int RunTool(const std::u16string& exeFullPath, const std::vector<std::u16string>& args) {
    const TToolPaths paths = ToolPaths(exeFullPath);
    TLineSettings settings;
    OpenDatFile(paths.Settings, settings);
    const std::unique_ptr<TJGdata> store = OpenStore(paths.Exchange);
    const int mode = ModeFromArguments(args);
    if (mode != 0) RunMode(mode, settings, *store, paths);
    return mode;
}
