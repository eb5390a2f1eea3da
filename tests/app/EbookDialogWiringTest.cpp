// Save As eBook through the program's own wiring, with its dialog driven by real window messages: the typed
// metadata reach the book and are remembered for the document, OK refuses a missing title and impossible dates,
// Cancel puts back the options the dialog changed (also those of the page margins dialog it opens), and the
// preview finds no reader here.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/formats/SaveCommandsSupport.h"
#include "tests/formats/ebook/EbookPackageSupport.h"
#include "app/OptionsHolder.h"
#include "document/PictureTestSupport.h"
#include "editing/DispatchFlags.h"
#include "editing/undo/UndoHistory.h"
#include "formats/ebook/EbookCover.h"
#include "app/Seams.h"
#include "document/services/DocServices.h"
#include "commands/procedures/ProceduresHooks.h"
#include "dialogs/format/ModalDriver.h"
#include "editing/EditingEngine.h"
#include "formats/FormatsEngine.h"
#include "formats/ebook/EbookMetadata.h"
#include "foundation/CommandIds.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/settings/Options.h"
#include "framework/msgbox/MessageBox.h"
#include "framework/base/WndProcObject.h"
#include "framework/controls/ListBox.h"
#include "print/EbookForm.h"
#include "print/EbookMarginsForm.h"
#include "document/Doc.h"
#include "document/paragraphs/Par.h"
#include "document/shapes/Shape.h"
#include "foundation/files/Files.h"
#include "foundation/files/TempFiles.h"

namespace ebookdialogwiringtest {

using namespace savetest;
using D = TModalDriver;

namespace {

// Drives the export from its command to the finished package and back into the options, the
// document and its undo history. Run scripts the file dialog and hands a list of steps to a modal
// driver, which plays them on the open dialog's controls while the command is still running; the
// tests then look at the book's entries and at what was stored. The margins and font exceptions
// dialogs are also opened directly. Box texts gather in gBoxes, and the command finds its document
// through gActive, which must follow doc_ whenever that is replaced.
const char kRtf[] = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\pard Chapter text.\\par}";

TDoc* gActive = nullptr;
TDoc* ActiveDoc() {
    return gActive;
}

std::vector<std::string> gBoxes;
// Answering at once keeps a message box from holding up the steps of the dialog that raised it.
int RecordBox(const std::string& text, TMsgKind, uint16_t) {
    gBoxes.push_back(text);
    return mrOK;
}

// The boxes but the converter's offer, which follows every saved book here (no converter is installed).
std::vector<std::string> BoxesButConverterOffer() {
    std::vector<std::string> boxes;
    // The offer is recognised by a word in its text; the other boxes keep their order, so tests
    // can compare the list exactly.
    for (const std::string& box : gBoxes)
        if (box.find("KindleGen") == std::string::npos) boxes.push_back(box);
    return boxes;
}

// Fixture with one document in a file of its own, made the active one, and a path for the book.
// SetUp installs the program's seams before putting its own active document and message box over
// them, and TearDown takes these off again before the seams are removed.
class EbookDialogWiring : public ::testing::Test {
protected:
    void SetUp() override {
        InitEditingEngine();
        InitFormatsEngine();
        InstallSeams();
        gBoxes.clear();
        // A copy with one field changed: the other shell services stay as the start-up installed
        // them.
        TDocShellServices shell = Answers<TDocShellServices>();
        shell.activeDoc = ActiveDoc;
        previousShell_ = Install<TDocShellServices>(shell);
        previousBoxes_ = Install<TAskUserServices>({&RecordBox});
        // The remembered metadata are shared by the whole program and an export adds to them, so
        // TearDown puts this copy back.
        savedMeta_ = OptionsHolder().ebookMeta;
        // BookWritten only asks whether the file exists, so one already at this path would pass
        // for a saved book.
        DeleteFileA(target_.Path().c_str());
        doc_ = DocAtFile(kRtf, own_.Path());
        gActive = doc_.get();
    }
    void TearDown() override {
        // Cleared first, because doc_ itself is destroyed only after TearDown, together with the
        // other members.
        gActive = nullptr;
        OptionsHolder().ebookMeta = savedMeta_;
        Install<TAskUserServices>(previousBoxes_);
        Install<TDocShellServices>(previousShell_);
        RemoveSeams();
    }
    // Command 231, the save dialog answering the book's path, the eBook dialog driven by the steps.
    void Run(std::vector<D::TStep> steps) {
        TSaveDialogScript dialogs({{target_.Path(), 0}});
        // The driver has to be waiting before the command starts, since the command returns only
        // when the dialog is closed. Each list of steps must therefore end with one that closes
        // it.
        D form("Save As eBook", std::move(steps));
        // A failure here leaves Run but not the test that called it.
        ASSERT_NE(CommandHook(kCmdSaveAsEBook), nullptr);
        CommandHook(kCmdSaveAsEBook)(kCmdSaveAsEBook);
        // Fails when the dialog closed before all the steps had been played, or never appeared.
        EXPECT_TRUE(form.Finished());
    }
    bool BookWritten() const { return GetFileAttributesA(target_.Path().c_str()) != INVALID_FILE_ATTRIBUTES; }

