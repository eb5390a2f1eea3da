// The mouse in a real document window: an MDI child of a real frame holding a laid-out document, fed button and
// move messages through the program's own message loop with the pointer placed by SetCursorPos and the
// modifier keys set in the keyboard state. Points come from the layout's own caret placement.
#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "dialogs/insert/InsertSymbolForm.h"
#include "document/Doc.h"
#include "document/DocTestSupport.h"
#include "document/RenamedFaceSupport.h"
#include "document/fields/Field.h"
#include "document/fonts/FontManager.h"
#include "document/formatting/FormatOps.h"
#include "document/paragraphs/Par.h"
#include "document/tables/TableRow.h"
#include "docwindow/DocForm.h"
#include "docwindow/DocFormMouse.h"
#include "docwindow/DocHitTest.h"
#include "docwindow/DocWindowFixture.h"
#include "docwindow/DocWindowInstall.h"
#include "docwindow/DocWindowServices.h"
#include "editing/headers/HeaderFooterEditing.h"
#include "editing/undo/UndoHistory.h"
#include "formats/DocOpen.h"
#include "formats/FormatsEngine.h"
#include "foundation/Constants.h"
#include "foundation/OptionsScope.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/settings/Options.h"
#include "foundation/strings/CodePages.h"
#include "framework/application/App.h"
#include "framework/application/StartupClasses.h"
#include "framework/menus/Menu.h"
#include "framework/menus/MenuResources.h"
#include "framework/msgbox/MessageBox.h"
#include "framework/themes/Themes.h"
#include "graphics/GraphicsUnit.h"
#include "layout/boxes/Box.h"
#include "layout/view/DocView.h"

namespace docmousetest {

namespace {

// The service lambdas installed in SetUp capture nothing, so what they are told lands in these
// namespace-level records. SetUp resets them before a test; a test that goes through several cases
// clears the ones it compares again between the cases.
uint16_t gShownGroups = 0;
uint8_t gTool = dmtNormal;
std::vector<int32_t> gCommands;
int gMenusShown = 0;
std::vector<std::wstring> gFollowed;

// Puts recording answers in place of the program's context menu, link following, mouse tool and
// command execution, and turns points of the laid-out text into posted mouse messages. A test
// opens a document, takes points from At or Find, plays a gesture with Click, Drag or Mouse, and
// reads the outcome back as text from Selected, Caret and Text.
class DocMouseTest : public docwindowtest::DocWindowFixture {
protected:
    void SetUp() override {
        DocWindowFixture::SetUp();
        TDocMouseServices mouse;
        mouse.showContextMenu = [](TDocForm&, int32_t, int32_t, uint16_t groups) {
            gShownGroups = groups;
            ++gMenusShown;
        };
        // The instruction text is kept rather than the field, so the record does not depend on how
        // long the field lives.
        mouse.followLink = [](TDoc&, TField& field) { gFollowed.push_back(field.Instruction); };
        mouse.mouseTool = [] { return gTool; };
        TDocWindowServices window;
        window.executeCommand = [](int32_t id) { gCommands.push_back(id); };
        Install<TDocWindowServices>(window);
        savedMouse_ = Install<TDocMouseServices>(mouse);
        // A known starting point for the editing options: dragging text is on, while whole words,
        // smart cut and paste and Ctrl+Click links are off. Expected texts depend on this; a test
        // that needs another rule sets its bit itself.
        Options().optionFlags =
            (Options().optionFlags | kEditDragDrop) & ~(kEditWholeWords | kEditSmartCutPaste | kEditCtrlClickLinks);
        // A press soon after a double click is a triple click; the window's rule is tested, not the test's speed.
        savedDoubleClick_ = GetDoubleClickTime();
        // The double-click time is a system-wide setting, so the old value has to be read first
        // and put back in TearDown.
        SetDoubleClickTime(60000);
        gShownGroups = 0;
        gMenusShown = 0;
        gFollowed.clear();
        gCommands.clear();
        gTool = dmtNormal;
    }

    // The keys go up and the double-click time and mouse services come back first. The capture is
    // given up only if the window still exists and holds it, because a test may have stopped in
    // the middle of a gesture. The base class goes last, since the form is still used here.
    void TearDown() override {
        SetKeys(0, false);
        SetDoubleClickTime(savedDoubleClick_);
        Install<TDocMouseServices>(savedMouse_);
        if (doc_ && FormOf(*doc_) && Form().HandleAllocated() && GetCapture() == Form().Handle()) ReleaseCapture();
        DocWindowFixture::TearDown();
    }

    // A row of cells holding the texts, each cell 2000 twips wide, the first half an inch in from the text.
    void AddRow(const std::vector<std::string>& texts) { DocWindowFixture::AddRow(texts, 2000, 720); }
    // The first window point (scanning from a little right of from leftwards, then upwards) that the hit test answers
    // as wanted.
    bool Find(POINT from, const std::function<bool(const TDocHitTestRec&)>& wanted, POINT& found) {
        // One height is searched completely, from 12 pixels right of the start to 80 left of it,
        // before going a pixel higher, up to 30. On failure found is left untouched, so callers
        // assert the result. The start is passed by value, which lets a caller give the same
        // variable for both points.
        for (int dy = 0; dy <= 30; ++dy)
            for (int dx = -12; dx <= 80; ++dx) {
                const POINT p{from.x - dx, from.y - dy};
                TDocHitTestRec r;
                Form().HitTest(p.x, p.y, r, 0);
                if (wanted(r)) {
                    found = p;
                    return true;
                }
            }
        return false;
    }
    // The same form Selected gives for a single range, so the two strings can be compared
    // directly.
    std::string RangeText(const TDocRangeRec& r) const {
        return std::to_string(r.StartPos.ParIndex) + ":" + std::to_string(r.StartPos.CharIndex) + "-" +
               std::to_string(r.EndPos.ParIndex) + ":" + std::to_string(r.EndPos.CharIndex);
    }

    // Starts from the current key table so that other keys keep their state. The high bit, 0x80,
    // means down. Shift, Ctrl and Alt are written both as the general key and as the left one, so
    // a query for either agrees. Alt has its own parameter because the MK_ flags have no bit for
    // it.
    static void SetKeys(UINT keys, bool alt) {
        BYTE state[256];
        GetKeyboardState(state);
        state[VK_LBUTTON] = (keys & MK_LBUTTON) ? 0x80 : 0;
        state[VK_SHIFT] = state[VK_LSHIFT] = (keys & MK_SHIFT) ? 0x80 : 0;
        state[VK_CONTROL] = state[VK_LCONTROL] = (keys & MK_CONTROL) ? 0x80 : 0;
        state[VK_MENU] = state[VK_LMENU] = alt ? 0x80 : 0;
        SetKeyboardState(state);
    }

    // The caret's place at the position as a window point: x the character boundary, y the line's middle.
    // The caret and the view are left as they were (a point found earlier stays valid).
    POINT At(int32_t par, int32_t ch) {
        // Measuring a position means really moving the caret there, which can scroll the view, so
        // the caret and both scroll offsets are remembered first.
        const TDocPosRec caret = doc_->CaretPos;
        const TDocView& view = doc_->View();
        const int32_t scrollX = view.ScrollX, scrollY = view.ScrollY;
        doc_->MoveCaretTo(par, ch, 0, 0);
        doc_->UpdateCaretPoint();
        int32_t x = view.CaretX + view.CaretSize.XOffset;
        int32_t y = view.CaretY + view.CaretSize.Height / 2;
        doc_->MoveCaretTo(caret.ParIndex, caret.CharIndex, 0, 0);
        doc_->ScrollTo(scrollX, scrollY);
        // The conversion comes after the scroll offsets are restored: the window point has to be
        // right for the view the test will click in, not for one scrolled to show the measured
        // position.
        Form().DocToClient(x, y);
        return POINT{x, y};
    }

