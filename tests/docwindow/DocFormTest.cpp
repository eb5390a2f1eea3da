// The document window for real: an MDI child of the real main window holding a real document, fed key and
// character messages through the program's own message loop.
#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "document/Doc.h"
#include "document/DocPos.h"
#include "document/DocTestSupport.h"
#include "document/formatting/FormatOps.h"
#include "document/paragraphs/Par.h"
#include "document/paragraphs/ParServices.h"
#include "docwindow/DocForm.h"
#include "docwindow/DocKeysFixture.h"
#include "docwindow/DocWindowInstall.h"
#include "docwindow/DocWindowServices.h"
#include "docwindow/ThumbTrackText.h"
#include "editing/EditOperationCodes.h"
#include "editing/OperationArgs.h"
#include "editing/undo/Operation.h"
#include "editing/undo/UndoHistory.h"
#include "formats/FormatsEngine.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/strings/CodePages.h"
#include "foundation/runtime/Memory.h"
#include "foundation/settings/Options.h"
#include "foundation/OptionsScope.h"
#include "framework/application/App.h"
#include "framework/application/StartupClasses.h"
#include "framework/themes/Themes.h"
#include "framework/msgbox/MessageBox.h"
#include "framework/panels/ScrollBarEx.h"
#include "graphics/GraphicsUnit.h"
#include "layout/boxes/Box.h"
#include "layout/view/DocView.h"
#include "layout/paint/DisplayFreeze.h"

namespace docformtest {

namespace {

// The reply AnswerBox gives. It keeps its value from test to test, so a test whose outcome depends
// on the reply sets it first.
int gAnswer = mrNo;
int gAsked = 0;
// Takes the place of the real question box, so a test never waits for a user. It ignores the
// message, kind and buttons, counts the call in gAsked and returns gAnswer.
int AnswerBox(const std::string&, TMsgKind, uint16_t) {
    ++gAsked;
    return gAnswer;
}

class DocFormTest : public keystest::DocKeysFixture {
protected:
    void SetUp() override {
        DocKeysFixture::SetUp();
        Install<TAskUserServices>({AnswerBox});  // the fixture keeps the services it found and puts them back
        // Only the count is reset here; gAnswer stays as the last test left it.
        gAsked = 0;
    }

    // Posts one WM_CHAR per UTF-16 unit and pumps only after the last one, so the window finds the
    // whole run waiting in the queue. A character beyond U+FFFF therefore arrives as two messages
    // in a row. Two calls of Chars are two separate bursts.
    void Chars(const std::wstring& units) {
        TDocForm* form = FormOf(*doc_);
        for (wchar_t unit : units) PostMessageW(form->Handle(), WM_CHAR, unit, 1);
        Pump();
    }

    // Dumps the paragraph and strips the property marks of the form <number=number>, so
    // "<12=-3>x{2}" would become "x{2}". What stays is the text and the braced codes, and the
    // tests need not know which formatting a paragraph carries.
    std::string Text(int32_t par) const {
        static const std::regex props("<[0-9]+=-?[0-9]+>");
        return std::regex_replace(doctest::Dump(*doc_->GetPar(par)), props, "");
    }
};

TEST_F(DocFormTest, TypedBurstLandsAndUndoesInSteps) {
    Open({"Start"});
    Chars(L"abc");
    EXPECT_EQ(Text(0), "abcStart{2}");
    // One call must take back all three letters; an undo step per letter would leave "abStart{2}".
    doc_->Undo(true);
    EXPECT_EQ(Text(0), "Start{2}") << "one burst of typing is one undo step";
}

TEST_F(DocFormTest, KeptCharactersAndSurrogatePairs) {
    struct TCase {
        std::wstring units;
        const char* expected;
    };
    // The last row splits its literal in two because \x takes as many hex digits as follow: an a
    // written directly after D83D would be read as a fifth digit.
    const TCase cases[] = {
        // Outside the ANSI page: the 8-bit message holds a look-alike ("o"); the kept code types the real one,
        // which the model keeps as byte 0xF5 of its font's Central European code page.
        {L"\u0151", "\xF5x{2}"},
        {L"?", "?x{2}"},                         // a real question mark
        {L"\U0001F600", "{U+D83D}{U+DE00}x{2}"},  // one character of two units, never two lone halves
        {L"\xDE00", "x{2}"},                     // an unpaired low half is dropped
        {L"\xD83D" L"a", "ax{2}"},               // a high half that finds no partner is dropped too
    };
    Open({"x"});
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.expected);
        Chars(c.units);
        EXPECT_EQ(Text(0), c.expected);
        while (doc_->UndoHistory().CanUndo()) doc_->Undo(true);
        // Every row starts from the same text, so the loop above undoes until nothing is left,
        // however many steps the row made. A mismatch ends the test here, since the later rows
        // would compare against the wrong start.
        ASSERT_EQ(Text(0), "x{2}");
    }
}

// The code without a prefix is read as decimal, 233 being U+00E9, and the one with X as
// hexadecimal, U+20AC. The letter typed afterwards shows where the caret stands: it must land
// between the euro sign and the x, at offset 2, leaving the caret at 3.
TEST_F(DocFormTest, CharactersByCodeLeaveTheCaretAfterThem) {
    TDocForm& form = Open({"x"});
    form.InsertCharByCode("0233");
    form.InsertCharByCode("X20AC");
    Chars(L"a");
    EXPECT_EQ(doc_->CaretPos.CharIndex, 3);
    std::wstring text;
    // Read as UTF-16, so the comparison does not depend on the code page the model keeps each
    // character in. Only the first four units count; what follows the x is left out.
    doc_->GetParTextW(0, text);
    EXPECT_EQ(text.substr(0, 4), L"\u00E9\u20ACax");
}

