// Batch conversion without its dialog: the files a mask lists (exact extensions, sub-folders first, hidden
// folders left out), the target paths mirroring the source folder, and runs on real files read back: formats
// converted, folders made, the password of encrypted targets asked once, a cancelled password ending the batch.
#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "document/Doc.h"
#include "formats/DocFormat.h"
#include "formats/DocOpen.h"
#include "foundation/files/Files.h"
#include "foundation/files/ProgramFolders.h"
#include "foundation/files/TempFiles.h"
#include "tests/formats/RtfReaderSupport.h"
#include "tools/BatchConversion.h"

namespace {

// The text goes in unescaped, so a backslash or brace in it would count as RTF markup. The texts
// that are read back later are plain words for this reason.
std::string Rtf(const std::string& text) {
    return "{\\rtf1\\ansi " + text + "\\par}";
}

std::unique_ptr<TDoc> Read(const std::string& path) {
    auto doc = std::make_unique<TDoc>(true);
    TDocOpeningOptions options;
    // The format is left to detection, so the FormatId a test checks afterwards was found while
    // opening and not handed in by the test.
    options.FormatId = kFormatDetect;
    options.FileName = path;
    if (!doc->Open(options)) return nullptr;
    doc->CloseFile();
    return doc;
}

// The password callback has no parameter for test state, so its call count and its answer live
// here. SetUp resets both before each test.
int gAsked = 0;
bool gGive = true;
bool Password(std::string& password) {
    ++gAsked;
    // The password is filled in even when the answer is a cancel, so only the return value can
    // tell the batch to stop.
    password = "secret";
    return gGive;
}

class BatchConversionTest : public testing::Test {
protected:
    void SetUp() override {
        root_ = CreateTempSubfolder();
        ASSERT_FALSE(root_.empty());
        // The folder names are appended directly, which relies on the temporary folder's path
        // ending in a backslash.
        src_ = root_ + "src\\";
        dest_ = root_ + "dest\\";
        // Only the source folder is made; the target folder is left for the conversion to create.
        ForceFolder(src_);
        gAsked = 0;
        gGive = true;
    }
    void TearDown() override { DeleteFolderTree(root_); }
    void Put(const std::string& relative, const std::string& bytes) {
        ForceFolder(ExtractFilePath(src_ + relative));
        SaveStringToFile(src_ + relative, bytes);
    }
    std::vector<std::string> Relative(const std::vector<std::string>& files) const {
        std::vector<std::string> names;
        // Cutting by length works because the listed paths all start with src_.
        for (const std::string& f : files) names.push_back(f.substr(src_.size()));
        return names;
    }
    std::string root_, src_, dest_;
};

}  // namespace

TEST_F(BatchConversionTest, MasksTakeExactExtensionsAndSubFoldersComeFirst) {
    // Windows can match "*.doc" against the short name of b.docx as well, so that file checks that
    // the extension is compared exactly. c.DOC checks that case does not matter.
    for (const char* name : {"a.doc", "b.docx", "c.DOC", "x\\y.doc", "x\\z.rtf"}) Put(name, Rtf(name));
    Put("h\\hidden.doc", Rtf("hidden"));
    // The attribute is set on the folder and not on the file inside it, so the file can only be
    // left out by not entering the folder.
    SetFileAttributesA((src_ + "h").c_str(), FILE_ATTRIBUTE_HIDDEN);
    const struct {
        const char* mask;
        bool subfolders;
        std::vector<std::string> expected;
    } cases[] = {
        {"*.doc", false, {"a.doc", "c.DOC"}},
        {"*.doc", true, {"x\\y.doc", "a.doc", "c.DOC"}},
        {"*.docx", true, {"b.docx"}},
        {"*.odt", true, {}},
    };
    for (const auto& c : cases) {
        // The list is new for each case because ListSourceFiles adds to what is already there.
        std::vector<std::string> files;
        ListSourceFiles(src_, c.mask, c.subfolders, files);
        EXPECT_EQ(c.expected, Relative(files)) << c.mask << " " << c.subfolders;
    }
}

