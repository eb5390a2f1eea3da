// The typing pop-ups in a real document window fed real character and key messages: the clip-name list that
// typed asterisks open (over a clip library made on disk), and the word-completion list over completions the
// test hands in. What they list, how the keys move and take their entries, and what closes them.
#include <gtest/gtest.h>

#include <windows.h>

#include <regex>
#include <string>
#include <vector>

#include "docwindow/DocKeysFixture.h"
#include "docwindow/TypingPopupForms.h"
#include "docwindow/TypingPopups.h"
#include "editing/commands/Calculator.h"
#include "editing/paste/Paste.h"
#include "editing/text/InputLanguage.h"
#include "editing/undo/UndoHistory.h"
#include "formats/DocFileServices.h"
#include "foundation/files/Files.h"
#include "foundation/files/ProgramFolders.h"
#include "foundation/files/TempFiles.h"
#include "foundation/OptionsScope.h"
#include "dialogs/bars/CommandBar.h"
#include "framework/controls/Label.h"
#include "framework/controls/ListBox.h"
#include "graphics/Font.h"
#include "tools/clipboard/ClipboardService.h"
#include "tools/clips/ClipLibrary.h"

namespace {

// A global because the file services take a plain function, which cannot reach the fixture. Paths
// are built by simple concatenation, so the folder name has to end in a backslash.
std::string gLibrary;
std::string LibraryFolder() {
    return gLibrary;
}

// Collects the text of message boxes; RecordBox answers OK at once, so no test waits for a user.
std::vector<std::string> gBoxes;
int RecordBox(const std::string& text, TMsgKind, uint16_t) {
    gBoxes.push_back(text);
    return mrOK;
}

// Completions of whatever word is being typed: every word of the list that begins with it.
std::vector<std::string> gWords;
bool Completions(TDoc& doc, std::vector<std::string>& out, int32_t& wordStart) {
    std::string text;
    TDocRangeRec before{};
    // The range ends at the caret, so text after it plays no part in the word.
    SetDocRange(doc.CaretPos.ParIndex, 0, doc.CaretPos.ParIndex, doc.CaretPos.CharIndex, before);
    doc.GetRangeTextInPar(before, text);
    const size_t space = text.find_last_of(' ');
    const std::string typed = space == std::string::npos ? text : text.substr(space + 1);
    // With "see tex" and the caret at 7, typed is "tex" and the word starts at 7 - 3 = 4.
    wordStart = doc.CaretPos.CharIndex - static_cast<int32_t>(typed.size());
    // One letter is too little to complete and gives false. Two or more give true even if no word
    // fits, so the caller must also cope with an empty list.
    if (typed.size() < 2) return false;
    for (const std::string& w : gWords)
        if (w.size() > typed.size() && w.compare(0, typed.size(), typed) == 0) out.push_back(w);
    return true;
}

// A folder path ends in a backslash, which leaves ExtractFileName nothing to return. The backslash
// is cut off, the last name taken and the backslash put back, so that a folder stays
// distinguishable from a file.
std::string FileTitle(const std::string& path) {
    std::string name = ExtractFileName(path);
    if (name.empty()) {  // a folder
        std::string trimmed = path.substr(0, path.size() - 1);
        return ExtractFileName(trimmed) + "\\";
    }
    return name;
}

// Every test gets a fresh clip library on disk and its own service answers, and types into a
// document through posted messages. The globals above carry the data that the service functions
// hand out or record.
class TypingPopupsTest : public keystest::DocKeysFixture {
protected:
    void SetUp() override {
        DocKeysFixture::SetUp();
        gLibrary = CreateTempSubfolder();
        ASSERT_FALSE(gLibrary.empty());
        // "Empty" never gets a file, and "Images" gets one only in the thumbnail test; the other
        // tests count on that.
        for (const char* folder : {"Letters\\", "Abc Folder\\", "Empty\\", "Images\\"})
            CreateDirectoryA((gLibrary + folder).c_str(), nullptr);
        SaveStringToFile(gLibrary + "Letters\\abcdef.rtf", "{\\rtf1\\ansi Dear Sir,\\par}");
        SaveStringToFile(gLibrary + "Letters\\abxy.rtf", "{\\rtf1\\ansi XY\\par}");
        SaveStringToFile(gLibrary + "Abc Folder\\abcclip.txt", "Plain clip");
        SaveStringToFile(gLibrary + "Abc Folder\\zed.txt", "Zed");
        SaveStringToFile(gLibrary + "rootclip.txt", "At the root");
        // This first copy is what TearDown puts back. The second copy is taken after the clipboard
        // service is installed, so it keeps the answers in force by then and changes only the
        // library folder.
        savedFiles_ = Answers<TDocFileServices>();
        InstallClipboardService();  // a clip is pasted from its file through the open frame
        TDocFileServices files = Answers<TDocFileServices>();
        files.clipLibraryFolder = LibraryFolder;
        Install<TDocFileServices>(files);
        savedPopups_ = Install<TTypingPopupServices>({.wordCompletions = Completions});
        Install<TAskUserServices>({RecordBox});
        // The options are global state: the flag bit is added without touching the others, and the
        // recent clip is emptied so that an earlier test's choice cannot influence this one.
        Options().misc.clipFlags |= clfReplaceClipNames;
        Options().misc.recentClip.clear();
        gBoxes.clear();
        gWords.clear();
    }
    void TearDown() override {
        // The pop-ups close first, while the document and the test's services still exist. The
        // library folder goes last, once LibraryFolder is no longer installed and the fixture has
        // been torn down.
        CloseTypingPopups();
        Install<TTypingPopupServices>(savedPopups_);
        Install<TDocFileServices>(savedFiles_);
        DocKeysFixture::TearDown();
        DeleteFolderTree(gLibrary);
    }

