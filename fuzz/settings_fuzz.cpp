// libFuzzer target: any bytes as the settings file, and any bytes as the repeat snapshot.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "app/RunModes.h"
#include "codec/TextCodec.h"
#include "platform/platform.h"
#include "settings/SettingsBlock.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::u16string path =
        DecodeUtf8("/tmp/ml-settings-fuzz-" + std::to_string(::getpid()) + ".dat").value();
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (!platform::WriteFileBytes(path, bytes)) return 0;

    TLineSettings settings;
    OpenDatFile(path, settings);
    if (settings.LinN < 1 || settings.LinN > 40) __builtin_trap();
    const TDatDamage& damage = settings.Kept.Damage;
    if (damage.Missing < 0 || damage.Missing > kDatFileLines + kDatAddedBlockLines ||
        damage.Extra < 0 || (settings.Kept.Unreadable && damage.Any()))
        __builtin_trap();

    // The same bytes as a snapshot, read and drawn as a mode-4 run does.
    TJGdata store;
    TRepeatSnapshot snapshot = CurrentSnapshot(settings, store);
    if (!ReadRepeatSnapshot(path, settings, snapshot)) return 0;
    if (snapshot.TableNo < 1 || snapshot.TableNo > 40) __builtin_trap();
    RunMode4(snapshot, store);
    return 0;
}