    // One mouse message at the window point, the pointer moved there first (the move the system makes of that
    // arrives first, as it would) and the keys pressed for real.
    void Mouse(UINT msg, POINT p, UINT keys = 0, bool alt = false) {
        POINT screen = p;
        ClientToScreen(Form().Handle(), &screen);
        // The left button is added for a press, a double click and a move, and taken off for its
        // release. A move sent through here is therefore a drag move, also when the caller passes
        // MK_MBUTTON; Hover is the one for a move without buttons.
        UINT buttons = keys;
        if (msg == WM_LBUTTONDOWN || msg == WM_LBUTTONDBLCLK || msg == WM_MOUSEMOVE) buttons |= MK_LBUTTON;
        if (msg == WM_LBUTTONUP) buttons &= ~static_cast<UINT>(MK_LBUTTON);
        // For a press the keys are first set without the left button, because the move caused by
        // SetCursorPos is handled before the press. With the button already down that move would
        // look like part of a drag.
        SetKeys(msg == WM_LBUTTONDOWN || msg == WM_LBUTTONDBLCLK ? buttons & ~static_cast<UINT>(MK_LBUTTON) : buttons,
                alt);
        POINT now{};
        GetCursorPos(&now);
        // If the pointer is already at the point there is nothing to move and nothing to wait for.
        if (now.x != screen.x || now.y != screen.y) {
            SetCursorPos(screen.x, screen.y);
            Pump();
        }
        SetKeys(buttons, alt);
        // Posted, not sent, so the message passes through the program's loop like real input. A
        // posted press is not turned into a double click by the system, which is why tests post
        // WM_LBUTTONDBLCLK themselves.
        PostMessageA(Form().Handle(), msg, buttons, MAKELPARAM(p.x, p.y));
        Pump();
    }
    // A move with no button down.
    void Hover(POINT p) {
        POINT screen = p;
        ClientToScreen(Form().Handle(), &screen);
        SetCursorPos(screen.x, screen.y);
        SetKeys(0, false);
        PostMessageA(Form().Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(p.x, p.y));
        Pump();
    }
    void Press(POINT p, UINT keys = 0, bool alt = false) { Mouse(WM_LBUTTONDOWN, p, keys, alt); }
    void Release(POINT p, UINT keys = 0) { Mouse(WM_LBUTTONUP, p, keys & ~static_cast<UINT>(MK_LBUTTON)); }
    void Click(POINT p, UINT keys = 0) {
        Press(p, keys);
        Release(p, keys);
    }
    // A single move goes straight from the press to the target, so the gesture has to start and
    // reach its end in the same message.
    void Drag(POINT from, POINT to, UINT keys = 0) {
        Press(from, keys);
        Mouse(WM_MOUSEMOVE, to, keys);
        Release(to, keys);
    }
    static POINT Offset(POINT p, int dx, int dy) { return POINT{p.x + dx, p.y + dy}; }

    // Takes the "<number=number>" property marks out of the paragraph's dump. The characters and
    // the paragraph end stay, so plain text reads as "alpha beta gamma{2}".
    std::string Text(int32_t par) const {
        static const std::regex props("<[0-9]+=-?[0-9]+>");
        return std::regex_replace(doctest::Dump(*doc_->GetPar(par)), props, "");
    }
    // The selection as "par:start-par:end" per range, "" when nothing is selected.
    std::string Selected() const {
        if (!doc_->HasSelection()) return "";
        std::string out;
        // Ranges appear in the order the selection stores them, separated by a space: two ranges
        // in one paragraph read "0:1-0:3 0:9-0:25".
        for (int i = 0; i < doc_->Selection->GetCount(); ++i) {
            const TDocRangeRec& r = *doc_->Selection->GetRange(i);
            if (!out.empty()) out += " ";
            out += std::to_string(r.StartPos.ParIndex) + ":" + std::to_string(r.StartPos.CharIndex) + "-" +
                   std::to_string(r.EndPos.ParIndex) + ":" + std::to_string(r.EndPos.CharIndex);
        }
        return out;
    }
    std::string Caret() const {
        return std::to_string(doc_->CaretPos.ParIndex) + ":" + std::to_string(doc_->CaretPos.CharIndex);
    }
    // The caret goes to the end of the range, where a forward drag would have left it.
    void SelectChars(int32_t par, int32_t from, int32_t to) {
        doc_->Select(par, from, par, to);
        doc_->MoveCaretTo(par, to, 0, 0);
    }
    bool Captured() { return GetCapture() == Form().Handle(); }