TEST_F(DocFormTest, OneCharacterIntoThreeRangesIsOneUndoStep) {
    Open({"aaa bbb ccc"});
    doc_->Selection->SetSingleRange(0, 0, 0, 3);
    // With the range set above, the three words are selected as 0 to 3, 4 to 7 and 8 to 11. The
    // end offset is the position after the last letter, so the spaces at 3 and 7 stay outside and
    // survive the typing.
    for (int32_t start : {4, 8}) {
        TDocRangeRec range{};
        range.StartPos = TDocPosRec{0, start, -1, kLineToLookUp};
        range.EndPos = TDocPosRec{0, start + 3, -1, kLineToLookUp};
        doc_->Selection->Add(range);
    }
    // Checks that the ranges were neither merged nor dropped; with fewer than three the rest of
    // the test would prove nothing.
    ASSERT_EQ(doc_->Selection->GetCount(), 3);
    Chars(L"x");
    EXPECT_EQ(Text(0), "x x x{2}");
    doc_->Undo(true);
    EXPECT_EQ(Text(0), "aaa bbb ccc{2}");
}

TEST_F(DocFormTest, ArrowAndLineKeysMoveTheCaret) {
    struct TStep {
        // The key and its modifiers, then the state expected after it: paragraph, offset and
        // whether a selection exists.
        UINT key;
        bool shift, ctrl;
        int32_t par, ch;
        bool selection;
    };
    Open({"one two", "three"});
    // The rows form one walk: each starts from the caret and selection the row before left, so
    // they cannot be reordered or removed singly. "one two" has seven characters, which makes 7
    // its last caret position, and "three" ends at 5.
    const TStep steps[] = {
        {VK_END, false, false, 0, 7, false},
        {VK_RIGHT, true, false, 0, 8, true},   // Shift+Right at the last position selects the mark
        {VK_RIGHT, true, false, 1, 1, true},   // ... and the next one continues at offset 1
        {VK_RIGHT, false, false, 1, 1, false}, // Right with a selection collapses to its end
        {VK_HOME, false, false, 1, 0, false},
        {VK_LEFT, false, false, 0, 7, false},  // from offset 0 to the previous paragraph's last position
        {VK_HOME, false, true, 0, 0, false},
        {VK_RIGHT, false, true, 0, 4, false},  // the next word
        {VK_DOWN, false, false, 1, 4, false},  // the goal x carries to the line below
        {VK_END, false, true, 1, 5, false},
    };
    for (const TStep& s : steps) {
        SCOPED_TRACE(testing::Message() << "key " << s.key << " to " << s.par << ":" << s.ch);
        Key(s.key, s.shift, s.ctrl);
        EXPECT_EQ(doc_->CaretPos.ParIndex, s.par);
        EXPECT_EQ(doc_->CaretPos.CharIndex, s.ch);
        EXPECT_EQ(doc_->HasSelection(), s.selection);
    }
}

TEST_F(DocFormTest, PageDownKeepsTheCaretsScreenHeight) {
    std::vector<std::string> pars;
    // Many one-line paragraphs, so that two presses of Page Down still have text below them to
    // move into.
    for (int i = 0; i < 300; ++i) pars.push_back("Line " + std::to_string(i));
    TDocForm& form = Open(pars);
    TDocView& view = doc_->View();
    Key(VK_DOWN);
    doc_->UpdateCaretPoint();
    // The line height is measured, not assumed: the caret's y after one Down is taken from its y
    // after a second. UpdateCaretPoint comes before each reading so that CaretY belongs to the
    // position just reached.
    const int32_t oneLineDown = view.CaretY;
    Key(VK_DOWN);
    doc_->UpdateCaretPoint();
    const int32_t line = view.CaretY - oneLineDown;
    ASSERT_GT(line, 0);
    // CaretY counts from the top of the document, so taking ScrollY off gives the height on the
    // screen, which Page Down has to keep.
    const int32_t before = view.CaretY - view.ScrollY;
    Key(VK_NEXT);
    doc_->UpdateCaretPoint();
    const int32_t first = view.CaretY - view.ScrollY;
    Key(VK_NEXT);
    doc_->UpdateCaretPoint();
    const int32_t second = view.CaretY - view.ScrollY;
    EXPECT_GT(view.ScrollY, 0);
    // The two Down keys already brought the caret to paragraph 2, so only a larger index shows
    // that the pages moved it.
    EXPECT_GT(doc_->CaretPos.ParIndex, 2);
    // The caret can stand only on whole lines, so it may miss the old height by up to half a line,
    // plus one for rounding. With a line of 19 the allowance is 19 / 2 + 1 = 10.
    EXPECT_NEAR(first, before, line / 2 + 1) << "the nearest line to the same height";
    EXPECT_NEAR(second, before, line / 2 + 1);
    EXPECT_GT(form.ViewRect.height, 0);
}

