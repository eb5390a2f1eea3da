// The list gallery: a fresh start gives the built-in lists of the three kinds with their defaults, a stored
// gallery is used only when it is RTF holding every kind, bullet pictures add bulleted lists with room for the
// picture, and the text stored at exit reads back as the same gallery.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "dialogs/lists/ListGallery.h"
#include "document/Doc.h"
#include "document/lists/AutoList.h"
#include "document/shapes/Shape.h"
#include "document/fonts/FontManager.h"
#include "formats/DocFileServices.h"
#include "foundation/files/ProgramFolders.h"
#include "foundation/List.h"
#include "foundation/files/TempFiles.h"
#include "foundation/OptionsScope.h"
#include "foundation/settings/Options.h"

namespace {

// What the two seams answer with. Stored and ClipFolder read these at each call, so a test can
// change them after the fixture has been built, as long as it does so before loading the gallery.
std::string gStored;
std::string gClipFolder;

std::string Stored() {
    return gStored;
}
std::string ClipFolder() {
    return gClipFolder;
}

// Only the clip library folder is replaced; the other services stay as Answers gives them.
TDocFileServices WithClipFolder() {
    TDocFileServices files = Answers<TDocFileServices>();
    files.clipLibraryFolder = ClipFolder;
    return files;
}

// A 24-bit bitmap file of the size, all grey.
void WriteBitmap(const std::string& path, int32_t width, int32_t height) {
    // Bitmap rows are padded to a multiple of four bytes. A width of 5 needs 15 bytes, and (15 +
    // 3) & ~3 makes that 16; a width of 40 needs 120 and stays there.
    const int32_t stride = (width * 3 + 3) & ~3;
    const uint32_t imageSize = static_cast<uint32_t>(stride * height);
    BITMAPFILEHEADER file{};
    BITMAPINFOHEADER info{};
    file.bfType = 0x4D42;
    // The pixels follow directly after the two headers, at 14 + 40 = 54 bytes. The resolution
    // fields stay zero, and the expected widths come from 96 dots per inch: 40 pixels are 40 *
    // 1440 / 96 = 600 twips.
    file.bfOffBits = sizeof(file) + sizeof(info);
    file.bfSize = file.bfOffBits + imageSize;
    info.biSize = sizeof(info);
    info.biWidth = width;
    info.biHeight = height;
    info.biPlanes = 1;
    info.biBitCount = 24;
    info.biSizeImage = imageSize;
    // Binary mode keeps Windows from writing an extra carriage return before each byte of value
    // 10, which would shift the headers and pixels.
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(&file), sizeof(file));
    out.write(reinterpret_cast<const char*>(&info), sizeof(info));
    const std::vector<char> pixels(imageSize, static_cast<char>(0x80));
    out.write(pixels.data(), static_cast<std::streamsize>(pixels.size()));
}

// Each test sets its inputs first and then calls LoadListGallery, so the gallery has to be
// unloaded when a test begins. Freeing it in SetUp sees to that whatever ran before.
class ListGalleryTest : public testing::Test {
protected:
    void SetUp() override {
        FreeListGallery();
        gStored.clear();
        gClipFolder.clear();
    }
    void TearDown() override {
        // The gallery is let go before the folder its pictures were read from is deleted. folder_
        // is empty unless a test made a folder, and then nothing is deleted.
        FreeListGallery();
        if (!folder_.empty()) DeleteFolderTree(folder_);
    }
    static size_t Count(int kind) { return ListGallery().lists[kind].size(); }
    // Neither the kind nor the index is checked, so tests assert the count first where it could be
    // short. The reference is to the gallery's own list and must not be used once that list is
    // deleted or the gallery freed.
    static TAutoList& At(int kind, int index) { return *ListGallery().lists[kind][index]; }

    TOptionsScope options_;
    TSeamScope<TListGalleryStoreServices> store_{{Stored}};
    TSeamScope<TDocFileServices> files_{WithClipFolder()};
    std::string folder_;
};

