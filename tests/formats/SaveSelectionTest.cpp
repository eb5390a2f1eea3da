// Parts of a document written to files of their own: the selection through the document or a scratch copy, the
// title and password that apply to the selection's file only, clip names from the text, the clip library
// folder's guard, and the names a new document is proposed from its text.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "SaveCommandsSupport.h"
#include "formats/DocFileServices.h"
#include "formats/save/SaveSelection.h"
#include "foundation/files/Files.h"
#include "foundation/OptionsScope.h"
#include "foundation/files/ProgramFolders.h"

using namespace formatstest;
using namespace savetest;

namespace {

// The tests count characters in this text. In paragraph 0 "Hello" is 0 to 5, "world" 6 to 11 and
// "Second one here." 13 to 29; in paragraph 1 "Next" is 0 to 4.
const char kText[] = "{\\rtf1\\ansi Hello world. Second one here.\\par Next par\\par}";

// Paragraph and character of the start, then of the end. The end is exclusive: 6 to 11 selects the
// five letters of "world".
TDocRangeRec Range(int32_t p0, int32_t c0, int32_t p1, int32_t c1) {
    TDocRangeRec r{};
    r.StartPos.ParIndex = p0;
    r.StartPos.CharIndex = c0;
    r.EndPos.ParIndex = p1;
    r.EndPos.CharIndex = c1;
    return r;
}

// The first range replaces the selection and the rest are added to it. The list must not be empty,
// since its front is read unchecked.
void SelectRanges(TDoc& doc, const std::vector<TDocRangeRec>& ranges) {
    const TDocRangeRec& first = ranges.front();
    doc.Selection->SetSingleRange(first.StartPos.ParIndex, first.StartPos.CharIndex, first.EndPos.ParIndex,
                                  first.EndPos.CharIndex);
    for (size_t i = 1; i < ranges.size(); ++i) doc.Selection->Add(ranges[i]);
}

// A scratch folder beside the tests, removed with what the test left in it.
class TScratchFolder {
public:
    explicit TScratchFolder(const std::string& name) {
        path_ = GetCurrentFolder();
        AddTrailingBackslash(path_);
        path_ += name + "-" + std::to_string(GetCurrentProcessId());
        // Clears what an earlier run with the same process id may have left, so the folder starts
        // empty.
        Remove(path_);
        CreateDirectoryA(path_.c_str(), nullptr);
        path_ += "\\";
    }
    // Path() ends in a backslash for appending names; it is cut off here because Remove adds its
    // own.
    ~TScratchFolder() { Remove(path_.substr(0, path_.size() - 1)); }
    const std::string& Path() const { return path_; }

private:
    // Empties the folder depth first, because RemoveDirectoryA takes only empty folders. A folder
    // that does not exist is no error: the search finds nothing and the removal fails quietly.
    static void Remove(const std::string& folder) {
        WIN32_FIND_DATAA data;
        HANDLE h = FindFirstFileA((folder + "\\*").c_str(), &data);
        if (h != INVALID_HANDLE_VALUE) {
            do {
                const std::string name = data.cFileName;
                // Without this the recursion would enter the folder itself again and climb into
                // its parent.
                if (name == "." || name == "..") continue;
                const std::string full = folder + "\\" + name;
                if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                    Remove(full);
                else
                    DeleteFileA(full.c_str());
            } while (FindNextFileA(h, &data));
            // Closed before the removal below, since an open search can keep the folder in use.
            FindClose(h);
        }
        RemoveDirectoryA(folder.c_str());
    }
    std::string path_;
};

int gScratchCalls = 0;
// Stands in for the service that copies a selection into a document. Its text occurs nowhere in
// kText, so the written file shows which way the selection went. The caller takes ownership of the
// released document.
TDoc* ScratchCopy(TDoc&) {
    ++gScratchCalls;
    return rtftest::ReadRtfText("{\\rtf1\\ansi scratch copy\\par}").Doc.release();
}

// Drops a leading UTF-8 byte order mark, so a comparison does not depend on whether one was
// written. The rfind from position 0 looks at the start of the string alone.
std::string WithoutMark(const std::string& bytes) {
    return bytes.rfind("\xEF\xBB\xBF", 0) == 0 ? bytes.substr(3) : bytes;
}

}  // namespace