TEST_F(DocFormTest, WheelGathersSmallDeltasAndCtrlZooms) {
    std::vector<std::string> pars(200, "Text");
    TDocForm& form = Open(pars);
    doc_->PaginateToEnd();  // room for two pages of scrolling in any window size, before background pagination
    TDocView& view = doc_->View();
    const int32_t top = view.ScrollY;
    // A full wheel notch is 120, so each of these calls brings a third of one. The window has to
    // keep the remainder between calls: 40 and 80 scroll nothing, and the third call completes the
    // notch.
    form.MouseWheel(0, 40, 3, 1);
    form.MouseWheel(0, 40, 3, 1);
    EXPECT_EQ(view.ScrollY, top) << "two thirds of a notch scroll nothing";
    form.MouseWheel(0, 40, 3, 1);
    // One notch at three lines of 16 each moves the view by 48, not by 48 for each of the three
    // calls.
    EXPECT_EQ(view.ScrollY, top + 3 * 16);
    form.MouseWheel(0, 120, -1, 1);
    EXPECT_EQ(view.ScrollY, top + 3 * 16 + form.VerticalPageStep()) << "lines -1 scrolls a page per notch";
    std::vector<int32_t> commands;
    // The lambda below captures nothing, and a static local can be used without a capture. It is
    // set again on every run because the vector it points to lives only as long as the test.
    static std::vector<int32_t>* sink;
    sink = &commands;
    TDocWindowServices services = Answers<TDocWindowServices>();
    services.executeCommand = [](int32_t id) { sink->push_back(id); };
    // Install hands back the services it replaced. They go back in before the vector is compared
    // and destroyed, so no later command can reach the lambda's pointer.
    const TDocWindowServices saved = Install<TDocWindowServices>(services);
    form.MouseWheel(4, 120, 3, -1);
    form.MouseWheel(4, 120, 3, 1);
    form.MouseWheel(5, 120, 3, 1);  // Ctrl+Shift: nothing
    Install<TDocWindowServices>(saved);
    // Turning down gives 6196 and turning up 6195, in the order of the calls. The call with 5 adds
    // nothing, so two entries are expected from three calls.
    EXPECT_EQ(commands, (std::vector<int32_t>{6196, 6195}));
}

TEST_F(DocFormTest, CloseAsksOnlyForRealChanges) {
    struct TCase {
        bool modified;
        int answer;
        bool canClose;
        int asked;
    };
    // The first row holds Cancel as its answer and still expects the window to close: without
    // changes the question is not put, so the answer has no effect.
    const TCase cases[] = {
        {false, mrCancel, true, 0},
        {true, mrCancel, false, 1},
        {true, mrNo, true, 1},
    };
    for (const TCase& c : cases) {
        TDocForm& form = Open({"text"});
        if (c.modified) Chars(L"z");
        gAnswer = c.answer;
        gAsked = 0;
        // Starts as false, so a true can come only from the query itself.
        bool canClose = false;
        form.FormCloseQuery(nullptr, canClose);
        EXPECT_EQ(canClose, c.canClose);
        EXPECT_EQ(gAsked, c.asked);
        // The form is looked up before the document is deleted, because FormOf needs a living
        // document. doc_ is then cleared so that nothing goes on using the deleted one when the
        // next row opens its own.
        TDocForm* f = FormOf(*doc_);
        delete doc_;
        delete f;
        doc_ = nullptr;
    }
}

TEST_F(DocFormTest, WindowIsHeldAtTheSmallestSize) {
    TDocForm& form = Open({"text"});
    struct TCase {
        int cx, cy, flags, wantX, wantY;
    };
    // The system may hold a child at a larger size of its own; never below ours.
    const int minX = std::max(kMinDocWindowSize, GetSystemMetrics(SM_CXMINTRACK));
    // The expected minimum is the larger of the program's limit and the system's smallest tracking
    // size, so the test holds under any system metrics.
    const int minY = std::max(kMinDocWindowSize, GetSystemMetrics(SM_CYMINTRACK));
    const TCase cases[] = {
        {20, 30, 0, minX, minY},
        {300, 40, 0, 300, minY},
        {20, 30, SWP_NOSIZE, 20, 30},  // a move alone is left as it is
    };
    for (const TCase& c : cases) {
        WINDOWPOS pos{};
        pos.hwnd = form.Handle();
        pos.cx = c.cx;
        pos.cy = c.cy;
        pos.flags = static_cast<UINT>(c.flags) | SWP_NOZORDER | SWP_NOMOVE;
        // Windows sends this message before a size takes effect, and the receiver may change the
        // structure in place. Sending it directly lets the test read the corrected size from pos
        // without resizing the window.
        SendMessageA(form.Handle(), WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&pos));
        EXPECT_EQ(pos.cx, c.wantX);
        EXPECT_EQ(pos.cy, c.wantY);
    }
}

TEST_F(DocFormTest, CaretShowsOnlyWithFocusAndStaysBalanced) {
    TDocForm& form = Open({"text"});
    // RebuildCaret only leaves the caret waiting; the Pump after it lets the loop run idle, and
    // that is where the caret is shown.
    form.RebuildCaret();
    Pump();
    EXPECT_TRUE(form.Flags & dffCaretShown) << "shown at idle once nothing waits";
    form.HideTextCaret();
    // The system counts hides: after two HideCaret calls one ShowCaret is not enough. A second
    // hide must therefore stop at the cleared flag, or the next show would leave the caret
    // invisible.
    form.HideTextCaret();  // a second hide does nothing
    EXPECT_FALSE(form.Flags & dffCaretShown);
    SetFocus(nullptr);
    Pump();
    form.RebuildCaret();
    Pump();
    // Both flags must be clear. A caret still marked as pending would be shown at a later idle
    // although the window has no focus.
    EXPECT_FALSE(form.Flags & (dffCaretShown | dffCaretPending)) << "no caret without the focus";
}

// A caret marked again while it shows (a paint or a caret move asks for it) must not stay marked once the idle
// step finds it shown: the next hide and rebuild would then never bring it back.
TEST_F(DocFormTest, CaretMarkedWhileShownComesBackAfterTheNextHide) {
    TDocForm& form = Open({"text"});
    form.RebuildCaret();
    Pump();
    ASSERT_TRUE(form.Flags & dffCaretShown);
    // Sets the pending mark while the caret is already visible, the state the idle step must clear
    // without showing the caret a second time.
    form.MarkCaretPending();
    Pump();
    EXPECT_TRUE(form.Flags & dffCaretShown);
    EXPECT_FALSE(form.Flags & dffCaretPending) << "shown, the caret waits for nothing";
    form.RebuildCaret();
    EXPECT_FALSE(form.Flags & dffCaretShown) << "a rebuild hides it until idle";
    Pump();
    EXPECT_TRUE(form.Flags & dffCaretShown) << "shown again at idle";
}