TEST_F(ListGalleryTest, AFreshStartHasTheBuiltInListsOfEveryKindAndDefaultsZero) {
    // Set on purpose before loading, so that finding it cleared below shows that the load did it
    // and not that it was never set.
    Options().internal.flags |= kInternalGalleryCustomised;
    // With seven numbered lists 3 is a valid index. It has to survive the load and lead
    // DefaultGalleryList to the fourth list.
    Options().internal.defNumList = 3;
    LoadListGallery(false);
    EXPECT_EQ(8u, Count(gkBulleted));
    EXPECT_EQ(7u, Count(gkNumbered));
    EXPECT_EQ(5u, Count(gkOutline));
    EXPECT_EQ(0, GalleryDefault(gkBulleted));
    EXPECT_EQ(3, GalleryDefault(gkNumbered)) << "a default in range stays";
    EXPECT_EQ(0, GalleryDefault(gkOutline));
    EXPECT_EQ(0u, Options().internal.flags & kInternalGalleryCustomised) << "built from the resource";
    EXPECT_EQ(&At(gkNumbered, 3), DefaultGalleryList(gkNumbered));
}

// The built-in lists level by level: kind, position, level, number format, pattern (a bullet by its character
// code's low byte), indents, alignment and legal numbering.
TEST_F(ListGalleryTest, TheBuiltInListsHaveTheirFormatsPatternsAndIndents) {
    struct TCase {
        int kind, index, level, format;
        std::wstring text;  // empty: a bullet
        int bullet, first, left, justification = 0, legal = 0;
    };
    // n[k] is the placeholder for level k counted from zero. The first uses the brace form because
    // L"\0" would give an empty string, and the last is octal, so L"\10" is the single character
    // 8.
    const std::wstring n[] = {{L'\0'}, L"\1", L"\2", L"\3", L"\4", L"\5", L"\6", L"\7", L"\10"};
    const TCase cases[] = {
        {gkBulleted, 0, 0, 23, L"", 0xB7, -360, 720},
        {gkBulleted, 4, 0, 23, L"", 0x2D, -360, 720},
        {gkBulleted, 7, 0, 23, L"", 0xFC, -360, 720},
        {gkNumbered, 0, 0, 0, n[0] + L".", 0, -360, 720},
        {gkNumbered, 1, 0, 0, n[0] + L")", 0, -360, 720},
        {gkNumbered, 2, 0, 1, n[0] + L".", 0, -360, 720, 2},
        {gkNumbered, 4, 0, 4, n[0] + L")", 0, -360, 720},
        {gkNumbered, 6, 0, 2, n[0] + L".", 0, -360, 720, 2},
        {gkOutline, 0, 1, 4, n[1] + L")", 0, -360, 720},
        {gkOutline, 0, 3, 0, L"(" + n[3] + L")", 0, -360, 1440},
        {gkOutline, 0, 8, 2, n[8] + L".", 0, -360, 3240},
        {gkOutline, 1, 2, 0, n[0] + L"." + n[1] + L"." + n[2] + L".", 0, -504, 1224},
        {gkOutline, 1, 8, 0, n[0] + L"." + n[1] + L"." + n[2] + L"." + n[3] + L"." + n[4] + L"." + n[5] + L"." +
                                 n[6] + L"." + n[7] + L"." + n[8] + L".", 0, -1440, 4320},
        {gkOutline, 2, 0, 23, L"", 0x76, -360, 360},
        {gkOutline, 2, 4, 23, L"", 0xA8, -360, 1800},
        {gkOutline, 3, 0, 1, L"Article " + n[0] + L".", 0, 0, 0},
        {gkOutline, 3, 1, 22, L"Section " + n[0] + L"." + n[1], 0, 0, 0, 0, 1},
        {gkOutline, 3, 2, 4, L"(" + n[2] + L")", 0, -432, 720},
        {gkOutline, 3, 8, 2, n[8] + L".", 0, -144, 1584},
        {gkOutline, 4, 0, 1, n[0] + L".", 0, 0, 0},
        {gkOutline, 4, 4, 0, L"(" + n[4] + L")", 0, 0, 2880},
        {gkOutline, 4, 8, 2, L"(" + n[8] + L")", 0, 0, 5760},
    };
    LoadListGallery(false);
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " list " << c.index << " level " << c.level);
        // An assertion rather than an expectation, because At would read past the end of the
        // kind's lists on the next line.
        ASSERT_LT(static_cast<size_t>(c.index), Count(c.kind));
        const TListLevel& level = At(c.kind, c.index).Levels[c.level];
        EXPECT_EQ(c.format, level.NumberFormat);
        if (c.text.empty()) {
            ASSERT_EQ(1u, level.LevelText.size());
            // Symbol fonts may have their characters stored in the private range at 0xF000, so
            // only the low byte is compared: 0xF0B7 and 0xB7 both match 0xB7.
            EXPECT_EQ(c.bullet, level.LevelText[0] & 0xFF);
        } else {
            EXPECT_EQ(c.text, level.LevelText);
        }
        EXPECT_EQ(c.first, level.ParFormat.FirstIndent);
        EXPECT_EQ(c.left, level.ParFormat.LeftIndent);
        EXPECT_EQ(c.justification, level.Justification);
        EXPECT_EQ(c.legal, level.Legal);
    }
}

