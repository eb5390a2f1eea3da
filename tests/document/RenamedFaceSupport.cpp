// The renamed test face: Courier New's file with a 'name' table of the test's own.
#include "RenamedFaceSupport.h"

#include <windows.h>

#include <iterator>

#include "foundation/TestFolder.h"
#include "foundation/strings/CodePages.h"
#include "graphics/GdiScope.h"
#include "graphics/ServiceBitmap.h"

namespace fonttest {

namespace {

// Makes a copy of an installed font under another name and installs it for this process.
// RenamedFontFile reads the face's whole file through GDI, builds a new name table and redirects
// the file's table directory to it, using two helpers for big-endian numbers. TRenamedFace saves
// the result in its own folder and registers it until destruction. Failures don't throw here: they
// show as an empty vector or as installed_ staying false.
uint32_t Be32(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t{b[at]} << 24 | uint32_t{b[at + 1]} << 16 | uint32_t{b[at + 2]} << 8 | b[at + 3];
}

// Fills from the last byte backwards, so 0x409 in two bytes becomes 04 09; bits above the given
// width are dropped.
void PutBe(std::vector<uint8_t>& b, size_t at, uint32_t value, int bytes) {
    for (int i = bytes - 1; i >= 0; --i, value >>= 8) b[at + static_cast<size_t>(i)] = static_cast<uint8_t>(value);
}

}  // namespace

// The 'name' table is replaced by one whose family and full name are the given name, appended at the file's end.
std::vector<uint8_t> RenamedFontFile(const std::wstring& family) {
    const HDC dc = MeasuringDC();
    TGdiObject<HFONT> font(CreateFontA(-20, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Courier New"));
    TSelection selected(dc, font);
    // Table 0 at offset 0 means the whole font file, and a null buffer asks only for its size.
    const DWORD size = GetFontData(dc, 0, 0, nullptr, 0);
    if (size == GDI_ERROR) return {};
    std::vector<uint8_t> file(size);
    if (GetFontData(dc, 0, 0, file.data(), size) != size) return {};
    const struct {
        uint16_t id;
        std::wstring text;
    } names[] = {{1, family}, {2, L"Regular"}, {3, L"Velmoran test face"}, {4, family}, {6, L"VelmoranTestFace"}};
    const size_t count = std::size(names);
    std::vector<uint8_t> table(6 + 12 * count);
    PutBe(table, 2, static_cast<uint32_t>(count), 2);
    // The strings start right after the header and records: 6 + 12 * 5 = 66. The format field at
    // byte 0 stays zero.
    PutBe(table, 4, static_cast<uint32_t>(table.size()), 2);
    size_t offset = 0;
    for (size_t i = 0; i < count; ++i) {
        const size_t record = 6 + 12 * i;
        PutBe(table, record, 3, 2);           // Windows
        PutBe(table, record + 2, 1, 2);       // Unicode BMP
        PutBe(table, record + 4, 0x409, 2);   // English
        PutBe(table, record + 6, names[i].id, 2);
        // Length and offset count bytes, two per UTF-16 unit, so "Regular" takes 14. Offsets are
        // relative to the start of the strings.
        PutBe(table, record + 8, static_cast<uint32_t>(2 * names[i].text.size()), 2);
        PutBe(table, record + 10, static_cast<uint32_t>(offset), 2);
        offset += 2 * names[i].text.size();
    }
    // The strings must follow in the same order as the records, or the offsets computed above
    // would point at the wrong text.
    for (const auto& n : names)
        for (wchar_t c : n.text) {
            table.push_back(static_cast<uint8_t>(c >> 8));
            table.push_back(static_cast<uint8_t>(c & 0xFF));
        }
    const size_t tables = (size_t{file[4]} << 8) | file[5];
    for (size_t i = 0; i < tables; ++i) {
        // Directory entries of 16 bytes follow the 12-byte header; the table's offset sits at byte
        // 8 of an entry and its length at byte 12.
        const size_t entry = 12 + 16 * i;
        if (Be32(file, entry) != 0x6E616D65) continue;  // 'name'
        // Padding comes first because the file size then becomes the new table's offset, which
        // must be a multiple of four.
        file.resize((file.size() + 3) & ~size_t{3});
        PutBe(file, entry + 8, static_cast<uint32_t>(file.size()), 4);
        PutBe(file, entry + 12, static_cast<uint32_t>(table.size()), 4);
        file.insert(file.end(), table.begin(), table.end());
        file.resize((file.size() + 3) & ~size_t{3});
        return file;
    }
    return {};
}


TRenamedFace::TRenamedFace(const std::wstring& family) : folder_(std::make_unique<TestFolder>()) {
    const std::vector<uint8_t> file = RenamedFontFile(family);
    if (file.empty()) return;
    path_ = Utf8ToWide(folder_->Path("renamed.ttf"));
    HANDLE h = CreateFileW(path_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return;
    DWORD written = 0;
    const bool complete = WriteFile(h, file.data(), static_cast<DWORD>(file.size()), &written, nullptr) &&
                          written == file.size();
    CloseHandle(h);
    // A partly written file is never registered; the call returns the number of fonts added, so
    // zero means failure.
    installed_ = complete && AddFontResourceExW(path_.c_str(), FR_PRIVATE, nullptr) > 0;
}

TRenamedFace::~TRenamedFace() {
    // Path and flags must match those used to add the font. This runs before folder_ is destroyed,
    // so the font is released first.
    if (installed_) RemoveFontResourceExW(path_.c_str(), FR_PRIVATE, nullptr);
}

}  // namespace fonttest
