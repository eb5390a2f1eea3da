// The default zoom of the view options as the start-up wires it: a document opens at it when one is set, and at
// its own zoom when none is.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "app/DocDispatcher.h"
#include "app/Seams.h"
#include "document/Doc.h"
#include "formats/DocFormat.h"
#include "formats/DocOpen.h"
#include "foundation/OptionsScope.h"
#include "foundation/files/Files.h"
#include "foundation/files/TempFiles.h"
#include "foundation/settings/Options.h"

TEST(OpeningZoomWiring, ADocumentOpensAtTheDefaultZoomWhenOneIsSet) {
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
