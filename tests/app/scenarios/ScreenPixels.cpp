#include "ScreenPixels.h"

#include <algorithm>
#include <memory>

#include "foundation/streams/Stream.h"
#include "foundation/zip/Compression.h"
#include "foundation/zip/Crc32.h"
#include "ProgramDriver.h"

namespace scenario {

uint32_t TShot::At(int x, int y) const {
    if (x < rect.left || y < rect.top || x >= rect.right || y >= rect.bottom) return 0;
    return pixels[static_cast<size_t>(y - rect.top) * Width() + (x - rect.left)];
}

TShot Capture(const RECT& screen) {
    return TShot{screen, apptest::ScreenPixels(screen)};
}

RECT ClientOnScreen(HWND window) {
    RECT client{};
    GetClientRect(window, &client);
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    OffsetRect(&client, origin.x, origin.y);
    return client;
}

TShot CaptureClient(HWND window) {
    return Capture(ClientOnScreen(window));
}

int Differences(const TShot& a, const TShot& b) {
    if (a.pixels.size() != b.pixels.size()) return static_cast<int>(std::max(a.pixels.size(), b.pixels.size()));
    int n = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i) n += a.pixels[i] != b.pixels[i] ? 1 : 0;
    return n;
}

bool IsDark(uint32_t pixel) {
    return (pixel & 0xFF) < 140 && ((pixel >> 8) & 0xFF) < 140 && ((pixel >> 16) & 0xFF) < 140;
}

int DarkPixels(const TShot& shot, const RECT& within) {
    RECT r;
    if (!IntersectRect(&r, &within, &shot.rect)) return 0;
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) n += IsDark(shot.At(x, y)) ? 1 : 0;
    return n;
}

namespace {

void PutBigEndian(std::string& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((value >> shift) & 0xFF);
}

void PutChunk(std::string& out, const char* type, const std::string& data) {
    PutBigEndian(out, static_cast<uint32_t>(data.size()));
    const size_t start = out.size();
    out.append(type, 4);
    out += data;
    PutBigEndian(out, UpdateCrc32(0, out.data() + start, out.size() - start));
}

}  // namespace

// The rows' pictures are for people to look at; a whole screen deflated at the fastest level, each row filtered by
// its left neighbour, takes a fraction of the best level's time and is not much larger.
bool SavePng(const TShot& shot, const std::string& path) {
    const int w = shot.Width(), h = shot.Height();
    if (w <= 0 || h <= 0) return false;
    TMemoryStream deflated;
    try {
        TZCompressionStream z(deflated, 1);
        std::vector<uint8_t> row(1 + static_cast<size_t>(w) * 3);
        row[0] = 1;  // filter Sub
        for (int y = 0; y < h; ++y) {
            uint32_t left = 0;
            for (int x = 0; x < w; ++x) {
                const uint32_t p = shot.pixels[static_cast<size_t>(y) * w + x];
                uint8_t* out = &row[1 + 3 * static_cast<size_t>(x)];
                out[0] = static_cast<uint8_t>((p >> 16) - (left >> 16));
                out[1] = static_cast<uint8_t>((p >> 8) - (left >> 8));
                out[2] = static_cast<uint8_t>(p - left);
                left = p;
            }
            z.WriteBuffer(row.data(), static_cast<int32_t>(row.size()));
        }
        z.Finish();
    } catch (...) {
        return false;
    }
    std::string header;
    PutBigEndian(header, static_cast<uint32_t>(w));
    PutBigEndian(header, static_cast<uint32_t>(h));
    header += std::string("\x08\x02\x00\x00\x00", 5);  // 8 bits a sample, RGB, no interlace
    std::string png("\x89PNG\r\n\x1a\n", 8);
    PutChunk(png, "IHDR", header);
    const auto* data = static_cast<const char*>(deflated.Memory());
    PutChunk(png, "IDAT", std::string(data, static_cast<size_t>(deflated.Size())));
    PutChunk(png, "IEND", {});
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    const bool whole = WriteFile(file, png.data(), static_cast<DWORD>(png.size()), &written, nullptr) &&
                       written == png.size();
    CloseHandle(file);
    return whole;
}

}  // namespace scenario
