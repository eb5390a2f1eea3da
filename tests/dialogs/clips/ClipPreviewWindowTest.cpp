// The clips' picture preview window: pictures at their own size, a document's first page, unreadable and missing
// clips refused without a window, and the window closing on Esc.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "dialogs/clips/ClipPreviewWindow.h"
#include "dialogs/format/ModalDriver.h"
#include "foundation/files/Files.h"
#include "foundation/files/ProgramFolders.h"
#include "foundation/files/TempFiles.h"
#include "graphics/Bitmap.h"

namespace {

using D = TModalDriver;

// A 24-bit BMP file of one colour.
std::string BmpBytes(int width, int height) {
    // BMP rows are padded to a multiple of 4 bytes: 5 pixels take 15 bytes and are stored in 16,
    // while 200 pixels take exactly 600.
    const int rowBytes = (width * 3 + 3) & ~3;
    BITMAPFILEHEADER file{};
    BITMAPINFOHEADER info{};
    info.biSize = sizeof(info);
    info.biWidth = width;
    info.biHeight = height;
    info.biPlanes = 1;
    info.biBitCount = 24;
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof(file) + sizeof(info);
    // For the 200 by 100 picture that is 14 + 40 bytes of headers and 60000 of pixels, 60054 in
    // all.
    file.bfSize = file.bfOffBits + static_cast<DWORD>(rowBytes * height);
    std::string bytes(reinterpret_cast<const char*>(&file), sizeof(file));
    bytes.append(reinterpret_cast<const char*>(&info), sizeof(info));
    bytes.append(static_cast<size_t>(rowBytes * height), '\x40');
    return bytes;
}

// Each test gets its own temporary folder. File names are appended to folder_ directly, so it must
// end with a path separator.
class ClipPreviewWindowTest : public testing::Test {
protected:
    void SetUp() override { folder_ = CreateTempSubfolder(); }
    void TearDown() override { DeleteFolderTree(folder_); }
    std::string folder_;
};

}  // namespace

TEST_F(ClipPreviewWindowTest, ClipsRenderAtTheirOwnSizeAndBadOnesAreRefused) {
    SaveStringToFile(folder_ + "Wide.bmp", BmpBytes(200, 100));
    SaveStringToFile(folder_ + "Broken.bmp", "not a picture at all");
    SaveStringToFile(folder_ + "Empty.bmp", "");
    SaveStringToFile(folder_ + "Letter.rtf", "{\\rtf1\\ansi Kind regards}");
    TBitmap wide;
    ASSERT_TRUE(RenderClip(folder_ + "Wide.bmp", wide));
    EXPECT_EQ(wide.GetWidth(), 200);
    EXPECT_EQ(wide.GetHeight(), 100);
    TBitmap page;
    EXPECT_TRUE(RenderClip(folder_ + "Letter.rtf", page));
    EXPECT_GT(page.GetWidth(), 0);
    // The two "Gone" files are never written, so missing clips are covered as well as a broken and
    // an empty one.
    for (const char* bad : {"Broken.bmp", "Empty.bmp", "Gone.bmp", "Gone.rtf"}) {
        TBitmap none;
        EXPECT_FALSE(RenderClip(folder_ + bad, none)) << bad;
        // No driver is waiting here, so a window opened by mistake would stay up with nothing to
        // close it.
        EXPECT_FALSE(ShowClipPreview(folder_ + bad)) << bad << ": no window for a clip that cannot be read";
    }
}

TEST_F(ClipPreviewWindowTest, TheWindowShowsTheClipUntilEsc) {
    SaveStringToFile(folder_ + "Wide.bmp", BmpBytes(200, 100));
    // The driver is set up before the call below, which does not return until the window is
    // closed. It finds the window by its title.
    D driver("Preview - Wide.bmp", {[](HWND d) {
                 RECT client{};
                 GetClientRect(d, &client);
                 EXPECT_GE(client.right, 200) << "a small picture is shown whole";
                 D::PressEscape(d);
             }});
    EXPECT_TRUE(ShowClipPreview(folder_ + "Wide.bmp"));
    // Shows that the step really ran; without it, a window that never came up under this title
    // could go unnoticed.
    EXPECT_TRUE(driver.Finished());
}