    TSaveEnvironment env_;
    TDocFile own_{"", ".rtf"};
    TDocFile target_{"-", ".epub"};
    // Declared after the environment and the files, and so destroyed before them.
    std::unique_ptr<TDoc> doc_;
    TDocShellServices previousShell_;
    TAskUserServices previousBoxes_;
    std::vector<TEbookMetaEntry> savedMeta_;
};

}  // namespace

TEST_F(EbookDialogWiring, TheTypedMetadataReachTheBookAndAreRememberedForTheDocument) {
    // The title holds characters that XML reserves, so the package must escape them while the
    // remembered copy must not.
    Run({D::TypeInto("TitleEdt", "Sea Stories & <More>"), D::TypeInto("PubEdt", "Harbour Press"),
         D::TypeInto("DateEdt", "2002-05"), D::ClickOn("Save")});
    ASSERT_TRUE(BookWritten());
    const std::string book = ebooktest::ReadBytes(target_.Path());
    const std::string opf = ebooktest::Entry(book, "Ops/content.opf");
    EXPECT_NE(opf.find("Sea Stories &amp; &lt;More&gt;"), std::string::npos) << opf;
    EXPECT_NE(opf.find("Harbour Press"), std::string::npos);
    // The angle brackets pin the whole element text: a date filled up to "2002-05-01" would not
    // match.
    EXPECT_NE(opf.find(">2002-05<"), std::string::npos) << "the date goes to the package as typed";
    ebooktest::KeepForChecks("dialog-metadata", book);
    // Remembered under the document's path, which is now the last book's.
    std::string buffer;
    // Without an entry for this document the buffer stays empty and the check on its block below
    // fails.
    for (const TEbookMetaEntry& e : OptionsHolder().ebookMeta)
        if (e.path == own_.Path()) buffer = e.block;
    TSaveDocAsEbook_Options meta;
    ASSERT_GT(EbookMetaFromBuffer(buffer, meta), 0);
    EXPECT_EQ(meta[TSaveDocAsEbook_Options::Title], L"Sea Stories & <More>");
    EXPECT_EQ(meta[TSaveDocAsEbook_Options::Publisher], L"Harbour Press");
    EXPECT_EQ(Options().loadSave.ebookLastSavedDoc, own_.Path());
    EXPECT_TRUE(BoxesButConverterOffer().empty());
    // All boxes are counted here, and the filtered list above is empty, so the single one is the
    // offer.
    EXPECT_EQ(gBoxes.size(), 1u) << "the converter is offered once, after the book is written";
    // The next export proposes the remembered fields.
    std::wstring proposed;
    // The title is read in the first step, before anything is typed, so it can only be the
    // dialog's own proposal.
    Run({[&proposed](HWND d) {
             wchar_t text[128] = {};
             GetWindowTextW(D::Control(d, "TitleEdt"), text, 128);
             proposed = text;
         },
         D::ClickOn("Cancel")});
    EXPECT_EQ(proposed, L"Sea Stories & <More>");
}