TEST(SaveSelection, OneRangeIsWrittenDirectlyOthersThroughAScratchCopy) {
    struct Case {
        const char* name;
        std::vector<TDocRangeRec> ranges;
        bool scratchInstalled;
        int scratchCalls;
        std::string text;
    };
    // A range drawn from 11 back to 6 gives the same "world" as one drawn forwards. Two ranges
    // need the scratch copy; without that service the first range alone is written, hence "Hello".
    const std::vector<Case> cases = {
        {"one range", {Range(0, 6, 0, 11)}, true, 0, "world"},
        {"one range drawn backwards", {Range(0, 11, 0, 6)}, true, 0, "world"},
        {"two ranges", {Range(0, 0, 0, 5), Range(1, 0, 1, 4)}, true, 1, "scratch copy"},
        {"two ranges, no scratch copy at hand", {Range(0, 0, 0, 5), Range(1, 0, 1, 4)}, false, 0, "Hello"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TSaveEnvironment env;
        TSaveCommandServices s = Answers<TSaveCommandServices>();
        s.selectionDocument = c.scratchInstalled ? ScratchCopy : nullptr;
        TSeamScope<TSaveCommandServices> scratch(s);
        TDocFile own("", ".rtf"), target("-", ".txt");
        auto doc = DocAtFile(kText, own.Path());
        // Taken before the save, to show at the end that the document's own file was not
        // rewritten.
        const std::string ownBytes = FileBytes(own.Path());
        doc->SetModified(true);
        doc->TextEncoding = 0;
        doc->LineBreaks = 2;
        SelectRanges(*doc, c.ranges);
        gScratchCalls = 0;
        {
            TSaveDialogScript dialogs({});
            EXPECT_TRUE(SaveSelectionToFile(*doc, target.Path(), ffPlainText));
        }
        EXPECT_EQ(gScratchCalls, c.scratchCalls);
        EXPECT_EQ(WithoutMark(FileBytes(target.Path())), c.text);
        // From here on: writing a selection is not a save of the document. It keeps its name, its
        // open file, its modified state and its text settings.
        EXPECT_EQ(doc->FileName, own.Path());
        EXPECT_NE(doc->FileHandle, nullptr);
        EXPECT_TRUE(doc->Modified);
        EXPECT_EQ(doc->TextEncoding, 0);
        EXPECT_EQ(doc->LineBreaks, 2);
        EXPECT_EQ(FileBytes(own.Path()), ownBytes);
    }
}

// The encoding chosen for the selection's file is that file's only.
TEST(SaveSelection, AnEncodingChosenForTheSelectionIsNotKept) {
    TSaveEnvironment env;
    TDocFile own("", ".rtf"), target("-", ".txt");
    auto doc = DocAtFile(kText, own.Path());
    doc->TextEncoding = 0;
    SelectRanges(*doc, {Range(0, 6, 0, 11)});
    TDocDialogServices d = Answers<TDocDialogServices>();
    // Replaces the encoding question. The preview must start with the selected "world" and not
    // with the document's "Hello"; the answer 2 differs from the document's own 0, so a leak would
    // be seen.
    d.chooseSaveEncoding = [](const std::wstring& preview, int32_t& encoding, uint8_t&, int32_t) {
        EXPECT_EQ(preview.substr(0, 5), L"world");
        encoding = 2;
        return true;
    };
    TSeamScope<TDocDialogServices> dialogs(d);
    // With -1 no encoding is preset, and the question is put to the user.
    Options().loadSave.txtEncoding = -1;
    EXPECT_TRUE(SaveSelectionToFile(*doc, target.Path(), ffPlainText));
    // The length is given because the text contains zero bytes, at which a plain literal would
    // end. Two bytes of mark and five characters of two bytes each make 12.
    EXPECT_EQ(FileBytes(target.Path()), std::string("\xFF\xFEw\0o\0r\0l\0d\0", 12));
    EXPECT_EQ(doc->TextEncoding, 0);
}

TEST(SaveSelection, SaveSelectionAsGivesTheFileItsOwnTitleAndRefusesOpenDocuments) {
    struct Case {
        const char* name;
        bool ontoOwnPath;
        bool written;
    };
    for (const Case& c : std::vector<Case>{{"new file", false, true}, {"the document's own file", true, false}}) {
        SCOPED_TRACE(c.name);
        TSaveEnvironment env;
        TDocFile own("", ".rtf"), target("-", ".rtf");
        auto doc = DocAtFile(kText, own.Path());
        // Registers the document as open under its own path, which is what makes choosing that
        // path an attempt to overwrite an open document.
        TSaveEnvironment::gOpen = {{own.Path(), doc.get()}};
        const std::string ownBytes = FileBytes(own.Path());
        // Title and password are set to values the selection's file must not take over and the
        // document must have back afterwards.
        doc->DocProps.Title = L"Kept title";
        doc->Password = "kept";
        doc->SetModified(true);
        // Selects "Second one here."; the title expected in the new file is this sentence without
        // its full stop.
        SelectRanges(*doc, {Range(0, 13, 0, 29)});
        Options().internal.saveSelAsDefDocFmt = ffOpenDocument;  // cannot be saved: proposes RTF
        TMessageCapture messages(mrOK);
        {
            TSaveDialogScript dialogs({{c.ontoOwnPath ? own.Path() : target.Path(), ffRtf}});
            FileSaveSelectionAs(*doc);
            // One request in both cases: a refused path ends the command here, whereas adding to
            // the clip library asks again.
            ASSERT_EQ(dialogs.Requests().size(), 1u);
            EXPECT_EQ(dialogs.Requests()[0].Title, "Save Selection As");
            EXPECT_EQ(dialogs.Requests()[0].FileName.substr(dialogs.Requests()[0].FileName.size() - 4), ".rtf");
            EXPECT_EQ(dialogs.Requests()[0].FormatId, ffRtf);
        }
        const std::string written = FileBytes(target.Path());
        if (c.written) {
            EXPECT_TRUE(messages.Texts().empty());
            EXPECT_NE(written.find("Second one here"), std::string::npos);
            EXPECT_NE(written.find("{\\title Second one here}"), std::string::npos);
            EXPECT_EQ(written.find("Hello"), std::string::npos);
            // The chosen format is remembered after a successful write; the refused case below
            // keeps the old setting.
            EXPECT_EQ(Options().internal.saveSelAsDefDocFmt, ffRtf);
        } else {
            ASSERT_EQ(messages.Texts().size(), 1u);
            EXPECT_EQ(messages.Texts()[0].rfind("You cannot overwrite open documents.", 0), 0u);
            // "<missing>" is what FileBytes gives for a file that does not exist, so nothing was
            // written to the other path either.
            EXPECT_EQ(written, "<missing>");
            EXPECT_EQ(Options().internal.saveSelAsDefDocFmt, ffOpenDocument);
        }
        EXPECT_EQ(FileBytes(own.Path()), ownBytes);
        EXPECT_TRUE(doc->DocProps.Title == L"Kept title");
        EXPECT_EQ(doc->Password, "kept");
        EXPECT_EQ(doc->FileName, own.Path());
        EXPECT_TRUE(doc->Modified);
    }
}

TEST(SaveSelection, ClipNamesComeFromTheSentenceAtTheSelection) {
    struct Case {
        const char* text;
        int32_t from, to;
        const char* name;
    };
    const std::string longWords(70, 'w');
    // The name ends with the sentence or the selection, whichever comes first: 0 to 41 stops at
    // the full stop, 0 to 10 at "for". Characters unfit for a file name become spaces, so the
    // colon before a space leaves two. Marks at either end are dropped, and text of nothing but
    // marks gives an empty name.
    const std::vector<Case> cases = {
        {"Budget for 2024: final figures. More text", 0, 41, "Budget for 2024  final figures"},
        {"Budget for 2024: final figures. More text", 0, 10, "Budget for"},
        {"Budget for 2024: final figures. More text", 32, 41, "More text"},
        {"Budget for 2024: final figures. More text", 5, 5, ""},
        {"\\'84Quoted\\'93 words/here?! Then", 0, 31, "Quoted  words here"},
        {"... !!!", 0, 7, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto read = rtftest::ReadRtfText(std::string("{\\rtf1\\ansi ") + c.text + "\\par}");
        ASSERT_TRUE(read.Ok);
        SelectRanges(*read.Doc, {Range(0, c.from, 0, c.to)});
        EXPECT_EQ(ProposeClipName(*read.Doc), c.name);
    }
    auto read = rtftest::ReadRtfText("{\\rtf1\\ansi " + longWords + " end\\par}");
    // The range takes in the 70 letters and " end", 74 characters; the name is cut to its first
    // 50.
    SelectRanges(*read.Doc, {Range(0, 0, 0, 74)});
    EXPECT_EQ(ProposeClipName(*read.Doc), longWords.substr(0, 50));
}

namespace {

// The clip folder service is a function without arguments, so the test passes its folder through
// this variable and must set it before the command runs.
std::string gClipFolder;
std::string ClipFolderOfTest() {
    return gClipFolder;
}

}  // namespace

TEST(SaveSelection, ClipsStayInsideTheClipLibraryFolder) {
    TSaveEnvironment env;
    TScratchFolder root("clipstest");
    gClipFolder = root.Path() + "Clips";
    // A sibling whose path starts with the same letters as the library folder. A check that
    // compared just the beginning of the path would accept it.
    CreateDirectoryA((root.Path() + "Clips2").c_str(), nullptr);
    CreateDirectoryA(gClipFolder.c_str(), nullptr);
    CreateDirectoryA((gClipFolder + "\\Mine").c_str(), nullptr);
    TDocFileServices files = Answers<TDocFileServices>();
    files.clipLibraryFolder = ClipFolderOfTest;
    TSeamScope<TDocFileServices> clipScope(files);
    // No remembered subfolder, so the first proposal lies in the library folder itself.
    Options().misc.addTextClipFolder.clear();

    auto read = rtftest::ReadRtfText("{\\rtf1\\ansi ... !!!\\par}");
    TDoc& doc = *read.Doc;
    // The selection is all punctuation and yields no name, which makes the command fall back to
    // "Clip" and a number. As "Clip 1.rtf" is taken, 2 is proposed.
    SelectRanges(doc, {Range(0, 0, 0, 7)});
    SaveStringToFile(gClipFolder + "\\Clip 1.rtf", "taken");
    const std::string inside = gClipFolder + "\\Mine\\dots.rtf";
    TMessageCapture messages(mrOK);
    {
        // The first answer lies outside the library and is refused with a message, after which the
        // dialog comes up again and takes the second answer.
        TSaveDialogScript dialogs({{root.Path() + "Clips2\\dots.rtf", ffRtf}, {inside, ffRtf}});
        FileAddToClipLibrary(doc);
        ASSERT_EQ(dialogs.Requests().size(), 2u);
        EXPECT_EQ(dialogs.Requests()[0].Title, "Add To Clip Library");
        EXPECT_EQ(dialogs.Requests()[0].FileName, gClipFolder + "\\Clip 2.rtf") << "the first free name";
    }
    ASSERT_EQ(messages.Texts().size(), 1u);
    EXPECT_EQ(messages.Texts()[0], "Clips must be saved to the \"" + gClipFolder + "\" folder, or any of its subfolders.");
    EXPECT_EQ(FileBytes(root.Path() + "Clips2\\dots.rtf"), "<missing>");
    EXPECT_EQ(FileBytes(inside).rfind("{\\rtf1", 0), 0u);
    EXPECT_EQ(Options().misc.recentClip, inside);
    // The recent clip is kept as a full path, the folder as the part below the library folder.
    EXPECT_EQ(Options().misc.addTextClipFolder, "Mine");
    // The test did not create these two folders; adding a clip does.
    EXPECT_TRUE(FolderExists(gClipFolder + "\\Images"));
    EXPECT_TRUE(FolderExists(gClipFolder + "\\Tables"));
    {
        TSaveDialogScript dialogs({});
        FileAddToClipLibrary(doc);
        ASSERT_EQ(dialogs.Requests().size(), 1u);
        // The free number is looked for in the proposed folder: "Clip 1.rtf" is taken in the
        // library folder but not in Mine.
        EXPECT_EQ(dialogs.Requests()[0].FileName, gClipFolder + "\\Mine\\Clip 1.rtf") << "the remembered folder";
    }
}

TEST(SaveSelection, ANewDocumentIsProposedANameFromItsText) {
    struct Case {
        uint32_t option;
        const char* expected;
    };
    for (const Case& c : std::vector<Case>{{0x02, "Hello world.rtf"}, {0, nullptr}}) {
        TSaveEnvironment env;
        // Changes the one bit under test and leaves the other load and save flags as they are.
        Options().loadSave.flags = (Options().loadSave.flags & ~0x02u) | c.option;
        auto read = rtftest::ReadRtfText(kText);
        TDoc& doc = *read.Doc;
        doc.FileName = GetCurrentFolder() + "\\Doc7.rtf";
        doc.SetStateFlag(50, true);
        {
            TSaveDialogScript dialogs({});
            // The empty script cancels the dialog, so nothing is saved and the proposed name is
            // all there is to check.
            EXPECT_EQ(FileSaveAs(doc, doc.FileName, true), scNotSaved);
            ASSERT_EQ(dialogs.Requests().size(), 1u);
            // With the option on, the name is the first sentence without its full stop. A null
            // expectation stands for the name the document already had.
            EXPECT_EQ(ExtractFileName(dialogs.Requests()[0].FileName), c.expected ? c.expected : "Doc7.rtf");
        }
    }
}

TEST(SaveSelection, EverySaveCountsAndSaveAsWithTheDialogStartsAgain) {
    TSaveEnvironment env;
    TDocFile own("", ".rtf"), other("-", ".rtf");
    auto doc = DocAtFile(kText, own.Path());
    doc->DocProps.Auto.RevisionNumber = 4;
    // Saving under a given path without the dialog counts on from 4 to 5, as an ordinary save does
    // from 5 to 6.
    EXPECT_EQ(FileSaveAs(*doc, own.Path(), false), scSaved);
    EXPECT_EQ(doc->DocProps.Auto.RevisionNumber, 5);
    doc->SetModified(true);
    EXPECT_EQ(FileSave(*doc), scSaved);
    EXPECT_EQ(doc->DocProps.Auto.RevisionNumber, 6);
    TSaveDialogScript dialogs({{other.Path(), ffRtf}});
    EXPECT_EQ(FileSaveAs(*doc, own.Path(), true), scSaved);
    EXPECT_EQ(doc->DocProps.Auto.RevisionNumber, 1);
    // The number must be reset before the file is written, since the new file itself has to carry
    // version 1.
    EXPECT_NE(FileBytes(other.Path()).find("\\version1"), std::string::npos);
}

namespace {

// A 100 x 50 pixel PNG.
const char kPngHex[] =
    "89504e470d0a1a0a0000000d49484452000000640000003208020000002557e9e9000000554944415478daedd0410d00000800a1eb"
    "5f5a2be89f8d0434c5910259b264c992850259b264c992850259b264c992850259b264c992850259b264c992850259b264c99285"
    "0259b264c992850259b264c99285828705bfb77596203110030000000049454e44ae426082";

// Three copies of one picture in a single paragraph, each behind a letter of its own, so one
// selection range covers them all.
std::string ThreePictures() {
    const std::string pict = std::string("{\\pict\\pngblip ") + kPngHex + "}";
    return "{\\rtf1\\ansi a" + pict + " b" + pict + " c" + pict + "\\par}";
}

}  // namespace

TEST(SaveSelection, SavePicturesNumbersTheOthersOnFromTheFirstName) {
    struct Case {
        const char* name;
        bool answered;
        std::vector<std::string> written;
    };
    const std::vector<Case> cases = {
        {"the first named Photo7", true, {"Photo7.png", "Photo8.png", "Photo9.png"}},
        {"the first cancelled", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TScratchFolder folder("picturestest");
        TOptionsScope options;
        // Read before the command runs, because a cancelled first picture must leave the index
        // where it was.
        const int32_t firstIndex = Options().internal.savePictIndex;
        auto read = rtftest::ReadRtfText(ThreePictures());
        ASSERT_TRUE(read.Ok);
        TDoc& doc = *read.Doc;
        // Ends one position before the paragraph's length, so all letters and pictures are
        // selected but not the paragraph's last character.
        doc.Selection->SetSingleRange(0, 0, 0, doc.GetParLength(0) - 1);
        {
            std::vector<TSaveDialogScript::Answer> answers;
            if (c.answered) answers.push_back({folder.Path() + "Photo7.png", 5});
            TSaveDialogScript dialogs(answers);
            FileSavePictures(doc);
            EXPECT_EQ(dialogs.Requests().size(), 1u) << "only the first picture asks";
        }
        for (const char* name : {"Photo7.png", "Photo8.png", "Photo9.png"}) {
            const bool expected = std::find(c.written.begin(), c.written.end(), name) != c.written.end();
            // Compares two truths: a listed name must hold a PNG, and an unlisted one must not.
            // After Cancel the other two pictures are not written either.
            EXPECT_EQ(FileBytes(folder.Path() + name).rfind("\x89PNG", 0) == 0, expected) << name;
        }
        // The names used 7, 8 and 9, so the next index is 10.
        EXPECT_EQ(Options().internal.savePictIndex, c.answered ? 10 : firstIndex);
    }
}
