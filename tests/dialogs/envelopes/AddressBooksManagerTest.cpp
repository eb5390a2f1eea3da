// The Address Books manager over a folder of real books (the program run as portable, so its documents folder is
// a temporary one).
#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "dialogs/envelopes/AddressBookPicker.h"
#include "dialogs/envelopes/AddressBooksManager.h"
#include "foundation/OptionsScope.h"
#include "foundation/Seam.h"
#include "foundation/files/Files.h"
#include "foundation/files/ProgramFolders.h"
#include "foundation/files/TempFiles.h"
#include "foundation/interaction/AskUser.h"
#include "framework/controls/Buttons.h"
#include "framework/controls/Edit.h"
#include "framework/controls/ListBox.h"
#include "print/FormSteps.h"

namespace addressbooksmanagertest {

namespace {

// Runs the address books manager and its helper functions on real files under a temporary folder.
// Answer is installed in place of the question boxes: it records each text in gAsked and returns
// gAnswer, so a test sets the reply beforehand and checks the texts afterwards. Dialog tests queue
// steps first and then call ShowAddressBooksDialog, which returns once a step has clicked Close.
// Both globals outlive a test, so SetUp resets them.
std::vector<std::string> gAsked;
int gAnswer = mrYes;
int Answer(const std::string& text, TMsgKind, uint16_t) {
    gAsked.push_back(text);
    return gAnswer;
}

bool Exists(const std::string& path) {
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

class AddressBooksManager : public testing::Test {
protected:
    void SetUp() override {
        gAsked.clear();
        gAnswer = mrYes;
        root_ = CreateTempSubfolder();
        ASSERT_FALSE(root_.empty());
        // The location has to be overridden before AddressBooksFolder is called, since the books
        // folder is derived from it. The result has no trailing backslash, unlike root_, and the
        // folder is not created here: one test checks that the dialog makes it.
        OverrideProgramLocation(root_ + "Velmoran.exe", true);
        books_ = AddressBooksFolder();
    }
    void TearDown() override {
        ClearProgramLocationOverride();
        DeleteFolderTree(root_);
    }
    std::string root_, books_;
    TOptionsScope options_;
    TSeamScope<TAskUserServices> asking_{TAskUserServices{Answer}};
};

TEST_F(AddressBooksManager, NewBooksTakeTheFirstFreeNameAndBelongInTheFolder) {
    ForceFolder(books_);
    EXPECT_EQ("My Address Book 1.txt", FirstFreeBookName(books_));
    // With 1 and 3 taken the gap is filled: 2 is expected, not 4.
    SaveAddressBook(books_ + "\\My Address Book 1.txt", {});
    SaveAddressBook(books_ + "\\My Address Book 3.txt", {});
    EXPECT_EQ("My Address Book 2.txt", FirstFreeBookName(books_));
    // Inside means directly in the folder, after exactly one backslash. A doubled separator, a
    // subfolder, the parent folder and a bare name are all refused.
    const struct {
        std::string path;
        bool inside;
    } cases[] = {
        {books_ + "\\New.txt", true},
        {books_ + "\\\\New.txt", false},
        {root_ + "New.txt", false},
        {books_ + "\\Sub\\New.txt", false},
        {"New.txt", false},
    };
    for (const auto& c : cases) EXPECT_EQ(c.inside, InAddressBooksFolder(c.path, books_)) << c.path;
    std::string upper = books_;
    // toupper is undefined for most negative values, which a plain char can hold, hence the cast.
    // The upper-cased folder checks that the comparison ignores case.
    for (char& ch : upper) ch = static_cast<char>(toupper(static_cast<unsigned char>(ch)));
    EXPECT_TRUE(InAddressBooksFolder(upper + "\\New.txt", books_));
}

// Without a book the manager makes the folder and says there is none; Delete asks, and Yes takes the selected
// book away, the selection staying at its place.
TEST_F(AddressBooksManager, ListsTheBooksAndDeletesTheSelectedOneAfterAsking) {
    // These start at values the checks below would reject, so a step that never ran cannot pass.
    int emptyItems = 0;
    bool emptyEditEnabled = true;
    std::string emptyItem;
    printtest::TFormSteps<TManageAddrBookFrm> steps({[&](TManageAddrBookFrm& f) {
                                                         emptyItems = f.AvailLstBx->Items().Count();
                                                         emptyItem = f.AvailLstBx->Items().Get(0);
                                                         emptyEditEnabled = f.EditBtn->Enabled();
                                                         printtest::Click(f.CloseBtn);
                                                     }});
    ShowAddressBooksDialog();
    EXPECT_TRUE(steps.Finished());
    EXPECT_EQ(1, emptyItems);
    EXPECT_EQ(kNoAddressBooksItem, emptyItem);
    EXPECT_FALSE(emptyEditEnabled);
    EXPECT_TRUE(Exists(books_));

    for (const char* name : {"\\A.txt", "\\B.txt", "\\C.txt"}) SaveAddressBook(books_ + name, {});
    std::vector<std::string> names;
    std::string selectedAfter;
    bool openWhileShown = false;
    printtest::TFormSteps<TManageAddrBookFrm> deleting(
        {[&](TManageAddrBookFrm& f) {
             openWhileShown = AddressBooksDialogOpen();
             for (int i = 0; i < f.AvailLstBx->Items().Count(); ++i) names.push_back(f.AvailLstBx->Items().Get(i));
             // The reply is switched between two clicks on the same row. After No, B is still
             // there, so the second click asks about B again; after Yes, C moves up from index 2
             // to 1 and becomes the selected book.
             gAnswer = mrNo;
             f.AvailLstBx->SetItemIndex(1);
             printtest::Click(f.DelBtn);
             gAnswer = mrYes;
             printtest::Click(f.DelBtn);
             selectedAfter = f.SelectedBook();
             printtest::Click(f.CloseBtn);
         }});
    ShowAddressBooksDialog();
    EXPECT_TRUE(deleting.Finished());
    EXPECT_TRUE(openWhileShown);
    EXPECT_FALSE(AddressBooksDialogOpen());
    EXPECT_EQ((std::vector<std::string>{"A", "B", "C"}), names);
    ASSERT_EQ(2u, gAsked.size());
    EXPECT_EQ(kDeleteAddressBook, gAsked[0]);
    EXPECT_FALSE(Exists(books_ + "\\B.txt"));
    EXPECT_TRUE(Exists(books_ + "\\A.txt"));
    EXPECT_EQ("C", AddressBookDisplayName(selectedAfter));
}

// With no book, the envelope dialog's book buttons offer the manager instead of an empty picker.
TEST_F(AddressBooksManager, NoBookOffersTheManagerAndAnswersFalse) {
    // No ends the call with false and without a manager to close, so no steps are queued. Once a
    // book exists the result is true without a question.
    gAnswer = mrNo;
    EXPECT_FALSE(EnsureAddressBooks());
    ASSERT_EQ(1u, gAsked.size());
    EXPECT_EQ(kNoAddressBooks, gAsked[0]);
    ForceFolder(books_);
    SaveAddressBook(books_ + "\\A.txt", {{L"Ann", L"Ann Smith"}});
    gAsked.clear();
    EXPECT_TRUE(EnsureAddressBooks());
    EXPECT_TRUE(gAsked.empty());
}

}  // namespace

}  // namespace addressbooksmanagertest
