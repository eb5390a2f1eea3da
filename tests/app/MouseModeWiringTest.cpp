// The mouse-mode commands as the program's start-up wires them: the Format Brush picks the format where the
// selection is and carries the paragraph format only for whole paragraphs, Highlight and Font color colour a
// selection on entering their mode, and in the brush's mode they take their colour out of the brush instead.
#include <gtest/gtest.h>

#include <string>

#include "StartedProgram.h"
#include "commands/CommandManager.h"
#include "commands/executors/DataCommands.h"
#include "commands/procedures/MouseModes.h"
#include "commands/state/CommandContext.h"
#include "dialogs/bars/CommandBar.h"
#include "dialogs/bars/CommandBarBand.h"
#include "dialogs/bars/BarMetrics.h"
#include "foundation/settings/Options.h"
#include "document/Doc.h"
#include "docwindow/DocForm.h"
#include "document/DocPos.h"
#include "document/formatting/FormatOps.h"
#include "document/formatting/FormatQueries.h"
#include "document/paragraphs/Par.h"
#include "document/styles/StyleList.h"
#include "editing/format/FormatBrush.h"
#include "editing/undo/Operation.h"
#include "editing/undo/UndoHistory.h"
#include "foundation/CommandIds.h"
#include "foundation/FormatRec.h"
#include "foundation/interaction/AskUser.h"