// A caret move remakes the system caret, and a new caret starts hidden: the window must know, or it would take the
// new caret for shown and never show it (the caret left invisible after a click).
TEST_F(DocFormTest, CaretMovedWhileShownShowsAgainAtIdle) {
    TDocForm& form = Open({"first words", "second"});
    form.RebuildCaret();
    Pump();
    ASSERT_TRUE(form.Flags & dffCaretShown);
    doc_->MoveCaretTo(1, 3, -1, 0);
    // Checked before any Pump, because the idle step would show the caret again and hide the
    // difference.
    EXPECT_FALSE(form.Flags & dffCaretShown) << "the remade caret is hidden until idle";
    EXPECT_TRUE(form.Flags & dffCaretPending);
    Pump();
    EXPECT_TRUE(form.Flags & dffCaretShown) << "shown again at idle";
}

// A caret move makes the new caret through the window: the window's record of the caret's shape is the shape the
// move asked for, so a rebuild after it does not take a stale caret (a block where the text is slanted) for current.
TEST_F(DocFormTest, CaretMoveLeavesTheWindowsRecordOfTheCaretsShape) {
    TDocForm& form = OpenRtf("{\\rtf1\\ansi{\\fonttbl{\\f0\\fswiss Arial;}}\\f0\\fs24 upright {\\i slanted} words\\par}");
    form.RebuildCaret();
    Pump();
    const uint64_t upright = form.CaretShape();
    ASSERT_NE(upright, 0u);
    TDocPosRec inSlanted{};
    // "upright " takes offsets 0 to 7 and the slanted word starts at 8, so 11 lies inside it,
    // after "sla".
    SetDocPos(0, 11, inSlanted);
    doc_->MoveCaretWithKey(inSlanted, 1, VK_RIGHT);
    ASSERT_TRUE(doc_->View().CaretFont.Italic) << "the caret stands in the slanted word";
    const uint64_t slanted = form.CaretShape();
    EXPECT_NE(slanted, upright) << "the window's record still holds the upright caret";
    // Asks the system for the caret it really holds, to compare with the size the view worked out.
    // cbSize has to be set beforehand or the call fails.
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    ASSERT_TRUE(GetGUIThreadInfo(GetCurrentThreadId(), &info));
    EXPECT_EQ(info.rcCaret.right - info.rcCaret.left, doc_->View().CaretSize.Width);
    EXPECT_EQ(info.rcCaret.bottom - info.rcCaret.top, doc_->View().CaretSize.Height);
    form.RebuildCaret();
    // The rebuild must keep the same shape value; a different one would mean that the move had
    // left a record the rebuild had to correct.
    EXPECT_EQ(form.CaretShape(), slanted) << "the rebuild finds the move's caret current";
    Pump();
    EXPECT_TRUE(form.Flags & dffCaretShown) << "shown at idle";
}

TEST_F(DocFormTest, CancelModeReleasesCaptureAndClearsGestures) {
    TDocForm& form = Open({"text"});
    SetCapture(form.Handle());
    // The flags are set by hand, so no real mouse gesture is needed. The message must clear the
    // bits of kCancelModeFlags and release the capture taken above, and leave the text alone.
    form.Flags |= 0x2 | 0x100 | 0x2000000 | dffCaretShown;
    SendMessageA(form.Handle(), WM_CANCELMODE, 0, 0);
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(form.Flags & kCancelModeFlags, 0u);
    EXPECT_EQ(Text(0), "text{2}");
}

// ---- chrome: own scroll bars, thumb-track hint, activation, paint freeze, icon, typing hooks

std::vector<int32_t>* gCommands = nullptr;
// A plain function with no state of its own: it appends to the vector gCommands points to, which
// must be alive for as long as this function is installed.
void RecordCommand(int32_t id) {
    gCommands->push_back(id);
}