    void Chars(const std::string& text) {
        TDocForm* form = FormOf(*doc_);
        // The cast to an unsigned byte keeps a character above 127 from being sign-extended into a
        // wrong WPARAM. All characters are queued first and handled by the single Pump, so the
        // pop-up state is settled on return.
        for (char c : text) PostMessageA(form->Handle(), WM_CHAR, static_cast<uint8_t>(c), 1);
        Pump();
    }
    // A paragraph's text without its properties.
    std::string Plain(int32_t par) const {
        // Removes marks such as "<5=12>" or "<3=-1>" from the dump but leaves "{2}", which is why
        // expected texts below still end with it.
        static const std::regex props("<[0-9]+=-?[0-9]+>");
        return std::regex_replace(doctest::Dump(*doc_->GetPar(par)), props, "");
    }
    std::string AllText() const {
        std::string all;
        for (int32_t i = 0; i < doc_->GetParCount(); ++i) all += Plain(i);
        return all;
    }
    // The highlighted index comes back through the reference. Clip paths are shortened to their
    // titles; completion words are returned as they are.
    std::vector<std::string> Shown(bool clips, int32_t& highlighted) {
        std::vector<std::string> names;
        for (const std::string& path : TypingPopupEntries(clips, highlighted))
            names.push_back(clips ? FileTitle(path) : path);
        return names;
    }

