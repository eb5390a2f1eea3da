// The keyboard's context menu and the hints of a real document window: the context-menu message, Shift+F10 and
// the context-menu key turn into a right click at the caret with the caret's line kept free; the hint query over
// links, bookmark references and notes answers with their text.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "document/Doc.h"
#include "docwindow/DocForm.h"
#include "docwindow/DocFormMouse.h"
#include "docwindow/DocHints.h"
#include "docwindow/DocHitTest.h"
#include "docwindow/DocWindowFixture.h"
#include "foundation/settings/Options.h"
#include "framework/FrameworkMessages.h"
#include "framework/application/Hints.h"
#include "layout/view/DocView.h"

namespace {

struct TShownMenu {
    int count = 0;
    uint16_t groups = 0;
    POINT at{};
    bool withParams = false;
    RECT exclude{};
};
TShownMenu gShown;

class DocContextMenuTest : public docwindowtest::DocWindowFixture {
protected:
    void SetUp() override {
        DocWindowFixture::SetUp();
        TDocMouseServices mouse;
        mouse.showContextMenu = [](TDocForm& form, int32_t x, int32_t y, uint16_t groups) {
            ++gShown.count;
            gShown.groups = groups;
            gShown.at = POINT{x, y};
            gShown.withParams = form.KeyMenuParams != nullptr;
            if (form.KeyMenuParams) gShown.exclude = form.KeyMenuParams->rcExclude;
        };
        savedMouse_ = Install<TDocMouseServices>(mouse);
        savedFlags_ = Options().optionFlags;
        gShown = {};
    }
    void TearDown() override {
        SetShift(false);
        Options().optionFlags = savedFlags_;
        Install<TDocMouseServices>(savedMouse_);
        DocWindowFixture::TearDown();
    }

    static void SetShift(bool down) {
        BYTE state[256];
        GetKeyboardState(state);
        state[VK_SHIFT] = state[VK_LSHIFT] = down ? 0x80 : 0;
        SetKeyboardState(state);
    }
    // The caret's line at the position, in screen coordinates: top and bottom.
    std::pair<LONG, LONG> CaretLine(int32_t par, int32_t ch) {
        const TDocPosRec caret = doc_->CaretPos;
        doc_->MoveCaretTo(par, ch, 0, 0);
        doc_->UpdateCaretPoint();
        const TDocView& view = doc_->View();
        int32_t x = view.CaretX, top = view.CaretY;
        Form().DocToClient(x, top);
        POINT a{x, top}, b{x, top + view.CaretSize.Height};
        ClientToScreen(Form().Handle(), &a);
        ClientToScreen(Form().Handle(), &b);
        doc_->MoveCaretTo(caret.ParIndex, caret.CharIndex, 0, 0);
        return {a.y, b.y};
    }
    // The window point in the middle of the character's cell.
    POINT At(int32_t par, int32_t ch) {
        const TDocPosRec caret = doc_->CaretPos;
        doc_->MoveCaretTo(par, ch, 0, 0);
        doc_->UpdateCaretPoint();
        const TDocView& view = doc_->View();
        int32_t x = view.CaretX + view.CaretSize.XOffset + 3, y = view.CaretY + view.CaretSize.Height / 2;
        doc_->MoveCaretTo(caret.ParIndex, caret.CharIndex, 0, 0);
        Form().DocToClient(x, y);
        return POINT{x, y};
    }
    // The hint the window gives with the pointer at the window point; answered: it would show.
    THintInfo Hint(POINT p, bool& answered) {
        THintInfo info;
        info.CursorPos = {p.x, p.y};
        answered = Form().Perform(FM_HINTSHOW, 0, reinterpret_cast<intptr_t>(&info)) == 0;
        return info;
    }
    std::string Selected() const {
        if (!doc_->HasSelection()) return "";
        const TDocRangeRec& r = *doc_->Selection->GetRange(0);
        return std::to_string(r.StartPos.CharIndex) + "-" + std::to_string(r.EndPos.CharIndex);
    }