    TDocMouseServices savedMouse_;
    TOptionsScope options_;
    UINT savedDoubleClick_ = 500;
};


// ---- the rules without a window

TEST(DocMouseRules, DragThresholdScalesWithTheScreen) {
    struct TCase {
        int dpi;
        int32_t threshold;
    };
    // The cases fit two pixels per 96 dpi rounded down: 120 dpi would be 2.5 and gives 2, 144
    // gives 3.
    for (const TCase c : {TCase{96, 2}, TCase{120, 2}, TCase{144, 3}, TCase{192, 4}}) {
        EXPECT_EQ(TextDragThresholdForDpi(c.dpi), c.threshold) << c.dpi;
    }
}

TEST(DocMouseRules, MenuGroupsJoinWithSeparatorsExceptFieldLinkAndContents) {
    struct TCase {
        uint16_t groups;
        const char* layout;
    };
    const TCase cases[] = {
        {mgClipboard, "CLIPBRD"},
        {mgClipboard | mgTextFormat | mgTable, "CLIPBRD|TXTFMT|TABLE"},
        {mgClipboard | mgField | mgHyperlink | mgContents, "CLIPBRD|FIELD HLINK TOC"},
        {mgClipboard | mgHyperlink | mgContents, "CLIPBRD|HLINK TOC"},
        {mgClipboard | mgContents, "CLIPBRD|TOC"},
        {mgClipboard | mgPicture | mgFootEndnote | mgNumberList | mgDropCap, "CLIPBRD|PIC|FOOTENDNOTE|NLIST|DROPCAP"},
        {0, ""},
    };
    for (const TCase& c : cases) {
        std::string text;
        bool separator = false;
        // The layout is a list of menu names in which an empty string stands for a separator. It
        // is rebuilt as text with "|" where an empty string came between two names and a blank
        // where none did, so "CLIPBRD|FIELD HLINK TOC" means one separator and then three groups
        // in a row.
        for (const std::string& name : MenuGroupLayout(c.groups)) {
            if (name.empty()) {
                separator = true;
                continue;
            }
            if (!text.empty()) text += separator ? "|" : " ";
            text += name;
            separator = false;
        }
        EXPECT_EQ(text, c.layout) << c.groups;
    }
}

// Each group names one of the program's own menus, whose items the pop-up shows: a wrong or misspelt name
// loads nothing.
TEST(DocMouseRules, EveryMenuGroupIsAMenuOfTheProgram) {
    struct TGroup {
        const char* name;
        int items;
    };
    const TGroup groups[] = {
        {"CLIPBRD", 9}, {"TXTFMT", 7},   {"PIC", 1},    {"HR", 1},         {"FIELD", 1}, {"HLINK", 1},
        {"TOC", 1},     {"FOOTNOTE", 1}, {"ENDNOTE", 1}, {"FOOTENDNOTE", 1}, {"BLIST", 1}, {"NLIST", 1},
        {"TABLE", 12},  {"INDEX", 1},    {"HEADING", 1}, {"DROPCAP", 1},
    };
    // Stops the test if the counts differ, since the loop below indexes the expected table with
    // the program's own group count.
    ASSERT_EQ(kMenuGroupCount, static_cast<int>(std::size(groups)));
    for (int i = 0; i < kMenuGroupCount; ++i) {
        EXPECT_STREQ(MenuGroupName(i), groups[i].name);
        TPopupMenu menu(nullptr);
        LoadMenuFromResource(menu, MenuGroupName(i));
        EXPECT_EQ(menu.Items()->GetCount(), groups[i].items) << MenuGroupName(i);
    }
    // An index just past the last group answers with an empty name, not a null pointer.
    EXPECT_STREQ(MenuGroupName(kMenuGroupCount), "");
}

TEST(DocMouseRules, CursorsOfToolsWheelAndMargin) {
    struct TText {
        uint8_t tool;
        bool italic;
        int32_t cursor;
    };
    for (const TText c :
         {TText{dmtNormal, false, 9}, TText{dmtNormal, true, 10}, TText{dmtFormatBrush, true, 14},
          TText{dmtHighlight, false, 21}, TText{dmtFontColor, true, 26}, TText{dmtPickFormat, true, 29}}) {
        EXPECT_EQ(ToolTextCursor(c.tool, c.italic), c.cursor) << int(c.tool);
    }
    struct TWheel {
        int32_t dx, dy;
        bool fixedWidth;
        int32_t cursor;
    };
    // The dead zone includes its limit: 16 pixels keeps the origin cursor 34, 17 already gives a
    // direction. With fixedWidth the horizontal part is dropped, so -40,40 gives 37, the
    // straight-down cursor.
    for (const TWheel c : {TWheel{0, 0, false, 34}, TWheel{16, -16, false, 34}, TWheel{17, 0, false, 35},
                           TWheel{-17, -17, false, 30}, TWheel{-40, 40, true, 37}, TWheel{40, 40, false, 38}}) {
        EXPECT_EQ(WheelScrollCursor(c.dx, c.dy, c.fixedWidth), c.cursor) << c.dx << "," << c.dy;
    }
    EXPECT_EQ(LeftOfTextCursor(dmtNormal, false, false), 11);
    EXPECT_EQ(LeftOfTextCursor(dmtNormal, true, false), 42);
    EXPECT_EQ(LeftOfTextCursor(dmtHighlight, true, false), 24);
    EXPECT_EQ(ColumnBlockCursor(dmtFontColor), 27);
    EXPECT_EQ(ColumnBlockCursor(dmtNormal), 1);
    // Handles whose numbers add up to 9 share a cursor: 1 and 8 both give 4, and 3 and 6 both give
    // 2.
    const int32_t handles[9] = {1, 4, 3, 2, 5, 5, 2, 3, 4};  // none, then handles 1 to 8
    for (int handle = 0; handle <= 8; ++handle) EXPECT_EQ(HandleCursor(handle), handles[handle]) << handle;
}

TEST(DocMouseRules, ObjectHoverCursorsByWhatLiesUnderThePointer) {
    struct TCase {
        const char* what;
        void (*set)(TDocHitTestRec&);
        uint8_t tool;
        bool ctrl;
        int32_t cursor;
    };
    // Each case changes one field of a fresh hit record, or none in the first. A fresh record has
    // to mean that nothing was hit. Vertex 0 is a real hit, giving 63, so the field's untouched
    // value cannot be 0.
    const TCase cases[] = {
        {"nothing", [](TDocHitTestRec&) {}, dmtNormal, false, 0},
        {"vertex, Ctrl", [](TDocHitTestRec& r) { r.WrapVertex = 2; }, dmtNormal, true, 62},
        {"vertex", [](TDocHitTestRec& r) { r.WrapVertex = 0; }, dmtNormal, false, 63},
        {"edge", [](TDocHitTestRec& r) { r.WrapEdge = 1; }, dmtNormal, false, 61},
        {"handle 3", [](TDocHitTestRec& r) { r.ShapeHandle = 3; }, dmtNormal, false, 2},
        {"table move", [](TDocHitTestRec& r) { r.OnTableMoveHandle = 1; }, dmtNormal, false, 56},
        {"bottom edge", [](TDocHitTestRec& r) { r.CellEdge = cehBottom; }, dmtNormal, false, 54},
        {"right edge", [](TDocHitTestRec& r) { r.CellEdge = cehRight; }, dmtNormal, false, 55},
        {"column strip, brush", [](TDocHitTestRec& r) { r.OnColumnSelectStrip = 1; }, dmtFormatBrush, false, 51},
        {"cell strip, font colour", [](TDocHitTestRec& r) { r.OnCellSelectStrip = 1; }, dmtFontColor, false, 49},
        {"left of a cell, highlight", [](TDocHitTestRec& r) { r.LeftOfCell = 1; }, dmtHighlight, false, 24},
    };
    for (const TCase& c : cases) {
        TDocHitTestRec r;
        c.set(r);
        EXPECT_EQ(ObjectHoverCursor(r, c.tool, c.ctrl, true), c.cursor) << c.what;
    }
}

TEST(DocMouseRules, EveryOwnCursorLoadsFromTheResources) {
    // The application object has to exist before its cursor table can be asked.
    InitApplication();
    // The indices the document window chooses that are not system cursors.
    const int32_t own[] = {8,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 21, 22, 23, 24, 25, 26, 27,
                           28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 42, 43, 44, 45, 46, 47,
                           48, 49, 50, 51, 52, 53, 54, 55, 56, 57, 58, 59, 60, 61, 62, 63};
    for (int32_t index : own) {
        HCURSOR cursor = Application()->GetCursorHandle(index);
        EXPECT_NE(cursor, nullptr) << index;
        ICONINFO info{};
        // GetIconInfo hands out new bitmaps that belong to the caller, so both are deleted below.
        // A false fIcon tells a cursor from an icon. Only the mask's width is compared, because a
        // monochrome cursor keeps two masks stacked in one bitmap of double height.
        if (cursor && GetIconInfo(cursor, &info)) {
            EXPECT_FALSE(info.fIcon) << index;
            BITMAP mask{};
            GetObjectA(info.hbmMask, sizeof mask, &mask);
            EXPECT_EQ(mask.bmWidth, 32) << index;
            if (info.hbmMask) DeleteObject(info.hbmMask);
            if (info.hbmColor) DeleteObject(info.hbmColor);
        }
    }
}

// ---- the window

TEST_F(DocMouseTest, TwoPixelsStartADragOnePixelDoesNot) {
    struct TCase {
        int dx;
        bool drags;
    };
    TDocForm& form = Open({"alpha beta gamma"});
    const POINT inBeta = At(0, 8);
    for (const TCase c : {TCase{1, false}, TCase{2, true}, TCase{-2, true}}) {
        SCOPED_TRACE(c.dx);
        // Cleared for each case, so that a drag cursor left from the case before cannot pass for a
        // new one.
        form.MouseCursor = 0;
        SelectChars(0, 6, 10);
        Press(inBeta);
        // A press on selected text does not clear the selection at once; it only notes the press.
        // The moves or the release that follow decide whether it was a click or a drag.
        ASSERT_TRUE(form.Flags & dffPressOnSelection);
        Mouse(WM_MOUSEMOVE, Offset(inBeta, c.dx, 0));
        EXPECT_EQ((form.Flags & dffSubstituteCaret) != 0, c.drags);
        EXPECT_EQ(form.MouseCursor == 8, c.drags) << "the drag-text cursor";
        EXPECT_EQ((form.Flags & dmfNotMoved) == 0, c.drags);
        Release(Offset(inBeta, c.dx, 0));
        EXPECT_EQ(Text(0), "alpha beta gamma{2}") << "a drop inside the selection moves nothing";
        EXPECT_EQ(Selected(), "");
        EXPECT_FALSE(Captured());
    }
}

TEST_F(DocMouseTest, PressAndReleaseOnTheSelectionClearsIt) {
    Open({"alpha beta gamma"});
    const POINT inBeta = At(0, 8);
    for (const bool dragDrop : {true, false}) {
        SCOPED_TRACE(dragDrop);
        // The outcome has to be the same with drag and drop turned off, where the press has no
        // drag to wait for.
        Options().optionFlags =
            dragDrop ? (Options().optionFlags | kEditDragDrop) : (Options().optionFlags & ~kEditDragDrop);
        SelectChars(0, 6, 10);
        Click(inBeta);
        EXPECT_EQ(Selected(), "");
        EXPECT_EQ(Caret(), "0:8") << "the caret stays at the press point";
        EXPECT_EQ(Text(0), "alpha beta gamma{2}");
    }
}

TEST_F(DocMouseTest, DraggingTheSelectionMovesOrCopiesItAsOneStep) {
    struct TCase {
        UINT keys;
        const char* after;
    };
    // Moving "beta" leaves both blanks around it, "alpha  gamma", because SetUp turned smart cut
    // and paste off. With Ctrl the original stays and a copy lands at the end.
    for (const TCase c : {TCase{0, "alpha  gammabeta{2}"}, TCase{MK_CONTROL, "alpha beta gammabeta{2}"}}) {
        SCOPED_TRACE(c.keys);
        Open({"alpha beta gamma"});
        // Position 16 is behind the last letter and before the paragraph end, so the dropped word
        // joins "gamma" without a blank.
        const POINT inBeta = At(0, 8), end = At(0, 16);
        SelectChars(0, 6, 10);
        Drag(inBeta, end, c.keys);
        EXPECT_EQ(Text(0), c.after);
        EXPECT_FALSE(Captured());
        doc_->Undo(true);
        EXPECT_EQ(Text(0), "alpha beta gamma{2}") << "one undo step";
        delete doc_;
        // The next case opens a fresh document; the pointer is cleared so that nothing keeps using
        // the deleted one.
        doc_ = nullptr;
    }
}

TEST_F(DocMouseTest, ClicksPlaceTheCaretAndDragsSelectCharacters) {
    Open({"alpha beta gamma", "delta"});
    Click(At(0, 3));
    EXPECT_EQ(Caret(), "0:3");
    EXPECT_EQ(Selected(), "");
    Drag(At(0, 2), At(1, 3));
    EXPECT_EQ(Selected(), "0:2-1:3");
    EXPECT_EQ(Caret(), "1:3");
    Drag(At(1, 4), At(0, 13));  // backwards
    // A range runs from its earlier to its later position whichever way the mouse went. The caret
    // tells the direction: here it stands at the start.
    EXPECT_EQ(Selected(), "0:13-1:4");
    EXPECT_EQ(Caret(), "0:13");
    EXPECT_FALSE(Captured());
}

TEST_F(DocMouseTest, ShiftClickExtendsOnlyWithinTheCurrentStory) {
    Open({"alpha beta gamma", "delta"});
    const POINT beta = At(0, 8), delta = At(1, 2);
    Click(beta);
    Click(delta, MK_SHIFT);
    EXPECT_EQ(Selected(), "0:8-1:2") << "the caret became the anchor";
    // The caret in a footnote: the body is another story, and a Shift click there does nothing.
    doc_->ClearSelection();
    Add("note text{2}", stFootnotes);
    const int32_t note = doc_->GetStoryFirstPar(stFootnotes);
    // The story has to exist before its first paragraph can take the caret.
    ASSERT_GE(note, 0);
    doc_->MoveCaretTo(note, 2, 0, 0);
    Click(delta, MK_SHIFT);
    EXPECT_EQ(Selected(), "");
    EXPECT_EQ(Caret(), std::to_string(note) + ":2");
}

TEST_F(DocMouseTest, DoubleClickSelectsAWordAndATripleClickTheParagraph) {
    Open({"alpha beta gamma", "delta"});
    const POINT inBeta = At(0, 8);
    // A double click reaches a window as press, release, double-click message, release. Click
    // followed by Mouse and Release reproduces that order.
    Click(inBeta);
    Mouse(WM_LBUTTONDBLCLK, inBeta);
    Release(inBeta);
    EXPECT_EQ(Selected(), "0:6-0:10");
    Click(inBeta);
    // The paragraph's 16 characters plus its end mark make 17.
    EXPECT_EQ(Selected(), "0:0-0:17") << "the third press within the double-click time";
    // A move by the threshold between the double click and the press makes it a single click again.
    Click(inBeta);
    Mouse(WM_LBUTTONDBLCLK, inBeta);
    Release(inBeta);
    Hover(Offset(inBeta, 0, 2));
    Click(inBeta);
    EXPECT_EQ(Selected(), "") << "a press on the word selected clears it";
}

TEST_F(DocMouseTest, DoubleClickOnTheSpaceBeforeAWordTakesTheWordAfterIt) {
    Open({"alpha beta gamma"});
    const POINT afterSpace = At(0, 6);  // the boundary between the space and "beta"
    Click(afterSpace);
    Mouse(WM_LBUTTONDBLCLK, afterSpace);
    Release(afterSpace);
    EXPECT_EQ(Selected(), "0:6-0:10");
}

TEST_F(DocMouseTest, WholeWordsDragTakesWordsAndShrinksByCharacters) {
    Options().optionFlags |= kEditWholeWords;
    Open({"alpha beta gamma delta"});
    // In this text "alpha" spans 0 to 5 and "gamma" 11 to 16. The drag from 2 to 13 therefore
    // grows to 0 to 16. Moving back to 12, still inside "gamma", puts the end at exactly 12 while
    // the start stays at the beginning of "alpha".
    const POINT midAlpha = At(0, 2), midGamma = At(0, 13), backInGamma = At(0, 12);
    Press(midAlpha);
    Mouse(WM_MOUSEMOVE, midGamma);
    EXPECT_EQ(Selected(), "0:0-0:16") << "both words whole";
    Mouse(WM_MOUSEMOVE, backInGamma);
    EXPECT_EQ(Selected(), "0:0-0:12") << "back inside the word: character by character";
    Release(backInGamma);
    EXPECT_EQ(Selected(), "0:0-0:12");
    EXPECT_FALSE(Captured());
}

TEST_F(DocMouseTest, CancelModeMidGestureChangesNoTextAndReleasesTheCapture) {
    struct TCase {
        const char* gesture;
        bool onSelection;
        UINT keys;
        bool alt;
    };
    const TCase cases[] = {
        {"press on the selection", true, 0, false}, {"selection drag", true, 0, false},
        {"copy drag", true, MK_CONTROL, false},     {"character selection", false, 0, false},
        {"column block", false, 0, true},
    };
    TDocForm& form = Open({"alpha beta gamma", "delta epsilon"});
    const POINT inBeta = At(0, 8), target = At(1, 5);
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.gesture);
        doc_->ClearSelection();
        doc_->MoveCaretTo(0, 0, 0, 0);
        if (c.onSelection) SelectChars(0, 6, 10);
        const int undoSteps = doc_->UndoHistory().Count();
        Press(inBeta, c.keys, c.alt);
        const bool moves = std::string(c.gesture) != "press on the selection";
        // The first gesture gets no move, so the cancel is also tried while a press on the
        // selection is still undecided.
        if (moves) Mouse(WM_MOUSEMOVE, target, c.keys);
        ASSERT_TRUE(Captured());
        // Shows that a gesture really was under way; otherwise the checks after the cancel could
        // pass without anything having been cancelled.
        ASSERT_NE(form.Flags & kAnyGestureFlags, 0u);
        PostMessageA(form.Handle(), WM_CANCELMODE, 0, 0);
        Pump();
        EXPECT_FALSE(Captured());
        EXPECT_EQ(form.Flags & kAnyGestureFlags, 0u);
        // The button still comes up after a cancel. This late release must not finish the drag, so
        // the texts and the number of undo steps are compared only after it.
        Release(moves ? target : inBeta, c.keys);
        EXPECT_EQ(Text(0), "alpha beta gamma{2}");
        EXPECT_EQ(Text(1), "delta epsilon{2}");
        if (c.onSelection) {
            EXPECT_EQ(Selected(), "0:6-0:10") << "a cancelled gesture leaves the selection";
        }
        EXPECT_EQ(doc_->UndoHistory().Count(), undoSteps) << "no operation ran";
    }
}

