// The picture's Format command through the program's own start-up wiring, on pictures read from an RTF file (a
// floating PNG centred on the margin and an inline JPEG): the dialog opens on the selected pictures with their
// files' facts, a style chosen there reaches both in one undo step, Esc changes nothing, and switching the
// centred picture to an absolute position keeps it where it stands on the page.
#include <gtest/gtest.h>

#include <windows.h>

#include <fstream>
#include <memory>
#include <string>

#include "CommandWiringStartup.h"
#include "app/CommandWiring.h"
#include "app/DocDispatcher.h"
#include "app/DocumentsBridge.h"
#include "app/MainForm.h"
#include "app/ShellState.h"
#include "dialogs/format/ModalDriver.h"
#include "dialogs/insert/PictureFormatRules.h"
#include "dialogs/insert/ShpFormatForm.h"
#include "document/Doc.h"
#include "document/PictureTestSupport.h"
#include "document/shapes/Shape.h"
#include "editing/undo/UndoHistory.h"
#include "foundation/CommandIds.h"
#include "foundation/OptionsScope.h"
#include "foundation/files/Files.h"
#include "foundation/files/ProgramFolders.h"
#include "foundation/files/TempFiles.h"
#include "foundation/settings/Options.h"
#include "framework/application/App.h"
#include "framework/base/WndProcObject.h"
#include "framework/controls/Buttons.h"
#include "framework/controls/Label.h"
#include "framework/controls/ListBox.h"
#include "framework/controls/TabControls.h"
#include "framework/controls/ValEdit.h"

