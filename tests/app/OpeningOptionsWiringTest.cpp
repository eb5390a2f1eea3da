// Options read while a document opens, as the start-up wires them: the default zoom of the view options (a
// document opens at it when one is set, at its own zoom when none is), the downloading of linked web pictures and
// the caret keys' scrolling ahead.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "app/DocDispatcher.h"
#include "app/Seams.h"
#include "document/Doc.h"
#include "formats/DocFormat.h"
#include "formats/DocFileServices.h"
#include "layout/pagination/Pagination.h"
#include "formats/DocOpen.h"
#include "foundation/OptionsScope.h"
#include "foundation/files/Files.h"
#include "foundation/files/TempFiles.h"
#include "foundation/settings/Options.h"

TEST(OpeningOptionsWiring, ADocumentOpensAtTheDefaultZoomWhenOneIsSet) {
    InstallSeams();
    TOptionsScope options;
    const std::string folder = CreateTempSubfolder();
    ASSERT_FALSE(folder.empty());
    const std::string path = folder + "zoomed.rtf";
    SaveStringToFile(path, "{\\rtf1\\ansi\\viewscale120{\\fonttbl{\\f0 Arial;}}\\f0 text\\par}");
    struct TCase {
        int32_t defZoom;
        int32_t zoomX;
        uint8_t zoomMode;
    } cases[] = {
        {150, 150, 0},  // a percentage
        {-1, -1, 1},    // page width: the document's own percentage is not asked
        {0, 120, 0},    // none: the file's own
    };
    for (const TCase& c : cases) {
        Options().view.defZoom = c.defZoom;
        CreateDocDispatcher();
        ASSERT_TRUE(DocDispatcher()->OpenDocument(path, 7, odOrdinary)) << c.defZoom;
        TDoc& doc = *ActiveDoc();
        EXPECT_EQ(c.zoomMode, doc.ZoomMode) << c.defZoom;
        if (c.zoomX > 0) EXPECT_EQ(c.zoomX, doc.ZoomX) << c.defZoom;
        FreeDocDispatcher();
    }
    DeleteFileA(path.c_str());
    RemoveDirectoryA(folder.c_str());
    RemoveSeams();
}

TEST(OpeningOptionsWiring, LinkedWebPicturesAreDownloadedOnlyWithTheOptionsBox) {
    InstallSeams();
    TOptionsScope options;
    const auto download = Answers<TDocFileServices>().downloadPictures;
    ASSERT_NE(nullptr, download);
    for (const bool on : {false, true}) {
        Options().loadSave.flags = on ? 0x0200u : 0u;  // "Download images from the &Web"
        EXPECT_EQ(on, download()) << on;
    }
    RemoveSeams();
}

TEST(OpeningOptionsWiring, CaretKeysScrollAheadOnlyWithTheEditOption) {
    InstallSeams();
    TOptionsScope options;
    const auto ahead = Answers<TViewServices>().anticipatoryScrolling;
    ASSERT_NE(nullptr, ahead);
    for (const bool on : {false, true}) {
        Options().optionFlags = on ? 0x40u : ~0x40u;  // edit flag "anticipatory scrolling" alone decides
        EXPECT_EQ(on, ahead()) << on;
    }
    RemoveSeams();
}
