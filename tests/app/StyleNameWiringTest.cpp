// The find and replace style criteria through the program's own wiring: commands 9301 and 9302 are answered once
// the seams are in, and the dialog's name becomes the session's criterion (Esc leaves it as it was).
#include <gtest/gtest.h>

#include <windows.h>

#include "dialogs/styles/StyleTestSupport.h"
#include "app/Seams.h"
#include "tests/document/ActiveDocScope.h"
#include "commands/procedures/ProceduresHooks.h"
#include "foundation/CommandIds.h"
#include "tools/find/FindSession.h"

namespace stylenamewiringtest {

namespace {

// Runs the real dialogs and answers them from a timer. For each case the test fills gPlan, starts
// the timer and calls the command's hook, which stays in the dialog; the dialog's message loop
// then delivers the timer to DriveDialog, which types the name and presses the button, so the hook
// can return. gPlan and gStyleDoc are globals because the timer callback and the active-document
// lambda carry no state of their own. The cases share one find session and depend on their order,
// each starting from the criteria the one before left.
TDoc* gStyleDoc = nullptr;

class TSeamsScope {
public:
    TSeamsScope() { InstallSeams(); }
    ~TSeamsScope() { RemoveSeams(); }
};

// While the dialog runs: its box takes the text, then the button with that caption is pressed.
struct TDialogPlan {
    const wchar_t* text;
    const wchar_t* button;
};
TDialogPlan gPlan;

// Serves two searches, told apart by the pair's first member: null looks for a child of class
// TEdit, ignoring case, and a caption looks for exactly that text. It returns TRUE throughout, so
// the enumeration runs to its end and the last match wins. Captions are read up to 31 characters,
// so a longer one would not match.
BOOL CALLBACK FindChildOfClass(HWND child, LPARAM found) {
    wchar_t name[32];
    GetClassNameW(child, name, 32);
    auto* result = reinterpret_cast<std::pair<const wchar_t*, HWND>*>(found);
    wchar_t caption[32];
    GetWindowTextW(child, caption, 32);
    if (_wcsicmp(name, L"TEdit") == 0 && !result->first) result->second = child;
    if (result->first && wcscmp(caption, result->first) == 0) result->second = child;
    return TRUE;
}

// Called every 100 ms; until a top-level window titled "Style" exists it returns and leaves the
// timer running for another try.
void CALLBACK DriveDialog(HWND, UINT, UINT_PTR id, DWORD) {
    HWND dialog = FindWindowW(nullptr, L"Style");
    if (!dialog) return;
    // Stopped before anything is typed or pressed, so that no later tick can act on the next
    // case's dialog. The id has to come from the callback, because SetTimer without a window picks
    // its own.
    KillTimer(nullptr, id);
    std::pair<const wchar_t*, HWND> edit{nullptr, nullptr};
    EnumChildWindows(dialog, FindChildOfClass, reinterpret_cast<LPARAM>(&edit));
    if (edit.second) SetWindowTextW(edit.second, gPlan.text);
    std::pair<const wchar_t*, HWND> button{gPlan.button, nullptr};
    EnumChildWindows(dialog, FindChildOfClass, reinterpret_cast<LPARAM>(&button));
    if (button.second) SendMessageW(button.second, BM_CLICK, 0, 0);
}

class StyleNameWiringTest : public styletest::StyleFamilyFixture {};

}  // namespace

TEST_F(StyleNameWiringTest, TheStyleCriteriaCommandsSetTheFindSessionsStyles) {
    // Checked before the seams go in, so that the hooks found below must come from InstallSeams.
    EXPECT_EQ(CommandHook(kCmdFindStyle), nullptr);
    TSeamsScope seams;
    gStyleDoc = doc.get();
    TActiveDocScope active([] { return gStyleDoc; });
    ASSERT_NE(CommandHook(kCmdFindStyle), nullptr);
    ASSERT_NE(CommandHook(kCmdReplaceStyle), nullptr);
    TFindSession& session = FindSession();
    session.findFormat.styleName.clear();
    session.replaceFormat.styleName = "A";
    struct Case {
        int32_t command;
        TDialogPlan plan;
        std::string find, replace;
    };
    // Find starts empty and replace as "A". The first case sets find to "B" and leaves "A" alone;
    // the second accepts an empty box, which clears the replace style; the third types "C" but
    // cancels, so "B" stays.
    const Case cases[] = {
        {kCmdFindStyle, {L"B", L"OK"}, "B", "A"},
        {kCmdReplaceStyle, {L"", L"OK"}, "B", ""},
        {kCmdFindStyle, {L"C", L"Cancel"}, "B", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.find + "/" + c.replace);
        gPlan = c.plan;
        SetTimer(nullptr, 0, 100, DriveDialog);
        CommandHook(c.command)(c.command);
        EXPECT_EQ(session.findFormat.styleName, c.find);
        EXPECT_EQ(session.replaceFormat.styleName, c.replace);
    }
    session.findFormat.styleName.clear();
    session.replaceFormat.styleName.clear();
    gStyleDoc = nullptr;
}

}  // namespace stylenamewiringtest
