// The AutoCorrect options dialog driven with real messages on the live English options: Add and Replace follow
// the typed pair, OK keeps a new pair, a deleted pair, an exception and a switch, Cancel puts all four back, and
// OK with a Replace text not added asks first.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/autocorrect/AutocorrectOptionsForm.h"
#include "dialogs/format/ModalDriver.h"
#include "editing/autocorrect/AutocorrectManager.h"
#include "foundation/OptionsScope.h"
#include "foundation/Seam.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/settings/Options.h"
#include "foundation/strings/CharTables.h"
#include "tools/LanguageManager.h"

namespace {

using D = TModalDriver;

constexpr int32_t kEnglish = 0x0409;

std::vector<std::string> gAsked;
int gAnswer = mrYes;

int RecordBox(const std::string& text, TMsgKind, uint16_t) {
    gAsked.push_back(text);
    return gAnswer;
}

std::string Caption() {
    return "AutoCorrect Options: " + LangManager().GetLanguageName(kEnglish);
}

D::TStep ReadState(const char* control, bool& enabled, bool visible = false) {
    return [control, &enabled, visible](HWND d) {
        HWND w = D::Control(d, control);
        enabled = (visible ? IsWindowVisible(w) : IsWindowEnabled(w)) != FALSE;
    };
}

D::TStep SelectItem(const char* control, int item) {
    return [control, item](HWND d) {
        HWND list = D::Control(d, control);
        SendMessageA(list, LB_SETCURSEL, item, 0);
        SendMessageA(GetParent(list), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(list), LBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(list));
    };
}

class AutocorrectOptionsFormTest : public testing::Test {
protected:
    void SetUp() override {
        BuildCharTables(false);
        if (!AutocorrectManager()) {
            CreateAutocorrectManager(nullptr);
            made_ = true;
        }
        kept_ = std::make_unique<TAutocorrectLangOptions>(English());
        boxes_ = std::make_unique<TSeamScope<TAskUserServices>>(TAskUserServices{&RecordBox});
        gAsked.clear();
        gAnswer = mrYes;
    }
    void TearDown() override {
        English().Assign(*kept_);
        boxes_.reset();
        if (made_) FreeAutocorrectManager();
    }
    static TAutocorrectLangOptions& English() { return AutocorrectManager()->GetLangOptions(kEnglish); }

    TOptionsScope options_;
    std::unique_ptr<TAutocorrectLangOptions> kept_;
    std::unique_ptr<TSeamScope<TAskUserServices>> boxes_;
    bool made_ = false;
};

}  // namespace

TEST_F(AutocorrectOptionsFormTest, AddAndReplaceFollowTheTypedPair) {
    struct Row {
        const char* replace;
        const char* with;
        bool add, replaceEnabled;
        bool seenAdd = true, seenReplace = true;
    };
    Row rows[] = {
        {"teh", "the", false, false},   // the pair as it is listed
        {"teh", "thee", false, true},   // a listed text with another replacement
        {"zqx", "zebra", true, false},  // a new text
        {"", "", false, false},
    };
    std::vector<D::TStep> steps;
    for (Row& r : rows) {
        steps.push_back(D::TypeInto("RplcEdt", r.replace));
        steps.push_back(D::TypeInto("WithEdt", r.with));
        steps.push_back(ReadState("AddBtn", r.seenAdd));
        steps.push_back(ReadState("RplcBtn", r.seenReplace));
    }
    bool ordinalsShown = true;
    steps.push_back(ReadState("OrdinalBtn", ordinalsShown, true));  // English ordinals are built in
    steps.push_back(D::ClickOn("Cancel"));
    D driver(Caption(), steps);
    EXPECT_FALSE(ShowAutocorrectOptionsDialog(kEnglish, ""));
    EXPECT_TRUE(driver.Finished());
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.replace) + " -> " + r.with);
        EXPECT_EQ(r.add, r.seenAdd);
        EXPECT_EQ(r.replaceEnabled, r.seenReplace);
    }
    EXPECT_FALSE(ordinalsShown);
    EXPECT_TRUE(gAsked.empty());
}