    // Being members, these scopes are built before SetUp runs and destroyed after TearDown, so
    // they are in place for the whole of both.
    TOptionsScope options_;
    TSeamScope<TPasteServices> paste_{Answers<TPasteServices>()};
    TSeamScope<TInputLanguageServices> language_{Answers<TInputLanguageServices>()};
    TSeamScope<TCalculatorServices> calculator_{Answers<TCalculatorServices>()};
    TDocFileServices savedFiles_;
    TTypingPopupServices savedPopups_;
};

TEST_F(TypingPopupsTest, TheMarkerDecidesWhatIsListed) {
    struct TCase {
        const char* typed;
        std::vector<std::string> listed;  // sorted by path; empty: no pop-up
    };
    // The order is that of the full paths, not of the titles: "Abc Folder\abcclip.txt" comes
    // before "Letters\abcdef.rtf". The name is matched as a prefix, so "*abc" leaves out abxy.rtf.
    const TCase cases[] = {
        {"*abc", {"abcclip.txt", "abcdef.rtf"}},  // clips of every folder
        {"*ab", {}},                              // too short
        {"***", {"rootclip.txt"}},                // the current folder: the library itself
        {"**abc", {"Abc Folder\\"}},              // folders
        {"****abc", {}},                          // no marker
        {"see *ABX", {"abxy.rtf"}},               // without case
        {"*zzz", {}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.typed);
        Open({""});
        Chars(c.typed);
        int32_t highlighted = -1;
        EXPECT_EQ(Shown(true, highlighted), c.listed);
        EXPECT_EQ(ClipNamePopupShown(), !c.listed.empty());
        if (!c.listed.empty()) {
            EXPECT_EQ(highlighted, 0);
            ASSERT_NE(ClipNamePopupForm(), nullptr);
            EXPECT_TRUE(IsWindowVisible(static_cast<HWND>(ClipNamePopupForm()->Handle())));
            EXPECT_EQ(GetFocus(), static_cast<HWND>(Form().Handle())) << "the pop-up does not take the focus";
        }
        CloseTypingPopups();
    }
}

TEST_F(TypingPopupsTest, KeysMoveTheHighlightAndEnterInsertsTheClipAsOneStep) {
    Open({"Hello"});
    Caret(0, 5);
    // Two letters after the marker are not enough; the third one opens the list.
    Chars(" *ab");
    EXPECT_FALSE(ClipNamePopupShown());
    Chars("x");  // "*abx": abxy.rtf only
    int32_t highlighted = -1;
    ASSERT_EQ(Shown(true, highlighted), std::vector<std::string>{"abxy.rtf"});
    Chars("*");  // a second marker with nothing after it
    EXPECT_FALSE(ClipNamePopupShown());
    Open({"Hello"});
    Caret(0, 5);
    Chars(" *abc");
    ASSERT_EQ(Shown(true, highlighted), (std::vector<std::string>{"abcclip.txt", "abcdef.rtf"}));
    const TDocPosRec caret = doc_->CaretPos;
    Key(VK_DOWN);
    // Called only to refresh the highlighted index; the returned names are not needed.
    Shown(true, highlighted);
    EXPECT_EQ(highlighted, 1);
    Key(VK_DOWN);  // from the last to the first
    Shown(true, highlighted);
    EXPECT_EQ(highlighted, 0);
    Key(VK_END);
    Shown(true, highlighted);
    EXPECT_EQ(highlighted, 1);
    EXPECT_EQ(CompareDocPos(doc_->CaretPos, caret), 0) << "the keys went to the list, not the caret";
    // The highlight is on entry 1, abcdef.rtf, so the text to look for is "Dear Sir,".
    Key(VK_RETURN);
    EXPECT_FALSE(ClipNamePopupShown());
    // The clip contains a paragraph end and may spread over several paragraphs, so the whole
    // document is searched.
    const std::string text = AllText();
    EXPECT_EQ(text.find("*abc"), std::string::npos) << text;
    EXPECT_NE(text.find("Dear Sir,"), std::string::npos) << text;
    EXPECT_NE(text.find("Hello"), std::string::npos) << text;
    // One undo takes the clip and the typed marker away together.
    doc_->Undo(true);
    const std::string undone = Plain(0);
    EXPECT_EQ(undone.find("Dear Sir,"), std::string::npos) << undone;
    EXPECT_EQ(undone.find("*abc"), std::string::npos) << undone;
}

TEST_F(TypingPopupsTest, EscDeletesTheTypedMarkerAndName) {
    Open({"Text"});
    Caret(0, 4);
    Chars(" **abc");
    ASSERT_TRUE(ClipNamePopupShown());
    Key(VK_ESCAPE);
    EXPECT_FALSE(ClipNamePopupShown());
    // The space typed before the marker stays; only "**abc" is deleted. The form itself outlives
    // the closing, merely hidden, which lets the next line ask for its handle.
    EXPECT_EQ(Plain(0), "Text {2}");
    EXPECT_FALSE(IsWindowVisible(static_cast<HWND>(ClipNamePopupForm()->Handle())));
}

TEST_F(TypingPopupsTest, EnterOnAFolderListsItsClipsAndAnEmptyFolderSaysSo) {
    Open({""});
    Chars("**abc");
    int32_t highlighted = -1;
    ASSERT_EQ(Shown(true, highlighted), std::vector<std::string>{"Abc Folder\\"});
    // Enter on a folder inserts nothing: the list is replaced by the folder's clips and the pop-up
    // stays open for a second choice.
    Key(VK_RETURN);
    EXPECT_EQ(Shown(true, highlighted), (std::vector<std::string>{"abcclip.txt", "zed.txt"}));
    EXPECT_EQ(Plain(0), "**abc{2}") << "the typed name stays until a clip is taken";
    Key(VK_DOWN);
    Key(VK_RETURN);
    EXPECT_EQ(Plain(0).find("**abc"), std::string::npos) << "the name that led to the folder goes";
    EXPECT_NE(Plain(0).find("Zed"), std::string::npos) << Plain(0);

    Open({""});
    Chars("**emp");
    ASSERT_TRUE(ClipNamePopupShown());
    Key(VK_RETURN);
    EXPECT_FALSE(ClipNamePopupShown());
    // The whole vector is compared, so this also shows that opening the folder that has clips
    // brought up no message box.
    EXPECT_EQ(gBoxes, std::vector<std::string>{"This folder is empty."});
}

TEST_F(TypingPopupsTest, AClickASelectionOrACaretKeyClosesThePopups) {
    enum TWay { wClick, wSelection, wLeft, wCancelMode };
    const auto close = [this](TWay way) {
        switch (way) {
        case wClick:
            Form().Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(30, 30));
            Form().Perform(WM_LBUTTONUP, 0, MAKELPARAM(30, 30));
            break;
        case wSelection: doc_->Select(0, 0, 0, 2, 0); break;
        case wLeft: Key(VK_LEFT); break;
        case wCancelMode: SendMessageA(Form().Handle(), WM_CANCELMODE, 0, 0); break;
        }
    };
    for (TWay way : {wClick, wSelection, wLeft, wCancelMode}) {
        SCOPED_TRACE(static_cast<int>(way));
        Open({"Some text"});
        Caret(0, 9);
        // These words cannot interfere with the clip part: the word being typed there is "*abc",
        // which none of them begins with.
        gWords = {"textual", "texture"};
        Chars(" *abc");
        ASSERT_TRUE(ClipNamePopupShown());
        close(way);
        EXPECT_FALSE(ClipNamePopupShown());
        // Closing may have moved the caret, so it returns to the end of the text, one position
        // before the paragraph's full length. The space in " tex" then starts a new word.
        Caret(0, doc_->GetParLength(0) - 1);
        Chars(" tex");
        ASSERT_TRUE(RadedEzavPopupShown());
        close(way);
        EXPECT_FALSE(RadedEzavPopupShown());
    }
}

