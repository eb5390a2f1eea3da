// The start-up copy of an installation's new public files: only sections newer than the user's stamp, only paths
// under the public folder, "!" never over an existing file, and once per installation.
#include "app/PublicFiles.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>

#include "foundation/TestFolder.h"

namespace {

void Write(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}
std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}
bool Exists(const std::string& path) {
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}
void WriteStamp(const std::string& path, double stamp) {
    std::string bytes(8, '\0');
    std::memcpy(bytes.data(), &stamp, 8);
    Write(path, bytes);
}
// The section line: the date-time's bytes in memory order, high digit first.
std::string SectionLine(double stamp) {
    uint8_t bytes[8];
    std::memcpy(bytes, &stamp, 8);
    std::string line = "*";
    char hex[3];
    for (uint8_t b : bytes) {
        std::snprintf(hex, sizeof hex, "%02X", b);
        line += hex;
    }
    return line;
}

struct TPlaces {
    TestFolder root;
    TPublicFilePlaces places;
    TPlaces() {
        for (const char* sub : {"common", "hidden", "public", "public\\Templates", "user", "docs", "docs\\inner"})
            CreateDirectoryA(root.Path(sub).c_str(), nullptr);
        places = {root.Path("common\\"), root.Path("hidden\\"), root.Path("public\\"), root.Path("user\\"),
                  root.Path("docs\\inner\\")};
    }
};

}  // namespace

TEST(PublicFiles, NewSectionsOfTheLogAreCopiedOncePerInstallation) {
    TPlaces t;
    const TPublicFilePlaces& p = t.places;
    WriteStamp(p.userData + "install_stamp", 46000.0);
    WriteStamp(p.commonHidden + "install_stamp", 46100.0);
    Write(p.commonHidden + "vmq.dat", "data");
    Write(p.commonPublic + "old.rtf", "old");
    Write(p.commonPublic + "Templates\\new.vdt", "new template");
    Write(p.commonPublic + "keep.rtf", "installed");
    Write(p.documents + "keep.rtf", "the user's own");
    Write(p.commonPublic + "fresh.rtf", "fresh");
    Write(t.root.Path("outside.rtf"), "outside");
    Write(p.common + "Update.log",
          "ignored before the first section\r\n" + SectionLine(45000.0) + "\r\n" + p.commonPublic + "old.rtf\r\n" +
              SectionLine(46050.0) + "\r\n\r\n" + p.commonPublic + "templates\\new.vdt\r\n" + p.commonPublic +
              "keep.rtf !\r\n" + p.commonPublic + "fresh.rtf !\r\n" + t.root.Path("outside.rtf") + "\r\n" +
              p.commonPublic + "..\\hidden\\vmq.dat\r\n");

    CopyNewPublicFiles(p);

    EXPECT_FALSE(Exists(p.documents + "old.rtf"));  // its section is older than the user's stamp
    EXPECT_EQ(Read(p.documents + "templates\\new.vdt"), "new template");  // the folder made, the path's case kept
    EXPECT_EQ(Read(p.documents + "keep.rtf"), "the user's own");
    EXPECT_EQ(Read(p.documents + "fresh.rtf"), "fresh");
    EXPECT_FALSE(Exists(p.documents + "outside.rtf"));
    EXPECT_FALSE(Exists(t.root.Path("docs\\hidden\\vmq.dat")));  // a path climbing out of the public folder
    EXPECT_EQ(Read(p.userData + "vmq.dat"), "data");
    EXPECT_EQ(Read(p.userData + "install_stamp"), Read(p.commonHidden + "install_stamp"));

    // The next start finds equal stamps: a file the user changed since stays as it is.
    Write(p.documents + "fresh.rtf", "changed by the user");
    DeleteFileA((p.documents + "templates\\new.vdt").c_str());
    CopyNewPublicFiles(p);
    EXPECT_EQ(Read(p.documents + "fresh.rtf"), "changed by the user");
    EXPECT_FALSE(Exists(p.documents + "templates\\new.vdt"));
}

TEST(PublicFiles, WithoutANewerInstallationNothingIsCopied) {
    struct TCase {
        const char* name;
        double user, installed;  // 0: no stamp file
    } const cases[] = {{"no installation stamp", 46000.0, 0}, {"equal stamps", 46000.0, 46000.0},
                       {"an older installation", 46000.0, 45000.0}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        TPlaces t;
        const TPublicFilePlaces& p = t.places;
        if (c.user > 0) WriteStamp(p.userData + "install_stamp", c.user);
        if (c.installed > 0) WriteStamp(p.commonHidden + "install_stamp", c.installed);
        Write(p.commonHidden + "vmq.dat", "data");
        Write(p.commonPublic + "a.rtf", "a");
        Write(p.common + "Update.log", SectionLine(47000.0) + "\r\n" + p.commonPublic + "a.rtf\r\n");
        CopyNewPublicFiles(p);
        EXPECT_FALSE(Exists(p.documents + "a.rtf"));
        EXPECT_FALSE(Exists(p.userData + "vmq.dat"));
    }
}

// A damaged log (no sections, a short section line, a log that is no text) copies nothing from it, and the user's
// folder is still brought up to date.
TEST(PublicFiles, ADamagedLogCopiesNothingFromIt) {
    TPlaces t;
    const TPublicFilePlaces& p = t.places;
    WriteStamp(p.commonHidden + "install_stamp", 46100.0);
    Write(p.commonPublic + "a.rtf", "a");
    Write(p.common + "Update.log", "*12345\r\n" + p.commonPublic + "a.rtf\r\n*ZZZZZZZZZZZZZZZZ\r\n" +
                                       p.commonPublic + "a.rtf\r\n" + std::string("\0\xFF\xFE", 3));
    CopyNewPublicFiles(p);
    EXPECT_FALSE(Exists(p.documents + "a.rtf"));
    EXPECT_TRUE(Exists(p.userData + "install_stamp"));
}
