// Helpers shared by the test programs: temporary folders, whole-file access for checking what
// the program wrote, and UTF-8/UTF-16 literals.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace testing_support {

// A fresh, empty folder for one test; removed again by the destructor.
class TempDir {
  public:
    explicit TempDir(std::string_view name = "t");
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    // The folder's path with a trailing separator, as UTF-16.
    std::u16string Folder() const;
    // The path of a file in the folder, as UTF-16.
    std::u16string File(std::u16string_view name) const;

  private:
    std::filesystem::path path_;
};

std::string ReadBytes(const std::filesystem::path& p);
void WriteBytes(const std::filesystem::path& p, std::string_view bytes);

// UTF-8 source text to UTF-16 and back (for readable test literals).
std::u16string U16(std::string_view utf8);
std::string U8(std::u16string_view text);

// The fixture folder tests/fixtures, and one file in it.
std::filesystem::path FixturePath(std::string_view relative);

}  // namespace testing_support