TEST_F(EbookDialogWiring, OkRefusesAMissingTitleAndImpossibleDates) {
    // A year, a year with month, a full date and no date at all pass, and 2024-02-29 passes
    // because 2024 is a leap year. Refused are a month of one digit, month 13, 31 February and a
    // year with the letter O in place of a zero.
    struct Case {
        const char* title;
        const char* date;
        const char* message;  // nullptr: accepted
    } const cases[] = {
        {"Book", "2002-05", nullptr},
        {"Book", "1995", nullptr},
        {"Book", "2024-02-29", nullptr},
        {"Book", "", nullptr},
        {"Book", "2002-5", kEbookDateMessage},
        {"Book", "2002-13", kEbookDateMessage},
        {"Book", "2023-02-31", kEbookDateMessage},
        {"Book", "20O2", kEbookDateMessage},
        {"", "2002-05", kEbookTitleMessage},
    };
    for (const Case& c : cases) {
        // An accepted case leaves its book behind, which would make the next refused case look as
        // if it had written one.
        DeleteFileA(target_.Path().c_str());
        gBoxes.clear();
        bool stayedOpen = false;
        std::vector<D::TStep> steps{D::TypeInto("TitleEdt", c.title), D::TypeInto("DateEdt", c.date),
                                    D::ClickOn("Save")};
        // A refusal leaves the dialog open, so these cases need one step to notice that and
        // another to close it. Accepted cases must not have them: their dialog is gone after Save
        // and the steps would remain unplayed.
        if (c.message) {
            steps.push_back([&stayedOpen](HWND d) { stayedOpen = IsWindowVisible(d) != 0; });
            steps.push_back(D::ClickOn("Cancel"));
        }
        Run(steps);
        const std::vector<std::string> boxes = BoxesButConverterOffer();
        if (c.message) {
            // Exactly one message is expected, so the empty title with its valid date brings no
            // remark about the date.
            EXPECT_EQ(boxes, (std::vector<std::string>{c.message})) << c.title << " / " << c.date;
            EXPECT_TRUE(stayedOpen) << c.date;
            EXPECT_FALSE(BookWritten()) << c.date;
        } else {
            EXPECT_TRUE(boxes.empty()) << c.date;
            EXPECT_TRUE(BookWritten()) << c.date;
        }
    }
}

TEST_F(EbookDialogWiring, CancelPutsBackTheOptionsTheDialogAndItsMarginsDialogChanged) {
    // Starting with the flag off makes the click below switch page margins on, which enables the
    // button for their dialog.
    Options().loadSave.flags &= ~kEbookFlagPageMargins;
    // A copy, taken after the flag was cleared and before the dialog runs; the options themselves
    // change while it is open.
    const TLoadSaveOptions before = Options().loadSave;
    bool setupEnabled = false;
    // The click that opens the margins dialog is posted, because a sent one would not return until
    // that dialog closed and the steps meant for it could never run.
    Run({D::ClickOn("Save page mar&gins"),
         [&setupEnabled](HWND d) { setupEnabled = IsWindowEnabled(D::ChildWithText(d, "Set&up...")) != 0; },
         D::PostClickOn("Set&up..."), D::Within("Page margins", D::TypeInto("LeftEdt", "2,5")),
         D::Within("Page margins", D::ChooseIn("UnitCmbBx", 4)), D::Within("Page margins", D::ClickOn("OK")),
         [](HWND) {
             // Checked while the eBook dialog is still open: it proves that the margins did reach
             // the options, as otherwise finding the old values after Cancel would show nothing.
             EXPECT_EQ(Options().loadSave.ebookMargL, "2.5") << "the margins dialog stores on OK";
             EXPECT_EQ(Options().loadSave.ebookMargUnit, 4);
         },
         D::ChooseIn("FntCmbBx", 2), D::ClickOn("Nu&mber notes continuously"), D::ClickOn("Cancel")});
    EXPECT_TRUE(setupEnabled);
    EXPECT_FALSE(BookWritten());
    const TLoadSaveOptions& after = Options().loadSave;
    EXPECT_EQ(after.flags, before.flags);
    EXPECT_EQ(after.ebookMargL, before.ebookMargL);
    EXPECT_EQ(after.ebookMargUnit, before.ebookMargUnit);
    EXPECT_EQ(after.ebookFntSave, before.ebookFntSave);
    // The unfiltered list is empty: with no book written, the converter is not offered either.
    EXPECT_TRUE(gBoxes.empty());
}