TEST_F(DocFormTest, OwnScrollBarsFollowTheOptionAndScrollTheDocument) {
    struct TCase {
        uint8_t option;
        bool vertical;
    };
    // The vertical bar is expected for 2 and 3 only; 0 and 1 both leave the full width to the
    // text.
    const TCase cases[] = {{0, false}, {1, false}, {2, true}, {3, true}};
    std::vector<std::string> pars(400, "Line of text");
    TDocForm& form = Open(pars);
    ASSERT_NE(form.VertScrollBar, nullptr);
    EXPECT_FALSE(GetWindowLongA(form.Handle(), GWL_STYLE) & (WS_VSCROLL | WS_HSCROLL)) << "no system bars";
    const TRect client = form.WindowClientRect();
    {
        TOptionsScope options;
        for (const TCase& c : cases) {
            SCOPED_TRACE(testing::Message() << "ScrollBars " << int(c.option));
            Options().view.scrollBars = c.option;
            form.LayoutClientArea(client);
            EXPECT_EQ(form.VertScrollBar->Visible(), c.vertical);
            const int32_t bar = c.vertical ? GetSystemMetrics(SM_CXVSCROLL) : 0;
            EXPECT_EQ(form.ViewRect.right, client.right - bar) << "the view ends at the shown bar";
        }
    }
    // The loop left the layout of its last row. This lays the window out again for the options in
    // force after the scope, before the bar is examined.
    form.LayoutClientArea(client);
    TScrollBarEx& vertical = *form.VertScrollBar;
    // 0x70 is bits 4, 5 and 6, the same numbers the click loop below uses for the three buttons.
    EXPECT_EQ(vertical.ShownParts & 0x70, 0x70) << "the three browse buttons";
    // Positions count from 0, so a document 5000 high has 4999 as its last one.
    EXPECT_EQ(vertical.Max, doc_->View().DocHeight - 1);
    EXPECT_EQ(vertical.PageSize, form.ViewRect.height);

    vertical.SetPosition(200);
    EXPECT_EQ(doc_->View().ScrollY, 200) << "a change of the bar scrolls the document";
    form.MouseWheel(0, 120, 3, 1);
    // The bar stood at 200 and one notch adds 3 * 16, which makes 248.
    EXPECT_EQ(vertical.Position, 200 + 3 * 16) << "a scroll of the document moves the bar";
    // The flag marks a bar update that comes from the document itself. While it is set,
    // ScrollBarChange must not scroll, or document and bar would drive each other; ScrollY has to
    // stay at 248 although the call passes 0.
    form.Flags |= dffEngineScrolling;
    form.ScrollBarChange(true, 0);
    form.Flags &= ~dffEngineScrolling;
    EXPECT_EQ(doc_->View().ScrollY, 200 + 3 * 16) << "the engine's own update does not feed back";

    std::vector<int32_t> commands;
    gCommands = &commands;
    TDocWindowServices services = Answers<TDocWindowServices>();
    services.executeCommand = RecordCommand;
    // The first Install returns the set to restore at the end. The second one adds commandName,
    // and its result is dropped because it is this test's own set.
    const TDocWindowServices before = Install<TDocWindowServices>(services);
    services.commandName = [](int32_t id) { return "command " + std::to_string(id); };
    Install<TDocWindowServices>(services);
    for (int32_t button : {4, 5, 6, 2}) vertical.OnButtonClick(&vertical, button);
    // Three commands from four clicks: part 2 is no browse button and runs nothing. Buttons 5 and
    // 6 do not follow the numeric order of their commands.
    EXPECT_EQ(commands, (std::vector<int32_t>{4225, 4227, 4226}));
    const std::pair<int32_t, const char*> hints[] = {
        {4, "command 4225"}, {5, "command 4227"}, {6, "command 4226"}, {2, ""}, {0, ""}};
    for (const auto& [part, want] : hints) {
        form.ScrollBarHint(part);
        EXPECT_EQ(vertical.Hint(), want) << "part " << part;
    }
    Install<TDocWindowServices>(before);
}

TEST_F(DocFormTest, ThumbTrackHintNamesThePageOnlyForSeveralPages) {
    TDocForm& one = Open({"Short"});
    // Set by hand, since no mouse button is down in the test, and put back before the window is
    // deleted.
    one.VertScrollBar->PressedPart = 2;
    one.ScrollThumbTrack();
    EXPECT_FALSE(one.Flags & dffThumbHint) << "a one-page document shows no hint";
    one.VertScrollBar->PressedPart = kScrollPartNone;
    delete doc_;
    delete &one;
    doc_ = nullptr;

    std::vector<std::string> pars(300, "Text of a paragraph that fills the pages");
    TDocForm& form = Open(pars);
    // Pages have bounds only once they are laid out, so pagination comes first. The bars are then
    // updated to the new height, which lets SetPosition below reach the second page.
    doc_->Paginate(doc_->GetPageCount(), 4);
    form.UpdateScrollBars();
    ASSERT_GT(doc_->GetPageCount(), 2);
    const TPage* second = doc_->GetPage(1);
    ASSERT_NE(second, nullptr);
    // Page indexes count from 0 while the hint counts from 1: the middle of the second page gives
    // index 1 here and "Page 2" in the next check.
    EXPECT_EQ(PageAtViewMiddle(*doc_, (second->ViewBounds.top + second->ViewBounds.bottom) / 2), 1);
    EXPECT_EQ(ThumbTrackText(*doc_, 1, 1000, nullptr), L"Page 2") << "no heading: the page alone";
    form.VertScrollBar->SetPosition(second->ViewBounds.top);
    form.ScrollThumbTrack();
    ASSERT_TRUE(form.Flags & dffThumbHint);
    ASSERT_NE(form.ThumbTrackHint.Window, nullptr);
    // rfind with start 0 can match only at the very beginning, so this is a test for the prefix.
    // The number is left open because the page at the middle of the view depends on the window's
    // height.
    EXPECT_EQ(form.ThumbTrackHint.Text.rfind(L"Page ", 0), 0u);
    form.ScrollThumbTrackEnd();
    EXPECT_FALSE(form.Flags & dffThumbHint);
    EXPECT_EQ(form.ThumbTrackHint.Window, nullptr);
}

// Starts at a value that is neither null nor the test window, so a hook that was never called
// cannot pass for one that reported either.
HWND gActivated = reinterpret_cast<HWND>(1);
void RecordActivated(void* window) {
    gActivated = static_cast<HWND>(window);
}