    TDocMouseServices savedMouse_;
    uint32_t savedFlags_ = 0;
};

TEST_F(DocContextMenuTest, KeyboardMenuOpensAtTheCaretWithItsLineKeptFree) {
    Open({"alpha beta gamma", "second line"});
    doc_->MoveCaretTo(0, 8, 0, 0);
    const auto [top, bottom] = CaretLine(0, 8);
    Form().Perform(WM_CONTEXTMENU, reinterpret_cast<intptr_t>(Form().Handle()), -1);
    ASSERT_EQ(gShown.count, 1);
    EXPECT_EQ(gShown.groups & (mgClipboard | mgTextFormat), mgClipboard | mgTextFormat);
    ASSERT_TRUE(gShown.withParams) << "the keyboard's menu keeps the caret line free";
    // The whole monitor's width in screen coordinates, the caret's line from its top to its bottom.
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoA(MonitorFromWindow(frame_->Handle(), MONITOR_DEFAULTTONEAREST), &monitor);
    EXPECT_EQ(gShown.exclude.left, monitor.rcMonitor.left);
    EXPECT_EQ(gShown.exclude.right, monitor.rcMonitor.right);
    EXPECT_EQ(gShown.exclude.top, top);
    EXPECT_EQ(gShown.exclude.bottom, bottom);
    EXPECT_GE(gShown.at.y, top);
    EXPECT_LE(gShown.at.y, bottom);
    EXPECT_EQ(doc_->CaretPos.CharIndex, 8) << "the caret stays";
    EXPECT_EQ(Form().KeyMenuParams, nullptr);
    EXPECT_EQ(Form().Flags & dffHitAtCaret, 0u);
}

TEST_F(DocContextMenuTest, KeyboardMenuMovesACaretOutsideTheSelectionIntoIt) {
    Open({"alpha beta gamma"});
    doc_->Select(0, 6, 0, 10);
    Form().SetCaretKeepSelection({0, 15, -1, kLineToLookUp});
    Form().Perform(WM_CONTEXTMENU, reinterpret_cast<intptr_t>(Form().Handle()), -1);
    ASSERT_EQ(gShown.count, 1);
    EXPECT_EQ(Selected(), "6-10") << "the selection stays";
    EXPECT_EQ(doc_->CaretPos.CharIndex, 9) << "on the selection's last character";
}

// The system asks again when a right button is released; the press showed the menu already.
TEST_F(DocContextMenuTest, ContextMenuMessageFromTheMouseShowsNothing) {
    Open({"alpha beta gamma"});
    POINT p = At(0, 3);
    ClientToScreen(Form().Handle(), &p);
    Form().Perform(WM_CONTEXTMENU, reinterpret_cast<intptr_t>(Form().Handle()), MAKELPARAM(p.x, p.y));
    EXPECT_EQ(gShown.count, 0);
}

TEST_F(DocContextMenuTest, ShiftF10AndTheMenuKeyOpenTheMenuAtTheCaret) {
    Open({"alpha beta gamma"});
    struct TCase {
        UINT down, up, key;
        bool shift;
    };
    for (const TCase c : {TCase{WM_SYSKEYDOWN, WM_SYSKEYUP, VK_F10, true}, TCase{WM_KEYDOWN, WM_KEYUP, VK_APPS, false}}) {
        SCOPED_TRACE(c.key);
        gShown = {};
        doc_->MoveCaretTo(0, 4, 0, 0);
        SetShift(c.shift);
        PostMessageA(Form().Handle(), c.down, c.key, 1);
        PostMessageA(Form().Handle(), c.up, c.key, static_cast<LPARAM>(0xC0000001u));
        Pump();
        SetShift(false);
        EXPECT_EQ(gShown.count, 1) << "one menu, at the key's press";
        EXPECT_TRUE(gShown.withParams);
        EXPECT_EQ(doc_->CaretPos.CharIndex, 4);
    }
    // F10 alone is the menu bar's key, not the context menu's.
    gShown = {};
    PostMessageA(Form().Handle(), WM_SYSKEYDOWN, VK_F10, 1);
    Pump();
    EXPECT_EQ(gShown.count, 0);
    PostMessageA(Form().Handle(), WM_KEYDOWN, VK_ESCAPE, 1);
    Pump();
}

TEST_F(DocContextMenuTest, KeyboardMenuInATableShowsTheTableGroup) {
    New();
    AddRow({"one", "two"});
    Add("after{2}");
    Show();
    doc_->MoveCaretTo(0, 1, 0, 0);
    Form().Perform(WM_CONTEXTMENU, reinterpret_cast<intptr_t>(Form().Handle()), -1);
    ASSERT_EQ(gShown.count, 1);
    EXPECT_NE(gShown.groups & mgTable, 0);
    gShown = {};
    doc_->MoveCaretTo(3, 1, 0, 0);
    Form().Perform(WM_CONTEXTMENU, reinterpret_cast<intptr_t>(Form().Handle()), -1);
    ASSERT_EQ(gShown.count, 1);
    EXPECT_EQ(gShown.groups & mgTable, 0);
}

// ---- hints

const char kRtfHead[] = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\\f0\\fs24 ";

std::string LinkRtf(const std::string& instruction) {
    return std::string(kRtfHead) + "See {\\field{\\*\\fldinst {" + instruction +
           "}}{\\fldrslt {the place}}} now.\\par Intro text. {\\*\\bkmkstart Target}Here we are at last." +
           "{\\*\\bkmkend Target} More after it.\\par}";
}

TEST_F(DocContextMenuTest, LinkHintsSayWhereTheLinkLeads) {
    struct TCase {
        const char* instruction;
        bool ctrlClick;
        std::wstring text;
    };
    const TCase cases[] = {
        {"HYPERLINK \"https://example.org\"", false, L"https://example.org"},
        {"HYPERLINK \"https://example.org\" \\\\l \"part\"", false, L"https://example.org#part"},
        {"HYPERLINK \"https://example.org\" \\\\o \"Our site\"", false, L"Our site"},
        {"HYPERLINK \\\\l \"Target\"", false, L"Here we are at last. More after it."},
        {"HYPERLINK \\\\l \"Gone\"", false, L"#Gone"},
        {"PAGEREF Target \\\\h", false, L"Here we are at last. More after it."},
        {"HYPERLINK \"https://example.org\"", true,
         L"https://example.org\r\rUse Ctrl+Click to follow hyperlink"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.instruction);
        Options().optionFlags = c.ctrlClick ? (savedFlags_ | kEditCtrlClickLinks) : (savedFlags_ & ~kEditCtrlClickLinks);
        OpenRtf(LinkRtf(c.instruction));
        bool answered = false;
        const THintInfo info = Hint(At(0, 6), answered);
        EXPECT_TRUE(answered);
        EXPECT_EQ(info.HintStr, c.text);
        EXPECT_EQ(info.ReshowTimeout, kLinkHintPauseMs);
        EXPECT_NE(info.HintData, nullptr);
    }
    // With text selected the link says nothing (yet is asked again); plain text gives no hint at all.
    OpenRtf(LinkRtf("HYPERLINK \"https://example.org\""));
    doc_->Select(1, 0, 1, 5);
    bool answered = false;
    EXPECT_EQ(Hint(At(0, 6), answered).HintStr, L"");
    doc_->ClearSelection();
    Hint(At(1, 2), answered);
    EXPECT_FALSE(answered);
}

TEST_F(DocContextMenuTest, NoteHintShowsSeventeenParagraphsAndCutsLongText) {
    std::string many;
    for (int i = 1; i <= 20; ++i) many += "Line " + std::to_string(i) + (i < 20 ? "\\par " : "");
    const std::string longText(1100, 'x');
    struct TCase {
        std::string body;
        std::wstring first, last;
        size_t length;
    };
    const TCase cases[] = {
        {"Said once.", L"Said once.", L"Said once.", 10},
        {many, L"Line 1\r", L"Line 17", 0},
        {longText, L"xxx", L"x...", 1027},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.body.substr(0, 20));
        OpenRtf(std::string(kRtfHead) + "Remark{\\super\\chftn{\\footnote\\pard\\plain\\f0\\fs20{\\super\\chftn} " +
                c.body + "}} tail.\\par}");
        // The reference mark stands right after "Remark": a point on it.
        POINT onMark{};
        bool found = false;
        for (int dx = -3; dx < 12 && !found; ++dx) {
            onMark = At(0, 6);
            onMark.x += dx - 3;
            TDocHitTestRec r;
            Form().HitTest(onMark.x, onMark.y, r, 0);
            found = r.NoteRefField != nullptr;
        }
        ASSERT_TRUE(found) << "no point on the note's reference";
        bool answered = false;
        const THintInfo info = Hint(onMark, answered);
        ASSERT_TRUE(answered);
        const std::wstring& text = info.HintStr;
        EXPECT_EQ(text.substr(0, c.first.size()), c.first);
        ASSERT_GE(text.size(), c.last.size());
        EXPECT_EQ(text.substr(text.size() - c.last.size()), c.last);
        if (c.length) {
            EXPECT_EQ(text.size(), c.length);
        }
        EXPECT_EQ(text.find(L"Line 18"), std::wstring::npos);
    }
}