TEST_F(EbookDialogWiring, ThePreviewFindsNoReaderAndSaysSo) {
    // Where a reader is registered the test stops here, before the preview could find it.
    ASSERT_EQ(FindEpubReaderCommand(), "") << "this machine has no EPUB reader registered";
    Run({D::ClickOn("Previe&w in eBook Reader..."), D::ClickOn("Cancel")});
    // The message does not close the dialog, so the Cancel step still has a window to act on.
    EXPECT_EQ(gBoxes, (std::vector<std::string>{kEbookNoReaderMessage}));
    EXPECT_FALSE(BookWritten());
}

// The margins dialog alone: a comma is a decimal point, an empty or negative margin keeps it open with its
// warning and the focus, 0 passes, and only OK stores.
TEST_F(EbookDialogWiring, TheMarginsDialogChecksEachMarginAndStoresThemWithAPoint) {
    // Both starting values differ from what is typed below, so the final values must come from the
    // dialog.
    Options().loadSave.ebookMargT = "0.5";
    Options().loadSave.ebookMargL = "0.5";
    bool focusOnTop = false;
    {
        // The first OK fails on the empty top margin. With 0 there, the second fails on the right
        // margin of -1, and the third, after 1 is typed, stores all of them.
        D driver("Page margins",
                 {D::TypeInto("LeftEdt", "0,75"), D::TypeInto("TopEdt", ""), D::ClickOn("OK"),
                  [&focusOnTop](HWND d) { focusOnTop = GetFocus() == D::Control(d, "TopEdt"); }, D::TypeInto("TopEdt", "0"),
                  D::TypeInto("RightEdt", "-1"), D::ClickOn("OK"), D::TypeInto("RightEdt", "1"), D::ClickOn("OK")});
        ShowEbookMarginsDialog();
        EXPECT_TRUE(driver.Finished());
    }
    // Two refused clicks give two boxes, one for each margin in turn.
    EXPECT_EQ(gBoxes, (std::vector<std::string>{kEbookMarginInvalidMessage, kEbookMarginInvalidMessage}));
    EXPECT_TRUE(focusOnTop) << "the empty top margin is refused first, and focused";
    // Typed before both refusals and never touched again, so a refusal keeps what stands in the
    // other fields.
    EXPECT_EQ(Options().loadSave.ebookMargL, "0.75");
    EXPECT_EQ(Options().loadSave.ebookMargT, "0");
    EXPECT_EQ(Options().loadSave.ebookMargR, "1");
    {
        D driver("Page margins", {D::TypeInto("LeftEdt", "9"), D::ClickOn("Cancel")});
        ShowEbookMarginsDialog();
    }
    // The 9 typed before Cancel is dropped and the value from the earlier OK remains.
    EXPECT_EQ(Options().loadSave.ebookMargL, "0.75");
}