namespace {

int Yes(const std::string&, TMsgKind, uint16_t) {
    return mrYes;
}

class MouseModeWiring : public apptest::TStartedProgram {
protected:
    MouseModeWiring() : TStartedProgram(Yes) {}
    void SetUp() override {
        TStartedProgram::SetUp();
        FormatBrushState().Clear();
    }
    void TearDown() override {
        if (form_ && form_->MouseMode != mtNormal) Run(kCmdNormalPointer);
        FormatBrushState().Clear();
        TStartedProgram::TearDown();
    }
    static void Run(int32_t id) {
        InvalidateCommandContext();
        CommandManager().ExecuteCommand(id);
        InvalidateCommandContext();
    }
    static void Select(TDoc& doc, int32_t startPar, int32_t startChar, int32_t endPar, int32_t endChar) {
        doc.Selection->SetSingleRange(startPar, startChar, endPar, endChar);
        doc.SelectionChanged();
        InvalidateCommandContext();
    }
    static int32_t CharProp(TDoc& doc, int32_t par, int32_t chr, int prop) {
        TCharFormatRec format;
        doc.GetCharFormatAtPos(TDocPosRec{par, chr, 0, 0}, format);
        return format[prop];
    }
    // "Hello" bold and the first paragraph centred; the second paragraph plain.
    TDoc* OpenTwoParagraphs() {
        return OpenRtf("brush.rtf", "{\\rtf1\\ansi\\qc {\\b Hello} world\\par\\pard Second line\\par}");
    }
};

TEST_F(MouseModeWiring, EveryModeCommandIsOfferedAndShowsItsMode) {
    ASSERT_NE(OpenTwoParagraphs(), nullptr);
    for (int32_t id = kCmdFirstMouseTool; id <= kCmdLastMouseTool; ++id) {
        InvalidateCommandContext();
        if (id == kCmdMagnifyingGlass) continue;  // the preview's tool
        EXPECT_TRUE(CommandManager().IsCommandEnabled(id)) << id;
    }
    Run(kCmdFormatBrush);
    EXPECT_EQ(form_->MouseMode, mtFormatBrush);
    EXPECT_EQ(CommandManager().IsCommandChecked(kCmdFormatBrush), 1);
    EXPECT_EQ(CommandManager().IsCommandChecked(kCmdNormalPointer), 0);
    Run(kCmdFormatBrush);
    EXPECT_EQ(form_->MouseMode, mtNormal) << "its own command again returns to the plain pointer";
    Run(kCmdVazuVero);
    Run(kCmdFontColor);
    EXPECT_EQ(form_->MouseMode, mtFontColor) << "another mode's command switches over";
    Run(kCmdNormalPointer);
    EXPECT_EQ(form_->MouseMode, mtNormal);
}

TEST_F(MouseModeWiring, TheBrushPicksTheFormatAndAppliesItAsOneUndoStep) {
    TDoc* doc = OpenTwoParagraphs();
    ASSERT_NE(doc, nullptr);
    Select(*doc, 0, 1, 0, 3);
    Run(kCmdFormatBrush);
    ASSERT_EQ(form_->MouseMode, mtFormatBrush);
    EXPECT_EQ(FormatBrushState().CharFormat[cpBold], 1);
    EXPECT_TRUE(IsParFormatClear(FormatBrushState().ParFormat)) << "part of a paragraph carries no paragraph format";

    Select(*doc, 1, 0, 1, 6);
    const int32_t undoBefore = doc->UndoHistory().Count();
    Run(kCmdApplyFormatBrush);
    EXPECT_EQ(CharProp(*doc, 1, 2, cpBold), 1);
    EXPECT_NE(CharProp(*doc, 1, 8, cpBold), 1) << "only the selection";
    EXPECT_NE(doc->GetPar(1)->Format.Alignment, doc->GetPar(0)->Format.Alignment);
    EXPECT_EQ(doc->UndoHistory().Count(), undoBefore + 1);
    EXPECT_EQ(form_->MouseMode, mtFormatBrush) << "the brush stays on for the next target";
}

TEST_F(MouseModeWiring, OnlyASelectionWithAParagraphMarkCarriesTheParagraphFormat) {
    TDoc* doc = OpenTwoParagraphs();
    ASSERT_NE(doc, nullptr);
    const int32_t length = doc->GetParLength(0);
    struct Case {
        int32_t startPar, startChar, endPar, endChar;
        bool whole;
    };
    for (const Case c : {Case{0, 0, 0, 0, false}, Case{0, 0, 0, length - 1, false}, Case{0, 0, 0, length, true},
                         Case{0, 3, 1, 2, true}}) {
        if (c.startPar == c.endPar && c.startChar == c.endChar) {
            doc->ClearSelection();
            doc->SelectionChanged();
            InvalidateCommandContext();
        } else {
            Select(*doc, c.startPar, c.startChar, c.endPar, c.endChar);
        }
        EXPECT_EQ(SelectionIsWholeParagraphs(*doc), c.whole) << c.endChar;
        Run(kCmdFormatBrush);
        ASSERT_EQ(form_->MouseMode, mtFormatBrush);
        EXPECT_EQ(!IsParFormatClear(FormatBrushState().ParFormat), c.whole) << c.endChar;
        Run(kCmdFormatBrush);
    }
}

TEST_F(MouseModeWiring, HighlightAndFontColorColourTheSelectionOnEnteringOrLeaveTheBrush) {
    TDoc* doc = OpenTwoParagraphs();
    ASSERT_NE(doc, nullptr);
    Select(*doc, 1, 0, 1, 6);
    const int32_t undoBefore = doc->UndoHistory().Count();
    Run(kCmdHighlight);
    EXPECT_EQ(form_->MouseMode, mtHighlight);
    EXPECT_EQ(CharProp(*doc, 1, 2, cpHighlight), TypingModeState().highlightColor);
    ASSERT_EQ(doc->UndoHistory().Count(), undoBefore + 1);
    EXPECT_EQ(doc->UndoHistory().Last()->NameIndex, 11) << "named after the Highlight mode";
    Run(kCmdHighlight);
    EXPECT_EQ(form_->MouseMode, mtNormal);
    EXPECT_EQ(doc->UndoHistory().Count(), undoBefore + 1) << "leaving the mode colours nothing";

    // In the brush's mode the colour commands drop their colour from the brush and keep the mode.
    Run(kCmdFormatBrush);
    TCharFormatRec format = FormatBrushState().CharFormat;
    ASSERT_NE(format[cpHighlight], kUndefined);
    ASSERT_NE(format[cpColor], kUndefined);
    Run(kCmdHighlight);
    EXPECT_EQ(form_->MouseMode, mtFormatBrush);
    EXPECT_EQ(FormatBrushState().CharFormat[cpHighlight], kUndefined);
    EXPECT_NE(FormatBrushState().CharFormat[cpColor], kUndefined);
    Run(kCmdFontColor);
    EXPECT_EQ(form_->MouseMode, mtFormatBrush);
    EXPECT_EQ(FormatBrushState().CharFormat[cpColor], kUndefined);
    EXPECT_EQ(FormatBrushState().CharFormat[cpBold], format[cpBold]) << "the rest of the brush stays";
    EXPECT_EQ(doc->UndoHistory().Count(), undoBefore + 1);
}

// In the print preview fitting the whole page, a click with the Magnifying Glass (Shift held: by 100) zooms in and
// leaves the fit; the place of the page under the pointer stays under it.
TEST_F(MouseModeWiring, TheMagnifyingGlassZoomsAtThePointInAFittedPreview) {
    form_->SetBounds(0, 0, 1200, 900);
    form_->Show();
    std::string rtf = "{\\rtf1\\ansi ";
    for (int i = 0; i < 120; ++i) rtf += "A line of text in the preview\\par ";
    TDoc* doc = OpenRtf("glass.rtf", rtf + "}");
    ASSERT_NE(doc, nullptr);
    Run(kCmdPrintPreview);
    ASSERT_TRUE(doc->PrintPreview);
    TZoomParam whole;
    whole.fitMode = 3;
    CommandManager().ExecuteCommandWithData(kCmdZoom, &whole);
    ASSERT_EQ(doc->ZoomMode, 3) << "the preview fits the whole page";
    Run(kCmdMagnifyingGlass);
    ASSERT_EQ(form_->MouseMode, mtMagnifier);
    TDocForm* window = FormOf(*doc);
    ASSERT_NE(window, nullptr);
    // Shift steps by 100: the page grows wider than the view, which may then scroll sideways to hold the point.
    const POINT at{window->ViewRect.left + window->ViewRect.width / 2, window->ViewRect.top + window->ViewRect.height / 3};
    // The page place under the point, in pixels at 100%.
    const auto placeUnder = [&] {
        RECT page{};
        doc->GetPageRect(0, page);
        int32_t x = at.x, y = at.y;
        window->ClientToDoc(x, y);
        return POINT{MulDiv(x - page.left, 100, doc->zoom), MulDiv(y - page.top, 100, doc->zoom)};
    };
    const POINT before = placeUnder();
    const int32_t zoom = doc->zoom;
    SendMessageA(window->Handle(), WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, MAKELPARAM(at.x, at.y));
    SendMessageA(window->Handle(), WM_LBUTTONUP, MK_SHIFT, MAKELPARAM(at.x, at.y));
    EXPECT_EQ(doc->zoom, zoom + 100);
    EXPECT_EQ(doc->ZoomMode, 0) << "the fit is left";
    const POINT after = placeUnder();
    EXPECT_NEAR(after.x, before.x, 1);
    EXPECT_NEAR(after.y, before.y, 1);
    Run(kCmdNormalPointer);
    Run(kCmdPrintPreview);
}

// While the brush is on, the band rings the controls of the commands that load it in red, the Bold button on its
// edge and the Font box just outside it, and not the Zoom box; the mode's own switch repaints them, on and off.
TEST_F(MouseModeWiring, TheBandRingsTheBrushsButtonsAndBoxesWhileItIsOn) {
    form_->SetBounds(0, 0, 1200, 900);
    form_->Show();
    ASSERT_NE(OpenTwoParagraphs(), nullptr);
    InvalidateCommandContext();
    form_->UpdateUI();
    TCommandBarBand* band = MainCommandBand();
    ASSERT_NE(band, nullptr);
    ASSERT_TRUE(band->Visible());
    constexpr COLORREF kRed = RGB(255, 0, 0);
    struct TItem {
        int32_t command;
        bool box, loadsBrush;
    };
    const TItem items[] = {{kCmdBold, false, true}, {kCmdFont, true, true}, {kCmdZoom, true, false}};
    // Both rings of the item in red, as the screen shows the bar once its pending paints are done.
    const auto ringed = [band](const TItem& item) {
        TControl* control = band->ShowCommand(item.command);
        EXPECT_NE(control, nullptr) << item.command;
        if (!control) return false;
        TWinControl* bar = control->Parent();
        RedrawWindow(bar->Handle(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
        HDC dc = GetDC(bar->Handle());
        const int y = control->Top() + control->Height() / 2;
        const int first = item.box ? control->Left() - 1 : control->Left();
        const int second = item.box ? control->Left() - 2 : control->Left() + 1;
        const bool red = GetPixel(dc, first, y) == kRed && GetPixel(dc, second, y) == kRed;
        ReleaseDC(bar->Handle(), dc);
        return red;
    };
    for (const TItem& item : items) EXPECT_FALSE(ringed(item)) << item.command << " before";
    Run(kCmdFormatBrush);
    ASSERT_EQ(form_->MouseMode, mtFormatBrush);
    for (const TItem& item : items) EXPECT_EQ(ringed(item), item.loadsBrush) << item.command << " brush on";
    Run(kCmdFormatBrush);
    ASSERT_EQ(form_->MouseMode, mtNormal);
    for (const TItem& item : items) EXPECT_FALSE(ringed(item)) << item.command << " brush off";
}

// The Font color button shows the last colour used in a bar under its picture, and while the brush is on the
// brush's colour, taken from the text it picked up.
TEST_F(MouseModeWiring, TheFontColorButtonShowsTheLastColourUsedOrTheBrushs) {
    form_->SetBounds(0, 0, 1200, 900);
    form_->Show();
    TDoc* doc = OpenRtf("red.rtf", "{\\rtf1\\ansi{\\colortbl;\\red255\\green0\\blue0;}\\cf1 Red words\\par}");
    ASSERT_NE(doc, nullptr);
    Options().internal.fontCol = static_cast<int32_t>(RGB(0, 160, 0));
    InvalidateCommandContext();
    form_->UpdateUI();
    TCommandBarBand* band = MainCommandBand();
    ASSERT_NE(band, nullptr);
    const auto markColor = [band]() -> COLORREF {
        TControl* button = band->ShowCommand(kCmdFontColor);
        EXPECT_NE(button, nullptr);
        if (!button) return CLR_INVALID;
        TWinControl* bar = button->Parent();
        RedrawWindow(bar->Handle(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
        const int size = BarMetrics().imageSize, inset = (button->Height() - size) / 2;
        HDC dc = GetDC(bar->Handle());
        const COLORREF c = GetPixel(dc, button->Left() + button->Width() / 2, button->Top() + inset + 20 * size / 24);
        ReleaseDC(bar->Handle(), dc);
        return c;
    };
    EXPECT_EQ(markColor(), RGB(0, 160, 0));
    Select(*doc, 0, 0, 0, 3);
    Run(kCmdFormatBrush);
    ASSERT_EQ(form_->MouseMode, mtFormatBrush);
    EXPECT_EQ(markColor(), RGB(255, 0, 0)) << "the brush's colour";
    Run(kCmdFormatBrush);
    EXPECT_EQ(markColor(), RGB(0, 160, 0)) << "the last used again";
}

}  // namespace

namespace {

class MouseModeStyleWiring : public MouseModeWiring {};

// A style chosen in the Style box while the brush is on goes into the brush alone, and the brush then gives that
// style to its target.
TEST_F(MouseModeStyleWiring, TheStyleBoxLoadsTheBrushWithAStyle) {
    TDoc* doc = OpenRtf("styled.rtf", "{\\rtf1\\ansi{\\stylesheet{\\s0 Normal;}{\\s1\\qc Quote;}}"
                                      "\\pard\\plain {\\b Hello} world\\par\\pard\\plain Second line\\par}");
    ASSERT_NE(doc, nullptr);
    Select(*doc, 0, 0, 0, 3);
    Run(kCmdFormatBrush);
    ASSERT_EQ(form_->MouseMode, mtFormatBrush);
    const int heading = doc->GetStyles().IndexOfDisplayName("Quote");
    ASSERT_GE(heading, 0);
    const int32_t undoBefore = doc->UndoHistory().Count();
    TStyleParam param;
    param.name = "Quote";
    InvalidateCommandContext();
    CommandManager().ExecuteCommandWithData(kCmdStyle209050, &param);
    EXPECT_EQ(FormatBrushState().StyleName, "Quote");
    EXPECT_TRUE(IsCharFormatClear(FormatBrushState().CharFormat)) << "the style alone";
    EXPECT_EQ(doc->UndoHistory().Count(), undoBefore) << "the document is not touched";
    Select(*doc, 1, 0, 1, 3);
    Run(kCmdApplyFormatBrush);
    EXPECT_EQ(doc->GetPar(1)->Format.StyleIndex, heading);
}

}  // namespace
