// The hyphenation dialogs: the options dialog driven with real input (the "No limit" limit, the zone's range,
// Cancel taking back the customized words, the question before manual hyphenation) and the customize dialog's
// pattern editing, its list file and the name it proposes.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "dialogs/format/ModalDriver.h"
#include "dialogs/hyphenation/CustomizeHyphForm.h"
#include "dialogs/hyphenation/HyphOptForm.h"
#include "dialogs/hyphenation/HyphenationFormClasses.h"
#include "document/Doc.h"
#include "foundation/files/ProgramFolders.h"
#include "foundation/files/TempFiles.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/numbers/Units.h"
#include "framework/controls/Buttons.h"
#include "framework/controls/Edit.h"
#include "framework/controls/ListBox.h"
#include "tools/LanguageManager.h"
#include "tools/hyphenation/HyphManager.h"

namespace hyphenationdialogstest {

namespace {

using D = TModalDriver;

// Holds the text of each message box that RecordBox answers in place of the real one. The options
// tests queue their steps on a driver before calling ShowHyphenationDialog, because that call is
// modal and returns only once a step has closed the dialog; the result, the options and this list
// are checked afterwards. The customize tests need no driver: they open the form without showing
// it modally and work its controls directly.
std::vector<std::string> gBoxes;
// What each recorded box returns. A step may change it while the dialog is open, so one run can
// answer No first and Yes later; SetUp puts it back because it is shared by the tests.
int gAnswer = mrOK;
int RecordBox(const std::string& text, TMsgKind, uint16_t) {
    gBoxes.push_back(text);
    return gAnswer;
}

// The user's words live in the shared hyphenation manager, not in the dialog, so each test starts
// from one known pattern, "ta-ble", and throws the manager away at the end.
class HyphOptFormTest : public testing::Test {
protected:
    void SetUp() override {
        gBoxes.clear();
        gAnswer = mrOK;
        caption_ = "Hyphenation: " + LangManager().GetLanguageName(0x0409);
        TLangHyphData& data = HyphManager().GetLangData(0x0409);
        data.SetUserPatterns({"ta-ble"});
        // Cleared after the seeding, so that a flag found set later comes from the dialog.
        data.UserListChanged = false;
    }
    void TearDown() override { FreeHyphManager(); }

    std::string caption_;
    THyphenationOptions options_;  // automatic on, capitals on, zone 360, no limit
    // As a fixture member it is in place before SetUp and outlives TearDown, so no box raised in
    // between waits for a user.
    TSeamScope<TAskUserServices> boxes_{{RecordBox}};
};

// Opens the form on two parallel lists: the word and the pattern at one index belong together.
class CustomizeHyphFormTest : public testing::Test {
protected:
    void SetUp() override {
        RegisterHyphenationFormClasses();
        form_.reset(NewForm<TCustomizeHyphForm>(nullptr));
        form_->Open({"combination", "table"}, {"com-bi-na-tion", "ta-ble"}, 0x0409, "");
    }
    // Sets the text without keystrokes. The tests read the buttons straight afterwards, so the
    // form has to bring them up to date while the text is being set.
    void Type(const std::string& text) { form_->PatternEdt->SetText(text); }
    std::string AddCaption() { return form_->AddBtn->GetCaption(); }