// The exceptions dialog lists a stored family the system lacks, ticked, beside the installed ones; a space
// unticks the selected one and OK stores what stays ticked, one name per "||"; Cancel stores nothing.
TEST_F(EbookDialogWiring, FontExceptionsListStoredNamesAndKeepOnlyTheTickedOnes) {
    Options().loadSave.ebookFntEmbedEx = "Arial||No Such Family";
    // Finds the control object behind the window handle, and gives null when it is not a check
    // list.
    const auto listOf = [](HWND d) { return dynamic_cast<TCheckListBox*>(FindControl(D::Control(d, "LstBx"))); };
    bool listed = false, ticked = false;
    {
        D driver("Font Embedding Exceptions",
                 {[&](HWND d) {
                      TCheckListBox* list = listOf(d);
                      // A failure here ends this step only; the flags outside then stay false and
                      // the checks after the dialog report it.
                      ASSERT_NE(list, nullptr);
                      // The index is negative for a name that is not in the list, so the tick is
                      // asked for only once the name was found.
                      const int unknown = list->Items().IndexOf("No Such Family");
                      listed = unknown >= 0;
                      ticked = listed && list->GetChecked(unknown) == cbsChecked;
                      const int arial = list->Items().IndexOf("Arial");
                      ASSERT_GE(arial, 0);
                      EXPECT_EQ(list->GetChecked(arial), cbsChecked);
                      // The space acts on the selected row of the focused list, so Arial has to be
                      // selected and the list focused before the key is sent.
                      SendMessageA(list->Handle(), LB_SETCURSEL, arial, 0);
                      list->SetItemIndex(arial);
                      SetFocus(list->Handle());
                      SendMessageA(list->Handle(), WM_CHAR, ' ', 0);
                  },
                  D::ClickOn("OK")});
        EditEbookFontExceptions();
        EXPECT_TRUE(driver.Finished());
    }
    EXPECT_TRUE(listed);
    EXPECT_TRUE(ticked);
    // With Arial unticked, "Arial||No Such Family" shrinks to the second name, and no separator is
    // left in front of it.
    EXPECT_EQ(Options().loadSave.ebookFntEmbedEx, "No Such Family");
    {
        D driver("Font Embedding Exceptions", {D::ClickOn("Cancel")});
        EditEbookFontExceptions();
    }
    EXPECT_EQ(Options().loadSave.ebookFntEmbedEx, "No Such Family");
}

