// The hint window: kept on the current screen, shown topmost without activation, unchanged when the
// same text shows at the same place, long words broken to the maximum width, transparent to the mouse,
// and the messages that hide it.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "framework/FrameworkTestSupport.h"
#include "framework/forms/CurrentScreen.h"
#include "framework/application/HintWindow.h"

namespace {

// Counts its paints and the moves of its window.
class TCountingHint : public THintWindow {
public:
    explicit TCountingHint(TComponent* owner) : THintWindow(owner) {}
    void Dispatch(TMessage& m) override {
        if (m.msg == WM_WINDOWPOSCHANGING) ++moves;
        THintWindow::Dispatch(m);
    }
    int paints = 0;
    int moves = 0;

protected:
    void Paint() override {
        ++paints;
        THintWindow::Paint();
    }
};

class HintWindowTest : public ::testing::Test {
protected:
    void TearDown() override { SetCurrentScreen({0, 0}, 0, 0); }
};

TRect WindowBounds(HWND window) {
    RECT r;
    GetWindowRect(window, &r);
    return {r.left, r.top, r.right, r.bottom};
}

// The widths of the lines that word wrapping makes of text within maxWidth on dc.
std::vector<int> LineWidths(HDC dc, const std::wstring& text) {
    std::vector<int> widths;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(L' ', start);
        if (end == std::wstring::npos) end = text.size();
        SIZE size = {0, 0};
        GetTextExtentPoint32W(dc, text.data() + start, static_cast<int>(end - start), &size);
        widths.push_back(size.cx);
        start = end + 1;
    }
    return widths;
}

std::wstring WithoutSpaces(std::wstring text) {
    std::erase(text, L' ');
    return text;
}

}  // namespace

TEST_F(HintWindowTest, TheHintStaysOnTheCurrentScreen) {
    struct Case {
        const char* name;
        TPoint32 origin;  // the current screen, 400 by 300
        TRect rect;       // as CalcHintRect sized and the application placed it
        TRect expected;   // the window's bounds (2 pixels larger, moved onto the screen)
    };
    const Case cases[] = {
        {"inside", {0, 0}, {10, 20, 110, 60}, {10, 20, 112, 62}},
        {"10 pixels above the bottom, 40 high", {0, 0}, {10, 290, 110, 330}, {10, 256, 112, 298}},
        {"past the right edge", {0, 0}, {350, 20, 450, 60}, {294, 20, 396, 62}},
        {"left of the screen", {0, 0}, {-30, 20, 70, 60}, {0, 20, 102, 62}},
        {"above the screen", {0, 0}, {10, -15, 110, 25}, {10, 0, 112, 42}},
        {"a screen with an origin", {100, 50}, {60, 330, 160, 370}, {100, 306, 202, 348}},
    };
    TCountingHint hint(nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetCurrentScreen(c.origin, 400, 300);
        hint.ActivateHint(c.rect, L"Hint");
        ASSERT_TRUE(hint.HandleAllocated());
        EXPECT_EQ(WindowBounds(hint.Handle()), c.expected);
    }
    HWND window = hint.Handle();
    EXPECT_TRUE(IsWindowVisible(window));
    EXPECT_NE(GetActiveWindow(), window);
    EXPECT_TRUE(GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_TOPMOST);
    EXPECT_TRUE(GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_TOOLWINDOW);
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE)) & (WS_POPUP | WS_BORDER | WS_CHILD),
              static_cast<DWORD>(WS_POPUP | WS_BORDER));
    EXPECT_EQ(GetClassLongA(window, GCL_STYLE) & (CS_SAVEBITS | CS_DROPSHADOW),
              static_cast<DWORD>(CS_SAVEBITS | CS_DROPSHADOW));
    EXPECT_EQ(hint.Text(), L"Hint");
    // The window goes, the object stays and makes a new one when it shows again.
    hint.ReleaseHandle();
    EXPECT_FALSE(IsWindow(window));
    SetCurrentScreen({0, 0}, 400, 300);
    hint.ActivateHint({10, 20, 110, 60}, L"Again");
    EXPECT_TRUE(hint.HandleAllocated());
    EXPECT_TRUE(IsWindowVisible(hint.Handle()));
}

TEST_F(HintWindowTest, TheSameTextAtTheSamePlaceNeitherRepaintsNorMoves) {
    TCountingHint hint(nullptr);
    hint.ActivateHint({10, 20, 110, 60}, L"Same");
    PumpMessages();
    ASSERT_GE(hint.paints, 1);
    const int paints = hint.paints;
    const int moves = hint.moves;
    hint.ActivateHint({10, 20, 110, 60}, L"Same");
    PumpMessages();
    EXPECT_EQ(hint.paints, paints);
    EXPECT_EQ(hint.moves, moves);
    // Another text at the same place repaints; the same text elsewhere moves.
    hint.ActivateHint({10, 20, 110, 60}, L"Other");
    PumpMessages();
    EXPECT_GT(hint.paints, paints);
    hint.ActivateHint({30, 20, 130, 60}, L"Other");
    EXPECT_GT(hint.moves, moves);
    // A hidden window shows again even with the same text and place.
    ShowWindow(hint.Handle(), SW_HIDE);
    hint.ActivateHint({30, 20, 130, 60}, L"Other");
    EXPECT_TRUE(IsWindowVisible(hint.Handle()));
}

