// A face that only its exact name can name, installed for this process while a test runs: the installed
// monospaced face (Courier New's file) with its 'name' table replaced.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TestFolder;

namespace fonttest {

// The font file with the given family and full name; empty when the face's data cannot be read.
std::vector<uint8_t> RenamedFontFile(const std::wstring& family);

// Writes the renamed file and adds it for this process (AddFontResourceExW, FR_PRIVATE); removed at the end.
class TRenamedFace {
public:
    explicit TRenamedFace(const std::wstring& family);
    ~TRenamedFace();
    TRenamedFace(const TRenamedFace&) = delete;
    TRenamedFace& operator=(const TRenamedFace&) = delete;

    bool Installed() const { return installed_; }

private:
    std::unique_ptr<TestFolder> folder_;
    std::wstring path_;
    bool installed_ = false;
};

}  // namespace fonttest
