// Where the bullet-picture chooser starts: the last picture while it exists, else the clip library's bullet
// folder when it holds a picture, else the dialog's own place.
#include <gtest/gtest.h>

#include <windows.h>

#include <fstream>
#include <string>

#include "dialogs/lists/BulletPicture.h"
#include "foundation/files/Files.h"
#include "foundation/files/ProgramFolders.h"
#include "foundation/files/TempFiles.h"

TEST(BulletPicture, TheChooserStartsAtTheLastPictureElseTheClipLibrarysBullets) {
    const std::string root = CreateTempSubfolder();
    ASSERT_FALSE(root.empty());
    const std::string withPicture = root + "clips\\", without = root + "empty\\";
    for (const std::string& clips : {withPicture, without}) {
        CreateDirectoryA(clips.c_str(), nullptr);
        CreateDirectoryA((clips + "Images").c_str(), nullptr);
        CreateDirectoryA((clips + "Images\\Bullets").c_str(), nullptr);
        std::ofstream(clips + "Images\\Bullets\\readme.txt") << "not a picture";
    }
    std::ofstream(withPicture + "Images\\Bullets\\dot.png", std::ios::binary) << "png";
    const std::string last = root + "last.gif";
    std::ofstream(last, std::ios::binary) << "gif";

    const struct {
        std::string last, clips, start;
    } cases[] = {
        {last, withPicture, last},                                    // the last picture still exists
        {root + "gone.png", withPicture, withPicture + "Images\\Bullets\\"},  // gone: the bullet folder
        {"", without, ""},                                            // a bullet folder of no pictures
        {"", root + "nowhere\\", ""},                                 // no bullet folder
        {"", "", ""},                                                 // no clip library
    };
    for (const auto& c : cases) EXPECT_EQ(c.start, BulletPictureStart(c.last, c.clips)) << c.last << " " << c.clips;
    DeleteFolderTree(root);
}