// A stored gallery that is not RTF, or lacks a kind, gives the built-in one; a complete one is used as it is,
// its defaults clamped to its lists.
TEST_F(ListGalleryTest, OnlyAStoredGalleryWithEveryKindIsUsed) {
    // List 1 is a bullet and list 2 a decimal number with a colon. In the level text the first
    // byte is the length and \'00 the placeholder, so "\0:" has length 2.
    const std::string simple =
        "{\\list\\listsimple1{\\listlevel\\levelnfc23{\\leveltext\\'01*;}\\fi-360\\li720}\\listid1}"
        "{\\list\\listsimple1{\\listlevel\\levelnfc0{\\leveltext\\'02\\'00:;}\\fi-360\\li720}\\listid2}";
    std::string outline = "{\\list";
    // An outline list has a level group for each of its levels and no \listsimple1. The ">" after
    // the number appears in no built-in list, which lets the test recognise the stored gallery
    // later.
    for (int i = 0; i < kListLevelCount; ++i) outline += "{\\listlevel\\levelnfc4{\\leveltext\\'02\\'00>;}}";
    outline += "\\listid3}";
    // Wraps the lists in a whole document and adds one override for each list id from 1 to count.
    // The count must match the lists passed in: 2 for the simple ones alone, 3 with the outline.
    const auto rtf = [](const std::string& lists, int count) {
        std::string overrides;
        for (int i = 1; i <= count; ++i)
            overrides += "{\\listoverride\\listid" + std::to_string(i) + "\\listoverridecount0\\ls" +
                         std::to_string(i) + "}";
        return "{\\rtf1\\ansi{\\*\\listtable" + lists + "}{\\*\\listoverridetable" + overrides + "}\\pard\\par}";
    };
    struct TCase {
        const char* name;
        std::string stored;
        size_t bulleted, numbered, outlines;
    };
    const TCase cases[] = {
        {"not RTF", "these are no lists", 8, 7, 5},
        {"no outline list", rtf(simple, 2), 8, 7, 5},
        {"every kind", rtf(simple + outline, 3), 1, 1, 1},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this the gallery of the previous row would still be loaded when the stored text
        // changes.
        FreeListGallery();
        gStored = c.stored;
        // 500 is beyond the end of every kind, in the built-in gallery as in the stored one, so
        // each row also checks that all three defaults fall back to 0.
        Options().internal.defBulList = Options().internal.defNumList = Options().internal.defOutlList = 500;
        LoadListGallery(false);
        EXPECT_EQ(c.bulleted, Count(gkBulleted));
        EXPECT_EQ(c.numbered, Count(gkNumbered));
        EXPECT_EQ(c.outlines, Count(gkOutline));
        for (int kind = 0; kind < kGalleryKindCount; ++kind) EXPECT_EQ(0, GalleryDefault(kind)) << kind;
    }
    // The last row's gallery is still loaded here. The built-in outline has "\0)" at this level,
    // so the ">" shows that the stored list itself was used, which the count alone would not.
    EXPECT_EQ(std::wstring(L"\0>", 2), At(gkOutline, 0).Levels[0].LevelText);
    // Restoring the default gallery passes the stored one by.
    FreeListGallery();
    // gStored still holds the complete gallery with a single outline list, so five outlines can
    // only come from the built-in one.
    LoadListGallery(true);
    EXPECT_EQ(5u, Count(gkOutline));
}