TEST_F(DocMouseTest, AltDragMakesAColumnBlock) {
    Open({"alpha beta", "gamma delta", "eps zeta"});
    // Alt is held for the press alone. The move and the release come without it, so the block mode
    // is chosen at the press and has to last until the end.
    Press(At(0, 1), 0, true);
    Mouse(WM_MOUSEMOVE, At(2, 3));
    Release(At(2, 3));
    ASSERT_TRUE(doc_->Selection->IsColumnBlock);
    EXPECT_EQ(doc_->Selection->GetCount(), 3) << "one range per line";
    EXPECT_EQ(doc_->Selection->GetRange(0)->StartPos.CharIndex, 1);
}

TEST_F(DocMouseTest, RightClickMovesTheCaretUnlessOnTheSelectionAndShowsTheGroups) {
    Open({"alpha beta gamma"});
    const POINT inBeta = At(0, 8), inGamma = At(0, 13);
    SelectChars(0, 6, 10);
    Mouse(WM_RBUTTONDOWN, inBeta);
    EXPECT_EQ(Selected(), "0:6-0:10") << "a right click on the selection keeps it";
    // The button-down message alone brings the menu up; no release has been sent.
    EXPECT_EQ(gMenusShown, 1);
    // Only these two bits are looked at, so other groups may be offered as well without failing
    // the test.
    EXPECT_EQ(gShownGroups & (mgClipboard | mgTextFormat), mgClipboard | mgTextFormat);
    Mouse(WM_RBUTTONDOWN, inGamma);
    EXPECT_EQ(Selected(), "");
    EXPECT_EQ(Caret(), "0:13");
    EXPECT_EQ(gMenusShown, 2);
    EXPECT_EQ(gShownGroups & mgTable, 0);
}