// A 1 x 1 picture of 24 bits.
std::string TinyBitmap() {
    std::string b = "BM";
    const auto le32 = [&](uint32_t v) {
        // Lowest byte first, as a BMP file stores its numbers: 58 becomes 3A 00 00 00.
        for (int i = 0; i < 4; ++i) b += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    const auto le16 = [&](uint16_t v) {
        b += static_cast<char>(v & 0xFF);
        b += static_cast<char>(v >> 8);
    };
    // The file header takes 14 bytes and the info header 40, so the pixels start at 54. One 24-bit
    // pixel is 3 bytes, padded to a row of 4, which makes 58 in all.
    le32(58), le32(0), le32(54), le32(40), le32(1), le32(1), le16(1), le16(24), le32(0), le32(4), le32(2835),
        le32(2835), le32(0), le32(0);
    // The length has to be given: built from the bare literal, the string would stop at the final
    // zero byte and lose the row's padding.
    b += std::string("\x20\x40\x60\x00", 4);
    return b;
}

TEST_F(TypingPopupsTest, PicturesShowAsThumbnailsAndFoldersWithoutPreview) {
    SaveStringToFile(gLibrary + "Images\\abcpic.bmp", TinyBitmap());
    Open({""});
    Chars("*abc");
    int32_t highlighted = -1;
    ASSERT_EQ(Shown(true, highlighted), (std::vector<std::string>{"abcclip.txt", "abcpic.bmp", "abcdef.rtf"}));
    // The pointer is used again after the pop-up has closed and reopened, so the test depends on
    // the same form object being reused.
    auto* form = static_cast<TReplaceClipFileNameForm*>(ClipNamePopupForm());
    EXPECT_TRUE(form->ShowThumbnails) << "an entry in Images";
    EXPECT_EQ(form->LstBx->GetItemHeight(), 40);
    EXPECT_TRUE(form->PreviewBtn->Visible());
    EXPECT_EQ(form->MainLbl->GetCaption(), "Press Enter to insert highlighted clip:");
    CloseTypingPopups();
    Open({""});
    Chars("**ima");
    ASSERT_EQ(Shown(true, highlighted), std::vector<std::string>{"Images\\"});
    EXPECT_FALSE(form->ShowThumbnails) << "a folder list never";
    EXPECT_FALSE(form->PreviewBtn->Visible());
    EXPECT_EQ(form->MainLbl->GetCaption(), "Press Enter to open highlighted folder:");
}

TEST_F(TypingPopupsTest, AClickIntoTheListKeepsItAndEnterThereTakesTheEntry) {
    Open({"Hi"});
    Caret(0, 2);
    Chars(" *abx");
    ASSERT_TRUE(ClipNamePopupShown());
    auto* form = static_cast<TReplaceClipFileNameForm*>(ClipNamePopupForm());
    HWND list = static_cast<HWND>(form->LstBx->Handle());
    // Focus leaving the document normally closes the pop-up; its own list is the exception,
    // because a user may click or scroll there.
    SetFocus(list);
    Pump();
    EXPECT_TRUE(ClipNamePopupShown()) << "the focus went into the pop-up's own list";
    PostMessageA(list, WM_KEYDOWN, VK_RETURN, 1);
    Pump();
    EXPECT_FALSE(ClipNamePopupShown());
    EXPECT_NE(Plain(0).find("XY"), std::string::npos) << Plain(0);
    EXPECT_EQ(Plain(0).find("*abx"), std::string::npos) << Plain(0);

    // A double click in the list is Enter.
    Chars(" *abx");
    ASSERT_TRUE(ClipNamePopupShown());
    EXPECT_EQ(GetFocus(), static_cast<HWND>(Form().Handle())) << "the keys went back to the document";
    // The point lies in the first row, and "*abx" matches a single clip, so the double click can
    // only take abxy.rtf.
    SendMessageA(list, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(5, 3));
    Pump();
    EXPECT_FALSE(ClipNamePopupShown());
    const std::string twice = AllText();
    EXPECT_EQ(twice.find("*abx"), std::string::npos) << twice;
    // The inner find locates the first "XY" and the outer one starts just behind it, so the check
    // needs two separate copies.
    EXPECT_NE(twice.find("XY", twice.find("XY") + 2), std::string::npos) << "the clip a second time: " << twice;

    // The focus going anywhere else closes the pop-up.
    Show();
    Caret(0, 2);
    Chars(" *abx");
    ASSERT_TRUE(ClipNamePopupShown());
    SetFocus(frame_->Handle());
    Pump();
    EXPECT_FALSE(ClipNamePopupShown());
}

TEST_F(TypingPopupsTest, CompletionsShowOnceAndEnterCompletesTheWord) {
    gWords = {"helium", "hello", "help"};
    Open({""});
    ClearLastDocWindowSound();
    Chars("he");
    int32_t highlighted = -1;
    ASSERT_EQ(Shown(false, highlighted), (std::vector<std::string>{"helium", "hello", "help"}));
    EXPECT_EQ(highlighted, 0);
    EXPECT_EQ(LastDocWindowSound(), 2190) << "the sound of a pop-up that appears";
    ASSERT_NE(RadedEzavPopupForm(), nullptr);
    // Noted before the next letter, when the caret is still further left; the edge must not follow
    // it.
    const int32_t left = RadedEzavPopupForm()->Left();
    Chars("l");
    // Nothing clears the recorded sound after the pop-up appeared, so this holds only if typing
    // the letter has put another value in place of 2190.
    EXPECT_NE(LastDocWindowSound(), 2190) << "a refresh plays no sound";
    EXPECT_EQ(RadedEzavPopupForm()->Left(), left) << "the pop-up keeps its left edge on its line";
    Key(VK_DOWN);
    Shown(false, highlighted);
    EXPECT_EQ(highlighted, 1);
    EXPECT_EQ(RadedEzavChosenWord(), "hello");
    // "helium" and "help" drop out, so "hello" moves from entry 1 to entry 0; the choice follows
    // the word, not the index.
    Chars("l");  // "hell": hello alone, still the chosen word
    EXPECT_EQ(Shown(false, highlighted), std::vector<std::string>{"hello"});
    Key(VK_RETURN);
    EXPECT_FALSE(RadedEzavPopupShown());
    EXPECT_EQ(RadedEzavChosenWord(), "");
    EXPECT_EQ(Plain(0), "hello{2}");
    EXPECT_EQ(LastDocWindowSound(), 2200);
}

TEST_F(TypingPopupsTest, EscClosesTheCompletionsAndTypingOnWithoutOneHidesThem) {
    gWords = {"window", "winter"};
    Open({""});
    Chars("wi");
    ASSERT_TRUE(RadedEzavPopupShown());
    Key(VK_ESCAPE);
    EXPECT_FALSE(RadedEzavPopupShown());
    EXPECT_EQ(Plain(0), "wi{2}") << "Esc only closes the list";
    // Esc does not silence the word for good: with "win" both completions still fit and the list
    // opens again.
    Chars("n");
    ASSERT_TRUE(RadedEzavPopupShown());
    Chars("x");  // "winx": nothing completes it
    EXPECT_FALSE(RadedEzavPopupShown());
}

TEST_F(TypingPopupsTest, NearTheBottomTheCompletionsOpenAboveReversed) {
    gWords = {"alpha", "alpine", "also"};
    RECT work{};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    RECT kept{};
    GetWindowRect(frame_->Handle(), &kept);
    Open({""});
    // The frame moved down until the caret's line ends 20 pixels above the work area's bottom.
    int32_t x = 0, y = 0, h = 0;
    // y is the bottom of the caret's line on the screen and h its height, so y - h is the line's
    // top.
    CaretScreenAnchor(Form(), x, y, h);
    // Shifts the frame by the distance still missing: with a work area ending at 1040 and the line
    // at 300, it moves 720 down and the line ends at 1020.
    frame_->SetBounds(kept.left, kept.top + (work.bottom - 20 - y), kept.right - kept.left, kept.bottom - kept.top);
    Pump();
    Chars("al");
    int32_t highlighted = -1;
    // The list runs backwards from gWords, so its first word, "alpha", is last at index 2, and
    // Enter takes it without any arrow key.
    ASSERT_EQ(Shown(false, highlighted), (std::vector<std::string>{"also", "alpine", "alpha"}));
    EXPECT_EQ(highlighted, 2) << "the best completion next to the caret";
    TForm* popup = RadedEzavPopupForm();
    // Read again because the frame has moved and two letters have been typed since the first call.
    CaretScreenAnchor(Form(), x, y, h);
    EXPECT_EQ(popup->Top() + popup->Height(), y - h) << "it ends on the caret line's top";
    Key(VK_RETURN);
    EXPECT_EQ(Plain(0), "alpha{2}");
    frame_->SetBounds(kept.left, kept.top, kept.right - kept.left, kept.bottom - kept.top);
}

TEST_F(TypingPopupsTest, TheListFontFollowsTheCaretButIsNeverBelowEightPoints) {
    gWords = {"tiny", "tinsel"};
    // RTF gives \fs in half-points, so \fs8 is a 4-point font, below the minimum of 8. The caret
    // goes behind the bold "x" so that the typed text takes on its font.
    OpenRtf("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs8\\b x\\par}");
    Caret(0, 1);
    Chars(" ti");
    ASSERT_TRUE(RadedEzavPopupShown());
    auto* form = static_cast<TRadedEzavForm*>(RadedEzavPopupForm());
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    // A negative height means character height without internal leading. At 96 dpi, 8 points are 8
    // * 96 / 72 = 10.67, which MulDiv rounds to 11.
    EXPECT_EQ(form->LstBx->Font().GetHeight(), -MulDiv(8, dpi, 72));
    EXPECT_EQ(form->LstBx->Font().GetName(), "Arial");
    EXPECT_NE(form->LstBx->Font().GetStyle() & fsBold, 0);
}

}  // namespace
