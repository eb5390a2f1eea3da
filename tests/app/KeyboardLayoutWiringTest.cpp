// The keyboard-layout conversion as the start-up wires it: the layouts are the layout manager's, Edit's
// "Convert text between keyboard layouts" asks for the pair in its dialog and converts the selection in one undo
// step; Esc converts nothing, and with a single layout the command only says it needs two. Its button's
// drop-down offers the pairs themselves.
#include <windows.h>

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "StartedProgram.h"
#include "app/DocDispatcher.h"
#include "app/DocumentsBridge.h"
#include "app/MainForm.h"
#include "app/OptionsHolder.h"
#include "app/Startup.h"
#include "commands/CommandManager.h"
#include "commands/state/CommandContext.h"
#include "commands/toolbars/ToolbarDropDowns.h"
#include "dialogs/format/ModalDriver.h"
#include "document/Doc.h"
#include "editing/commands/ChangeCase.h"
#include "editing/text/InputLanguage.h"
#include "editing/undo/UndoHistory.h"
#include "foundation/CommandIds.h"
#include "foundation/OptionsScope.h"
#include "foundation/Seam.h"
#include "foundation/files/Files.h"
#include "foundation/files/ProgramFolders.h"
#include "foundation/files/TempFiles.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/settings/Options.h"
#include "foundation/settings/Settings.h"
#include "framework/FrameworkSettings.h"
#include "framework/application/App.h"
#include "framework/menus/Menu.h"
#include "tools/KeyboardLayouts.h"
#include "tools/LanguageManager.h"

namespace {

using D = TModalDriver;

std::vector<std::string> gBoxes;
int RecordBox(const std::string& text, TMsgKind, uint16_t) {
    gBoxes.push_back(text);
    return mrOK;
}

// Two layouts the test adds after the system's: German, then English (United States).
int gGerman = -1;
std::vector<int> gActivated;

// A German keyboard has Y and Z swapped: what was typed on it meaning English comes back with them swapped.
wchar_t GermanToEnglish(wchar_t ch, int from, int to) {
    if (from != gGerman || to != gGerman + 1) return 0;
    switch (ch) {
        case L'y': return L'z';
        case L'z': return L'y';
        case L'Y': return L'Z';
        case L'Z': return L'Y';
        default: return ch;
    }
}

class KeyboardLayoutWiringTest : public apptest::TStartedProgram {
protected:
    KeyboardLayoutWiringTest() : TStartedProgram(RecordBox) {}
    void SetUp() override {
        TStartedProgram::SetUp();
        if (HasFatalFailure()) return;
        gBoxes.clear();
        gActivated.clear();
    }
    void TearDown() override {
        layouts_.reset();  // before the program's services go
        TStartedProgram::TearDown();
        LayoutManager().Refresh();  // the test's layouts go
    }
    static std::wstring Text(TDoc& doc) {
        std::wstring text;
        doc.GetParTextW(0, text);
        return text;
    }
    // The start-up's answers, with the test's two layouts after the system's and their key mapping.
    static TKeyboardLayoutServices WithTestLayouts() {
        LayoutManager().Refresh();
        gGerman = LayoutManager().Count();
        for (uintptr_t layout : {uintptr_t{0x04070407}, uintptr_t{0x04090409}})
            LayoutManager().AddLayout(std::make_unique<TLayout>(reinterpret_cast<TKeyboardLayoutHandle>(layout)));
        TKeyboardLayoutServices layouts = Answers<TKeyboardLayoutServices>();
        layouts.count = [] { return LayoutManager().Count(); };  // a refresh would drop the test's layouts
        layouts.keyToChar = GermanToEnglish;
        layouts.activate = [](int index) { gActivated.push_back(index); };
        return layouts;
    }
    // "Yebra zoo" typed on the German layout, the test's layouts answering until the test ends.
    TDoc* OpenTypedWithTestLayouts(const std::string& name) {
        TDoc* doc = OpenRtf(name, "{\\rtf1\\ansi Yebra zoo\\par}");
        layouts_.emplace(WithTestLayouts());
        return doc;
    }
    static int English() { return gGerman + 1; }
    // The first word converted from German to English in one more step than before, English made the keyboard's
    // layout, nothing asked.
    static void ExpectFirstWordConverted(TDoc& doc, int32_t steps) {
        EXPECT_EQ(L"Zebra zoo", Text(doc));
        EXPECT_EQ(steps + 1, doc.UndoHistory().Count());
        TCharFormatRec format;
        doc.GetCharFormatInPar(0, 1, format);
        EXPECT_EQ(0x409, format[cpLanguage]);
        EXPECT_EQ(std::vector<int>{English()}, gActivated);
        EXPECT_TRUE(gBoxes.empty());
    }
    static void Convert() {
        InvalidateCommandContext();
        ASSERT_TRUE(CommandManager().IsCommandEnabled(kCmdConvertTextBetweenKeyboardLayouts));
        CommandManager().ExecuteCommand(kCmdConvertTextBetweenKeyboardLayouts);
    }

private:
    std::optional<TSeamScope<TKeyboardLayoutServices>> layouts_;
};

D::TStep Pick(const char* list, int item) {
    return [list, item](HWND d) {
        HWND box = D::Control(d, list);
        SendMessageA(box, LB_SETCURSEL, item, 0);
        SendMessageA(GetParent(box), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(box), LBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(box));
    };
}

}  // namespace