TEST_F(HintWindowTest, ALongPathIsShownInLinesWithinTheMaximumWidth) {
    std::wstring path = L"C:\\";
    while (path.size() < 296) path += L"Folder\\";
    path.resize(296);
    path += L".txt";
    ASSERT_EQ(path.size(), 300u);
    THintWindow hint(nullptr);
    std::wstring text = path;
    const TRect rect = hint.CalcHintRect(200, text, nullptr);
    const int margin = HintTextMargin();
    EXPECT_EQ(rect.left, 0);
    EXPECT_EQ(rect.top, 0);
    EXPECT_LE(rect.Width(), 200 + 2 * margin);
    EXPECT_EQ(WithoutSpaces(text), path);
    EXPECT_EQ(BorrowedCanvasContextCount(), 0);
    // Shown as the window paints it, the text takes several lines, none wider than 200.
    HDC dc = hint.Canvas().RequireHandle();
    RECT wrapped = {0, 0, 200, 0};
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &wrapped, DT_CALCRECT | DT_NOPREFIX | DT_WORDBREAK);
    EXPECT_LE(wrapped.right, 200);
    EXPECT_GT(wrapped.bottom, 2 * hint.Canvas().GetCharHeight());
    EXPECT_EQ(rect.Height(), wrapped.bottom + 2 * margin);
}

TEST_F(HintWindowTest, AWordWiderThanTheMaximumIsBrokenWithSpaces) {
    std::wstring word;
    while (word.size() < 300) word += L"Velmoran";
    word.resize(300);
    THintWindow hint(nullptr);
    std::wstring text = word;
    const TRect rect = hint.CalcHintRect(200, text, nullptr);
    EXPECT_LE(rect.Width(), 200 + 2 * HintTextMargin());
    EXPECT_NE(text, word);
    EXPECT_EQ(WithoutSpaces(text), word);
    HDC dc = hint.Canvas().RequireHandle();
    const std::vector<int> widths = LineWidths(dc, text);
    EXPECT_GT(widths.size(), 1u);
    for (size_t i = 0; i < widths.size(); ++i) {
        EXPECT_LE(widths[i], 200);
        // Each piece but the last is the longest that fits.
        if (i + 1 < widths.size()) {
            EXPECT_GT(widths[i], 150);
        }
    }
    // Text that wraps at its own spaces is left as it is.
    std::wstring sentence = L"Shows the document in the layout it will have when printed";
    const std::wstring original = sentence;
    hint.CalcHintRect(120, sentence, nullptr);
    EXPECT_EQ(sentence, original);
}

TEST_F(HintWindowTest, AWidthNarrowerThanOneCharacterStillEnds) {
    THintWindow hint(nullptr);
    std::wstring text = L"WWWW";
    hint.CalcHintRect(1, text, nullptr);
    EXPECT_EQ(text, L"W W W W");
}

TEST_F(HintWindowTest, TheMousePassesThroughAHint) {
    THostWindow host(300, 200);
    THintWindow hint(nullptr);
    RECT hostRect;
    GetWindowRect(host.Handle(), &hostRect);
    hint.ActivateHint({hostRect.left + 20, hostRect.top + 20, hostRect.left + 120, hostRect.top + 60}, L"Over");
    ASSERT_TRUE(IsWindowVisible(hint.Handle()));
    const POINT inside = {hostRect.left + 50, hostRect.top + 40};
    EXPECT_EQ(SendMessageA(hint.Handle(), WM_NCHITTEST, 0, MAKELPARAM(inside.x, inside.y)), HTTRANSPARENT);
    EXPECT_EQ(WindowFromPoint(inside), host.Handle());
}

TEST_F(HintWindowTest, KeysButtonsCommandsAndActivationChangesHideAHint) {
    struct Case {
        UINT message;
        bool hides;
    };
    const Case cases[] = {
        {WM_KEYDOWN, true},       {WM_KEYUP, true},        {WM_CHAR, true},         {WM_SYSKEYDOWN, true},
        {WM_SYSDEADCHAR, true},   {0x0109, false},         {WM_MOUSEMOVE, false},   {WM_LBUTTONDOWN, true},
        {WM_RBUTTONUP, true},     {WM_MBUTTONDBLCLK, true}, {WM_MOUSEWHEEL, true},  {0x020B, false},
        {WM_COMMAND, true},       {WM_PAINT, false},       {WM_TIMER, false},       {FM_ACTIVATE, true},
        {FM_DEACTIVATE, true},    {FM_APPKEYDOWN, true},   {FM_APPSYSCOMMAND, true}, {FM_ENTER, false},
    };
    THintWindow hint(nullptr);
    for (const Case& c : cases) {
        MSG msg = {};
        msg.message = c.message;
        EXPECT_EQ(hint.IsHintMsg(msg), c.hides) << std::hex << c.message;
    }
}