// Three bullet pictures give three more bulleted lists after the eighth, each with a hanging indent that holds
// 105 % of its picture.
TEST_F(ListGalleryTest, BulletPicturesAddBulletedListsWithRoomForThePicture) {
    // Kept in the fixture so that TearDown removes the folder even when an assertion ends the test
    // early.
    folder_ = CreateTempSubfolder();
    ASSERT_FALSE(folder_.empty());
    gClipFolder = folder_ + "Clips";
    const std::string bullets = gClipFolder + "\\Images\\Bullets\\";
    // CreateDirectoryA makes one level at a time, so the folders are created from the outermost
    // inwards.
    ASSERT_TRUE(CreateDirectoryA(gClipFolder.c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryA((gClipFolder + "\\Images").c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryA(bullets.c_str(), nullptr));
    WriteBitmap(bullets + "a.bmp", 12, 12);   // fits the indent as it is
    WriteBitmap(bullets + "b.bmp", 40, 20);   // 600 twips: three steps
    WriteBitmap(bullets + "c.bmp", 100, 30);  // 1500 twips
    // The text file must not become a list: 8 built-in and 3 pictures make the 11 expected below.
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // gallery loads.
    std::ofstream(bullets + "notes.txt") << "not a picture";
    LoadListGallery(false);
    ASSERT_EQ(11u, Count(gkBulleted));
    EXPECT_EQ(7u, Count(gkNumbered));
    for (int i = 0; i < 11; ++i) {
        const TListLevel& level = At(gkBulleted, i).Levels[0];
        SCOPED_TRACE(i);
        ASSERT_EQ(i >= 8, level.PictureBullet != nullptr);
        if (!level.PictureBullet) continue;
        const int32_t width = level.PictureBullet->Props->NaturalWidth;
        // Both sides are multiplied out to avoid fractions, in 64 bits so that the products cannot
        // overflow. The 40 pixel picture just fits: 630 * 100 = 63000 and 600 * 105 = 63000. The
        // first indent is negative because it hangs, hence the minus sign.
        EXPECT_GE(-int64_t{level.ParFormat.FirstIndent} * 100, int64_t{width} * 105);
        // The built-in lists have 720 - 360 = 360. When the hanging indent grows, the left indent
        // has to grow by the same amount: for a first indent of -630 it must be 990.
        EXPECT_EQ(360, level.ParFormat.LeftIndent + level.ParFormat.FirstIndent) << "the text stays put";
    }
    // 12 pixels are 180 twips, and 105 % of that is 189, so the usual 360 is enough. The next
    // picture needs 630, which is 360 and three steps of 90.
    EXPECT_EQ(-360, At(gkBulleted, 8).Levels[0].ParFormat.FirstIndent);
    EXPECT_EQ(-630, At(gkBulleted, 9).Levels[0].ParFormat.FirstIndent);
    // The pictures come right after the resource's bulleted lists in the gallery's own order too.
    EXPECT_EQ(ListGallery().doc->AutoLists[8], &At(gkBulleted, 8));
}

TEST_F(ListGalleryTest, TheStoredTextReadsBackAsTheSameGallery) {
    // This must come before the first load, as it checks the answer for a gallery that is not
    // there.
    EXPECT_EQ("", ListGalleryText()) << "nothing to store while not loaded";
    LoadListGallery(false);
    const std::string text = ListGalleryText();
    // Searching backwards from position 0 can only match at the very start, so this is a test for
    // the prefix.
    ASSERT_EQ(0u, text.rfind("{\\rtf1", 0));
    EXPECT_EQ(std::string::npos, text.find("\\\r")) << "line-end paragraphs are written as \\par";
    EXPECT_EQ(std::string::npos, text.find("\\\n"));
    // text is a copy of its own, so the gallery can be freed and then rebuilt from nothing but
    // that text.
    FreeListGallery();
    gStored = text;
    LoadListGallery(false);
    EXPECT_EQ(8u, Count(gkBulleted));
    EXPECT_EQ(7u, Count(gkNumbered));
    ASSERT_EQ(5u, Count(gkOutline));
    // The length is 8 for "Section " with its space, then a placeholder, a full stop and a
    // placeholder: 11. It has to be given because the first placeholder is a zero character.
    EXPECT_EQ(std::wstring(L"Section \0.\1", 11), At(gkOutline, 3).Levels[1].LevelText);
    EXPECT_EQ(1, At(gkOutline, 3).Levels[1].Legal);
}

// Adding keeps the kinds grouped in the gallery's own order; an identical list is found; every change marks
// the gallery as the user's, and restoring gives the built-in one back.
TEST_F(ListGalleryTest, AddedListsJoinTheirKindAndRestoringForgetsThem) {
    LoadListGallery(false);
    TAutoList numbered;
    numbered.Assign(At(gkNumbered, 2));
    // Lists are compared by content: a separate copy finds the gallery's own list. Changing the
    // start number alone is enough for the copy to match nothing.
    EXPECT_EQ(&At(gkNumbered, 2), FindGalleryList(numbered));
    numbered.Levels[0].StartNumber = 5;
    EXPECT_EQ(nullptr, FindGalleryList(numbered));
    TAutoList* added = AddToGallery(numbered);
    ASSERT_NE(added, nullptr);
    // The gallery stores a copy, so the local list can go out of scope without leaving a dangling
    // entry behind.
    EXPECT_NE(added, &numbered);
    EXPECT_EQ(8u, Count(gkNumbered));
    EXPECT_EQ(added, &At(gkNumbered, 7));
    EXPECT_EQ(added, FindGalleryList(numbered));
    TList& order = ListGallery().doc->AutoLists;
    // The bulleted lists take positions 0 to 7 and the seven numbered ones 8 to 14, so the new
    // list gets 15 and the outlines move on to begin at 16.
    EXPECT_EQ(15, order.IndexOf(added)) << "after the last numbered list, before the outlines";
    EXPECT_NE(0u, Options().internal.flags & kInternalGalleryCustomised);

    // Restoring replaces the gallery's lists, so added and order are not used after this line.
    RestoreDefaultGallery();
    EXPECT_EQ(7u, Count(gkNumbered));
    EXPECT_EQ(0u, Options().internal.flags & kInternalGalleryCustomised);
}

TEST_F(ListGalleryTest, TheDefaultCannotBeDeletedAndStaysWithItsListWhenOthersGoOrMove) {
    LoadListGallery(false);
    TAutoList* chosen = &At(gkBulleted, 3);
    SetGalleryDefault(chosen);
    EXPECT_EQ(3, GalleryDefault(gkBulleted));
    EXPECT_EQ("The selected list cannot be deleted because it is the default simple bulleted list in the List "
              "Gallery.",
              GalleryDeleteRefusal(*chosen));
    EXPECT_FALSE(DeleteGalleryList(chosen));
    EXPECT_EQ(8u, Count(gkBulleted));

    EXPECT_EQ("", GalleryDeleteRefusal(At(gkBulleted, 1)));
    // The deleted list stands before the default, so the default's index has to drop from 3 to 2.
    // An unchanged index would now name the list's neighbour.
    EXPECT_TRUE(DeleteGalleryList(&At(gkBulleted, 1)));
    EXPECT_EQ(7u, Count(gkBulleted));
    EXPECT_EQ(chosen, DefaultGalleryList(gkBulleted)) << "the default follows its list";

    // Moving: the kind's ends refuse, the default follows, the gallery's own order changes with it.
    EXPECT_FALSE(MoveGalleryList(&At(gkBulleted, 0), -1));
    EXPECT_FALSE(MoveGalleryList(&At(gkBulleted, 6), 1));
    TList& order = ListGallery().doc->AutoLists;
    const int before = order.IndexOf(chosen);
    EXPECT_TRUE(MoveGalleryList(chosen, -1));
    EXPECT_EQ(chosen, DefaultGalleryList(gkBulleted));
    EXPECT_EQ(before - 1, order.IndexOf(chosen));
    // After the move above the chosen list is at 1. Moving the list at 0 down swaps the two, so
    // the default's index must become 0 even though the default was not the list being moved.
    TAutoList* right = &At(gkBulleted, 0);
    EXPECT_TRUE(MoveGalleryList(right, 1));
    EXPECT_EQ(chosen, &At(gkBulleted, 0));
    EXPECT_EQ(chosen, DefaultGalleryList(gkBulleted)) << "moved by its neighbour";
    EXPECT_TRUE(IsGalleryDefault(chosen));
    EXPECT_FALSE(IsGalleryDefault(right));
}

}  // namespace

namespace {

// One level of a built-in list as the gallery reads it: number format, pattern (a bullet: its character), the
// label's font ("" for none), indents, alignment, legal numbering.
struct TBuiltInLevel {
    int32_t format;
    // Holds the placeholders as characters 0 to 8, so it may contain zero characters and must be
    // built with an explicit length or from N.
    std::wstring text;
    const char* font;
    int32_t first, left;
    int justification = 0, legal = 0;
};
struct TBuiltInList {
    // Compared with the list's ListNumber, and shown in the trace when a check fails.
    int32_t id;
    int kind;
    std::vector<TBuiltInLevel> levels;  // one for a simple list, nine for an outline
};

// Takes the level counted from 1 and gives the placeholder counted from 0: N(1) is the character 0
// and N(9) the character 8. The constructor with a count is needed so that N(1) has length 1 and
// is not empty.
std::wstring N(int level) {
    return std::wstring(1, static_cast<wchar_t>(level - 1));
}
// Format 23 marks a bullet, and the test then compares only the character's low byte. Alignment
// and legal numbering are left at 0.
TBuiltInLevel Bullet(wchar_t c, const char* font, int32_t first = -360, int32_t left = 720) {
    return {23, std::wstring(1, c), font, first, left};
}
TBuiltInLevel Number(int32_t format, std::wstring text, int justification = 0) {
    return {format, std::move(text), "", -360, 720, justification};
}

// The table is compared with the gallery by position, so its order matters and does not follow the
// ids: 65555 stands fifth, between 65539 and 65540. There are 15 simple lists, followed by the 5
// outlines.
std::vector<TBuiltInList> BuiltInLists() {
    std::vector<TBuiltInList> lists = {
        {65536, gkBulleted, {Bullet(0xB7, "Symbol")}},    {65537, gkBulleted, {Bullet(0xB0, "Symbol")}},
        {65538, gkBulleted, {Bullet(0xA7, "Wingdings")}}, {65539, gkBulleted, {Bullet(0x71, "Wingdings")}},
        {65555, gkBulleted, {Bullet(0x2D, "Symbol")}},    {65540, gkBulleted, {Bullet(0x76, "Wingdings")}},
        {65541, gkBulleted, {Bullet(0xD8, "Wingdings")}}, {65542, gkBulleted, {Bullet(0xFC, "Wingdings")}},
        {65543, gkNumbered, {Number(0, N(1) + L".")}},    {65544, gkNumbered, {Number(0, N(1) + L")")}},
        {65545, gkNumbered, {Number(1, N(1) + L".", 2)}}, {65546, gkNumbered, {Number(3, N(1) + L".")}},
        {65547, gkNumbered, {Number(4, N(1) + L")")}},    {65548, gkNumbered, {Number(4, N(1) + L".")}},
        {65549, gkNumbered, {Number(2, N(1) + L".", 2)}},
    };
    // These three outlines follow a pattern closely enough to be filled level by level in the loop
    // below. The other two are written out in full.
    TBuiltInList mixed{65550, gkOutline, {}}, legal{65551, gkOutline, {}}, bullets{65552, gkOutline, {}};
    const int32_t legalFirst[] = {-360, -432, -504, -648, -792, -936, -1080, -1224, -1440};
    const int32_t legalLeft[] = {360, 792, 1224, 1728, 2232, 2736, 3240, 3744, 4320};
    const struct {
        wchar_t c;
        const char* font;
    } outlineBullets[] = {{0x76, "Wingdings"}, {0xD8, "Wingdings"}, {0xA7, "Wingdings"},
                          {0xB7, "Symbol"},    {0xA8, "Symbol"},    {0xD8, "Wingdings"},
                          {0xA7, "Wingdings"}, {0xB7, "Symbol"},    {0xA8, "Symbol"}};
    // Grows by one placeholder and a full stop at each level and is never reset, so level 3 of the
    // legal list reads N(1).N(2).N(3). with all the numbers above it.
    std::wstring path;
    for (int k = 1; k <= 9; ++k) {
        const int32_t formats[] = {0, 4, 2};
        // Levels 1 to 3 end in a bracket, 4 to 6 are enclosed in brackets, and 7 to 9 end in a
        // full stop. The format repeats every three levels: level 5 takes index 4 % 3 = 1, which
        // is format 4, and is indented by 360 * 5 = 1800.
        const std::wstring text = k <= 3 ? N(k) + L")" : k <= 6 ? L"(" + N(k) + L")" : N(k) + L".";
        mixed.levels.push_back({formats[(k - 1) % 3], text, "", -360, 360 * k});
        path += N(k) + L".";
        legal.levels.push_back({0, path, "", legalFirst[k - 1], legalLeft[k - 1]});
        bullets.levels.push_back(Bullet(outlineBullets[k - 1].c, outlineBullets[k - 1].font, -360, 360 * k));
    }
    // The second level is the only one in the whole table with legal numbering set, and the only
    // one of this list that shows the number of the level above it.
    const TBuiltInList article{65553, gkOutline,
                               {{1, L"Article " + N(1) + L".", "", 0, 0},
                                {22, L"Section " + N(1) + L"." + N(2), "", 0, 0, 0, 1},
                                {4, L"(" + N(3) + L")", "", -432, 720},
                                {2, L"(" + N(4) + L")", "", -144, 864},
                                {0, N(5) + L")", "", -432, 1008},
                                {4, N(6) + L")", "", -432, 1152},
                                {2, N(7) + L")", "", -288, 1296},
                                {4, N(8) + L".", "", -432, 1440},
                                {2, N(9) + L".", "", -144, 1584}}};
    // No level hangs here. The left indent grows by 720 a level, from 0 at the first to 8 * 720 =
    // 5760 at the ninth.
    const TBuiltInList chapters{65554, gkOutline,
                                {{1, N(1) + L".", "", 0, 0},
                                 {3, N(2) + L".", "", 0, 720},
                                 {0, N(3) + L".", "", 0, 1440},
                                 {4, N(4) + L")", "", 0, 2160},
                                 {0, L"(" + N(5) + L")", "", 0, 2880},
                                 {4, L"(" + N(6) + L")", "", 0, 3600},
                                 {2, L"(" + N(7) + L")", "", 0, 4320},
                                 {4, L"(" + N(8) + L")", "", 0, 5040},
                                 {2, L"(" + N(9) + L")", "", 0, 5760}}};
    // This order gives the outlines positions 15 to 19, so it must match the order in the gallery.
    for (const TBuiltInList& list : {mixed, legal, bullets, article, chapters}) lists.push_back(list);
    return lists;
}

}  // namespace

// Every level of all twenty built-in lists, in gallery order, as the RTF reader gives them: the list's id and
// kind, number format, pattern, label font, indents, alignment, legal numbering and what follows the label.
TEST_F(ListGalleryTest, EveryLevelOfEveryBuiltInListIsAsDesigned) {
    LoadListGallery(false);
    TDoc& doc = *ListGallery().doc;
    const std::vector<TBuiltInList> lists = BuiltInLists();
    // An assertion, since the loop below reads the gallery at every index of the table. A missing
    // or extra list stops the test here.
    ASSERT_EQ(static_cast<int>(lists.size()), doc.AutoLists.Count());
    for (size_t i = 0; i < lists.size(); ++i) {
        const TBuiltInList& want = lists[i];
        const auto& list = *static_cast<const TAutoList*>(doc.AutoLists[static_cast<int>(i)]);
        SCOPED_TRACE(testing::Message() << "list " << want.id);
        EXPECT_EQ(want.id, list.ListNumber);
        EXPECT_EQ(want.kind, list.GetListKind());
        EXPECT_EQ(want.kind != gkOutline, list.Simple != 0);
        // Runs over the levels of the table, so only the first level of a simple list is compared
        // and all nine of an outline.
        for (size_t l = 0; l < want.levels.size(); ++l) {
            SCOPED_TRACE(testing::Message() << "level " << l + 1);
            const TBuiltInLevel& w = want.levels[l];
            const TListLevel& level = list.Levels[l];
            EXPECT_EQ(w.format, level.NumberFormat);
            if (w.format == 23) {
                ASSERT_EQ(1u, level.LevelText.size());
                EXPECT_EQ(w.text[0], level.LevelText[0] & 0xFF);
            } else {
                EXPECT_EQ(w.text, level.LevelText);
            }
            const int32_t font = level.CharFormat[cpFont];
            // kUndefined means that the label names no font and is not an index, so it is tested
            // before the font name is looked up. It compares as an empty name, the table's entry
            // for no font.
            EXPECT_EQ(std::string(w.font), font == kUndefined ? std::string() : GetFontEntryName(font));
            EXPECT_EQ(w.first, level.ParFormat.FirstIndent);
            EXPECT_EQ(w.left, level.ParFormat.LeftIndent);
            EXPECT_EQ(w.justification, level.Justification);
            EXPECT_EQ(w.legal, level.Legal);
            // This and the two checks after it are the same for every level, so the values are
            // written here and not in the table.
            EXPECT_EQ(0, level.Follow) << "a tab";
            EXPECT_EQ(1, level.StartNumber);
            EXPECT_EQ(nullptr, level.PictureBullet);
        }
    }
}
