// Pictures saved to files: the learned naming of Save Pictures, byte copies where the type matches, and each
// conversion of the type table giving a file of the wanted type.
#include <windows.h>

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "FormatsTestSupport.h"
#include "SaveCommandsSupport.h"
#include "document/shapes/DocGraphic.h"
#include "formats/save/SavePictures.h"
#include "foundation/files/Files.h"
#include "foundation/settings/Options.h"
#include "foundation/OptionsScope.h"
#include "foundation/files/ProgramFolders.h"
#include "graphics/Bitmap.h"
#include "graphics/Jpeg.h"
#include "graphics/PictureTestSupport.h"

using namespace formatstest;
using namespace savetest;

namespace {

// Three samples per pixel, row by row: red grows with x, green with y, blue stays 120. The factor
// 40 keeps samples below 256 up to seven pixels a side, since 6 * 40 is 240.
std::string PngBytes(int width, int height) {
    TPngLayout layout;
    layout.width = static_cast<uint32_t>(width);
    layout.height = static_cast<uint32_t>(height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            layout.samples.push_back(static_cast<uint16_t>(x * 40));
            layout.samples.push_back(static_cast<uint16_t>(y * 40));
            layout.samples.push_back(120);
        }
    return MakePng(layout);
}

std::string JpegBytes() {
    TBitmap bitmap;
    // x fills the lowest byte and y the next one. The largest value is 7 * 30 = 210, so neither
    // spills into its neighbour.
    Fill24(bitmap, 8, 8, [](int x, int y) { return static_cast<uint32_t>(x * 30 + (y * 30 << 8)); });
    TJPEGImage jpeg;
    jpeg.Assign(&bitmap);
    return SaveBytes(jpeg);
}

std::unique_ptr<TDocGraphic> PictureOf(const std::string& bytes, TPictureKind kind) {
    auto picture = std::make_unique<TDocGraphic>(nullptr);
    // Attaching does not check that the bytes are a picture: the last test passes plain text and
    // still expects success here. A wrong content shows up when the picture is converted.
    EXPECT_TRUE(picture->AttachFile(std::string(), bytes.data(), static_cast<int32_t>(bytes.size())));
    // The kind is the caller's claim and is not derived from the bytes.
    picture->SetKind(kind);
    return picture;
}

// A scratch folder outside the temporary folder, removed at the end.
class TPictureFolder {
public:
    TPictureFolder() {
        path_ = GetCurrentFolder();
        AddTrailingBackslash(path_);
        // The process id keeps parallel test runs apart, the serial number keeps apart the folders
        // of one run. The path ends in a backslash, so tests append bare file names.
        path_ += "pictures-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(++serial_) + "\\";
        ForceFolder(path_);
    }
    ~TPictureFolder() { DeleteFolderTree(path_); }
    const std::string& Path() const { return path_; }

private:
    std::string path_;
    // Shared by all instances and never counted down, so a folder name is not used twice in one
    // process.
    static inline int serial_ = 0;
};

}  // namespace

TEST(SavePictures, LearnedPatternFollowsTheGivenName) {
    struct Case {
        const char* name;
        bool ask, single;
        // Matters where the given name has no usable number. For "Holiday.png" with index 5, an
        // asked name starts a new count and proposes 002 next, while a name not asked for goes on
        // to 006. "Photo7.png" brings its own number and proposes 8.
        int32_t indexBefore;
        const char* next;  // proposed afterwards as PNG
    } cases[] = {
        {"Photo7.png", true, false, 1, "Photo8.png"},
        {"IMG_0099.jpg", true, false, 1, "IMG_0100.png"},
        {"Holiday.png", true, true, 5, "Picture006.png"},
        {"Holiday.png", true, false, 5, "Holiday002.png"},
        {"Holiday.png", false, false, 5, "Holiday006.png"},
        {"12345678901.png", true, false, 5, "Picture002.png"},  // too long for a number
        {"2147483647.png", true, false, 5, "0000000001.png"},  // wraps, keeps the width
        {"100%7.png", true, false, 1, "100%8.png"},
        {"42.png", true, false, 1, "43.png"},
    };
    for (const Case& c : cases) {
        TPictureNaming naming;
        naming.Index = c.indexBefore;
        // A single picture with a plain name teaches no pattern: the template stays "Picture" and
        // the index moves from 5 to 6. A number's width is kept, so 0099 is followed by 0100.
        LearnPictureName(naming, c.name, c.ask, c.single);
        // The extension comes from the wanted type and not from the learned name, which is why a
        // .jpg name leads to a .png proposal.
        EXPECT_EQ(ProposePictureName(naming, pftPng), c.next) << c.name;
    }
}

