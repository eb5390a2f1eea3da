// The language dialogs driven with real list and button messages: the chooser lists the recent languages first,
// selects the language given (appended when unknown) and answers true only for a change unless told to confirm;
// Default Language sets the document's language for new text, none with its box off.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/LanguageDialogs.h"
#include "dialogs/format/ModalDriver.h"
#include "document/Doc.h"
#include "editing/UndoTestSupport.h"
#include "editing/undo/UndoHistory.h"
#include "foundation/settings/Settings.h"
#include "tools/LanguageManager.h"

namespace languagedialogstest {

namespace {

using D = TModalDriver;

D::TStep Pick(const char* list, int item, WORD code = LBN_SELCHANGE) {
    return [list, item, code](HWND d) {
        HWND box = D::Control(d, list);
        SendMessageA(box, LB_SETCURSEL, item, 0);
        SendMessageA(GetParent(box), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(box), code), reinterpret_cast<LPARAM>(box));
    };
}

struct TShown {
    int selected = -2, count = -1;
};
D::TStep ReadList(TShown& shown) {
    return [&shown](HWND d) {
        HWND box = D::Control(d, "LangLstBx");
        shown.selected = static_cast<int>(SendMessageA(box, LB_GETCURSEL, 0, 0));
        shown.count = static_cast<int>(SendMessageA(box, LB_GETCOUNT, 0, 0));
    };
}

int32_t NewestRecent() {
    const TList& recent = LangManager().RecentLanguages();
    return recent.Count() > 0 ? static_cast<int32_t>(reinterpret_cast<intptr_t>(recent[0])) : 0;
}

constexpr int32_t kUnknown = 0x7FFF;  // no language the system names

// The history goes back to what a first run has, for the suites after these.
struct THistoryReset {
    ~THistoryReset() {
        TSettingsStorage none;
        LangManager().LoadHistory(none);
    }
};

}  // namespace

TEST(LanguageDialogs, ChooserAnswersForAChangeOrWhenToldToConfirm) {
    THistoryReset reset;
    LangManager().AddToHistory(1031);
    LangManager().AddToHistory(1033);  // the history now starts English (United States), German (Germany)
    const int all = LangManager().Languages().Count();
    struct TCase {
        const char* what;
        int32_t language;
        uint8_t flags;
        std::vector<D::TStep> steps;
        D::TStep close;
        bool answer;
        int32_t after;
        int shownSelected;  // -1: the last entry
        int shownExtra;     // entries beyond the history and every language
    } cases[] = {
        {"the current language again", 1033, 0, {}, D::ClickOn("OK"), false, 1033, 0, 0},
        {"the current language, told to confirm", 1033, kLangChoiceAlwaysConfirm, {}, D::ClickOn("OK"), true, 1033,
         0, 0},
        {"another language", 1033, 0, {Pick("LangLstBx", 1)}, D::ClickOn("OK"), true, 1031, 0, 0},
        {"a double click accepts", 1033, 0, {}, Pick("LangLstBx", 1, LBN_DBLCLK), true, 1031, 0, 0},
        {"Cancel", 1033, 0, {Pick("LangLstBx", 1)}, D::ClickOn("Cancel"), false, 1033, 0, 0},
        {"Esc", 1033, 0, {Pick("LangLstBx", 1)}, [](HWND d) { D::PressEscape(d); }, false, 1033, 0, 0},
        {"an unknown language is listed last, selected", kUnknown, 0, {}, D::ClickOn("OK"), false, kUnknown, -1, 1},
        {"<none> offered after the history", 1033, kLangChoiceOfferNone, {Pick("LangLstBx", -1)}, D::ClickOn("OK"),
         true, kNoLanguage, 0, 1},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from the same history: English first.
        LangManager().AddToHistory(1031);
        LangManager().AddToHistory(1033);
        const int recent = LangManager().RecentLanguages().Count();
        TShown shown;
        std::vector<D::TStep> steps = c.steps;
        if (c.flags & kLangChoiceOfferNone) steps = {Pick("LangLstBx", recent)};  // "<none>" follows the history
        steps.insert(steps.begin(), ReadList(shown));
        steps.push_back(c.close);
        D driver("Language", steps);
        int32_t language = c.language;
        EXPECT_EQ(ChooseLanguage(language, c.flags, "Language", kHelpLanguage), c.answer);
        EXPECT_TRUE(driver.Finished());
        EXPECT_EQ(language, c.after);
        EXPECT_EQ(shown.count, recent + all + c.shownExtra);
        EXPECT_EQ(shown.selected, c.shownSelected < 0 ? shown.count - 1 : c.shownSelected);
        // A confirmed language leads the history; Cancel and Esc leave it.
        if (c.answer) EXPECT_EQ(NewestRecent(), c.after);
        else EXPECT_EQ(NewestRecent(), c.language == kUnknown ? kUnknown : 1033);
    }
}

class DefaultLanguageDialogTest : public undotest::UndoFixture {};

TEST_F(DefaultLanguageDialogTest, OkSetsTheLanguageForNewTextAndNoneWithTheBoxOff) {
    THistoryReset reset;
    LangManager().AddToHistory(1036);  // French (France) second in the history, after English
    struct TCase {
        const char* what;
        int32_t before;
        std::vector<D::TStep> steps;
        D::TStep close;
        int32_t after;
        bool historyLeadsWithIt;
    } cases[] = {
        {"the box off gives none", 1036, {D::ClickOn("Associate all new text with the following &language:")},
         D::ClickOn("OK"), 0, false},
        {"the history's first language chosen", 0,
         {D::ClickOn("Associate all new text with the following &language:"), D::ChooseIn("LangCmbBx", 1)},
         D::ClickOn("OK"), 1036, true},
        {"Cancel", 1036, {D::ClickOn("Associate all new text with the following &language:")}, D::ClickOn("Cancel"),
         1036, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        doc->DocDefaultCharFormat[cpLanguage] = c.before;
        LangManager().AddToHistory(1033);
        std::vector<D::TStep> all = c.steps;
        all.push_back(c.close);
        D driver("Default Language", all);
        ShowDefaultLanguageDialog(*doc);
        EXPECT_TRUE(driver.Finished());
        EXPECT_EQ(doc->DocDefaultCharFormat[cpLanguage], c.after);
        EXPECT_EQ(NewestRecent(), c.historyLeadsWithIt ? c.after : 1033);
    }
}

}  // namespace languagedialogstest