TEST_F(DocFormTest, ActivationStoresTheViewModeOfTheDocumentsKind) {
    struct TCase {
        int32_t format;
        uint8_t mode;
        uint8_t wantTxt, wantOther;
    };
    const TCase cases[] = {
        {ffPlainText, vmWeb, 2, 0},  // plain text in web view: "ViewModeTXT" only
        {ffPlainText, vmNormal, 1, 0},
        {ffRtf, vmNormal, 0, 1},     // other kinds: "ViewMode" only
    };
    TOptions& options = Options();
    const uint8_t savedTxt = options.general.viewModeTxt, savedOther = options.defaultViewMode;
    TDocForm& form = Open({"text"});
    TDocWindowServices services = Answers<TDocWindowServices>();
    services.windowActivated = RecordActivated;
    const TDocWindowServices before = Install<TDocWindowServices>(services);
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "format " << c.format << " mode " << int(c.mode));
        // Both options are cleared before each row, so a mode stored in the wrong one shows up as
        // a value where 0 is expected.
        options.general.viewModeTxt = 0;
        options.defaultViewMode = 0;
        doc_->FormatId = c.format;
        doc_->ViewMode = c.mode;
        // For an MDI child, lParam names the window being activated and wParam the one being
        // deactivated. The form's own handle in lParam thus means that it becomes active; further
        // down the same handle in wParam means that it loses activation.
        SendMessageA(form.Handle(), WM_MDIACTIVATE, 0, reinterpret_cast<LPARAM>(form.Handle()));
        EXPECT_EQ(options.general.viewModeTxt, c.wantTxt);
        EXPECT_EQ(options.defaultViewMode, c.wantOther);
        EXPECT_EQ(gActivated, form.Handle()) << "the active document follows the window";
    }
    doc_->ViewMode = vmPageLayout;
    // A value different from the document's mode, so that any store during deactivation would
    // change it.
    options.defaultViewMode = 7;
    SendMessageA(form.Handle(), WM_MDIACTIVATE, reinterpret_cast<WPARAM>(form.Handle()), 0);
    EXPECT_EQ(options.defaultViewMode, 7) << "deactivation stores nothing";
    EXPECT_EQ(gActivated, nullptr) << "no window activated: no active document";
    Install<TDocWindowServices>(before);
    // The options are shared by the whole program, so the values saved at the start go back for
    // the tests that follow.
    options.general.viewModeTxt = savedTxt;
    options.defaultViewMode = savedOther;
}

// The colour of the view's middle pixel, 5 below its top, after the window painted into a bitmap first filled
// with the marker.
COLORREF PaintedMiddle(TDocForm& form, COLORREF marker) {
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    // Made compatible with the screen and not with the memory DC: a new memory DC holds a
    // one-pixel monochrome bitmap, and a bitmap compatible with it would have no colours to read.
    HBITMAP bitmap = CreateCompatibleBitmap(screen, form.ViewRect.right, form.ViewRect.bottom);
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(dc, bitmap);
    HBRUSH brush = CreateSolidBrush(marker);
    const RECT all{0, 0, form.ViewRect.right, form.ViewRect.bottom};
    FillRect(dc, &all, brush);
    DeleteObject(brush);
    form.PaintWindow(dc);
    const COLORREF middle = GetPixel(dc, form.ViewRect.left + form.ViewRect.width / 2, form.ViewRect.top + 5);
    // The bitmap has to leave the DC before it can be deleted, and the pixel is read before that,
    // while the DC still holds the picture.
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    return middle;
}

TEST_F(DocFormTest, PaintDuringAnEditOnlyMarksAndAFreezeShowsTheCopy) {
    TDocForm& form = Open({"text"});
    TDocView& view = doc_->View();
    const COLORREF marker = RGB(1, 2, 3);
    // Cleared first, so that the flag found afterwards was set by the held paint and by nothing
    // earlier.
    view.RepaintPending = 0;
    view.PaintingHeld = 1;
    EXPECT_EQ(PaintedMiddle(form, marker), marker) << "nothing painted during the edit";
    EXPECT_TRUE(view.RepaintPending) << "the edit repaints when it ends";
    view.PaintingHeld = 0;
    EXPECT_NE(PaintedMiddle(form, marker), marker);

    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP copy = CreateCompatibleBitmap(screen, 2000, 2000);
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(dc, copy);
    HBRUSH red = CreateSolidBrush(RGB(200, 0, 0));
    const RECT all{0, 0, 2000, 2000};
    FillRect(dc, &all, red);
    DeleteObject(red);
    // A bitmap can be selected into only one DC at a time, so this DC lets go of the copy before
    // the freeze receives it.
    SelectObject(dc, old);
    DeleteDC(dc);
    BeginDisplayFreeze(copy);
    const COLORREF frozen = PaintedMiddle(form, marker);
    // The freeze ends before the copy is deleted, as painting draws from that bitmap while it
    // lasts. The colour is kept in a variable and checked once everything is released.
    EndDisplayFreeze();
    DeleteObject(copy);
    EXPECT_EQ(frozen, RGB(200, 0, 0)) << "the copy taken when the freeze began";
}

TEST_F(DocFormTest, NavigationMarksAloneCloseWithoutAsking) {
    struct TCase {
        int nameIndex;  // of the only operation since saving; -1 the typing's own
        int asked;
    };
    const TCase cases[] = {{67, 0}, {65, 0}, {-1, 1}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.nameIndex);
        TDocForm& form = Open({"text"});
        doc_->UndoHistory().SetMarker(umSaved);  // saved just before the typing
        Chars(L"z");
        ASSERT_TRUE(doc_->Modified);
        // Exactly one operation lies between the saved marker and the current index, for example
        // marker 3 and index 4. The rows depend on it: the operation renamed below must be the
        // only change since saving.
        ASSERT_EQ(doc_->UndoHistory().Marker(umSaved), doc_->UndoHistory().Index() - 1);
        auto* last = doc_->UndoHistory().Newest();
        // Relabels the typing as another kind of operation while Modified stays true, so the kind
        // alone decides whether the question appears. A row with -1 keeps the typing's own name
        // and must ask.
        if (c.nameIndex >= 0) last->NameIndex = static_cast<uint8_t>(c.nameIndex);
        // No lets the window close in the asked row as well, so canClose is true for every row and
        // gAsked alone tells them apart.
        gAnswer = mrNo;
        gAsked = 0;
        bool canClose = false;
        form.FormCloseQuery(nullptr, canClose);
        EXPECT_TRUE(canClose);
        EXPECT_EQ(gAsked, c.asked);
        delete doc_;
        delete &form;
        doc_ = nullptr;
    }
}