namespace {

using namespace picturetest;

// Runs the Format command against a real main form, dispatcher and dialog. The command does not
// return until the dialog closes, so a test first builds a TModalDriver with the expected caption
// and a list of steps, then runs the command; the steps act on the open dialog in order and copy
// what they read into the test's locals. FormOf gets from the dialog's window to its form, and its
// cast gives null for another kind of control. Checks on shape properties and the undo count
// follow once the dialog is gone.
TShpFormatForm* FormOf(HWND d) { return dynamic_cast<TShpFormatForm*>(FindControl(d)); }

// Presses and releases the left button at the middle of the style box, in its own client
// coordinates: a 60 by 40 box is hit at (30, 20). SendMessageA returns after the window has
// handled each message, so the click is complete before the step goes on.
void ClickStyleButton(TShpFormatForm& form, int style) {
    HWND box = form.StyleBtns[style]->Handle();
    RECT r{};
    GetClientRect(box, &r);
    const LPARAM at = MAKELPARAM(r.right / 2, r.bottom / 2);
    SendMessageA(box, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageA(box, WM_LBUTTONUP, 0, at);
}

// The command wiring is installed once for the suite, while the dispatcher, main form, shell state
// and temporary folder are set up anew for each test and taken down after it.
class PictureFormatWiringTest : public testing::Test {
protected:
    static void SetUpTestSuite() { apptest::StartCommandWiring(); }
    static void TearDownTestSuite() { RemoveCommandWiring(); }

    void SetUp() override {
        folder_ = CreateTempSubfolder();
        ASSERT_FALSE(folder_.empty());
        Options().measurementUnit = muInches;
        InitApplication();
        CreateDocDispatcher();
        InstallDispatcherDocServices();
        saved_ = ShellState();
        form_.reset(NewForm<TMainForm>(nullptr));
        Application()->SetMainForm(form_.get());
        form_->LoadMenus();
    }

    void TearDown() override {
        // The application lets go of the form before it is destroyed, otherwise it would hold a
        // pointer to a deleted object. The dispatcher goes after the form, and the folder with the
        // opened file last.
        Application()->SetMainForm(nullptr);
        form_.reset();
        FreeDocDispatcher();
        RemoveDispatcherDocServices();
        ShellState() = saved_;
        DeleteFolderTree(folder_);
    }

    // "Before" with a floating 40 x 20 PNG centred on the margin, then an inline 8 x 8 JPEG.
    TDoc* OpenPictures() {
        const std::string path = folder_ + "pictures.rtf";
        // The temporary stream is destroyed at the end of this statement, which writes out and
        // closes the file before it is opened below. The floating frame is 1440 by 720 twips, 1 by
        // 0.5 inch, the same 2:1 shape as its 40 by 20 pixels.
        std::ofstream(path, std::ios::binary)
            << "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0 Before "
               "{\\shp{\\*\\shpinst\\shpleft0\\shptop200\\shpright1440\\shpbottom920\\shpwr2\\shpwrk0"
               "{\\sp{\\sn shapeType}{\\sv 75}}{\\sp{\\sn posh}{\\sv 2}}{\\sp{\\sn posrelh}{\\sv 0}}"
               "{\\sp{\\sn posv}{\\sv 0}}{\\sp{\\sn posrelv}{\\sv 2}}"
               "{\\sp{\\sn pib}{\\sv {\\pict\\pngblip\\picw40\\pich20 "
            << Hex(PngBytesOf(*MakeBitmap(40, 20, 0xFFFFFF, {TRect{5, 5, 30, 15}}))) << "}}}}} text\\par "
            << "{\\pict\\jpegblip\\picw8\\pich8 " << Hex(JpegBytesOf(*MakeBitmap(8, 8, 0x00FF00))) << "}\\par After\\par}";
        // An ASSERT cannot be used in a function that returns a value, so a failed open is
        // recorded here and the callers check the document for null.
        EXPECT_TRUE(OpenDocumentFile(path));
        return ActiveDocument();
    }

    // The unchecked cast holds because the test file contains no shapes other than pictures. The
    // list follows the order of Shapes, which lets two snapshots be compared entry by entry.
    static std::vector<TShape*> Pictures(TDoc& doc) {
        std::vector<TShape*> pictures;
        for (int i = 0; i < doc.Shapes.Count(); ++i) pictures.push_back(static_cast<TShape*>(doc.Shapes[i]));
        return pictures;
    }

    std::unique_ptr<TMainForm> form_;
    TShellState saved_;
    std::string folder_;
    TOptionsScope options_;
};

}  // namespace

TEST_F(PictureFormatWiringTest, AStyleReachesEverySelectedPictureInOneStepAndEscChangesNothing) {
    TDoc* doc = OpenPictures();
    ASSERT_NE(doc, nullptr);
    ASSERT_EQ(2u, Pictures(*doc).size());
    // Both pictures selected as a click and a Shift+click on them select them.
    doc->SelectedShapes.Clear();
    for (TShape* shape : Pictures(*doc)) doc->SelectedShapes.Add(shape);
    std::string caption, info;
    int selected = 0;
    {
        // The first step reads the dialog before it clicks a style, so the values are those shown
        // on opening; the click then leaves a choice for Esc to throw away. An ASSERT inside a
        // step leaves that lambda, not the test.
        TModalDriver driver("Pictures (2)", {[&](HWND d) {
                                                 TShpFormatForm* form = FormOf(d);
                                                 ASSERT_NE(form, nullptr);
                                                 caption = form->GetCaption();
                                                 info = form->InfoLbl2->GetCaption();
                                                 selected = form->SelectedStyle();
                                                 ClickStyleButton(*form, wstTight);
                                             },
                                             [](HWND d) { TModalDriver::PressEscape(d); }});
        EXPECT_TRUE(RunShellCommand(kCmdPictureFormat));
        EXPECT_TRUE(driver.Finished());
    }
    EXPECT_EQ("Pictures (2)", caption);
    // Finding the text at position 0 makes this a prefix check, leaving the size after it open.
    // The formats are listed JPEG first although the PNG comes first in the file.
    EXPECT_EQ(0u, info.find("Graphic formats: JPEG (1), PNG (1)\r\rTotal graphic file size: ")) << info;
    EXPECT_EQ(std::string::npos, info.find("Original size")) << "two pixel sizes";
    EXPECT_EQ(-1, selected) << "one square, one inline";
    EXPECT_EQ(0, doc->UndoHistory().Count());
    // Taken while the two kinds still differ, one square and one inline, so the comparison after
    // the undo shows that each picture got its own kind back.
    std::vector<int32_t> kinds;
    for (TShape* shape : Pictures(*doc)) kinds.push_back(shape->Props->LayoutKind);
    {
        TModalDriver driver("Pictures (2)", {[](HWND d) { ClickStyleButton(*FormOf(d), wstTight); },
                                             TModalDriver::ClickOn("OK")});
        EXPECT_TRUE(RunShellCommand(kCmdPictureFormat));
        EXPECT_TRUE(driver.Finished());
    }
    EXPECT_EQ(1, doc->UndoHistory().Count());
    for (TShape* shape : Pictures(*doc)) {
        EXPECT_EQ(lkTight, shape->Props->LayoutKind);
        EXPECT_EQ(1, shape->Props->GetProp(spBehindDocument));
        EXPECT_TRUE(shape->Props->HasWrapPolygon()) << "traced from the picture";
    }
    ASSERT_TRUE(RunShellCommand(kCmdUndo));
    std::vector<int32_t> undone;
    for (TShape* shape : Pictures(*doc)) undone.push_back(shape->Props->LayoutKind);
    EXPECT_EQ(kinds, undone);
}

TEST_F(PictureFormatWiringTest, AnAbsolutePositionKeepsACentredPictureWhereItStands) {
    TDoc* doc = OpenPictures();
    ASSERT_NE(doc, nullptr);
    TShape* floating = nullptr;
    for (TShape* shape : Pictures(*doc))
        if (shape->Props->LayoutKind != lkInline) floating = shape;
    ASSERT_NE(floating, nullptr);
    ASSERT_EQ(2, floating->Props->GetProp(spPosH));
    doc->PaginateToEnd();
    const TRect before = floating->Rect;
    doc->SelectedShapes.Clear();
    doc->SelectedShapes.Add(floating);
    std::string offset;
    {
        TModalDriver driver("Picture", {[](HWND d) {
                                            TShpFormatForm* form = FormOf(d);
                                            ASSERT_NE(form, nullptr);
                                            form->Pages->SetActivePage(form->Pages->Page(1));
                                            // Switches from centred to an absolute position; the
                                            // following step reads the offset the dialog then
                                            // shows, before OK closes it.
                                            TModalDriver::Click(form->HorAbsBtn->Handle());
                                        },
                                        [&](HWND d) { offset = FormOf(d)->HorAbsEdit->GetCaption(); },
                                        TModalDriver::ClickOn("OK")});
        EXPECT_TRUE(RunShellCommand(kCmdPictureFormat));
        EXPECT_TRUE(driver.Finished());
    }
    EXPECT_EQ(1, doc->UndoHistory().Count());
    EXPECT_EQ(0, floating->Props->GetProp(spPosH));
    // The reference moves from the margin (0 in the file) to the column (2), so the offset has to
    // be measured from the column for the picture to stay put.
    EXPECT_EQ(2, floating->Props->GetProp(spPosRelH)) << "the column";
    EXPECT_FALSE(offset.empty());
    doc->PaginateToEnd();
    EXPECT_NEAR(before.left, floating->Rect.left, 1);
    EXPECT_NEAR(before.right, floating->Rect.right, 1);
    EXPECT_NEAR(before.top, floating->Rect.top, 1);
}

// "&left only" keeps the text on the picture's left: offered for square wrapping, stored in one step, shown
// checked when the dialog opens again.
TEST_F(PictureFormatWiringTest, LeftOnlyIsOfferedStoredAndShownAgain) {
    TDoc* doc = OpenPictures();
    ASSERT_NE(doc, nullptr);
    TShape* floating = nullptr;
    for (TShape* shape : Pictures(*doc))
        if (shape->Props->LayoutKind != lkInline) floating = shape;
    ASSERT_NE(floating, nullptr);
    ASSERT_EQ(lkSquare, floating->Props->LayoutKind);
    doc->SelectedShapes.Clear();
    doc->SelectedShapes.Add(floating);
    bool enabled = false;
    {
        TModalDriver driver("Picture", {[&](HWND d) {
                                            TShpFormatForm* form = FormOf(d);
                                            ASSERT_NE(form, nullptr);
                                            form->Pages->SetActivePage(form->Pages->Page(0));  // may open on another
                                            // Read before the click, as the state on opening is
                                            // what is being checked.
                                            enabled = IsWindowEnabled(form->LSideBtn->Handle()) != 0;
                                            TModalDriver::Click(form->LSideBtn->Handle());
                                        },
                                        TModalDriver::ClickOn("OK")});
        EXPECT_TRUE(RunShellCommand(kCmdPictureFormat));
        EXPECT_TRUE(driver.Finished());
    }
    EXPECT_TRUE(enabled);
    EXPECT_EQ(wsLeftOnly, floating->Props->WrapSide);
    EXPECT_EQ(1, doc->UndoHistory().Count());
    // Both start at the opposite of what is expected, so the checks below fail if the step does
    // not run.
    bool left = false, both = true;
    {
        TModalDriver driver("Picture", {[&](HWND d) {
                                            left = FormOf(d)->LSideBtn->Checked();
                                            both = FormOf(d)->BothSidesBtn->Checked();
                                        },
                                        [](HWND d) { TModalDriver::PressEscape(d); }});
        RunShellCommand(kCmdPictureFormat);
        EXPECT_TRUE(driver.Finished());
    }
    EXPECT_TRUE(left);
    EXPECT_FALSE(both);
}

// A picture in line with the text, selected as the character it is, counts as a selected picture: Format... is
// enabled and opens on it.
TEST_F(PictureFormatWiringTest, AnInlinePictureSelectedAsTextOpensTheDialog) {
    TDoc* doc = OpenPictures();
    ASSERT_NE(doc, nullptr);
    TShape* inlined = nullptr;
    for (TShape* shape : Pictures(*doc))
        if (shape->Props->LayoutKind == lkInline) inlined = shape;
    ASSERT_NE(inlined, nullptr);
    const int32_t par = ShapeAnchorParIndex(inlined);
    doc->SelectedShapes.Clear();
    // An inline picture occupies one character, so the range runs from AnchorChar to AnchorChar +
    // 1. SelectedShapes was emptied above, which leaves this text range to point to the picture.
    doc->Selection->SetSingleRange(par, inlined->AnchorChar, par, inlined->AnchorChar + 1);
    doc->SelectionChanged();
    std::string info;
    {
        TModalDriver driver("Picture", {[&](HWND d) { info = FormOf(d)->InfoLbl2->GetCaption(); },
                                        [](HWND d) { TModalDriver::PressEscape(d); }});
        EXPECT_TRUE(RunShellCommand(kCmdPictureFormat));
        EXPECT_TRUE(driver.Finished());
    }
    EXPECT_EQ(0u, info.find("Graphic format: JPEG\r\rGraphic file size: ")) << info;
    // One selected picture has a single pixel size, so the line that is absent for the 40 x 20 and
    // 8 x 8 pair appears here.
    EXPECT_NE(std::string::npos, info.find("Original size in pixels: 8 x 8")) << info;
    EXPECT_EQ(0, doc->UndoHistory().Count());
}