TEST_F(DocMouseTest, HyperlinkFollowsWhenReleasedWithinTheThreshold) {
    New();
    auto* link = new TField;
    link->Kind = fkField;
    link->Type = 88;
    link->Instruction = L"HYPERLINK \"https://example.org\"";
    doc_->Fields.Add(link);
    const std::string h = std::to_string(link->Handle());
    // The field's handle is written at its opening and closing marks, which ties the stretch of
    // text between them to the field added above.
    Add("see [" + h + "the site]" + h + " now{2}");
    Show();
    const POINT inLink = At(0, 7);
    struct TCase {
        int dx;
        size_t followed;
    };
    for (const TCase c : {TCase{0, 1}, TCase{1, 1}, TCase{3, 0}}) {
        SCOPED_TRACE(c.dx);
        gFollowed.clear();
        Press(inLink);
        // No drag move is posted: Mouse puts the pointer at the release point and then posts the
        // release. Offsets of 0 and 1 still count as a click on the link, 3 does not.
        Release(Offset(inLink, c.dx, 0));
        EXPECT_EQ(gFollowed.size(), c.followed);
        // A shifted release may leave characters selected, and the next press would then land on a
        // selection instead of simply on the link.
        doc_->ClearSelection();
    }
    // With "Use Ctrl+Click to follow hyperlink" a plain click only places the caret.
    Options().optionFlags |= kEditCtrlClickLinks;
    gFollowed.clear();
    Click(inLink);
    EXPECT_TRUE(gFollowed.empty());
    Click(inLink, MK_CONTROL);
    EXPECT_EQ(gFollowed.size(), 1u);
}

TEST_F(DocMouseTest, MarginClickSelectsTheLineAndHoverChoosesCursors) {
    TDocForm& form = Open({"alpha beta gamma", "delta"});
    POINT margin{};
    // The search starts at the first character of the second paragraph and works leftwards, so the
    // point found is beside that line and not beside the first one.
    ASSERT_TRUE(Find(
        At(1, 0), [](const TDocHitTestRec& r) { return r.LeftOfText && r.Pos.ParIndex == 1; }, margin));
    Hover(margin);
    EXPECT_EQ(form.MouseCursor, 11) << "the selection-line cursor left of the text";
    Hover(At(0, 3));
    EXPECT_EQ(form.MouseCursor, 9) << "the I-beam over text";
    Click(margin);
    // The word has 5 characters; the sixth position takes in the paragraph end.
    EXPECT_EQ(Selected(), "1:0-1:6");
}

TEST_F(DocMouseTest, ASelectionDraggedOutOfTheWindowDoesNothing) {
    TDocForm& form = Open({"alpha beta gamma"});
    const POINT inBeta = At(0, 8), end = At(0, 16);
    RECT client;
    GetClientRect(form.Handle(), &client);
    SelectChars(0, 6, 10);
    Press(inBeta);
    Mouse(WM_MOUSEMOVE, end);
    ASSERT_TRUE(form.Flags & dffSubstituteCaret);
    // Three pixels past the client area, at the height of the text, so it is the horizontal
    // position alone that leaves the window.
    const POINT outside{client.right + 3, inBeta.y};
    Mouse(WM_MOUSEMOVE, outside);
    EXPECT_FALSE(form.Flags & dffSubstituteCaret) << "no drop caret out there";
    Release(outside);
    EXPECT_EQ(Text(0), "alpha beta gamma{2}");
    // Unlike a drop inside the selection, which clears it, a release outside the window leaves the
    // selection as it was before the drag.
    EXPECT_EQ(Selected(), "0:6-0:10") << "the selection stays";
    EXPECT_FALSE(Captured());
}

TEST_F(DocMouseTest, DragNearTheViewEdgeRunsTheAutoScrollTimer) {
    // Enough lines to run well past the window, so that there is room to scroll down.
    std::vector<std::string> pars(400, "Some text on a line");
    TDocForm& form = Open(pars);
    const POINT start = At(0, 2);
    Press(start);
    const POINT middle{start.x, form.ViewRect.top + form.ViewRect.height / 2};
    Mouse(WM_MOUSEMOVE, middle);
    EXPECT_FALSE(form.Flags & dffAutoScrollTimer) << "inside the inner view: no timer";
    // Half a band above the lower edge is the middle of the band, clear of both its borders.
    const POINT band{start.x, form.ViewRect.bottom - kAutoScrollBand / 2};
    Mouse(WM_MOUSEMOVE, band);
    ASSERT_TRUE(form.Flags & dffAutoScrollTimer) << "in the 10-pixel band";
    const int32_t before = doc_->View().ScrollY;
    // Remembered after the last move. If the end lies further on after the ticks, the timer
    // extended the selection, because the pointer has not moved since.
    const int32_t reached = doc_->Selection->GetRange(0)->EndPos.ParIndex;
    // The ticks are posted by hand so the test need not wait for real ones. A real tick may still
    // slip in, which is why the checks ask for more than before and not for an exact distance.
    for (int tick = 0; tick < 10; ++tick) PostMessageA(form.Handle(), WM_TIMER, kAutoScrollTimer, 0);
    Pump();
    EXPECT_GT(doc_->View().ScrollY, before);
    EXPECT_GT(doc_->Selection->GetRange(0)->EndPos.ParIndex, reached) << "the selection follows the scrolled view";
    Mouse(WM_MOUSEMOVE, middle);
    EXPECT_FALSE(form.Flags & dffAutoScrollTimer) << "back inside: the timer stops";
    Release(middle);
    EXPECT_FALSE(Captured());
}

TEST_F(DocMouseTest, CtrlClickSelectsTheSentenceAndAddsRanges) {
    Open({"One two. Three four five. Six."});
    Click(At(0, 12), MK_CONTROL);
    // "One two. " fills positions 0 to 8, so the second sentence starts at 9. Its 16 characters
    // end at 25, and the blank after it is not taken.
    EXPECT_EQ(Selected(), "0:9-0:25") << "the sentence under the point";
    Drag(At(0, 1), At(0, 3), MK_CONTROL);
    // The range added later comes first in the result: ranges are listed by their place in the
    // document, not in the order they were made.
    EXPECT_EQ(Selected(), "0:1-0:3 0:9-0:25") << "Ctrl with a selection adds a range";
}