TEST_F(DocFormTest, UnsavedDocumentGetsItsTypesIcon) {
    TDocForm& form = Open({"text"});
    form.UpdateDocIcon();
    EXPECT_NE(SendMessageA(form.Handle(), WM_GETICON, ICON_SMALL, 0), 0);
    const HICON first = form.DocIcon;
    form.UpdateDocIcon();
    // The type has not changed, yet each update makes an icon of its own; code that keeps the old
    // handle across an update would hold a destroyed icon.
    EXPECT_NE(form.DocIcon, first) << "the previous icon is replaced (and destroyed)";
}

namespace {

// The colour pixels of an icon, to compare two icons by what they show.
std::vector<uint32_t> IconPixels(HICON icon) {
    ICONINFO info{};
    // A null icon or a failed query gives an empty vector. Two empty results compare as equal, so
    // the caller also has to check that one of them is not empty.
    if (!icon || !GetIconInfo(icon, &info)) return {};
    BITMAP bm{};
    GetObjectA(info.hbmColor, sizeof bm, &bm);
    BITMAPINFO bi{};
    // The negative height asks for the rows from the top down. At 32 bits a pixel fills one
    // uint32_t and rows need no padding, so a 16 by 16 icon gives exactly 256 values.
    bi.bmiHeader = {sizeof(BITMAPINFOHEADER), bm.bmWidth, -bm.bmHeight, 1, 32, BI_RGB};
    std::vector<uint32_t> pixels(static_cast<size_t>(bm.bmWidth) * bm.bmHeight);
    HDC screen = GetDC(nullptr);
    GetDIBits(screen, info.hbmColor, 0, bm.bmHeight, pixels.data(), &bi, DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    // GetIconInfo creates both bitmaps for the caller, who must delete them; the icon itself is
    // left untouched.
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    return pixels;
}

}  // namespace

// A document not saved yet, asked about by its name's extension, shows the icon a saved file of its type shows.
TEST_F(DocFormTest, AnUnsavedDocumentShowsTheIconOfASavedFileOfItsType) {
    TDocForm& form = Open({"text"});
    char folder[MAX_PATH];
    GetTempPathA(sizeof folder, folder);
    for (const char* extension : {".rtf", ".txt", ".docx"}) {
        const std::string saved = std::string(folder) + "velmoran-icon-check" + extension;
        // The file stays empty, because only its presence and its extension matter here.
        // CREATE_ALWAYS also replaces a file left behind by an interrupted run.
        const HANDLE file = CreateFileA(saved.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        CloseHandle(file);
        doc_->FileName = saved;
        form.UpdateDocIcon();
        // The pixels are copied now because the next UpdateDocIcon replaces this icon. Comparing
        // handles would not do: two icons with the same picture have different ones.
        const std::vector<uint32_t> onDisk = IconPixels(form.DocIcon);
        DeleteFileA(saved.c_str());
        // A bare name without a folder stands for a document not saved yet, so the icon has to be
        // found from the extension alone.
        doc_->FileName = std::string("Doc01") + extension;
        form.UpdateDocIcon();
        EXPECT_FALSE(onDisk.empty()) << extension;
        EXPECT_EQ(IconPixels(form.DocIcon), onDisk) << extension;
    }
}

// A name outside the code page (held as UTF-8) shows whole in the window's title and, maximised, in the frame's;
// a name inside it stays an 8-bit caption.
TEST_F(DocFormTest, TitleShowsANameOutsideTheCodePage) {
    TDocForm& form = Open({"text"});
    // Cyrillic letters and a character of two UTF-16 units, so the title must carry both
    // unchanged.
    const std::wstring name = L"\u041E\u0442\u0447\u0451\u0442 \U0001F4C4.rtf";
    doc_->FileName = "C:\\docs\\" + WideToUtf8(name);
    form.UpdateCaption();
    EXPECT_EQ(form.UnicodeCaption(), name);
    ShowWindow(form.Handle(), SW_MAXIMIZE);
    Pump();
    wchar_t frame[512] = {};
    // Reads the title the system stores for the frame, as UTF-16 and without sending the window a
    // message. The name is searched for within it, since a frame's title holds other text around
    // the document's.
    InternalGetWindowText(frame_->Handle(), frame, 512);
    EXPECT_NE(std::wstring(frame).find(name), std::wstring::npos) << "the frame's title while maximised";
    ShowWindow(form.Handle(), SW_RESTORE);
    doc_->FileName = "C:\\docs\\Caf\xE9.rtf";
    form.UpdateCaption();
    EXPECT_EQ(form.GetCaption(), "Caf\xE9.rtf");
    EXPECT_EQ(form.UnicodeCaption(), L"Caf\u00E9.rtf");
}

struct THookLog {
    std::vector<int> corrected;     // characters autocorrection saw
    std::vector<bool> spelling;     // after a separator?
};
// The log both hooks write to. They are plain functions without state, so it must point to a
// living THookLog whenever they are installed.
THookLog* gHooks = nullptr;

// Autocorrection of a space turns the word before it into upper case "X" (one operation of its own).
bool CorrectSpace(TDoc& doc, uint8_t ch, const TDocPosRec&) {
    // Logged before the test for a space, so the log also shows the characters that were offered
    // and left uncorrected.
    gHooks->corrected.push_back(ch);
    if (ch != ' ') return false;
    // Types an X at the caret as an operation of its own, after the space already there: "ab' "
    // becomes "ab' X". The arguments are passed as pointers in a fixed order, text and then flags.
    TMemory text;
    text.AppendBuffer("X", 1);
    int32_t flags = 0;
    void* const items[] = {&text, &flags};
    doc.ExecuteOperation(eoTypeText, MakeOperationArgs(items));
    return true;
}

void RecordSpelling(TDoc&, bool afterSeparator) {
    gHooks->spelling.push_back(afterSeparator);
}

// Turns autocorrection and spelling-as-you-type on and routes both into a log; restores everything on exit,
// also when an assertion ends the test early. The hooks go in after the document opens, as typing needs them.
class TTypingHooks {
public:
    // Saves the two settings and switches both features on before the test opens its document. The
    // hooks themselves wait for Route, which is called once the document is open.
    explicit TTypingHooks(THookLog& log)
        : options_(Options()), savedAuto_(options_.misc.autocorrectFlags), savedSpell_(options_.spellViewFlags) {
        gHooks = &log;
        options_.misc.autocorrectFlags |= 1;
        options_.spellViewFlags |= svCheckWhileTyping;
    }
    ~TTypingHooks() {
        // Without Route nothing was replaced, and the two saved sets are still blank; installing
        // them would wipe out the real services.
        if (routed_) {
            Install<TDocWindowServices>(before_);
            Install<TSpellcheckServices>(spellingBefore_);
        }
        options_.misc.autocorrectFlags = savedAuto_;
        options_.spellViewFlags = savedSpell_;
    }
    // A copy would restore the settings and services a second time, at a moment nobody chose.
    TTypingHooks(const TTypingHooks&) = delete;
    TTypingHooks& operator=(const TTypingHooks&) = delete;

    // Changes one hook in each set and leaves the others as Answers gives them. To be called once
    // per object: a second call would save the test's own hooks as the ones to restore.
    void Route() {
        TDocWindowServices services = Answers<TDocWindowServices>();
        services.autoCorrectTyped = CorrectSpace;
        before_ = Install<TDocWindowServices>(services);
        TSpellcheckServices spelling = Answers<TSpellcheckServices>();
        spelling.checkWhileTyping = RecordSpelling;
        spellingBefore_ = Install<TSpellcheckServices>(spelling);
        routed_ = true;
    }

private:
    // Has to stay the first member: members are initialised in the order of declaration, and the
    // two saved values are read through this reference.
    TOptions& options_;
    const uint32_t savedAuto_;
    const uint8_t savedSpell_;
    TDocWindowServices before_{};
    TSpellcheckServices spellingBefore_{};
    bool routed_ = false;
};

TEST_F(DocFormTest, TypingCallsAutocorrectAndSpellingAsOneUndoStep) {
    TOptionsScope options;
    THookLog log;
    // Declared after the log, so it is destroyed first and the hooks are gone before the log they
    // write to.
    TTypingHooks hooks(log);
    Open({""});
    hooks.Route();
    // Clears the record of the last sound, so that the 2200 checked below can come only from this
    // typing.
    ClearLastDocWindowSound();
    Chars(L"ab");
    EXPECT_TRUE(log.corrected.empty()) << "letters trigger no autocorrection";
    Chars(L"'");
    Chars(L" ");
    EXPECT_EQ(log.corrected, (std::vector<int>{'\'', ' '}));
    // One entry per typed character, in the order a, b, apostrophe, space; only the space counts
    // as a separator.
    EXPECT_EQ(log.spelling, (std::vector<bool>{false, false, false, true})) << "the apostrophe separates no words";
    EXPECT_EQ(LastDocWindowSound(), 2200) << "the autocorrection sound";
    EXPECT_EQ(Text(0), "ab' X{2}");
    // The space and the X were two operations, yet a single undo must remove both. Left separate,
    // the first undo would stop at "ab' {2}".
    doc_->Undo(true);
    EXPECT_EQ(Text(0), "ab'{2}") << "the character and its correction are one undo step";

    Options().misc.autocorrectFlags &= ~1u;
    Options().spellViewFlags &= static_cast<uint8_t>(~svCheckWhileTyping);
    // Emptied in place, so gHooks still points to it and a hook that ran by mistake would be
    // noticed.
    log = THookLog{};
    Chars(L" ");
    EXPECT_TRUE(log.corrected.empty());
    EXPECT_TRUE(log.spelling.empty()) << "both off: neither runs";
}

// Which typed characters end a word for spelling and trigger autocorrection.
TEST_F(DocFormTest, TypedWordSeparators) {
    struct TCase {
        std::wstring unit;
        bool separator, triggers;
    };
    // The two flags are independent: the straight apostrophe triggers autocorrection without
    // ending the word, while the grave accent does neither. No row types a space, so CorrectSpace
    // logs the character and changes nothing.
    const TCase cases[] = {
        {L"a", false, false},       {L"7", false, false},     {L"&", false, false},
        {L"-", true, true},         {L".", true, true},       {L"?", true, true},
        {L"\u201C", true, true},    // a curly opening quote
        {L"`", false, false},       {L"'", false, true},      // apostrophes stay inside words
    };
    THookLog log;
    TTypingHooks hooks(log);
    Open({""});
    hooks.Route();
    for (const TCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.unit[0]));
        // The document is not reset, so the characters pile up in one paragraph. A fresh log for
        // each row is what keeps the counts apart.
        log = THookLog{};
        Chars(c.unit);
        // Compares the whole vector, so spelling must have been called exactly once for the
        // character, and with the expected flag.
        EXPECT_EQ(log.spelling, std::vector<bool>{c.separator});
        EXPECT_EQ(log.corrected.size(), c.triggers ? 1u : 0u);
    }
}

}  // namespace

}  // namespace docformtest