TEST_F(KeyboardLayoutWiringTest, TheStartUpAnswersWithTheSystemsLayouts) {
    const TKeyboardLayoutServices& layouts = Answers<TKeyboardLayoutServices>();
    ASSERT_TRUE(layouts.count && layouts.current && layouts.indexOfLanguage && layouts.keyToChar &&
                layouts.layoutId && layouts.activate && layouts.confirm);
    ASSERT_TRUE(Answers<TInputLanguageServices>().keyboardLocale);
    const int installed = GetKeyboardLayoutList(0, nullptr);
    EXPECT_EQ(installed, layouts.count());
    const HKL active = GetKeyboardLayout(0);
    const int current = layouts.current();
    EXPECT_EQ(reinterpret_cast<uintptr_t>(active), layouts.layoutId(current));
    EXPECT_EQ(reinterpret_cast<uintptr_t>(active) & 0xFFFF, Answers<TInputLanguageServices>().keyboardLocale());
    EXPECT_EQ(current, layouts.indexOfLanguage(static_cast<int32_t>(reinterpret_cast<uintptr_t>(active) & 0xFFFF)));
    // Within one layout a key gives what it typed; a character no key types stays as it is.
    EXPECT_EQ(L'q', layouts.keyToChar(L'q', current, current));
    EXPECT_EQ(L'Q', layouts.keyToChar(L'Q', current, current));
    EXPECT_EQ(L'\u263A', layouts.keyToChar(L'\u263A', current, current));
}

TEST_F(KeyboardLayoutWiringTest, TextTypedInTheWrongLayoutConvertsInOneUndoStepEscConvertsNothing) {
    TDoc* doc = OpenTypedWithTestLayouts("typed.rtf");
    ASSERT_NE(doc, nullptr);

    doc->Select(0, 0, 0, 5);
    const int32_t steps = doc->UndoHistory().Count();
    {
        // German as the wrongly used layout; English, the first of the list, moves off it and is then chosen.
        D driver("Convert Between Keyboard Layouts",
                 {Pick("SrcBx", gGerman), Pick("DestBx", English()), D::ClickOn("OK")});
        Convert();
        EXPECT_TRUE(driver.Finished());
    }
    ExpectFirstWordConverted(*doc, steps);

    doc->Undo(true);
    EXPECT_EQ(L"Yebra zoo", Text(*doc));

    doc->Select(0, 6, 0, 9);
    const int32_t before = doc->UndoHistory().Count();
    {
        D driver("Convert Between Keyboard Layouts", {Pick("SrcBx", gGerman), [](HWND d) { D::PressEscape(d); }});
        Convert();
        EXPECT_TRUE(driver.Finished());
    }
    EXPECT_EQ(L"Yebra zoo", Text(*doc));
    EXPECT_EQ(before, doc->UndoHistory().Count());
}

// The Convert button's drop-down lists the layouts the conversion uses, every ordered pair once; the pair from
// the current layout to the one before it is the default, and a pair chosen converts the selection at once.
TEST_F(KeyboardLayoutWiringTest, TheDropDownsPairConvertsTheSelectionWithoutAsking) {
    TDoc* doc = OpenTypedWithTestLayouts("pairs.rtf");
    ASSERT_NE(doc, nullptr);
    const int count = LayoutManager().Count();
    const int current = Answers<TKeyboardLayoutServices>().current();
    const int previous = current > 0 ? current - 1 : count - 1;
    InvalidateCommandContext();
    TPopupMenu menu(nullptr);
    FillButtonMenu(menu, kCmdConvertTextBetweenKeyboardLayouts);
    int pairs = 0;
    TMenuItem* chosen = nullptr;
    std::vector<int32_t> defaults;
    for (int i = 0; i < menu.Items()->GetCount(); ++i) {
        TMenuItem* item = menu.Items()->GetItem(i);
        if (item->IsSeparator()) continue;
        ++pairs;
        if (item->Default()) defaults.push_back(item->Tag());
        if (item->Tag() == English() + 256 * gGerman) chosen = item;
    }
    EXPECT_EQ(pairs, count * (count - 1));
    EXPECT_EQ(defaults, std::vector<int32_t>{previous + 256 * current});
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(chosen->Caption(), LangManager().GetLanguageName(0x407) + " >>> " + LangManager().GetLanguageName(0x409));

    doc->Select(0, 0, 0, 5);
    const int32_t steps = doc->UndoHistory().Count();
    D driver("Convert Between Keyboard Layouts", {D::ClickOn("OK")});
    chosen->Click();
    EXPECT_FALSE(driver.SawDialog()) << "the pair is the choice";
    ExpectFirstWordConverted(*doc, steps);
}

TEST_F(KeyboardLayoutWiringTest, OneLayoutOnlySaysTwoAreNeeded) {
    TDoc* doc = OpenRtf("one.rtf", "{\\rtf1\\ansi Yebra\\par}");
    ASSERT_NE(doc, nullptr);
    TKeyboardLayoutServices one = Answers<TKeyboardLayoutServices>();
    one.count = [] { return 1; };
    TSeamScope<TKeyboardLayoutServices> scope(one);
    doc->Select(0, 0, 0, 5);
    const int32_t steps = doc->UndoHistory().Count();
    D driver("Convert Between Keyboard Layouts", {D::ClickOn("OK")});
    Convert();
    EXPECT_FALSE(driver.SawDialog());
    EXPECT_EQ(std::vector<std::string>{"The \"convert between keyboard layouts\" operation requires at least two "
                                       "keyboard layouts to be installed."},
              gBoxes);
    EXPECT_EQ(L"Yebra", Text(*doc));
    EXPECT_EQ(steps, doc->UndoHistory().Count());
    // Nor does the drop-down offer anything to convert between.
    TPopupMenu menu(nullptr);
    FillButtonMenu(menu, kCmdConvertTextBetweenKeyboardLayouts);
    ASSERT_EQ(menu.Items()->GetCount(), 1);
    EXPECT_EQ(menu.Items()->GetItem(0)->Caption(), "(Empty)");
    EXPECT_FALSE(menu.Items()->GetItem(0)->Enabled());
}