TEST_F(DocMouseTest, ToolsChangeWhatAPressDoes) {
    TDocForm& form = Open(std::vector<std::string>(200, "Some text on a line"));
    const POINT p = At(2, 4);
    // The magnifier zooms in at the point: Ctrl by 10, Shift by 100, else 25.
    gTool = dmtMagnifier;
    const int32_t zoom = doc_->zoom;
    Click(p);
    // The steps add up over the three clicks: 25 for the plain one, 10 more with Ctrl to make 35,
    // then the right button takes 25 away and leaves 10.
    EXPECT_EQ(doc_->zoom, zoom + 25);
    Click(p, MK_CONTROL);
    EXPECT_EQ(doc_->zoom, zoom + 35);
    Mouse(WM_RBUTTONDOWN, p);
    EXPECT_EQ(doc_->zoom, zoom + 10) << "the right button zooms out";
    doc_->SetZoom(zoom);
    // Vazu Vero holds the page under the pointer: the view follows the drag.
    gTool = dmtVazuVero;
    const int32_t top = doc_->View().ScrollY;
    Press(p);
    EXPECT_TRUE(form.Flags & dffVazuVero);
    EXPECT_EQ(form.MouseCursor, 18);
    Mouse(WM_MOUSEMOVE, Offset(p, 0, -50));
    // Dragging 50 pixels up moves the view 50 pixels down the document, so the text stays under
    // the pointer.
    EXPECT_EQ(doc_->View().ScrollY, top + 50);
    Release(Offset(p, 0, -50));
    EXPECT_FALSE(form.Flags & dffVazuVero);
    EXPECT_FALSE(Captured());
    Hover(p);
    EXPECT_EQ(form.MouseCursor, 17) << "the open hand between drags";
    // A colour tool applies itself once a selection drag ends; Pick new format returns to the pointer.
    gTool = dmtHighlight;
    Drag(At(3, 0), At(3, 4));
    // The list is compared whole, so the command ran once for the drag, and neither the magnifier
    // nor the hand before it ran any command.
    EXPECT_EQ(gCommands, (std::vector<int32_t>{12500}));
    // The command is only recorded here and changes nothing, so it is the window itself that
    // clears the selection.
    EXPECT_EQ(Selected(), "") << "the highlight leaves the caret without a selection";
    gCommands.clear();
    gTool = dmtPickFormat;
    Click(p);
    EXPECT_EQ(gCommands, (std::vector<int32_t>{700}));
}

TEST_F(DocMouseTest, MiddleButtonShowsTheScrollOriginCursorsUntilReleased) {
    TDocForm& form = Open({"alpha beta gamma"});
    const POINT p = At(0, 3);
    Mouse(WM_MBUTTONDOWN, p, MK_MBUTTON);
    EXPECT_TRUE(form.Flags & dmfMiddleAutoScroll);
    EXPECT_TRUE(Captured());
    Mouse(WM_MOUSEMOVE, Offset(p, 5, 30), MK_MBUTTON);
    // The offset is 5 across and 30 down. The 30 pixels are beyond the dead zone of 16 and give
    // the downward cursor.
    EXPECT_EQ(form.MouseCursor, 37) << "down; the whole width shows, so never left or right";
    Mouse(WM_MOUSEMOVE, Offset(p, 0, 10), MK_MBUTTON);
    EXPECT_EQ(form.MouseCursor, 34) << "within 16 pixels of the origin";
    Mouse(WM_MBUTTONUP, p);
    EXPECT_FALSE(form.Flags & dmfMiddleAutoScroll);
    EXPECT_FALSE(Captured());
}

TEST(DocMouseRules, MiddleScrollMovesATwentiethOfTheDistanceBeyondTheDeadZone) {
    // The cases fit rounding up whatever lies beyond 16 pixels: 17 leaves 1 and still gives a step
    // of 1, 40 leaves 24 and gives 2, 100 leaves 84 and gives 5. The sign follows the direction.
    const int32_t cases[][2] = {{0, 0},  {16, 0},   {-16, 0}, {17, 1},  {-17, -1},
                                {40, 2}, {-40, -2}, {69, 3},  {100, 5}, {-300, -15}};
    for (const auto& c : cases) EXPECT_EQ(MiddleScrollStep(c[0]), c[1]) << c[0];
}