TEST(SavePictures, NamingTheFirstOfThreeGoesOnFromItsNumber) {
    struct Case {
        std::vector<std::string> existing;
        std::vector<std::string> written;
        const char* proposedNext;
    } cases[] = {
        {{}, {"Photo7.png", "Photo8.png", "Photo9.png"}, "Photo10.png"},
        {{"Photo8.png"}, {"Photo7.png", "Photo9.png", "Photo10.png"}, "Photo11.png"},
    };
    // Stands outside the loop, so the second case starts with the pattern the first one left; the
    // name given in the dialog must replace it.
    TOptionsScope options;
    for (const Case& c : cases) {
        TPictureFolder folder;
        for (const std::string& name : c.existing) SaveStringToFile(folder.Path() + name, "someone else's");
        auto picture = PictureOf(PngBytes(3, 2), pkPng);
        // One answer for three pictures: the first call asks, the two that pass false must find
        // their names from the learned pattern.
        TSaveDialogScript dialogs({{folder.Path() + "Photo7.png", pftPng}});
        ASSERT_TRUE(SavePicture(*picture, true, false));
        ASSERT_TRUE(SavePicture(*picture, false, false));
        ASSERT_TRUE(SavePicture(*picture, false, false));
        for (const std::string& name : c.written)
            EXPECT_TRUE(FileBytesEqual(folder.Path() + name, picture->GetFileName())) << name;
        // Taken names are stepped over and never overwritten. With Photo8.png present the pictures
        // become 7, 9 and 10, and the next proposal is 11.
        for (const std::string& name : c.existing) EXPECT_EQ(FileBytes(folder.Path() + name), "someone else's");
        // Between calls the naming lives in these three options, so it is rebuilt from them to see
        // what a later save would propose.
        const TPictureNaming naming{Options().internal.savePictTemplate, Options().internal.savePictIndex,
                                    Options().internal.savePictDigits};
        EXPECT_EQ(ProposePictureName(naming, pftPng), c.proposedNext);
        // The next dialog starts where the last picture went.
        TSaveDialogScript next({});
        // A script without answers acts as a cancelled dialog. The request is still recorded, so
        // the proposed folder and name can be checked.
        EXPECT_FALSE(SavePicture(*picture, true, false));
        EXPECT_EQ(next.Requests()[0].FileName, folder.Path() + c.proposedNext);
    }
}

TEST(SavePictures, EachTypeOfTheTableGivesItsFileAndMatchingTypesAreCopies) {
    const std::string png = PngBytes(5, 4);
    const std::string jpeg = JpegBytes();
    struct Case {
        TPictureKind kind;
        int32_t type;
        const char* signature;  // at offset 0, or the EMF mark at 40 for "EMF"
        bool copy;
    } cases[] = {
        {pkPng, pftBmp, "BM", false},       {pkPng, pftEmf, "EMF", false}, {pkPng, pftWmf, "\xD7\xCD\xC6\x9A", false},
        {pkPng, pftJpeg, "\xFF\xD8", false}, {pkPng, pftGif, "GIF8", false}, {pkPng, pftPng, "\x89PNG", true},
        {pkJpeg, pftPng, "\x89PNG", false}, {pkJpeg, pftGif, "GIF8", false}, {pkJpeg, pftJpeg, "\xFF\xD8", true},
        {pkJpeg, pftEmf, "EMF", false},
    };
    TPictureFolder folder;
    for (const Case& c : cases) {
        auto picture = PictureOf(c.kind == pkPng ? png : jpeg, c.kind);
        // Cases of the same type share one file name, so later ones also write over an existing
        // file.
        const std::string path = folder.Path() + "out." + PictureFileExtension(c.type);
        SavePictureToFile(*picture, path, c.type);
        const std::string bytes = FileBytes(path);
        const std::string sig = c.signature;
        // An EMF file starts with a record type, and its " EMF" mark stands 40 bytes into the
        // header. The other types are recognised by their first bytes.
        if (sig == "EMF")
            EXPECT_EQ(bytes.substr(40, 4), " EMF") << c.kind << " " << c.type;
        else
            EXPECT_EQ(bytes.substr(0, sig.size()), sig) << c.kind << " " << c.type;
        // Checks both directions: a matching type must give the source bytes unchanged, a
        // conversion must give different ones.
        EXPECT_EQ(bytes == (c.kind == pkPng ? png : jpeg), c.copy) << c.kind << " " << c.type;
        // Reads as "a copy implies unloaded"; for conversions the condition holds whatever the
        // state.
        EXPECT_TRUE(picture->IsUnloaded() || !c.copy) << "a copy decodes nothing";
    }
}

TEST(SavePictures, AFailedConversionLeavesTheOldFile) {
    TPictureFolder folder;
    const std::string path = folder.Path() + "kept.png";
    SaveStringToFile(path, "the old picture");
    auto broken = PictureOf("not a picture at all", pkJpeg);
    // The conversion must fail before the target is touched, so the error may not cost the user
    // the file already there.
    EXPECT_ANY_THROW(SavePictureToFile(*broken, path, pftPng));
    EXPECT_EQ(FileBytes(path), "the old picture");
}
