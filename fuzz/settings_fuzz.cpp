// libFuzzer target: any bytes as the settings file, and any bytes as the repeat snapshot.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "codec/TextCodec.h"
#include "app/Form.h"
#include "platform/platform.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::u16string path =
        DecodeUtf8("/tmp/ml-settings-fuzz-" + std::to_string(::getpid()) + ".dat").value();
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (!platform::WriteFileBytes(path, bytes)) return 0;

    TLineSettings settings;
    OpenDatFile(path, settings);
    if (settings.LinN < 1 || settings.LinN > 40) __builtin_trap();

    TForm1 form;
    form.JG = std::make_unique<TJGdata>();
    form.OpenPreFile(path);
    if (form.LinN < 1 || form.LinN > 40) __builtin_trap();
    form.DrawMultiLine(98);
    return 0;
}
