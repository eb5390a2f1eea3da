// The program itself, started on an RTF file, driven by real keyboard input from this process (the same
// wineserver, the same display): typing, selecting, bold with undo and redo, hot-key chords, Alt codes, full
// screen, a word selected by dragging the mouse, saving and closing. The saved file, read back, must hold exactly
// those changes.
#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "ProgramDriver.h"
#include "document/Doc.h"
#include "document/paragraphs/Par.h"
#include "formats/FormatsEngine.h"
#include "foundation/FormatRec.h"
#include "foundation/files/ProgramFolders.h"
#include "graphics/GraphicsUnit.h"

namespace endtoendtest {

namespace {

using namespace apptest;

constexpr char kFixture[] =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\\f0\\fs24 "
    "Alpha beta gamma\\par Delete this line\\par Centre me\\par Last\\par}";

std::string BoldMap(TDoc& doc, int32_t par) {
    return PropertyMap(doc, par, cpBold, 'b');
}

std::string ItalicMap(TDoc& doc, int32_t par) {
    return PropertyMap(doc, par, cpItalic, 'i');
}

bool WriteFixture(const std::string& path) {
    HANDLE f = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (f == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    const bool ok = WriteFile(f, kFixture, sizeof kFixture - 1, &written, nullptr) && written == sizeof kFixture - 1;
    CloseHandle(f);
    return ok;
}

// Ctrl+S, then the main window closed: the saved document closes without a question.
void SaveAndClose(TProgram& p) {
    Press(p, 'S', {VK_CONTROL});
    Settle(p);
    PostMessageA(p.main, WM_CLOSE, 0, 0);
    const bool ended = WaitForSingleObject(p.pi.hProcess, 30000) == WAIT_OBJECT_0;
    EXPECT_TRUE(ended) << "the saved document closes without a question; the program shows:" << ShownWindowTexts(p);
    EndProgram(p);
}

class EndToEndTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        InitGraphics();
        InitFormatsEngine();
    }
};

TEST_F(EndToEndTest, KeysThroughTheProgramAndTheSavedFile) {
    // Beside the tests, not in the temporary folder: a document from there is saved under a new name.
    const std::string path = ProgramFolder() + "EndToEnd.rtf";
    ASSERT_TRUE(WriteFixture(path));
    TProgram p;
    TOwnWindowsHidden hidden;
    ASSERT_TRUE(Start(p, path)) << "the program shows the document";
    SetForegroundWindow(p.main);
    HWND docWindow = ActiveChild(p);
    ASSERT_TRUE(WaitForFocus(p, docWindow)) << "the document window takes the keys";

    // A typed word, selected from the keyboard, bold, undone and redone.
    Type(p, "New ");
    Press(p, VK_LEFT);
    for (int i = 0; i < 3; ++i) Press(p, VK_LEFT, {VK_SHIFT});
    Press(p, 'B', {VK_CONTROL});
    Press(p, 'Z', {VK_CONTROL});
    Press(p, 'Y', {VK_CONTROL});
    // Another word selected by dragging the mouse over it, and made italic (so the file shows what it took).
    Settle(p);
    const std::vector<RECT> words = WordsOfFirstLine(docWindow, p.client);
    ASSERT_GE(words.size(), 4u) << "the first line on the screen: New Alpha beta gamma";
    POINT target{words[1].left, words[1].top};
    ClientToScreen(docWindow, &target);
    DWORD under = 0;
    GetWindowThreadProcessId(WindowFromPoint(target), &under);
    ASSERT_EQ(under, p.pi.dwProcessId) << "the word lies under the pointer in the program's window";
    DragOver(p, docWindow, words[1]);
    Press(p, 'I', {VK_CONTROL});
    // The next line's text goes with a chord; its paragraph is centred.
    Press(p, VK_DOWN);
    Press(p, 'K', {VK_CONTROL});
    Press(p, 'Y');
    Press(p, 'E', {VK_CONTROL});
    // "é" by its ANSI code on the numeric keypad, "€" by its Unicode code after Alt+X; NumLock on.
    ASSERT_TRUE(SetProgramNumLock(p, true));
    AltCode(docWindow, {VK_NUMPAD0, VK_NUMPAD2, VK_NUMPAD3, VK_NUMPAD3});
    // Alt held: X, then the hexadecimal digits from the keypad and the letter keys.
    AltCode(docWindow, {'X', VK_NUMPAD2, VK_NUMPAD0, 'A', 'C'});
    Settle(p);
    // Full screen and back. Whether the frame then covers the screen is the window manager's part (the scenario
    // rows look at it); here: F9 takes the frame away and maximises, Esc gives back the frame and the placement.
    WINDOWPLACEMENT before{}, after{};
    before.length = after.length = sizeof(WINDOWPLACEMENT);
    GetWindowPlacement(p.main, &before);
    const auto captioned = [&] { return (GetWindowLongA(p.main, GWL_STYLE) & WS_CAPTION) == WS_CAPTION; };
    const auto settleUntil = [&](auto done) {
        for (int i = 0; i < 100 && !done(); ++i) Settle(p);
    };
    // The keys go where the user's would: to the document window, with no menu open.
    ASSERT_TRUE(WaitForFocus(p, docWindow)) << [&] {
        GUITHREADINFO info{};
        info.cbSize = sizeof info;
        GetGUIThreadInfo(GetWindowThreadProcessId(p.main, nullptr), &info);
        char focus[64] = {}, front[64] = {};
        if (info.hwndFocus) GetClassNameA(info.hwndFocus, focus, sizeof focus);
        if (HWND f = GetForegroundWindow()) GetClassNameA(f, front, sizeof front);
        return std::string("focus on ") + focus + ", foreground " + front + ", menu mode " +
               std::to_string((info.flags & GUI_INMENUMODE) != 0);
    }();
    const auto inMenu = [&] {
        GUITHREADINFO info{};
        info.cbSize = sizeof info;
        return GetGUIThreadInfo(GetWindowThreadProcessId(p.main, nullptr), &info) &&
               (info.flags & GUI_INMENUMODE) != 0;
    };
    EXPECT_FALSE(inMenu()) << "no menu is open before F9";
    Press(p, VK_F9);
    settleUntil([&] { return !captioned(); });
    EXPECT_FALSE(captioned()) << "F9: full screen has no frame (a menu open: " << inMenu() << ")";
    EXPECT_TRUE(IsZoomed(p.main)) << "F9: full screen is maximised";
    Press(p, VK_ESCAPE);
    settleUntil(captioned);
    EXPECT_TRUE(captioned()) << "Esc leaves full screen" << [] {
        // Another window holding Esc as a hot key takes it from every program on the desktop.
        if (!RegisterHotKey(nullptr, 0xBFFE, 0, VK_ESCAPE)) return std::string(" (Esc is held as a hot key)");
        UnregisterHotKey(nullptr, 0xBFFE);
        return std::string();
    }();
    GetWindowPlacement(p.main, &after);
    // The size from before; without a window manager Wine moves a window whose frame comes back by the frame's
    // width, so the position is not compared.
    const RECT& was = before.rcNormalPosition;
    const RECT& now = after.rcNormalPosition;
    EXPECT_EQ(now.right - now.left, was.right - was.left) << "the width from before";
    EXPECT_EQ(now.bottom - now.top, was.bottom - was.top) << "the height from before";
    EXPECT_EQ(after.showCmd, before.showCmd);
    SaveAndClose(p);

    std::unique_ptr<TDoc> doc = ReadBack(path);
    ASSERT_NE(doc, nullptr);
    std::vector<std::wstring> texts;
    for (int32_t i = 0; i < doc->StoryParCounts[stMain]; ++i) texts.push_back(ParText(*doc, i));
    // The chord took the line's text, its paragraph stayed and was centred; the codes typed into it.
    const std::vector<std::wstring> want = {L"New Alpha beta gamma", L"\u00E9\u20AC", L"Centre me", L"Last"};
    EXPECT_EQ(texts, want);
    ASSERT_EQ(texts.size(), want.size());
    EXPECT_EQ(BoldMap(*doc, 0), "bbb.................") << "exactly the typed word is bold";
    EXPECT_EQ(ItalicMap(*doc, 0), "....iiiii...........") << "exactly the dragged word";
    EXPECT_EQ(BoldMap(*doc, 1), "..");
    const int8_t alignments[] = {0, 1, 0, 0};  // centred: 1
    for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(doc->GetPar(i)->Format.Alignment, alignments[i]) << i;
    DeleteFileA(path.c_str());
}

// A misspelling typed with real keys is corrected when its word ends; the word typed after it stays as typed.
TEST_F(EndToEndTest, AutoCorrectAsYouTypeInTheDocumentWindow) {
    const std::string path = ProgramFolder() + "EndToEndAutoCorrect.rtf";
    ASSERT_TRUE(WriteFixture(path));
    TProgram p;
    TOwnWindowsHidden hidden;
    ASSERT_TRUE(Start(p, path)) << "the program shows the document";
    SetForegroundWindow(p.main);
    HWND docWindow = ActiveChild(p);
    ASSERT_TRUE(WaitForFocus(p, docWindow)) << "the document window takes the keys";
    Type(p, "teh ");
    Type(p, "cat ");
    SaveAndClose(p);

    std::unique_ptr<TDoc> doc = ReadBack(path);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(L"The cat Alpha beta gamma", ParText(*doc, 0));  // replaced, then capitalised as a sentence start
    DeleteFileA(path.c_str());
}

}  // namespace

}  // namespace endtoendtest