TEST_F(BatchConversionTest, TargetPathsMirrorTheSourceFolder) {
    // The third case shows that the source folder is compared without regard to case and that only
    // the last extension is replaced. The fourth lies outside the source folder, so its bare name
    // goes straight into the target folder.
    const struct {
        const char* source;
        const char* extension;
        const char* expected;
    } cases[] = {
        {"C:\\in\\a.doc", ".rtf", "D:\\out\\a.rtf"},
        {"C:\\in\\x\\y.doc", ".rtf", "D:\\out\\x\\y.rtf"},
        {"C:\\IN\\x\\y.tar.doc", ".docx", "D:\\out\\x\\y.tar.docx"},
        {"C:\\elsewhere\\b.odt", ".txt", "D:\\out\\b.txt"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, BatchTargetPath(c.source, "C:\\in\\", "D:\\out\\", c.extension)) << c.source;
    EXPECT_EQ(2, BatchTargetIndex("docx"));
    // An unknown extension gives index 0, not a negative value.
    EXPECT_EQ(0, BatchTargetIndex("nothing"));
}

TEST_F(BatchConversionTest, FilesAreConvertedIntoMirroredFoldersAndReadBack) {
    Put("a.rtf", Rtf("First words"));
    Put("x\\y.rtf", Rtf("Deeper words"));
    Put("z.txt", "Plain words\r\n");
    std::vector<std::string> files;
    ListSourceFiles(src_, "*.rtf", true, files);
    // The second call appends, so the batch runs y.rtf, a.rtf, z.txt; the first status text below
    // depends on that order.
    ListSourceFiles(src_, "*.txt", true, files);
    std::vector<std::string> statuses;
    // A static pointer can be used in a lambda without a capture, which lets the status callback
    // reach the local vector.
    static std::vector<std::string>* seen = nullptr;
    seen = &statuses;
    TBatchCallbacks callbacks;
    callbacks.status = [](const std::string& text) { seen->push_back(text); };
    const TBatchResult result = ConvertFiles(files, src_, dest_, BatchTargetIndex("DOCX"), callbacks);
    EXPECT_EQ(3, result.converted);
    EXPECT_FALSE(result.stopped);
    EXPECT_FALSE(BatchConverting());
    // Three files give three progress texts, and an empty one at the end clears the display.
    ASSERT_EQ(4u, statuses.size());
    EXPECT_EQ("Converting document 1 of 3 (y.rtf) ...", statuses[0]);
    EXPECT_EQ("", statuses.back());

    const struct {
        const char* file;
        const char* text;
    } expected[] = {{"a.docx", "First words"}, {"x\\y.docx", "Deeper words"}, {"z.docx", "Plain words"}};
    for (const auto& e : expected) {
        auto doc = Read(dest_ + e.file);
        ASSERT_TRUE(doc) << e.file;
        EXPECT_EQ(ffWordXml, doc->FormatId) << e.file;
        // Position 0 means that the text begins with the expected words; paragraph ends may still
        // follow them.
        EXPECT_EQ(0u, rtftest::MainText(*doc).find(e.text)) << e.file << ": " << rtftest::MainText(*doc);
    }
}

TEST_F(BatchConversionTest, EncryptedTargetsAskThePasswordOnceACancelEndsTheBatch) {
    Put("a.rtf", Rtf("One"));
    Put("b.rtf", Rtf("Two"));
    std::vector<std::string> files;
    ListSourceFiles(src_, "*.rtf", false, files);
    TBatchCallbacks callbacks;
    callbacks.askPassword = Password;
    TBatchResult result = ConvertFiles(files, src_, dest_, BatchTargetIndex("COD"), callbacks);
    EXPECT_EQ(2, result.converted);
    EXPECT_EQ(1, gAsked);
    EXPECT_TRUE(FileExists(dest_ + "a.cod"));
    EXPECT_TRUE(FileExists(dest_ + "b.cod"));

    // The first run's files are removed so that they cannot be mistaken for output of the
    // cancelled run.
    DeleteFolderTree(dest_);
    gAsked = 0;
    gGive = false;
    result = ConvertFiles(files, src_, dest_, BatchTargetIndex("COD"), callbacks);
    EXPECT_TRUE(result.stopped);
    EXPECT_EQ(0, result.converted);
    EXPECT_EQ(1, gAsked);
    // The cancel comes before the first target is written, so not even a.cod exists.
    EXPECT_FALSE(FileExists(dest_ + "a.cod"));
}

TEST_F(BatchConversionTest, AFileGoneSinceTheListingIsSkipped) {
    Put("a.rtf", Rtf("One"));
    // The list is written by hand, since a real listing would not return a file that is not there.
    const std::vector<std::string> files = {src_ + "gone.rtf", src_ + "a.rtf"};
    const TBatchResult result = ConvertFiles(files, src_, dest_, BatchTargetIndex("TXT"), {});
    EXPECT_EQ(1, result.converted);
    EXPECT_FALSE(result.stopped);
    auto doc = Read(dest_ + "a.txt");
    ASSERT_TRUE(doc);
    EXPECT_EQ(0u, rtftest::MainText(*doc).find("One"));
}