// The mark stands at the origin while the timer's steps move the view, and once the scrolling ends the window
// looks as a fresh paint of it does: no copy of the mark was carried along by the scrolled pixels.
TEST_F(DocMouseTest, TheMiddleButtonsMarkStaysAtTheOriginWhileStepsScrollAndLeavesNoTrail) {
    std::vector<std::string> lines;
    for (int i = 0; i < 120; ++i) lines.push_back("Line " + std::to_string(i) + " of the long text");
    TDocForm& form = Open(lines);
    const POINT p{form.ViewRect.left + 150, form.ViewRect.top + form.ViewRect.height / 2};
    // A square of 32 by 32 pixels around the origin; the right and bottom sides are exclusive.
    const RECT square{p.x - 15, p.y - 15, p.x + 17, p.y + 17};
    // Reads the window's own pixels row by row, so two readings of the same rectangle can be
    // compared as lists.
    const auto pixels = [&](const RECT& r) {
        std::vector<COLORREF> out;
        HDC dc = GetDC(form.Handle());
        for (LONG y = r.top; y < r.bottom; ++y)
            for (LONG x = r.left; x < r.right; ++x) out.push_back(GetPixel(dc, x, y));
        ReleaseDC(form.Handle(), dc);
        return out;
    };
    // Draws the whole window anew before returning, which gives the picture a window without any
    // leftovers should show.
    const auto repainted = [&] {
        RedrawWindow(form.Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        Pump();
    };
    // Moves the pointer without posting or pumping anything. The steps below are called directly,
    // so they have to take the distance from where the pointer is now.
    const auto screenAt = [&](int dx, int dy) {
        POINT s{p.x + dx, p.y + dy};
        ClientToScreen(form.Handle(), &s);
        SetCursorPos(s.x, s.y);
    };
    // Taken before the press, as the picture of the text without the mark.
    const std::vector<COLORREF> plain = pixels(square);
    Mouse(WM_MBUTTONDOWN, p, MK_MBUTTON);
    ASSERT_TRUE(form.Flags & dmfMiddleAutoScroll);
    EXPECT_TRUE(form.AutoScrollMarkShown);
    EXPECT_NE(pixels(square), plain) << "the mark is drawn at the press";

    struct TStep {
        const char* name;
        int dx, dy;
        int32_t moved;  // vertically, per step
    };
    // Three steps each of 2 and 5 pixels take the view 21 down, so the 6 pixels of the last case
    // have room to go back up. The first case uses the limit of 16 itself, which must not scroll.
    const TStep steps[] = {{"within the dead zone", 12, 16, 0},
                           {"40 pixels down", 0, 40, 2},
                           {"100 pixels down", 0, 100, 5},
                           {"40 pixels up", 0, -40, -2}};
    for (const TStep& step : steps) {
        SCOPED_TRACE(step.name);
        screenAt(step.dx, step.dy);
        const int32_t x0 = doc_->View().ScrollX, y0 = doc_->View().ScrollY;
        for (int i = 1; i <= 3; ++i) {
            // The answer tells whether the step scrolled. Three steps in a row with the pointer
            // still show that each one moves by the same amount.
            EXPECT_EQ(form.StepMiddleAutoScroll(), step.moved != 0);
            EXPECT_EQ(doc_->View().ScrollY, y0 + i * step.moved);
            EXPECT_EQ(doc_->View().ScrollX, x0);
        }
        EXPECT_TRUE(form.AutoScrollMarkShown);
    }
    // Read before the button comes up. The view does not scroll after this, so a difference from
    // the later picture is the mark and not moved text.
    const std::vector<COLORREF> marked = pixels(square);
    Mouse(WM_MBUTTONUP, p);
    EXPECT_FALSE(form.Flags & dmfMiddleAutoScroll);
    EXPECT_FALSE(form.AutoScrollMarkShown);
    SetFocus(GetParent(form.Handle()));  // no caret blinks between the two looks
    Pump();
    const RECT view{form.ViewRect.left, form.ViewRect.top, form.ViewRect.left + form.ViewRect.width,
                    form.ViewRect.top + form.ViewRect.height};
    // The picture has to be taken before the repaint, since painting would wipe out the very trail
    // it is looking for.
    const std::vector<COLORREF> after = pixels(view);
    repainted();
    EXPECT_EQ(after, pixels(view)) << "nothing of the mark stays anywhere in the view";
    EXPECT_NE(marked, pixels(square)) << "the mark was over the text at the origin while the view scrolled";
    // Without the button the timer's step does nothing.
    const int32_t y = doc_->View().ScrollY;
    // A distance of 60 pixels would scroll if the button were held, so standing still can only
    // come from the scrolling having ended.
    screenAt(0, 60);
    EXPECT_FALSE(form.StepMiddleAutoScroll());
    EXPECT_EQ(doc_->View().ScrollY, y);
}

// A left or right press is the way out of the scrolling: it ends it and does nothing at the point.
TEST_F(DocMouseTest, ALeftOrRightPressEndsMiddleScrollingAndDoesNothingElse) {
    TDocForm& form = Open({"alpha beta gamma", "delta epsilon"});
    const POINT p = At(0, 3);
    for (UINT press : {WM_LBUTTONDOWN, WM_RBUTTONDOWN}) {
        SCOPED_TRACE(press);
        // The caret starts in the other paragraph from the one pressed, so a press that placed it
        // would show.
        doc_->MoveCaretTo(1, 2, 0, 0);
        gMenusShown = 0;
        Mouse(WM_MBUTTONDOWN, p, MK_MBUTTON);
        ASSERT_TRUE(form.Flags & dmfMiddleAutoScroll);
        Mouse(press, p, MK_MBUTTON);
        EXPECT_FALSE(form.Flags & dmfMiddleAutoScroll);
        EXPECT_FALSE(form.AutoScrollMarkShown);
        EXPECT_FALSE(Captured());
        EXPECT_EQ(Caret(), "1:2") << "the press did not place the caret";
        EXPECT_EQ(gMenusShown, 0);
        // Both buttons come up only after the scrolling is over, leaving no button held for the
        // next round.
        Mouse(press == WM_LBUTTONDOWN ? WM_LBUTTONUP : WM_RBUTTONUP, p);
        Mouse(WM_MBUTTONUP, p);
    }
}

TEST_F(DocMouseTest, DoubleClicksEnterAndLeaveHeaderEditing) {
    Open({"Body one", "Body two"});
    TDocPosRec none{};
    none.ParIndex = kNoHeaderFooterPosition;
    SwitchHeaderFooterMode(*doc_, nullptr, 0, none);  // makes the header and footer stories
    SwitchHeaderFooterMode(*doc_, nullptr, 0, none);
    // The first switch entered the header and the second left it again, so the double click below
    // starts from the body.
    ASSERT_EQ(doc_->EditedHeaderFooter, nullptr);
    Pump();
    const POINT body = At(1, 2);
    auto* page = static_cast<TPage*>(doc_->View().Pages[0]);
    ASSERT_NE(page->HeaderBox, nullptr);
    const TRect& bounds = page->HeaderBox->ViewBounds;
    // The middle of the header box is worked out from its own top left corner. It then goes
    // through the view's coordinates to the window's, where the mouse messages need it.
    const TPoint32 v =
        page->HeaderBox->PointToView(TPoint32{(bounds.right - bounds.left) / 2, (bounds.bottom - bounds.top) / 2});
    int32_t hx = v.x, hy = v.y;
    Form().DocToClient(hx, hy);
    const POINT header{hx, hy};
    Click(header);
    EXPECT_EQ(doc_->EditedHeaderFooter, nullptr) << "a single click does not enter";
    Mouse(WM_LBUTTONDBLCLK, header);
    Release(header);
    EXPECT_EQ(doc_->EditedHeaderFooter, page->HeaderField);
    Click(body);
    Mouse(WM_LBUTTONDBLCLK, body);
    Release(body);
    EXPECT_EQ(doc_->EditedHeaderFooter, nullptr) << "a double click on the body leaves, the caret there";
    EXPECT_EQ(Caret(), "1:2");
}

TEST_F(DocMouseTest, CellStripsSelectCellsAndRowsAndGripsInsert) {
    New();
    Add("Before{2}");
    AddRow({"a0", "b0"});
    AddRow({"a1", "b1"});
    AddRow({"a2", "b2"});
    Add("After{2}");
    // The rows were added paragraph by paragraph, so the table cache is dropped and the paragraphs
    // invalidated before Show.
    doc_->ClearTableCache();
    doc_->InvalidateAllPars();
    Show();
    // Paragraphs: 0 before, then per row two cells and the row end: 1 2 3 | 4 5 6 | 7 8 9.
    const int32_t b1 = 5, a1 = 4, b2 = 8;
    const int32_t b0 = 2;
    POINT cellStrip{}, columnStrip{};
    ASSERT_TRUE(Find(
        At(b1, 0),
        [&](const TDocHitTestRec& r) {
            return r.OnCellSelectStrip && r.Cell && r.Cell->CellRange.StartPos.ParIndex == b1;
        },
        cellStrip));
    // Find works upwards from the text of the top row, which is how it reaches a strip lying above
    // the column.
    ASSERT_TRUE(Find(
        At(b0, 1),
        [&](const TDocHitTestRec& r) {
            return r.OnColumnSelectStrip && r.Cell && r.Cell->CellRange.StartPos.ParIndex == b0;
        },
        columnStrip));
    TDocRangeRec cell{}, row{};
    // The expected ranges are asked from the document, so the test does not write down where a
    // cell or a row ends.
    doc_->GetCellRange(b1, cell);
    doc_->GetRowRange(a1, row);
    Click(cellStrip);
    EXPECT_EQ(Selected(), RangeText(cell)) << "the cell strip selects the cell";
    Click(cellStrip);
    Mouse(WM_LBUTTONDBLCLK, cellStrip);
    Release(cellStrip);
    EXPECT_EQ(Selected(), RangeText(row)) << "a double click on the cell strip selects the row";
    Click(columnStrip);
    // One range for each of the three rows; the last starts in paragraph 8, the second cell of the
    // bottom row.
    EXPECT_EQ(doc_->Selection->GetCount(), 3) << "the column strip selects the column's cells";
    EXPECT_EQ(doc_->Selection->GetRange(2)->StartPos.ParIndex, b2);
    // Ctrl on another cell's strip adds it; Ctrl on it again takes it out.
    Click(cellStrip);
    POINT otherStrip{};
    ASSERT_TRUE(Find(
        At(b2, 0),
        [&](const TDocHitTestRec& r) {
            return r.OnCellSelectStrip && r.Cell && r.Cell->CellRange.StartPos.ParIndex == b2;
        },
        otherStrip));
    Click(otherStrip, MK_CONTROL);
    EXPECT_EQ(doc_->Selection->GetCount(), 2);
    Click(otherStrip, MK_CONTROL);
    EXPECT_EQ(Selected(), RangeText(cell));
    // A row grip inserts a row at its boundary as one step.
    POINT grip{};
    Hover(At(a1, 0));
    ASSERT_TRUE(Find(
        At(a1, 0), [](const TDocHitTestRec& r) { return r.Grip.Kind == tgkRow && r.Grip.Row; }, grip));
    const int32_t pars = doc_->GetParCount();
    Click(grip);
    EXPECT_EQ(doc_->GetParCount(), pars + 3) << "two cells and a row end";
    doc_->Undo(true);
    EXPECT_EQ(doc_->GetParCount(), pars);
}

TEST_F(DocMouseTest, DragsExtendByTheUnitThePressChose) {
    struct TCase {
        const char* unit;
        int clicks;  // 1 press, 2 double click, 3 triple click
        bool margin, ctrl;
        int32_t fromPar, fromChar, toPar, toChar;
        const char* selected;
    };
    // The unit pressed first stays whole in either direction: from inside "gamma" back to "alpha"
    // gives 0 to 16. Lines and paragraphs take in the end mark, so the 11 characters of the second
    // paragraph end at 12. The sentence drag stops at 11, before the mark.
    const TCase cases[] = {
        {"character", 1, false, false, 0, 2, 1, 3, "0:2-1:3"},
        {"word", 2, false, false, 0, 8, 0, 13, "0:6-0:16"},
        {"word backwards", 2, false, false, 0, 13, 0, 2, "0:0-0:16"},
        {"paragraph", 3, false, false, 0, 8, 1, 2, "0:0-1:12"},
        {"line", 1, true, false, 0, 0, 2, 2, "0:0-2:9"},
        {"sentence", 1, false, true, 1, 2, 1, 9, "1:0-1:11"},
    };
    TDocForm& form = Open({"alpha beta gamma", "Delta. Eps.", "zeta eta"});
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.unit);
        doc_->ClearSelection();
        form.LastDblClickTick = 0;  // each case starts without a double click behind it
        POINT from = At(c.fromPar, c.fromChar);
        const int32_t par = c.fromPar;
        if (c.margin) {
            ASSERT_TRUE(Find(
                from, [par](const TDocHitTestRec& r) { return r.LeftOfText && r.Pos.ParIndex == par; }, from));
        }
        const POINT to = At(c.toPar, c.toChar);
        const UINT keys = c.ctrl ? MK_CONTROL : 0;
        // The double-click message is itself a press, so for two clicks the button is already down
        // here and the drag can start. Three clicks need a release and one more press.
        if (c.clicks >= 2) {
            Click(from);
            Mouse(WM_LBUTTONDBLCLK, from);
        }
        if (c.clicks == 3) {
            Release(from);
            Press(from);
        } else if (c.clicks == 1) {
            Press(from, keys);
        }
        Mouse(WM_MOUSEMOVE, to, keys);
        Release(to, keys);
        EXPECT_EQ(Selected(), c.selected);
        EXPECT_FALSE(Captured());
    }
}

