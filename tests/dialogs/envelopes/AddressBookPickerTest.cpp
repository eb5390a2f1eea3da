// The address picker over a folder of real books: which books it offers, where it starts, what it hands back.
#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "dialogs/envelopes/AddressBookPicker.h"
#include "dialogs/envelopes/AddressBooksManager.h"
#include "framework/controls/Buttons.h"
#include "print/FormSteps.h"
#include "foundation/OptionsScope.h"
#include "foundation/files/Files.h"
#include "foundation/files/ProgramFolders.h"
#include "foundation/files/TempFiles.h"
#include "foundation/settings/Options.h"
#include "framework/components/ClassRegistry.h"
#include "framework/controls/ComboBox.h"
#include "framework/controls/Edit.h"
#include "framework/controls/Label.h"
#include "framework/controls/ListBox.h"

namespace {

// Drives the address picker against three real book files, one in a subfolder and one without
// entries. SetUp writes the books and then creates the form; each test calls Open with the folder,
// the book to start on, a book to leave out and a flag for choosing several addresses. The tests
// read the combo box and the list directly, and Chosen and BookPath for what a caller gets back.
// The manager started from the picker is operated by queued steps.
class AddressBookPicker : public testing::Test {
protected:
    void SetUp() override {
        folder_ = CreateTempSubfolder();
        ASSERT_FALSE(folder_.empty());
        ForceFolder(folder_ + "Clients");
        SaveAddressBook(folder_ + "Private.txt", {{L"Home", L"Main Street 1\r\nOslo"}, {L"Aunt", L"Fjord Road 2"}});
        SaveAddressBook(folder_ + "Clients\\Big.txt", {{L"Acme", L"Acme Inc.\r\nBergen"}});
        SaveAddressBook(folder_ + "Empty.txt", {});
        RegisterClassList({&TEditAddrBookFrm::StaticClass(), &TLabel::StaticClass(), &TComboBox::StaticClass(),
                           &TListBox::StaticClass(), &TMemo::StaticClass()});
        form_.reset(NewForm<TEditAddrBookFrm>(nullptr));
    }
    void TearDown() override {
        form_.reset();
        DeleteFolderTree(folder_);
    }
    std::string folder_;
    TOptionsScope options_;
    std::unique_ptr<TEditAddrBookFrm> form_;
};

TEST_F(AddressBookPicker, BooksOfTheWholeTreeAreOfferedByNameButTheExcludedOne) {
    const std::vector<std::string> books = ListAddressBooks(folder_);
    ASSERT_EQ(3u, books.size());
    EXPECT_EQ("Big", AddressBookDisplayName(books[0]));
    EXPECT_EQ("Empty", AddressBookDisplayName(books[1]));
    EXPECT_EQ("Private", AddressBookDisplayName(books[2]));

    // Empty.txt is passed as the book to leave out, which brings the three listed books down to
    // two. The final false asks for a single address and shows in the caption.
    form_->Open(folder_, folder_ + "Private.txt", folder_ + "Empty.txt", false);
    ASSERT_EQ(2, form_->BookCmbBx->Items().Count());
    EXPECT_EQ("Big", form_->BookCmbBx->Items().Get(0));
    EXPECT_EQ("Private", form_->BookCmbBx->Items().Get(1));
    EXPECT_EQ(folder_ + "Private.txt", form_->BookPath());
    EXPECT_EQ("Choose Address From Address Book", form_->GetCaption());
}

// The last address picked alone is selected again; the entries come sorted by title, the chosen one whole.
TEST_F(AddressBookPicker, StartsOnTheLastAddressAndHandsBackTheChosenEntry) {
    // Must be set before Open, which makes the selection. The file holds Home first, but the
    // sorted list puts Aunt at 0 and Home at 1, so starting on the top row would hand back Aunt.
    Options().internal.envelopes.lastAddr = "Home";
    form_->Open(folder_, folder_ + "Private.txt", std::string(), false);
    ASSERT_EQ(2, form_->AddrLstBx->Items().Count());
    EXPECT_EQ("Aunt", form_->AddrLstBx->Items().Get(0));
    const std::vector<TEnvAddress> chosen = form_->Chosen();
    ASSERT_EQ(1u, chosen.size());
    EXPECT_EQ(L"Home", chosen[0].Title);
    EXPECT_EQ(L"Main Street 1\r\nOslo", chosen[0].Address);
}

TEST_F(AddressBookPicker, AnEmptyBookOrNoBookOffersNothingToChoose) {
    form_->Open(folder_, folder_ + "Empty.txt", std::string(), true);
    EXPECT_EQ("Choose Addresses", form_->GetCaption());
    // The list holds one row here, a notice and not an address. Chosen has to stay empty although
    // there is an item.
    EXPECT_EQ(kNoAddressesItem, form_->AddrLstBx->Items().Get(0));
    EXPECT_FALSE(form_->AddrLstBx->Enabled());
    EXPECT_TRUE(form_->Chosen().empty());

    // A second form, opened on a folder that was not created. The combo box and the list then both
    // carry the no-books notice, not the empty-book text.
    std::unique_ptr<TEditAddrBookFrm> none(NewForm<TEditAddrBookFrm>(nullptr));
    none->Open(folder_ + "Missing", std::string(), std::string(), false);
    EXPECT_EQ(kNoAddressBooksItem, none->BookCmbBx->Items().Get(0));
    EXPECT_FALSE(none->BookCmbBx->Enabled());
    EXPECT_EQ(kNoAddressBooksItem, none->AddrLstBx->Items().Get(0));
    EXPECT_TRUE(none->Chosen().empty());
}

// "Manage Address Books..." opens the manager; a book made meanwhile is offered afterwards, the chosen book kept.
// An editor opened from the manager does not offer the manager again.
TEST_F(AddressBookPicker, TheManagerOpensFromThePickerAndItsBooksAreListedAfterwards) {
    form_->Open(folder_, folder_ + "Private.txt", std::string(), false);
    ASSERT_EQ(3, form_->BookCmbBx->Items().Count());
    EXPECT_TRUE(form_->EditMailListBtn->Visible());
    bool offeredInside = true;
    printtest::TFormSteps<TManageAddrBookFrm> steps({[&](TManageAddrBookFrm& f) {
        SaveAddressBook(folder_ + "Added.txt", {{L"Office", L"Quay 3"}});
        // Created while the manager is still open and not opened on a book, so the button's state
        // is settled by the time NewForm returns.
        std::unique_ptr<TEditAddrBookFrm> inside(NewForm<TEditAddrBookFrm>(nullptr));
        offeredInside = inside->EditMailListBtn->Visible();
        printtest::Click(f.CloseBtn);
    }});
    form_->EditMailListBtn->Click();  // the form is not shown: the button's own click
    EXPECT_TRUE(steps.Finished());
    EXPECT_FALSE(offeredInside);
    ASSERT_EQ(4, form_->BookCmbBx->Items().Count());
    // Added sorts ahead of Big, which moves Private from index 2 to 3. The selection therefore has
    // to be kept by book, not by row number.
    EXPECT_EQ("Added", form_->BookCmbBx->Items().Get(0));
    EXPECT_EQ(folder_ + "Private.txt", form_->BookPath());
    EXPECT_EQ("Aunt", form_->AddrLstBx->Items().Get(0));
}

}  // namespace
