// The document window's system caret as the program's start-up wires it: as tall as the text it stands in from
// the moment a document opens, after the caret keys and after the header was entered and left.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "StartedProgram.h"

#include "commands/CommandManager.h"
#include "document/Doc.h"
#include "document/paragraphs/Line.h"
#include "document/paragraphs/Par.h"
#include "docwindow/DocForm.h"
#include "foundation/CommandIds.h"
#include "framework/application/App.h"
#include "layout/view/DocView.h"

namespace caretwiringtest {

namespace {

// The thread's system caret as the window made it; empty without one.
RECT SystemCaret() {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    if (!GetGUIThreadInfo(GetCurrentThreadId(), &info) || !info.hwndCaret) return RECT{};
    return info.rcCaret;
}

class CaretWiring : public apptest::TStartedProgram {
protected:
    void SetUp() override {
        TStartedProgram::SetUp();
        form_->Show();
    }

    static void Idle() {
        for (int i = 0; i < 5; ++i) Application()->ProcessMessages();
    }

    // The caret's line against the system caret: as tall as the text, give or take the font's leading.
    static void ExpectCaretOfLine(TDoc& doc, const char* when) {
        SCOPED_TRACE(when);
        Idle();
        ASSERT_EQ(GetFocus(), FormOf(doc)->Handle());
        const TPar* par = doc.GetPar(doc.CaretPos.ParIndex);
        const int32_t lineHeight = par->GetLine(std::max(doc.CaretPos.LineIndex, 0))->GetPixelHeight();
        const RECT caret = SystemCaret();
        const int32_t height = caret.bottom - caret.top;
        EXPECT_GE(height, lineHeight * 3 / 4) << "the caret is " << caret.right - caret.left << " x " << height
                                              << " pixels on a line " << lineHeight << " pixels high";
        EXPECT_LE(height, lineHeight * 3 / 2) << "on a line " << lineHeight << " pixels high";
    }

    static void Key(TDoc& doc, WPARAM key) {
        PostMessageA(FormOf(doc)->Handle(), WM_KEYDOWN, key, 1);
        PostMessageA(FormOf(doc)->Handle(), WM_KEYUP, key, 0xC0000001);
        Idle();
    }
};

// Nothing typed yet: the caret takes its height from the text where it stands, not from a typing format nobody
// set or one left from text of another size.
TEST_F(CaretWiring, TheCaretIsAsTallAsTheTextItStandsIn) {
    TDoc* doc = OpenRtf("caret.rtf",
                        "{\\rtf1\\ansi{\\fonttbl{\\f0\\fswiss Arial;}}{\\header\\pard\\f0\\fs16 Small head\\par}"
                        "\\pard\\f0\\fs48 Big words\\par\\fs16 small words\\par\\fs48 Big again\\par}");
    ASSERT_NE(doc, nullptr);
    ASSERT_NE(FormOf(*doc), nullptr);
    SetFocus(FormOf(*doc)->Handle());
    ExpectCaretOfLine(*doc, "after the open");
    Key(*doc, VK_DOWN);
    ASSERT_EQ(doc->CaretPos.ParIndex, 1);
    ExpectCaretOfLine(*doc, "moved down into small text");
    Key(*doc, VK_DOWN);
    ASSERT_EQ(doc->CaretPos.ParIndex, 2);
    ExpectCaretOfLine(*doc, "moved down into big text again");
    CommandManager().ExecuteCommand(kCmdHeaderAndFooter);
    ASSERT_NE(doc->EditedHeaderFooter, nullptr);
    ExpectCaretOfLine(*doc, "in the header");
    CommandManager().ExecuteCommand(kCmdHeaderAndFooter);
    ASSERT_EQ(doc->EditedHeaderFooter, nullptr);
    ExpectCaretOfLine(*doc, "back in the text from the header");
}

// A move along text of one size keeps the window's caret, which follows the move and shows again at idle. Should
// another window of the thread take the thread's one caret meanwhile, the next move makes the window's again.
TEST_F(CaretWiring, TheCaretFollowsMovesAndComesBackFromAnotherWindow) {
    TDoc* doc = OpenRtf("moves.rtf", "{\\rtf1\\ansi{\\fonttbl{\\f0\\fswiss Arial;}}"
                                     "\\pard\\f0\\fs24 One line\\par Two line\\par Three line\\par}");
    ASSERT_NE(doc, nullptr);
    TDocForm* form = FormOf(*doc);
    ASSERT_NE(form, nullptr);
    SetFocus(form->Handle());
    Idle();
    const RECT onFirstLine = SystemCaret();
    Key(*doc, VK_DOWN);
    ExpectCaretOfLine(*doc, "moved down a line of the same size");
    // The kept caret stands one line lower, with the same shape.
    const RECT onSecondLine = SystemCaret();
    EXPECT_EQ(onSecondLine.top - onFirstLine.top, doc->GetPar(0)->GetLine(0)->GetPixelHeight());
    EXPECT_EQ(onSecondLine.left, onFirstLine.left);
    EXPECT_EQ(onSecondLine.bottom - onSecondLine.top, onFirstLine.bottom - onFirstLine.top);
    EXPECT_TRUE(form->Flags & dffCaretShown);

    HWND other = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(other, nullptr);
    ASSERT_TRUE(CreateCaret(other, nullptr, 3, 7));
    Key(*doc, VK_DOWN);
    ASSERT_EQ(doc->CaretPos.ParIndex, 2);
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    ASSERT_TRUE(GetGUIThreadInfo(GetCurrentThreadId(), &info));
    EXPECT_EQ(info.hwndCaret, form->Handle());
    ExpectCaretOfLine(*doc, "moved down after another window took the caret");
    EXPECT_TRUE(form->Flags & dffCaretShown);
    DestroyWindow(other);
}

}  // namespace

}  // namespace caretwiringtest
