#include "common/TestSupport.h"

#include <atomic>
#include <fstream>
#include <sstream>

#include "codec/TextCodec.h"

namespace testing_support {
namespace fs = std::filesystem;

namespace {
std::atomic<int> g_counter{0};
}

TempDir::TempDir(std::string_view name) {
    std::error_code ec;
    fs::path base = fs::temp_directory_path(ec);
    if (ec) base = fs::current_path();
    for (;;) {
        std::ostringstream n;
        n << "ml-" << name << "-" << std::hex << reinterpret_cast<uintptr_t>(this) << "-"
          << g_counter++ << "-" << fs::file_time_type::clock::now().time_since_epoch().count();
        path_ = base / n.str();
        if (fs::create_directories(path_, ec)) break;
    }
}

TempDir::~TempDir() {
    std::error_code ec;
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(path_, ec);
}

std::u16string TempDir::Folder() const {
    std::u16string s = path_.u16string();
    s.push_back(static_cast<char16_t>(fs::path::preferred_separator));
    return s;
}

std::u16string TempDir::File(std::u16string_view name) const {
    return Folder() + std::u16string(name);
}

std::string ReadBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteBytes(const fs::path& p, std::string_view bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::u16string U16(std::string_view utf8) { return DecodeUtf8(utf8).value_or(u"<bad utf-8>"); }

std::string U8(std::u16string_view text) { return EncodeUtf8(text); }

fs::path FixturePath(std::string_view relative) {
    return fs::path(ML_FIXTURE_DIR) / fs::path(std::string(relative));
}

}  // namespace testing_support
