// Pictures of web pages fetched through the program's own wiring: a page pasted with a picture on a (loopback)
// web server gets the picture once "Download images from the Web" is on, and none without it; an address
// that cannot be reached asks Abort/Retry once and leaves no file.
#include <gtest/gtest.h>

#include "app/Seams.h"
#include "document/PictureTestSupport.h"
#include "document/shapes/Shape.h"
#include "formats/DocFileServices.h"
#include "formats/HtmlTablesSupport.h"
#include "foundation/BoxCatcher.h"
#include "foundation/OptionsScope.h"
#include "foundation/Seam.h"
#include "foundation/files/Files.h"
#include "foundation/files/LocalHttpServer.h"
#include "foundation/files/TempFiles.h"
#include "foundation/settings/Options.h"

namespace {

class TSeamsScope {
public:
    TSeamsScope() { InstallSeams(); }
    ~TSeamsScope() { RemoveSeams(); }
};

constexpr uint32_t kDownloadImagesFlag = 0x0200;

}  // namespace

TEST(DocumentDownloadsWiring, APastedPagesPictureComesFromTheWebOnlyWithTheOption) {
    TOptionsScope options;
    TSeamsScope seams;
    TLocalHttpServer server;
    auto bitmap = picturetest::MakeBitmap(12, 6, 0x3366CC);
    const picturetest::TBytes png = picturetest::PngBytesOf(*bitmap);
    server.Serve("pics/p.png", std::string(png.begin(), png.end()));
    for (const bool on : {false, true}) {
        SCOPED_TRACE(on ? "option on" : "option off");
        Options().loadSave.flags = on ? (Options().loadSave.flags | kDownloadImagesFlag)
                                      : (Options().loadSave.flags & ~kDownloadImagesFlag);
        const size_t before = server.Requests().size();
        TBoxCatcher boxes;
        auto read = htmltest::ReadHtml("<p>a<img src=\"" + server.Url("pics/p.png") + "\">b</p>");
        ASSERT_TRUE(read.Ok);
        EXPECT_TRUE(boxes.texts.empty());
        EXPECT_EQ(read.Doc->Shapes.Count(), on ? 1 : 0);
        EXPECT_EQ(server.Requests().size() - before, on ? 1u : 0u);
        if (on && read.Doc->Shapes.Count() == 1) {
            EXPECT_EQ(static_cast<TShape*>(read.Doc->Shapes[0])->Props->NaturalWidth > 0, true);
        }
    }
}

TEST(DocumentDownloadsWiring, AnUnreachableAddressAsksOnceAndLeavesNoFile) {
    TSeamsScope seams;
    ASSERT_NE(Answers<TDocFileServices>().downloadFile, nullptr);
    const std::string file = GetTempFileNameOfType(0);
    TBoxCatcher boxes;  // OK is not Retry: the download fails
    EXPECT_FALSE(Answers<TDocFileServices>().downloadFile("http://127.0.0.1:1/b.png", file));
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(boxes.texts[0], "Cannot connect to the remote host 127.0.0.1:1.\rIf you aren't connected to the Internet, "
                              "please connect and click Retry.");
    EXPECT_FALSE(FileExists(file));
}