TEST_F(AutocorrectOptionsFormTest, OkKeepsTheEditsCancelPutsThemBack) {
    const int32_t teh = English().FindReplacement("teh");
    ASSERT_GE(teh, 0);
    const uint32_t flags = Options().misc.autocorrectFlags;
    ASSERT_TRUE(flags & acAsYouType);
    ASSERT_FALSE(English().IsCapSentException("zz."));
    // A new pair, a built-in pair deleted, an exception added in the nested list editor, a switch cleared.
    const std::vector<D::TStep> edits = {
        D::TypeInto("RplcEdt", "zqx"),
        D::TypeInto("WithEdt", "zebra"),
        D::ClickOn("&Add"),
        SelectItem("RplcLstBx", teh),
        D::ClickOn("&Delete"),
        D::ClickOn("Autocorrect as you &type"),
        D::PostClickOn("Except&ions..."),
        D::Within("AutoCorrect Exceptions", D::TypeInto("StrEdt", "zz.")),
        D::Within("AutoCorrect Exceptions", D::ClickOn("&Add")),
        D::Within("AutoCorrect Exceptions", D::ClickOn("OK")),
    };
    for (const bool ok : {false, true}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        std::vector<D::TStep> steps = edits;
        steps.push_back(D::ClickOn(ok ? "OK" : "Cancel"));
        D driver(Caption(), steps);
        EXPECT_EQ(ok, ShowAutocorrectOptionsDialog(kEnglish, ""));
        EXPECT_TRUE(driver.Finished());
        const int32_t added = English().FindReplacement("zqx");
        EXPECT_EQ(ok, added >= 0);
        if (added >= 0) EXPECT_EQ(L"zebra", English().GetReplacePair(added).withW);
        EXPECT_EQ(!ok, English().FindReplacement("teh") >= 0);
        EXPECT_EQ(ok, English().IsCapSentException("zz."));
        EXPECT_EQ(ok ? flags & ~acAsYouType : flags, Options().misc.autocorrectFlags);
        EXPECT_TRUE(gAsked.empty());
    }
}

TEST_F(AutocorrectOptionsFormTest, OkWithAReplaceTextNotAddedAsksAndNoKeepsTheDialogOpen) {
    gAnswer = mrNo;
    D driver(Caption(), {D::TypeInto("RplcEdt", "qqq"), D::ClickOn("OK"), D::ClickOn("Cancel")});
    EXPECT_FALSE(ShowAutocorrectOptionsDialog(kEnglish, ""));
    EXPECT_TRUE(driver.Finished());
    EXPECT_EQ((std::vector<std::string>{
                  "Are you sure that you want to close this dialog without adding \"qqq\" to the list?"}),
              gAsked);
    EXPECT_LT(English().FindReplacement("qqq"), 0);
}

TEST_F(AutocorrectOptionsFormTest, TypingOnlyTheReplacementScrollsToItsPair) {
    const int32_t adn = English().FindReplacement("adn");  // "and"
    ASSERT_GT(adn, 0);
    LRESULT top = -1;
    bool replaceEmpty = false;
    D driver(Caption(), {D::TypeInto("WithEdt", "an"),
                         [&](HWND d) {
                             top = SendMessageA(D::Control(d, "RplcLstBx"), LB_GETTOPINDEX, 0, 0);
                             replaceEmpty = GetWindowTextLengthA(D::Control(d, "RplcEdt")) == 0;
                         },
                         D::ClickOn("Cancel")});
    EXPECT_FALSE(ShowAutocorrectOptionsDialog(kEnglish, ""));
    EXPECT_TRUE(driver.Finished());
    EXPECT_TRUE(replaceEmpty);
    EXPECT_EQ(adn, top);
}

TEST(AutocorrectListEntries, NewExceptionsAndExtensionsAreChecked) {
    BuildCharTables(false);
    const struct {
        const char* text;
        bool capSentException, fileExt;
    } cases[] = {
        {"approx.", true, true}, {"e.g.", true, true},  {"Nr!", true, true},   {"x-ray?", true, true},
        {".", false, false},     {"ab", false, true},   {"a b.", false, true}, {"a,b.", false, true},
        {"", false, false},      {".txt", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.capSentException, IsCapSentExceptionEntry(c.text));
        EXPECT_EQ(c.fileExt, IsFileExtEntry(c.text));
    }
}