TEST_F(DocContextMenuTest, PageGapHintFollowsTheWhiteSpaceOption) {
    Open({"alpha"});
    TDocHitTestRec gap;
    gap.OnPageGap = 1;
    EXPECT_EQ(DocHintFor(*doc_, gap, false, false).Text, L"Double-click to hide white space");
    EXPECT_EQ(DocHintFor(*doc_, gap, false, true).Text, L"Double-click to show white space");
    EXPECT_EQ(DocHintFor(*doc_, gap, false, true).Reshow, kPageGapHintPauseMs);
    EXPECT_FALSE(DocHintFor(*doc_, TDocHitTestRec{}, false, false).Show);
}


// The pointer resting on a link: the application's hint timer asks the window, whose answer shows.
TEST_F(DocContextMenuTest, RestingPointerOnALinkShowsItsHint) {
    Options().optionFlags = savedFlags_ & ~kEditCtrlClickLinks;
    OpenRtf(std::string(kRtfHead) + "See {\\field{\\*\\fldinst HYPERLINK \"https://example.org/links\"}{\\fldrslt website}} here\\par}");
    POINT p = At(0, 6);
    POINT screen = p;
    ClientToScreen(Form().Handle(), &screen);
    SetCursorPos(screen.x - 2, screen.y);
    PostMessageA(Form().Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(p.x - 2, p.y));
    Pump();
    SetCursorPos(screen.x, screen.y);
    PostMessageA(Form().Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(p.x, p.y));
    const DWORD start = GetTickCount();
    while (!Application()->HintShowing() && GetTickCount() - start < 3000) {
        Pump();
        Sleep(20);
    }
    EXPECT_TRUE(Application()->HintShowing());
    Application()->CancelHint();
}


// Each right click collects the groups from the selection as it is then: a click on plain text first must not
// leave the hyperlink's menu out of a later click on a link.
TEST_F(DocContextMenuTest, EachRightClickCollectsTheGroupsAfresh) {
    OpenRtf(std::string(kRtfHead) + "Plain words {\\field{\\*\\fldinst HYPERLINK \"https://example.org\"}{\\fldrslt website}} end\\par}");
    struct TCase {
        int32_t ch;
        bool link;
    };
    for (const TCase c : {TCase{2, false}, TCase{14, true}, TCase{3, false}}) {
        SCOPED_TRACE(c.ch);
        gShown = {};
        const POINT p = At(0, c.ch);
        PostMessageA(Form().Handle(), WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(p.x, p.y));
        Pump();
        PostMessageA(Form().Handle(), WM_RBUTTONUP, 0, MAKELPARAM(p.x, p.y));
        Pump();
        ASSERT_EQ(gShown.count, 1);
        EXPECT_EQ((gShown.groups & mgHyperlink) != 0, c.link);
    }
}

}  // namespace