// The cover list: a large picture alone at the start is the proposed cover and the book's; "(None)" chosen in the
// list leaves the document with the empty bookmark (one undo step) and the book without a cover.
TEST_F(EbookDialogWiring, TheCoverChosenInTheListDecidesTheBooksCover) {
    auto bitmap = picturetest::MakeBitmap(260, 260, 0xFFFFFF, {TRect{10, 10, 250, 120}}, 0x804020);
    std::string hex;
    // RTF holds picture data as hexadecimal text, two digits for each byte with the high half
    // first: the first byte of a PNG, 0x89, gives 8 from the shift and 9 from the mask, written
    // "89".
    for (uint8_t b : picturetest::PngBytesOf(*bitmap)) {
        static const char kDigits[] = "0123456789abcdef";
        hex += kDigits[b >> 4];
        hex += kDigits[b & 15];
    }
    // The goal size is in twips: 260 pixels at 96 dots per inch are 260 * 15 = 3900.
    const std::string rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\pard {\\pict\\pngblip\\picw260"
                            "\\pich260\\picwgoal3900\\pichgoal3900 " + hex + "}\\par\\pard Chapter text.\\par}";
    // The pointer is cleared before its document is destroyed, and the old document is gone before
    // its file is written anew under the same path.
    gActive = nullptr;
    doc_.reset();
    doc_ = DocAtFile(rtf, own_.Path());
    gActive = doc_.get();
    // The checks below count undo steps, so the document has to keep them.
    doc_->SetStateFlag(dsfKeepsNoUndo, false);

    int offered = 0, selected = -1;
    // The list is read before anything is chosen, so count and selection are the dialog's own
    // proposal: entry 0 is "(None)" and entry 1 the picture.
    Run({[&](HWND d) {
             HWND combo = D::Control(d, "CoverCmbBx");
             offered = static_cast<int>(SendMessageA(combo, CB_GETCOUNT, 0, 0));
             selected = static_cast<int>(SendMessageA(combo, CB_GETCURSEL, 0, 0));
         },
         D::ClickOn("Save")});
    EXPECT_EQ(offered, 3) << "\"(None)\", the picture and \"Load from file...\"";
    EXPECT_EQ(selected, 1) << "the picture at the start is the cover";
    std::string book = ebooktest::ReadBytes(target_.Path());
    // The cover is stored as a JPEG although the document holds a PNG; an entry that is not in the
    // book reads as an empty string.
    EXPECT_NE(ebooktest::Entry(book, "Ops/images/cover.jpg"), "");
    EXPECT_NE(ebooktest::Entry(book, "Ops/content.opf").find("<meta name=\"cover\" content=\"cover\"/>"),
              std::string::npos);
    ebooktest::KeepForChecks("dialog-cover", book);
    EXPECT_FALSE(doc_->UndoHistory().CanUndo()) << "keeping the cover changes nothing";

    // Otherwise the checks after the second export could read the first book.
    DeleteFileA(target_.Path().c_str());
    // Windows sends the dialog no selection notice for CB_SETCURSEL, so the choice has to be
    // picked up from the list itself at Save.
    Run({[](HWND d) { SendMessageA(D::Control(d, "CoverCmbBx"), CB_SETCURSEL, 0, 0); }, D::ClickOn("Save")});
    book = ebooktest::ReadBytes(target_.Path());
    EXPECT_EQ(ebooktest::Entry(book, "Ops/images/cover.jpg"), "");
    EXPECT_NE(ebooktest::Entry(book, "Ops/images/img1.png"), "") << "the picture stays in the book";
    EXPECT_EQ(FindEbookCover(*doc_), nullptr);
    // The bookmark records that no cover is wanted. Without it, as the lines after Undo show, the
    // picture at the start counts as the cover again.
    EXPECT_NE(FindEbookCoverBookmark(*doc_), nullptr);
    doc_->UndoHistory().Undo(true);
    EXPECT_EQ(FindEbookCoverBookmark(*doc_), nullptr) << "one Undo takes the choice back";
    EXPECT_NE(FindEbookCover(*doc_), nullptr);
}

// "Load from file..." in the cover list: the picture file is offered as an entry of its own and, saved, becomes a
// new first paragraph holding the picture marked to fill its page (one undo step) and the book's cover. A file
// gone by the time of Save is refused with its name and the dialog stays open.
TEST_F(EbookDialogWiring, ACoverLoadedFromAFileBecomesANewFirstParagraph) {
    doc_->SetStateFlag(dsfKeepsNoUndo, false);
    auto bitmap = picturetest::MakeBitmap(300, 400, 0xFFFFFF, {TRect{20, 20, 280, 200}}, 0x206040);
    const picturetest::TBytes png = picturetest::PngBytesOf(*bitmap);
    const std::string picture = GetUniqueTempFileName(".png");
    SaveStringToFile(picture, std::string(png.begin(), png.end()));
    // The count before the export, against which the added paragraph, its undo and the refused
    // attempt are measured.
    const int32_t pars = doc_->GetParCount();

    int before = 0, after = 0, selected = -1;
    {
        // The answers are used in order: the book's path comes before the eBook dialog opens, the
        // picture's path when "Load from file..." is chosen. Run scripts only the first, so the
        // command is called directly here.
        TSaveDialogScript dialogs({{target_.Path(), 0}, {picture, 0}});
        D form("Save As eBook", {[&](HWND d) {
                                     HWND combo = D::Control(d, "CoverCmbBx");
                                     // "Load from file..." is the last entry, so its index is the
                                     // count less one: 2 entries at first, index 1. The loaded
                                     // picture then takes index 1 and the count grows to 3.
                                     before = static_cast<int>(SendMessageA(combo, CB_GETCOUNT, 0, 0));
                                     D::Choose(combo, before - 1);
                                 },
                                 [&](HWND d) {
                                     HWND combo = D::Control(d, "CoverCmbBx");
                                     after = static_cast<int>(SendMessageA(combo, CB_GETCOUNT, 0, 0));
                                     selected = static_cast<int>(SendMessageA(combo, CB_GETCURSEL, 0, 0));
                                 },
                                 D::ClickOn("Save")});
        CommandHook(kCmdSaveAsEBook)(kCmdSaveAsEBook);
        EXPECT_TRUE(form.Finished());
        // The size is asserted first because the next line reads the second request.
        ASSERT_EQ(TSaveDialogScript::Requests().size(), 2u);
        EXPECT_EQ(TSaveDialogScript::Requests()[1].Kind, sdkOpenPicture);
    }
    EXPECT_EQ(before, 2) << "\"(None)\" and \"Load from file...\"";
    EXPECT_EQ(after, 3);
    EXPECT_EQ(selected, 1) << "the loaded picture is chosen";
    ASSERT_EQ(doc_->GetParCount(), pars + 1);
    const TPar& first = *doc_->GetPar(0);
    EXPECT_EQ(first.GetCharCount(), 2);
    EXPECT_EQ(first.Format.Alignment, 1);
    // Looks at the very first position of the document; the cast gives null if nothing or another
    // kind of object stands there.
    const auto* shape = dynamic_cast<const TShape*>(doc_->GetShapeAt(TDocPosRec{0, 0, 0, kLineToLookUp}));
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->Props->FitToPage, 1);
    const std::string book = ebooktest::ReadBytes(target_.Path());
    EXPECT_NE(ebooktest::Entry(book, "Ops/images/cover.jpg"), "");
    EXPECT_NE(ebooktest::Entry(book, "Ops/content.opf").find("<meta name=\"cover\" content=\"cover\"/>"),
              std::string::npos);
    ebooktest::KeepForChecks("dialog-cover-file", book);
    doc_->UndoHistory().Undo(true);
    EXPECT_EQ(doc_->GetParCount(), pars) << "one Undo takes the new paragraph back";
    // The paragraph, its picture and the page-filling mark were thus one single step, with nothing
    // left behind it.
    EXPECT_FALSE(doc_->UndoHistory().CanUndo());

    gBoxes.clear();
    // The first export succeeded, and its book would make the check for a refused one fail.
    DeleteFileA(target_.Path().c_str());
    {
        TSaveDialogScript dialogs({{target_.Path(), 0}, {picture, 0}});
        // The picture is loaded afresh in this new dialog, its file is deleted while the entry is
        // already chosen, and Save then finds nothing to read. The final Cancel is needed because
        // the refusal leaves the dialog open.
        D form("Save As eBook", {[&](HWND d) {
                                     HWND combo = D::Control(d, "CoverCmbBx");
                                     D::Choose(combo, static_cast<int>(SendMessageA(combo, CB_GETCOUNT, 0, 0)) - 1);
                                 },
                                 [&](HWND) { DeleteFileA(picture.c_str()); }, D::ClickOn("Save"),
                                 D::ClickOn("Cancel")});
        CommandHook(kCmdSaveAsEBook)(kCmdSaveAsEBook);
        EXPECT_TRUE(form.Finished());
    }
    EXPECT_EQ(gBoxes, std::vector<std::string>{"Cannot open file \"" + picture + "\"."});
    EXPECT_FALSE(BookWritten());
    // The refused Save left no half-made cover paragraph in the document.
    EXPECT_EQ(doc_->GetParCount(), pars);
}

}  // namespace ebookdialogwiringtest
