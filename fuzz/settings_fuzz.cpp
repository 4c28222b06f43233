// libFuzzer target: any bytes as the settings file, and any bytes as the repeat snapshot.
//
// Both are read from the bytes in memory (ReadDatBytes, ReadRepeatSnapshotBytes), as the files'
// readers do after loading them; the snapshot is then drawn as a mode-4 run does. One input in
// 64 (every input when replayed) is also written to a file and read back by OpenDatFile and
// ReadRepeatSnapshot, which must give the same settings and snapshot.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzInput.h"
#include "app/RunModes.h"
#include "codec/TextCodec.h"
#include "platform/platform.h"
#include "settings/LineTables.h"
#include "settings/RepeatSnapshot.h"
#include "settings/SettingsBlock.h"

namespace {

using fuzz_input::Check;

// The same bytes through the files' readers.
void CheckFileRoundTrip(std::string_view bytes, const TLineSettings& settings, bool snapshotRead,
                        const TRepeatSnapshot& snapshot, const TRepeatSnapshot& before) {
    static const std::u16string path =
        DecodeUtf8("/tmp/ml-settings-fuzz-" + std::to_string(::getpid()) + ".dat").value();
    if (!platform::WriteFileBytes(path, bytes)) return;
    TLineSettings fromFile;
    OpenDatFile(path, fromFile);
    Check(fromFile == settings);
    TRepeatSnapshot snapshotFromFile = before;
    Check(ReadRepeatSnapshot(path, fromFile, snapshotFromFile) == snapshotRead);
    Check(snapshotFromFile == snapshot);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    TLineSettings settings;
    ReadDatBytes(bytes, settings);
    Check(settings.LinN >= 1 && settings.LinN <= 40);
    const TDatDamage& damage = settings.Kept.Damage;
    Check(damage.Missing >= 0 && damage.Missing <= kDatFileLines + kDatAddedBlockLines &&
          damage.Extra >= 0 && !(settings.Kept.Unreadable && damage.Any()));

    // The same bytes as a snapshot, read and drawn as a mode-4 run does.
    TJGdata store;
    const TRepeatSnapshot before = CurrentSnapshot(settings, store);
    TRepeatSnapshot snapshot = before;
    const bool read = ReadRepeatSnapshotBytes(bytes, settings, snapshot);
    if (fuzz_input::Sampled(data, size, 64))
        CheckFileRoundTrip(bytes, settings, read, snapshot, before);
    if (!read) return 0;
    Check(snapshot.TableNo >= 1 && snapshot.TableNo <= 40);
    RunMode4(snapshot, store);
    return 0;
}
