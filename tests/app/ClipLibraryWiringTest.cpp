// The clip library through the program's own start-up wiring: a clip saved into the library's folder is listed
// without a rescan by hand.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>

#include "app/Seams.h"
#include "document/services/DocWatcher.h"
#include "formats/DocFileServices.h"
#include "foundation/Seam.h"
#include "foundation/Watchers.h"
#include "foundation/files/Files.h"
#include "tools/clips/ClipLibrary.h"

TEST(ClipLibraryWiring, ASavedClipIsListedAtOnce) {
    InstallSeams();
    ASSERT_NE(Answers<TDocFileServices>().clipLibraryFolder, nullptr);
    const std::string root = Answers<TDocFileServices>().clipLibraryFolder();
    ASSERT_FALSE(root.empty());
    ClipLibrary().Rescan(root);
    TClipLibFolder* images = ClipLibrary().root->FindByPath(root + "\\Images");
    ASSERT_NE(images, nullptr);
    const std::string name = "WiringClip" + std::to_string(GetCurrentProcessId()) + ".rtf";
    SaveStringToFile(root + "\\Images\\" + name, "{\\rtf1 clip}");
    Tell(&TDocWatcher::ClipLibraryChanged);  // what saving into the library tells
    images = ClipLibrary().root->FindByPath(root + "\\Images");
    ASSERT_NE(images, nullptr);
    const bool listed = std::any_of(images->clips.begin(), images->clips.end(),
                                    [&](const auto& clip) { return clip.first == name; });
    EXPECT_TRUE(listed);
    DeleteFileA((root + "\\Images\\" + name).c_str());
    RemoveSeams();
}