TEST_F(DocMouseTest, DoubleClicksJumpBetweenANoteAndItsReference) {
    // The mark in the body text becomes the reference, and the one inside the footnote group
    // becomes the number at the start of the note.
    OpenRtf("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 "
            "Text with a note{\\super\\chftn{\\footnote\\pard{\\super\\chftn} The note text.}} and more\\par}");
    int32_t ref = -1;
    const TPar* par = doc_->GetPar(0);
    // Looks for the first reference character by its class, so the test does not count on its
    // position.
    for (int32_t c = 0; c < par->GetCharCount() && ref < 0; ++c)
        if (par->GetCharClass(c) == scNoteReference) ref = c;
    ASSERT_GE(ref, 0);
    const int32_t note = doc_->GetStoryFirstPar(stFootnotes);
    ASSERT_GE(note, 0);
    // One pixel left of the boundary behind the reference, which puts the point on the reference
    // itself and not on the text after it.
    const POINT onReference = Offset(At(0, ref + 1), -1, 0);
    Click(onReference);
    Mouse(WM_LBUTTONDBLCLK, onReference);
    Release(onReference);
    EXPECT_EQ(Caret(), std::to_string(note) + ":1") << "into the note, after its number";
    EXPECT_EQ(Selected(), "");
    // Forgets the double click just made; otherwise the next press, soon after it, would count as
    // a triple click.
    Form().LastDblClickTick = 0;
    const POINT onNumber = Offset(At(note, 1), -1, 0);  // the note is in view now
    Click(onNumber);
    Mouse(WM_LBUTTONDBLCLK, onNumber);
    Release(onNumber);
    EXPECT_EQ(Caret(), "0:" + std::to_string(ref + 1)) << "back after the reference";
}

TEST_F(DocMouseTest, AClickedLinkToABookmarkTakesTheCaretThere) {
    // Starts from the answers now installed, so the recording menu and tool stay and only the link
    // following changes. TearDown puts back the answers from before SetUp, which undoes this as
    // well.
    TDocMouseServices mouse = Answers<TDocMouseServices>();
    mouse.followLink = nullptr;  // the document's own following
    Install<TDocMouseServices>(mouse);
    New();
    auto* link = new TField;
    link->Kind = fkField;
    link->Type = 88;
    // The \l switch names a place in the same document; the bookmark added below carries that name
    // as its instruction.
    link->Instruction = L"HYPERLINK \\l \"Mark\"";
    doc_->Fields.Add(link);
    auto* mark = new TField;
    mark->Kind = fkBookmark;
    mark->Instruction = L"Mark";
    doc_->Fields.Add(mark);
    const std::string l = std::to_string(link->Handle()), b = std::to_string(mark->Handle());
    Add("see [" + l + "the mark]" + l + " now{2}");
    Add("text [" + b + "here]" + b + " after{2}");
    // The fields were added before the text holding their marks, so they are indexed again once
    // both paragraphs are there and before the click looks for the bookmark.
    doc_->ReindexFields();
    Show();
    Click(At(0, 7));
    EXPECT_EQ(doc_->CaretPos.ParIndex, 1) << "at the bookmark";
}

}  // namespace

// A double click on a SYMBOL field selects the field and opens the symbols window on its font and character,
// the grid focused with the character magnified; with Ctrl it is a plain double click.
TEST_F(DocMouseTest, DoubleClickOnASymbolFieldOpensTheSymbolsWindowOnIt) {
    New();
    auto* symbol = new TField;
    symbol->Kind = fkField;
    symbol->Type = ftSymbol;
    symbol->Instruction = L"SYMBOL 169 \\f \"Courier New\"";
    doc_->Fields.Add(symbol);
    const std::string h = std::to_string(symbol->Handle());
    Add("see [" + h + "q]" + h + " now{2}");  // the field shows as one character
    Show();
    // Two pixels right of the boundary before the field, so the point is on its single character
    // and not on the blank in front.
    const POINT onField = Offset(At(0, 4), 2, 0);
    Click(onField);
    Mouse(WM_LBUTTONDBLCLK, onField);
    Release(onField);
    ASSERT_TRUE(SymbolsWindowExists());
    TInsertSymbolForm& window = SymbolsWindow();
    EXPECT_TRUE(window.Visible());
    EXPECT_EQ(window.CharMap->FontName(), "Courier New");
    EXPECT_EQ(window.CharMap->Grid().SelectedCode(), 169);
    EXPECT_TRUE(window.CharMap->Grid().Magnified());
    EXPECT_EQ(Selected(), "0:4-0:5") << "the field";
    // Freed here because a window left over would satisfy the next test's check that its own
    // double click opened one.
    FreeSymbolsWindow();
}

// The field's font of a name the ANSI code page cannot hold: the window opens on that very face, not the "Symbol"
// it takes for a font the system lacks.
TEST_F(DocMouseTest, DoubleClickOnASymbolFieldOpensTheSymbolsWindowOnItsExactFont) {
    const std::wstring face = L"\x041C\x043E\x043D\x043E \x0422\x0435\x0441\x0442";
    std::string narrow;
    // Where the code page can hold the name, a conversion to narrow text loses nothing and the
    // test would prove nothing, so it is skipped.
    if (WideToCodePageExact(face, kNoCodePage, narrow)) GTEST_SKIP() << "the ANSI code page holds Cyrillic";
    fonttest::TRenamedFace installed(face);
    ASSERT_TRUE(installed.Installed());
    // The font list is read again after the face is installed; one read earlier would not contain
    // it.
    FontManager().ReloadFonts();
    New();
    auto* symbol = new TField;
    symbol->Kind = fkField;
    symbol->Type = ftSymbol;
    symbol->Instruction = L"SYMBOL 66 \\f \"" + face + L"\"";
    doc_->Fields.Add(symbol);
    const std::string h = std::to_string(symbol->Handle());
    Add("see [" + h + "B]" + h + " now{2}");
    Show();
    const POINT onField = Offset(At(0, 4), 2, 0);
    Click(onField);
    Mouse(WM_LBUTTONDBLCLK, onField);
    Release(onField);
    ASSERT_TRUE(SymbolsWindowExists());
    TInsertSymbolForm& window = SymbolsWindow();
    // The grid gives its font name as UTF-8, so it is widened before being compared with the face.
    EXPECT_EQ(Utf8ToWide(window.CharMap->FontName()), face);
    EXPECT_EQ(window.CharMap->Grid().SelectedCode(), 66);
    FreeSymbolsWindow();
    // The shared fonts are released while the face is still installed; it goes away when installed
    // is destroyed at the end of the test.
    FontManager().ReleaseSharedFonts();
}

}  // namespace docmousetest