    std::unique_ptr<TCustomizeHyphForm> form_;
};

}  // namespace

TEST_F(HyphOptFormTest, ZeroConsecutiveHyphensShowsNoLimitAndStoresZero) {
    // Starts away from the default of no limit, so the 0 checked at the end must come from the
    // dialog.
    options_.ConsecutiveLimit = 3;
    D driver(caption_, {D::TypeInto("HyphLimitEdt", "0"),
                        [](HWND d) {
                            char text[64] = {};
                            GetWindowTextA(D::Control(d, "HyphLimitEdt"), text, sizeof text);
                            EXPECT_STREQ("No limit", text);
                        },
                        D::TypeInto("HyphZoneEdt", "1.5"), D::ClickOn("OK")});
    EXPECT_EQ(hdOK, ShowHyphenationDialog(options_, 0x0409));
    EXPECT_TRUE(driver.Finished());
    EXPECT_EQ(0, options_.ConsecutiveLimit);
    // The conversion takes hundredths of a unit, so 1.5 goes in as 150; with inches that is 2160
    // twips. Going through the current unit keeps the test independent of the measurement setting.
    EXPECT_EQ(CurrentUnitToTwips(150), options_.Zone) << "1.5 of the current unit";
    EXPECT_TRUE(gBoxes.empty());
}

TEST_F(HyphOptFormTest, AZoneOutsideItsRangeKeepsTheDialogOpen) {
    // 0.01 of any unit is below 0.1 inch, 99999 of any is above 22 inches.
    for (const char* zone : {"0.01", "99999"}) {
        gBoxes.clear();
        // A refused OK leaves the modal call running, so a Cancel step has to end it. The
        // hdCancelled result also shows that OK did not close the dialog.
        D driver(caption_, {D::TypeInto("HyphZoneEdt", zone), D::ClickOn("OK"), D::ClickOn("Cancel")});
        THyphenationOptions options = options_;
        EXPECT_EQ(hdCancelled, ShowHyphenationDialog(options, 0x0409)) << zone;
        EXPECT_TRUE(driver.Finished()) << zone;
        ASSERT_EQ(1u, gBoxes.size()) << zone << ": OK refused with the range message";
        EXPECT_NE(std::string::npos, gBoxes[0].find("must be between")) << gBoxes[0];
        EXPECT_EQ(360, options.Zone) << zone;
    }
}

TEST_F(HyphOptFormTest, CancelTakesBackTheCustomizedWordsAndTheirFlag) {
    const std::string customize = "Customize Hyphenation: " + LangManager().GetLanguageName(0x0409);
    // The Customize click is posted because it opens a second modal dialog: a click that waited
    // for its handler would hold up the steps meant for that dialog.
    D driver(caption_, {D::PostClickOn("C&ustomize..."), D::WhenShown(customize, D::TypeInto("PatternEdt", "zeb-ra")),
                        D::WhenShown(customize, D::ClickOn("&Add")), D::WhenShown(customize, D::ClickOn("OK")),
                        [](HWND) {
                            // Runs after the inner OK with the options dialog still open. The new
                            // word is already in the manager by then, so the outer Cancel has to
                            // undo it there and cannot just drop a local copy.
                            const TLangHyphData& data = HyphManager().GetLangData(0x0409);
                            EXPECT_EQ((std::vector<std::string>{"ta-ble", "zeb-ra"}), data.UserPatterns);
                            EXPECT_TRUE(data.UserListChanged);
                        },
                        D::ClickOn("Cancel")});
    EXPECT_EQ(hdCancelled, ShowHyphenationDialog(options_, 0x0409));
    EXPECT_TRUE(driver.Finished());
    const TLangHyphData& data = HyphManager().GetLangData(0x0409);
    // Patterns, bare words and flag must go back together: "zeb-ra" leaves both lists, and the
    // flag is false again as SetUp left it.
    EXPECT_EQ((std::vector<std::string>{"ta-ble"}), data.UserPatterns);
    EXPECT_EQ((std::vector<std::string>{"table"}), data.UserWords);
    EXPECT_FALSE(data.UserListChanged);
}

TEST_F(HyphOptFormTest, ManualAsksFirstWhileAutomaticHyphenationIsOn) {
    // No: the dialog stays; Yes: it closes for manual hyphenation with automatic hyphenation off.
    D driver(caption_, {[](HWND) { gAnswer = mrNo; }, D::ClickOn("&Manual..."), [](HWND) { gAnswer = mrYes; },
                        D::ClickOn("&Manual...")});
    EXPECT_EQ(hdManual, ShowHyphenationDialog(options_, 0x0409));
    EXPECT_TRUE(driver.Finished());
    // Two boxes prove that No kept the dialog open, since the second click could ask again.
    ASSERT_EQ(2u, gBoxes.size());
    EXPECT_EQ(0u, gBoxes[0].find("Manual and Automatic hyphenation cannot be run concurrently."));
    // Yes writes the switch into the caller's options, so the copy made below starts with
    // automatic hyphenation off.
    EXPECT_EQ(0, options_.AutoHyphenate);

    gBoxes.clear();
    THyphenationOptions off = options_;
    D again(caption_, {D::ClickOn("&Manual...")});
    EXPECT_EQ(hdManual, ShowHyphenationDialog(off, 0x0409));
    EXPECT_TRUE(gBoxes.empty()) << "nothing to ask with automatic hyphenation off";
}

// Spaces are dropped, a run of hyphens becomes one, and hyphens at either end go. "com--bi-na-
// tion-" thus gives "com-bi-na-tion", and " - " leaves nothing.
TEST_F(CustomizeHyphFormTest, APatternIsNormalized) {
    const struct {
        const char* typed;
        const char* normalized;
    } cases[] = {{"com--bi-na- tion-", "com-bi-na-tion"}, {"--draught", "draught"}, {" - ", ""}, {"a-b", "a-b"}};
    for (const auto& c : cases) {
        Type(c.typed);
        EXPECT_EQ(c.normalized, form_->NormalizePattern()) << c.typed;
    }
}

TEST_F(CustomizeHyphFormTest, AddAndReplaceFollowWhatIsTyped) {
    Type("com-bi-na-tion");
    EXPECT_FALSE(form_->AddBtn->Enabled()) << "already listed exactly";
    // Without its hyphen this is "Combination", which matches the listed "combination": the lookup
    // ignores both hyphens and case.
    Type("Combi-nation");
    EXPECT_TRUE(form_->AddBtn->Enabled());
    EXPECT_EQ("&Replace", AddCaption()) << "the listed word, hyphenated otherwise";
    EXPECT_EQ(0, form_->PatternLstBx->GetItemIndex());
    form_->AddBtn->OnClick(form_->AddBtn);
    EXPECT_EQ((std::vector<std::string>{"Combi-nation", "ta-ble"}), form_->Patterns());

    Type("ap-ple");
    EXPECT_EQ("&Add", AddCaption());
    form_->AddBtn->OnClick(form_->AddBtn);
    // The order ignores case too. By plain character codes the capital C would put "Combi-nation"
    // ahead of "ap-ple".
    EXPECT_EQ((std::vector<std::string>{"ap-ple", "Combi-nation", "ta-ble"}), form_->Patterns()) << "sorted by word";
    EXPECT_EQ((std::vector<std::string>{"apple", "Combination", "table"}), form_->Words) << "as typed, without hyphens";
    EXPECT_FALSE(form_->AddBtn->Enabled());
    EXPECT_TRUE(form_->DelBtn->Enabled());
}

TEST_F(CustomizeHyphFormTest, SavedListLoadsBackAndALoadedListIsSorted) {
    const std::string saved = form_->ListText();
    EXPECT_EQ("com-bi-na-tion\r\nta-ble\r\n", saved);
    // Loading replaces the list instead of adding to it. The text mixes both kinds of line end,
    // has an empty line, which is skipped, and ends without a line break, yet its last pattern
    // counts.
    form_->LoadText("zeb-ra\nap-ple\r\n\r\ndraught");
    EXPECT_EQ((std::vector<std::string>{"ap-ple", "draught", "zeb-ra"}), form_->Patterns());
    form_->LoadText(saved);
    EXPECT_EQ((std::vector<std::string>{"com-bi-na-tion", "ta-ble"}), form_->Patterns());
}

TEST(ProposedPatternsFileName, TakesTheSmallestFreeNumber) {
    const std::string folder = CreateTempSubfolder();
    EXPECT_EQ(folder + "Hyphenation Patterns 1.txt", ProposedPatternsFileName(folder));
    // Each stream is a temporary that closes at the end of its statement, so both files are on
    // disk before the next name is asked for. With 1 and 2 taken, 3 is the smallest free number.
    for (int n : {1, 2}) std::ofstream(folder + "Hyphenation Patterns " + std::to_string(n) + ".txt") << "a-b";
    EXPECT_EQ(folder + "Hyphenation Patterns 3.txt", ProposedPatternsFileName(folder));
    // Reached even when a check above fails, because EXPECT, unlike ASSERT, lets the test go on.
    DeleteFolderTree(folder);
}

// The pattern box and list draw the language's own script: their fonts take its locale's character set.
TEST(CustomizeHyphFormCharset, ThePatternsTakeTheCharacterSetOfTheLanguage) {
    RegisterHyphenationFormClasses();
    // English, Russian, Greek and Czech, one for each character set. Every language gets a new
    // form, so no font carries over from the case before.
    const struct {
        int32_t language;
        uint8_t charset;
    } cases[] = {{0x0409, ANSI_CHARSET}, {0x0419, RUSSIAN_CHARSET}, {0x0408, GREEK_CHARSET}, {0x0405, EASTEUROPE_CHARSET}};
    for (const auto& c : cases) {
        std::unique_ptr<TCustomizeHyphForm> form(NewForm<TCustomizeHyphForm>(nullptr));
        form->Open({}, {}, c.language, "");
        EXPECT_EQ(c.charset, form->PatternEdt->Font().GetCharset()) << c.language;
        EXPECT_EQ(c.charset, form->PatternLstBx->Font().GetCharset()) << c.language;
    }
}

}  // namespace hyphenationdialogstest
