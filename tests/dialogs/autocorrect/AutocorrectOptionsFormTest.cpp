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
#include "framework/controls/Edit.h"
#include "framework/controls/ListBox.h"
#include "framework/controls/Utf16Controls.h"
#include "dialogs/bars/CommandBar.h"
#include "graphics/Font.h"
#include "tools/LanguageManager.h"

namespace {

using D = TModalDriver;

// The tests edit the live options of this language, which is why the fixture keeps a copy and puts
// it back.
constexpr int32_t kEnglish = 0x0409;

// RecordBox is a plain function and cannot capture anything, so its record and its answer are
// globals that SetUp resets before each test.
std::vector<std::string> gAsked;
int gAnswer = mrYes;

// Takes the place of the message box: it notes the text and returns gAnswer at once, so no real
// box waits for a user while the driver runs its steps.
int RecordBox(const std::string& text, TMsgKind, uint16_t) {
    gAsked.push_back(text);
    return gAnswer;
}

std::string Caption() {
    return "AutoCorrect Options: " + LangManager().GetLanguageName(kEnglish);
}

// The step writes through the captured reference when it runs, so the variable must outlive the
// dialog. With visible set, the same variable receives the window's visibility instead of its
// enabled state.
D::TStep ReadState(const char* control, bool& enabled, bool visible = false) {
    return [control, &enabled, visible](HWND d) {
        HWND w = D::Control(d, control);
        enabled = (visible ? IsWindowVisible(w) : IsWindowEnabled(w)) != FALSE;
    };
}

D::TStep SelectItem(const char* control, int item) {
    return [control, item](HWND d) {
        HWND list = D::Control(d, control);
        // LB_SETCURSEL does not notify the parent, unlike a user's click. Without the WM_COMMAND
        // sent next, the dialog would not learn of the new selection.
        SendMessageA(list, LB_SETCURSEL, item, 0);
        SendMessageA(GetParent(list), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(list), LBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(list));
    };
}

class AutocorrectOptionsFormTest : public testing::Test {
protected:
    void SetUp() override {
        BuildCharTables(false);
        // The manager must exist before English() is called just below. made_ records whether this
        // fixture created it and so has to free it.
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
        // The saved options go back first, because English() reaches them through the manager that
        // may be freed two lines on.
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
        // Starting at true, a reading that never took place shows up as a mismatch in the rows
        // that expect false.
        bool seenAdd = true, seenReplace = true;
    };
    Row rows[] = {
        {"teh", "the", false, false},   // the pair as it is listed
        {"teh", "thee", false, true},   // a listed text with another replacement
        {"zqx", "zebra", true, false},  // a new text
        {"", "", false, false},
    };
    std::vector<D::TStep> steps;
    // The loop variable must be a reference: ReadState keeps the address of seenAdd and
    // seenReplace, and a copy would be gone when the steps run. All rows go through one open
    // dialog, so each starts from the text the row before it left.
    for (Row& r : rows) {
        steps.push_back(D::TypeInto("RplcEdt", r.replace));
        steps.push_back(D::TypeInto("WithEdt", r.with));
        steps.push_back(ReadState("AddBtn", r.seenAdd));
        steps.push_back(ReadState("RplcBtn", r.seenReplace));
    }
    // Expected to end false, so it starts true; a step that did not run would then fail the test.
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

// The same edits are run under both buttons. The Exceptions button is clicked by a posted message
// because it opens a nested dialog, in which the following steps have to run before the outer one
// goes on.
TEST_F(AutocorrectOptionsFormTest, OkKeepsTheEditsCancelPutsThemBack) {
    // FindReplacement gives an index, negative when the text is not listed. The index also serves
    // as the row to select, so the list must show the pairs in the options' order, and "zqx",
    // added before the selection, must not land ahead of "teh".
    const int32_t teh = English().FindReplacement("teh");
    ASSERT_GE(teh, 0);
    const uint32_t flags = Options().misc.autocorrectFlags;
    // The edits click this switch once, so it has to be on at the start for the click to clear it.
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
    // Cancel has to come first. It puts everything back, so the OK pass starts from the same
    // options and the index of "teh" still holds; after an OK pass "teh" would already be deleted.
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
        // OK clears the acAsYouType bit and leaves the other bits alone; Cancel gives back the
        // exact old value.
        EXPECT_EQ(ok ? flags & ~acAsYouType : flags, Options().misc.autocorrectFlags);
        EXPECT_TRUE(gAsked.empty());
    }
}

TEST_F(AutocorrectOptionsFormTest, OkWithAReplaceTextNotAddedAsksAndNoKeepsTheDialogOpen) {
    // Answering No leaves the dialog open, so the third step, Cancel, is needed to end it. Had OK
    // closed it, that step would be left over and the result would be true.
    gAnswer = mrNo;
    D driver(Caption(), {D::TypeInto("RplcEdt", "qqq"), D::ClickOn("OK"), D::ClickOn("Cancel")});
    EXPECT_FALSE(ShowAutocorrectOptionsDialog(kEnglish, ""));
    EXPECT_TRUE(driver.Finished());
    // The expected list has one entry: OK asks once, and the Cancel after it asks nothing.
    EXPECT_EQ((std::vector<std::string>{
                  "Are you sure that you want to close this dialog without adding \"qqq\" to the list?"}),
              gAsked);
    EXPECT_LT(English().FindReplacement("qqq"), 0);
}

TEST_F(AutocorrectOptionsFormTest, TypingOnlyTheReplacementScrollsToItsPair) {
    const int32_t adn = English().FindReplacement("adn");  // "and"
    // An index of 0 would prove nothing, since a list that was never scrolled also has row 0 at
    // the top.
    ASSERT_GT(adn, 0);
    LRESULT top = -1;
    bool replaceEmpty = false;
    D driver(Caption(), {D::TypeInto("WithEdt", "an"),
                         [&](HWND d) {
                             top = SendMessageA(D::Control(d, "RplcLstBx"), LB_GETTOPINDEX, 0, 0);
                             // Typing a replacement only scrolls the list; it must not fill the
                             // Replace box with the text of the pair it found.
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
    // In these rows a sentence exception is accepted when it ends in a period, "!" or "?" after
    // other text and has no space or comma inside. An extension is refused only when it is empty
    // or begins with a period, so "ab" fails the first check and passes the second.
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

namespace {

// ChooseRecorded captures nothing, so the answer it gives and what it was asked live in this
// global, which a test must reset before use. A code of 0 stands for a cancelled choice.
struct TSymbolAnswer {
    int32_t code = 0;
    std::wstring fontAsked;
    int calls = 0;
} gSymbol;

int32_t ChooseRecorded(std::wstring& fontName, int32_t, const std::vector<uint16_t>&, int32_t) {
    gSymbol.fontAsked = fontName;
    ++gSymbol.calls;
    return gSymbol.code;
}

// A click with the mouse on the Character map button, which draws itself inside the replacement group.
D::TStep ClickCharacterMap(int32_t code) {
    return [code](HWND d) {
        auto* form = dynamic_cast<TAutocorrectOptionsForm*>(FindControl(d));
        ASSERT_NE(nullptr, form);
        ASSERT_NE(nullptr, form->CharMapBtn);
        // The code must be set before the click, because the symbol is chosen while the sent mouse
        // messages are being handled.
        gSymbol.code = code;
        HWND group = D::Control(d, "RplcGrpBx");
        // The mouse messages go to the group's window, so the point is the button's centre in the
        // group's coordinates.
        const LPARAM at = MAKELPARAM(form->CharMapBtn->Left() + form->CharMapBtn->Width() / 2,
                                     form->CharMapBtn->Top() + form->CharMapBtn->Height() / 2);
        SendMessageA(group, WM_LBUTTONDOWN, MK_LBUTTON, at);
        SendMessageA(group, WM_LBUTTONUP, 0, at);
    };
}

bool IsInstalledFont(const std::wstring& name) {
    // LF_FACESIZE counts the terminating zero, so 31 characters is the longest name that fits. The
    // zeroed structure supplies the terminator, which copy does not write.
    if (name.empty() || name.size() >= LF_FACESIZE) return false;
    LOGFONTW wanted{};
    // DEFAULT_CHARSET makes the enumeration match the face name in any character set.
    wanted.lfCharSet = DEFAULT_CHARSET;
    name.copy(wanted.lfFaceName, name.size());
    bool found = false;
    HDC dc = GetDC(nullptr);
    EnumFontFamiliesExW(
        dc, &wanted,
        [](const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) -> int {
            *reinterpret_cast<bool*>(found) = true;
            // Returning 0 stops the enumeration, as one match is enough.
            return 0;
        },
        reinterpret_cast<LPARAM>(&found), 0);
    ReleaseDC(nullptr, dc);
    return found;
}

std::wstring WindowTextW(HWND window) {
    // Holds 255 characters and the terminator; longer text is cut, and a failed call leaves the
    // empty string.
    wchar_t text[256] = {};
    GetWindowTextW(window, text, 256);
    return text;
}

}  // namespace

// The symbol chosen in the symbols window goes into the With box where its caret stands; a cancelled choice
// changes nothing. The button stands at the list's right edge, the With box ends before it.
TEST_F(AutocorrectOptionsFormTest, CharacterMapPutsTheChosenSymbolAtTheCaretOfTheWithBox) {
    TAutocorrectSymbolServices symbols;
    symbols.chooseSymbol = ChooseRecorded;
    TSeamScope<TAutocorrectSymbolServices> scope(symbols);
    gSymbol = {};
    std::wstring afterChoice, afterCancel;
    int32_t buttonRight = 0, listRight = 0, withRight = 0, buttonLeft = 0;
    D driver(Caption(), {D::TypeInto("WithEdt", "ab"),
                         [](HWND d) { SendMessageW(D::Control(d, "WithEdt"), EM_SETSEL, 1, 1); },
                         ClickCharacterMap(0x2192),
                         [&](HWND d) {
                             afterChoice = WindowTextW(D::Control(d, "WithEdt"));
                             auto* form = dynamic_cast<TAutocorrectOptionsForm*>(FindControl(d));
                             // The positions are copied out while the dialog is open, to be
                             // compared once it has returned.
                             buttonLeft = form->CharMapBtn->Left();
                             buttonRight = form->CharMapBtn->Left() + form->CharMapBtn->Width();
                             listRight = form->RplcLstBx->Left() + form->RplcLstBx->Width();
                             withRight = form->WithEdt->Left() + form->WithEdt->Width();

                         },
                         ClickCharacterMap(0), [&](HWND d) { afterCancel = WindowTextW(D::Control(d, "WithEdt")); },
                         D::ClickOn("Cancel")});
    EXPECT_FALSE(ShowAutocorrectOptionsDialog(kEnglish, ""));
    EXPECT_TRUE(driver.Finished());
    // Both clicks reach the chooser, so the unchanged text after the second comes from its 0 and
    // not from a missed click.
    EXPECT_EQ(2, gSymbol.calls);
    EXPECT_TRUE(IsInstalledFont(gSymbol.fontAsked))
        << gSymbol.fontAsked << ": the window opens in a font it lists, the one the dialog is drawn with";
    // With the caret set to 1 in "ab", U+2192 goes between the two letters. The literal is split
    // because "b" is a hex digit and would otherwise be read as part of the escape.
    EXPECT_EQ(L"a\x2192" L"b", afterChoice);
    EXPECT_EQ(L"a\x2192" L"b", afterCancel);
    EXPECT_EQ(listRight, buttonRight);
    EXPECT_LT(withRight, buttonLeft);
}

TEST_F(AutocorrectOptionsFormTest, WithoutTheSymbolsWindowThereIsNoCharacterMapButton) {
    // Default-made services name no chooser, and the form then leaves CharMapBtn null.
    TSeamScope<TAutocorrectSymbolServices> none(TAutocorrectSymbolServices{});
    bool hasButton = true;
    D driver(Caption(), {[&](HWND d) {
                             hasButton = dynamic_cast<TAutocorrectOptionsForm*>(FindControl(d))->CharMapBtn != nullptr;
                         },
                         D::ClickOn("Cancel")});
    ShowAutocorrectOptionsDialog(kEnglish, "");
    EXPECT_TRUE(driver.Finished());
    EXPECT_FALSE(hasButton);
}

// The replaced texts are 8-bit text of the language: the Replace box and the pair list take its character set.
TEST_F(AutocorrectOptionsFormTest, TheReplaceBoxAndTheListTakeTheCharacterSetOfTheLanguage) {
    const struct {
        int32_t language;
        uint8_t charset;
    } cases[] = {{0x0409, ANSI_CHARSET}, {0x0419, RUSSIAN_CHARSET}, {0x0408, GREEK_CHARSET}};
    for (const auto& c : cases) {
        // 0xFF is none of the three expected character sets, so a reading that did not happen
        // cannot pass.
        uint8_t edit = 0xFF, list = 0xFF;
        // The title is built for each language here, since Caption() is fixed to English.
        D driver("AutoCorrect Options: " + LangManager().GetLanguageName(c.language),
                 {[&](HWND d) {
                      auto* form = dynamic_cast<TAutocorrectOptionsForm*>(FindControl(d));
                      edit = form->RplcEdt->Font().GetCharset();
                      list = form->RplcLstBx->Font().GetCharset();
                  },
                  D::ClickOn("Cancel")});
        ShowAutocorrectOptionsDialog(c.language, "");
        EXPECT_TRUE(driver.Finished());
        EXPECT_EQ(c.charset, edit) << c.language;
        EXPECT_EQ(c.charset, list) << c.language;
    }
}
