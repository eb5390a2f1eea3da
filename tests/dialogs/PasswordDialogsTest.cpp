// The password dialogs: the checks of OK in their order, the edits a refusal empties, the passwords remembered
// for the run, and the entropy the typing feeds.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "dialogs/PasswordChecks.h"
#include "dialogs/PasswordDialogs.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/streams/EncryptionManager.h"
#include "foundation/settings/Options.h"
#include "foundation/OptionsScope.h"
#include "foundation/Seam.h"
#include "framework/controls/Buttons.h"
#include "framework/controls/Edit.h"
#include "framework/dialogs/DlgButtons.h"

namespace passworddialogstest {

namespace {

// Checks the password rules alone first, then the two dialogs built on them, without showing a
// window or running a modal loop. Tests fill the edits, call the form's click handlers directly
// and read back the modal result, the edits and the options' password slots. Message boxes are
// diverted to RecordBox, which appends each text to the list below, so a refusal shows up as one
// entry. Tests that build a form declare a TPasswordOptionsScope first, so that it outlives their
// forms.
std::vector<std::string> gBoxes;
// Answers mrOK at once, so the code under test carries on as if the user had dismissed the box.
int RecordBox(const std::string& text, TMsgKind, uint16_t) {
    gBoxes.push_back(text);
    return mrOK;
}

// The options' password state for one test.
class TPasswordOptionsScope {
public:
    // The list is emptied only here, on entry, so a test that counts boxes for several forms has
    // to clear it again before each one.
    TPasswordOptionsScope() : boxes_({&RecordBox}) { gBoxes.clear(); }

private:
    TOptionsScope options_;
    // Declared after options_, so it is destroyed first: the message box seam ends before the
    // options scope does.
    TSeamScope<TAskUserServices> boxes_;
};

// The dialog as the program makes it, from its form text.
std::unique_ptr<TPasswordForm> MakeForm(bool saving) {
    // Runs before NewForm on every call, so tests can build forms in any order without registering
    // anything themselves.
    RegisterPasswordFormClasses();
    if (saving) return std::unique_ptr<TPasswordForm>(NewForm<TEncPswdForSavingForm>(nullptr));
    return std::unique_ptr<TPasswordForm>(NewForm<TEncPswdForOpeningForm>(nullptr));
}

// The slots hold the protected form of a password, so it is unprotected before comparing. An empty
// slot means nothing is remembered and gives an empty string without asking the manager.
std::string Remembered(bool saving) {
    const std::string& slot = saving ? Options().loadSave.savePassword : Options().loadSave.openPassword;
    return slot.empty() ? std::string() : GetEncryptionManager().UnprotectString(slot);
}

}  // namespace

// Each row fails one check while passing those before it. "1234567" matches its retype but has 7
// characters, so length is what refuses it; 8 are enough. "Password1" against "password1" shows
// that the match is case-sensitive, and it is the one refusal marked as a warning.
TEST(PasswordChecks, SavingChecksInTheirOrder) {
    struct Case {
        const char* password;
        const char* retype;
        const char* message;  // empty: accepted
        bool warning, clearPassword, clearRetype, focusRetype;
    } cases[] = {
        {"", "whatever", "Please specify a non-blank password.", false, false, true, false},
        {"1234567", "1234567", "The password cannot be shorter than 8 characters.", false, true, true, false},
        {"12345678", "", "Please reenter password.", false, false, false, true},
        {"Password1", "password1", "Both password entries must match.", true, true, true, false},
        {"12345678", "12345678", "", false, false, false, false},
        {"a much longer pass", "a much longer pass", "", false, false, false, false},
    };
    for (const Case& c : cases) {
        TPasswordRefusal refusal;
        const bool ok = CheckSavePassword(c.password, c.retype, refusal);
        EXPECT_EQ(ok, c.message[0] == 0) << c.password;
        // The refusal's fields are compared only for refused rows; an accepted row ends here.
        if (ok) continue;
        EXPECT_EQ(refusal.Message, c.message);
        EXPECT_EQ(refusal.Warning, c.warning) << c.password;
        EXPECT_EQ(refusal.ClearPassword, c.clearPassword) << c.password;
        EXPECT_EQ(refusal.ClearRetype, c.clearRetype) << c.password;
        EXPECT_EQ(refusal.FocusRetype, c.focusRetype) << c.password;
    }
    TPasswordRefusal refusal;
    EXPECT_FALSE(CheckOpenPassword("", refusal));
    EXPECT_EQ(refusal.Message, "Please specify a non-blank password.");
    // Opening has no minimum length: a single character passes, where saving asks for 8.
    EXPECT_TRUE(CheckOpenPassword("x", refusal));
}

TEST(PasswordChecks, TypingFeedsThePoolAndKeepsTheTick) {
    TEncryptionManager& manager = GetEncryptionManager();
    // The manager is shared by the whole run, so the test measures the growth from here and not an
    // absolute count.
    const uint64_t before = manager.EntropyCount();
    uint32_t last = 0x12345;
    FeedKeyEntropy(last, 0x20000);
    // The key call takes the last tick by reference and replaces it with the new one, 0x12345
    // becoming 0x20000.
    EXPECT_EQ(last, 0x20000u);
    FeedMouseEntropy(3, 4);
    EXPECT_EQ(manager.EntropyCount(), before + 2);
}

TEST(PasswordDialogs, SavingDialogRefusesAndEmptiesItsEdits) {
    TPasswordOptionsScope options;
    struct Case {
        const char* password;
        const char* retype;
        int result;
        const char* passwordAfter;
        const char* retypeAfter;
    } cases[] = {
        {"1234567", "1234567", mrNone, "", ""},
        {"12345678", "12345678", mrOK, "12345678", "12345678"},
        {"Secret99", "secret99", mrNone, "", ""},
        {"", "abc", mrNone, "", ""},
    };
    for (const Case& c : cases) {
        gBoxes.clear();
        const auto form = MakeForm(true);
        form->PasswordEdt->SetCaption(c.password);
        form->RetypePasswordEdt->SetCaption(c.retype);
        // Starting from mrNone makes the check below meaningful: a refused OK must leave it so,
        // which keeps the dialog open.
        form->SetModalResult(mrNone);
        form->ButtonsClick(form->DlgButtons()->Button(dbOK));
        EXPECT_EQ(form->ModalResult(), c.result) << c.password;
        EXPECT_EQ(form->PasswordEdt->GetCaption(), c.passwordAfter) << c.password;
        EXPECT_EQ(form->RetypePasswordEdt->GetCaption(), c.retypeAfter) << c.password;
        EXPECT_EQ(gBoxes.size(), c.result == mrOK ? 0u : 1u) << c.password;
        // An accepted password must also reach the saving slot, readable again through the
        // manager.
        if (c.result == mrOK) EXPECT_EQ(Remembered(true), c.password);
    }
}

TEST(PasswordDialogs, SavingDialogSuggestsTheRememberedPasswordOnlyWithItsBit) {
    TPasswordOptionsScope options;
    // Stored once, before the loop. The pass with the bit off must show empty edits yet leave the
    // password stored, or the second pass would have nothing to suggest.
    RememberPassword(true, "remembered one");
    for (bool bit : {false, true}) {
        SetPasswordReuse(true, bit);
        const auto form = MakeForm(true);
        EXPECT_EQ(form->PasswordEdt->GetCaption(), bit ? "remembered one" : "") << bit;
        EXPECT_EQ(form->RetypePasswordEdt->GetCaption(), bit ? "remembered one" : "") << bit;
        EXPECT_EQ(form->MemChkBx->Checked(), bit);
    }
}

TEST(PasswordDialogs, OpeningDialogCheckBoxThenCloseRemembersWithoutOpening) {
    TPasswordOptionsScope options;
    Options().loadSave.reuseEncPass = 0;
    const auto form = MakeForm(false);
    form->PasswordEdt->SetCaption("typed here");
    form->MemChkBx->SetChecked(true);
    // SetChecked is followed by an explicit call of the handler, which sets the reuse bit and
    // turns the Cancel button's caption into "Close".
    form->MemChkBxClick();
    EXPECT_EQ(Options().loadSave.reuseEncPass & kReuseOpenPassword, kReuseOpenPassword);
    EXPECT_EQ(form->DlgButtons()->Button(dbCancel)->GetCaption(), "Close");
    form->SetModalResult(mrNone);
    form->ButtonsClick(form->DlgButtons()->Button(dbCancel));
    // Closing remembers the password but must not count as OK, or the caller would go on to open
    // with it.
    EXPECT_NE(form->ModalResult(), mrOK);
    EXPECT_EQ(Remembered(false), "typed here");
    // Plain Cancel remembers nothing.
    Options().loadSave.openPassword.clear();
    // The reuse bit set above is not reset by the test; what differs here is that this form's
    // check box handler is not called before Cancel.
    const auto plain = MakeForm(false);
    plain->PasswordEdt->SetCaption("not kept");
    plain->ButtonsClick(plain->DlgButtons()->Button(dbCancel));
    EXPECT_EQ(Remembered(false), "");
    // An empty password is refused with OK.
    const auto empty = MakeForm(false);
    gBoxes.clear();
    empty->SetModalResult(mrNone);
    empty->ButtonsClick(empty->DlgButtons()->Button(dbOK));
    EXPECT_EQ(empty->ModalResult(), mrNone);
    // Stops the test unless exactly one box was recorded, since the next line reads the first
    // entry.
    ASSERT_EQ(gBoxes.size(), 1u);
    EXPECT_EQ(gBoxes[0], "Please specify a non-blank password.");
}

// Both dialogs come from their form text: each control the code names, by name and class, the password edits
// masked and limited, the caption the dialogs have always had.
TEST(PasswordDialogs, EachFormComesFromItsFormTextWithMaskedLimitedEdits) {
    TPasswordOptionsScope options;
    struct Case {
        bool saving;
        std::vector<std::pair<const char*, const char*>> controls;  // name, class
    };
    const Case cases[] = {
        {false, {{"PasswordLbl", "TLabel"}, {"PasswordEdt", "TEdit"}, {"MemChkBx", "TCheckBox"},
                  {"NoteLbl", "TLabel"}}},
        {true, {{"IntroLbl", "TLabel"}, {"PasswordEdt", "TEdit"}, {"RetypeLbl", "TLabel"},
                 {"RetypePasswordEdt", "TEdit"}, {"MemChkBx", "TCheckBox"}, {"NoteLbl", "TLabel"},
                 {"WarningLbl", "TLabel"}}},
    };
    for (const Case& c : cases) {
        const auto form = MakeForm(c.saving);
        EXPECT_EQ(form->GetCaption(), "Specify Password");
        for (const auto& [name, cls] : c.controls) {
            TComponent* control = form->FindOwnedByName(name);
            // An assertion that ends the test, because the class name is read through this pointer
            // next.
            ASSERT_NE(control, nullptr) << name;
            EXPECT_EQ(control->ClassName(), cls) << name;
        }
        // The opening form has no retype edit, so its pointer stays null and the loop below skips
        // it.
        EXPECT_EQ(form->RetypePasswordEdt != nullptr, c.saving);
        for (TEdit* edit : {form->PasswordEdt, form->RetypePasswordEdt}) {
            if (!edit) continue;
            EXPECT_EQ(edit->PasswordChar(), '*') << c.saving;
            EXPECT_EQ(edit->MaxLength(), kMaxPasswordLength) << c.saving;
        }
    }
}

}  // namespace passworddialogstest
