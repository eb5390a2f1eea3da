// The single-address editor and the offer to keep an envelope's address, over address books in a folder of
// their own (the program run as portable, so its documents folder is a temporary one).
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "dialogs/envelopes/AddressBookPicker.h"
#include "dialogs/envelopes/AddressEditor.h"
#include "dialogs/envelopes/CsvImportForm.h"
#include "foundation/OptionsScope.h"
#include "foundation/settings/Options.h"
#include "foundation/Seam.h"
#include "foundation/files/Files.h"
#include "foundation/files/ProgramFolders.h"
#include "foundation/files/TempFiles.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/numbers/Format.h"
#include "framework/controls/Buttons.h"
#include "framework/controls/Edit.h"
#include "framework/controls/ComboBox.h"
#include "framework/controls/ListBox.h"
#include "framework/controls/Utf16Controls.h"
#include "framework/dialogs/DlgButtons.h"
#include "print/FormSteps.h"

namespace addresseditortest {

namespace {

using TSteps = printtest::TFormSteps<TEditAddrForm>;

// Checks how addresses get into and out of the books: the offer to keep an envelope's address, the
// single-address editor, the book editor and the CSV import. SetUp writes two books, Friends and
// Work, to a temporary folder for each test. The dialogs are modal, so a test queues the steps for
// the forms it expects, makes the call that opens them, and then checks the results, often by
// reading the book files back from disk. Message boxes go to Answer, which records their text in
// gAsked.
std::vector<std::string> gAsked;
int gAnswer = mrNo;
// Replies by text: a deletion is confirmed, the offer to keep an address gets gAnswer, and other
// messages are just acknowledged. rfind with position 0 can match only at the start, so it tests
// for the prefix.
int Answer(const std::string& text, TMsgKind, uint16_t) {
    gAsked.push_back(text);
    if (text == kDeleteAddresses) return mrYes;
    return text.rfind("You have just", 0) == 0 ? gAnswer : mrOK;
}

void PressOK(TEditAddrForm& f) {
    printtest::Click(f.DlgButtons()->Button(dbOK));
}

class AddressEditor : public testing::Test {
protected:
    void SetUp() override {
        gAsked.clear();
        gAnswer = mrNo;
        root_ = CreateTempSubfolder();
        ASSERT_FALSE(root_.empty());
        // Comes before AddressBooksFolder, so that the books land below root_ and TearDown removes
        // them with it.
        OverrideProgramLocation(root_ + "Velmoran.exe", true);
        books_ = AddressBooksFolder();
        ForceFolder(books_);
        SaveAddressBook(books_ + "\\Friends.txt", {{L"Ann", L"Ann Smith\r\nOslo"}});
        SaveAddressBook(books_ + "\\Work.txt", {{L"Acme", L"Acme Inc.\r\nBergen"}});
    }
    void TearDown() override {
        ClearProgramLocationOverride();
        DeleteFolderTree(root_);
    }
    // Reads the file anew at each call, so the tests see what was saved and not what a form still
    // holds in memory.
    std::vector<TEnvAddress> Book(const char* name) {
        std::vector<TEnvAddress> entries;
        LoadAddressBook(books_ + "\\" + name, entries);
        return entries;
    }
    std::string root_, books_;
    TOptionsScope options_;
    TSeamScope<TAskUserServices> asking_{TAskUserServices{Answer}};
};

TEST_F(AddressEditor, AnAddressTheBooksHoldIsNotOfferedAgain) {
    // Matches Ann's stored address except for letter case, which the search ignores.
    OfferToAddEnvelopeAddress(L"ann SMITH\r\noslo");
    EXPECT_TRUE(gAsked.empty());
}

TEST_F(AddressEditor, NoKeepsTheBooksAsTheyWere) {
    OfferToAddEnvelopeAddress(L"Bo Berg\r\nTromso");
    ASSERT_EQ(1u, gAsked.size());
    EXPECT_EQ(Format(kOfferToAddAddress, {std::string("Bo Berg\r\nTromso")}), gAsked[0]);
    EXPECT_EQ(1u, Book("Friends.txt").size());
    EXPECT_EQ(1u, Book("Work.txt").size());
}

// Yes: the editor proposes the first line as the title; the book chosen keeps the address, sorted in.
TEST_F(AddressEditor, YesSavesTheAddressIntoTheChosenBook) {
    gAnswer = mrYes;
    std::wstring proposed;
    std::string caption;
    TSteps steps({[&](TEditAddrForm& f) {
                      proposed = f.AddrNameEdt->GetTextW();
                      caption = f.GetCaption();
                      // Index 1 is Work; Friends sorts first at 0. The next step, PressOK, saves
                      // there.
                      f.BookCmbBx->SetItemIndex(1);
                  },
                  PressOK});
    OfferToAddEnvelopeAddress(L"Bo Berg\r\nTromso");
    EXPECT_TRUE(steps.Finished());
    EXPECT_EQ(L"Bo Berg", proposed);
    EXPECT_EQ("Modify Address", caption);  // a title is proposed
    const std::vector<TEnvAddress> work = Book("Work.txt");
    ASSERT_EQ(2u, work.size());
    EXPECT_EQ(L"Acme", work[0].Title);
    EXPECT_EQ(L"Bo Berg", work[1].Title);
    EXPECT_EQ(L"Bo Berg\r\nTromso", work[1].Address);
    EXPECT_EQ(1u, Book("Friends.txt").size());
}

TEST_F(AddressEditor, OKNeedsATitleAndAnAddress) {
    // One case lacks a title; in the other the address is nothing but line breaks, which counts as
    // empty. Each must produce its own message and leave the form open.
    const struct {
        const wchar_t* title;
        const wchar_t* address;
        const char* message;
    } cases[] = {
        {L"", L"Ann Smith", kNoAddressTitle},
        {L"Ann", L"\r\n\r\n", kNoAddressText},
    };
    for (const auto& c : cases) {
        gAsked.clear();
        bool stillOpen = false;
        TSteps steps({[&](TEditAddrForm& f) {
                          f.AddrNameEdt->SetTextW(c.title);
                          f.AddrMemo->SetTextW(c.address);
                      },
                      PressOK,
                      [&](TEditAddrForm& f) {
                          // A refused OK leaves the modal result at 0. The step then cancels,
                          // since the form would otherwise stay open and EditAddress would not
                          // return.
                          stillOpen = f.ModalResult() == 0;
                          f.SetModalResult(mrCancel);
                      }});
        std::wstring title = L"Old", address = L"Old";
        EXPECT_FALSE(EditAddress(title, address, nullptr));
        EXPECT_TRUE(stillOpen) << c.message;
        ASSERT_EQ(1u, gAsked.size());
        EXPECT_EQ(c.message, gAsked[0]);
        EXPECT_EQ(L"Old", title);
    }
}

// An empty middle line is kept as a line holding one space, so the book reads three lines back.
TEST_F(AddressEditor, AnEmptyMiddleLineIsStoredAsASpace) {
    TSteps steps({[](TEditAddrForm& f) { f.AddrMemo->SetTextW(L"Ann Smith\r\n\r\nOslo"); }, PressOK});
    // The title is filled in beforehand, because OK refuses an empty one.
    std::wstring title = L"Ann", address;
    ASSERT_TRUE(EditAddress(title, address, nullptr));
    EXPECT_EQ(L"Ann Smith\r\n \r\nOslo", address);
}

// The editor on one book: a new address joins in title order, the deleted one goes, and OK saves the book.
TEST_F(AddressEditor, TheBookEditorAddsDeletesAndSavesOnOK) {
    std::string caption;
    // These steps run nested: the click on New in the book editor's first step opens this form,
    // and the editor's second step follows once it has closed.
    printtest::TFormSteps<TEditAddrForm> single({[](TEditAddrForm& f) {
                                                     f.AddrNameEdt->SetTextW(L"Bo");
                                                     f.AddrMemo->SetTextW(L"Bo Berg\r\nTromso");
                                                 },
                                                 PressOK});
    printtest::TFormSteps<TEditAddrBookFrm> editor(
        {[&](TEditAddrBookFrm& f) {
             caption = f.GetCaption();
             printtest::Click(f.NewBtn);
         },
         [](TEditAddrBookFrm& f) {
             // Ann first, Bo after it: select Ann alone and delete her.
             f.AddrLstBx->SetSelected(1, false);
             f.AddrLstBx->SetSelected(0, true);
             // Answer replies Yes to the deletion question by its text, whatever gAnswer holds.
             printtest::Click(f.DelBtn);
         },
         [](TEditAddrBookFrm& f) { printtest::Click(f.DlgButtons()->Button(dbOK)); }});
    EXPECT_TRUE(EditAddressBook(books_ + "\\Friends.txt"));
    EXPECT_TRUE(editor.Finished());
    EXPECT_TRUE(single.Finished());
    EXPECT_EQ("Edit Address Book - Friends", caption);
    const std::vector<TEnvAddress> friends = Book("Friends.txt");
    ASSERT_EQ(1u, friends.size());
    EXPECT_EQ(L"Bo", friends[0].Title);
    EXPECT_EQ(L"Bo Berg\r\nTromso", friends[0].Address);
}

TEST_F(AddressEditor, CancelLeavesTheBookAsItWas) {
    printtest::TFormSteps<TEditAddrBookFrm> editor({[](TEditAddrBookFrm& f) {
                                                        f.AddrLstBx->SetSelected(0, true);
                                                        printtest::Click(f.DelBtn);
                                                    },
                                                    [](TEditAddrBookFrm& f) { f.SetModalResult(mrCancel); }});
    // The deletion was confirmed but touched just the form's own list; the file is written on OK,
    // so Ann is still in it.
    EXPECT_FALSE(EditAddressBook(books_ + "\\Friends.txt"));
    EXPECT_TRUE(editor.Finished());
    EXPECT_EQ(1u, Book("Friends.txt").size());
}

// Writes the bytes unchanged, so the line ends stay as given and an empty string makes an empty
// file. An existing file is replaced.
void WriteBytes(const std::string& path, const std::string& bytes) {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    // A failed ASSERT leaves this helper, not the test that called it.
    ASSERT_NE(INVALID_HANDLE_VALUE, file);
    DWORD written = 0;
    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
}

// A contact manager's export: the built-in choice for its columns, a quoted company name kept whole, the
// addresses sorted into the book and counted, the choice remembered.
TEST_F(AddressEditor, ACsvFileImportsIntoTheBookWithTheBuiltInChoice) {
    const std::string csv = root_ + "contacts.csv";
    WriteBytes(csv,
              "Name,Home Street,Home City,Home Postal Code,Home State,Home Country/Region\r\n"
              "\"Smith, Inc.\",Main Street 1,Oslo,0150,,Norway\r\n"
              "Bo Berg,Fjord Road 2,Bergen,5003,,Norway\r\n");
    std::string sample, layoutShown;
    printtest::TFormSteps<TImportCSVForm> import({[&](TImportCSVForm& f) {
                                                      sample = f.SampleMemo->GetCaption();
                                                      layoutShown = f.Choice().layout;
                                                      printtest::Click(f.DlgButtons()->Button(dbOK));
                                                  }});
    // ImportFromCsv opens the import form, whose queued step clicks OK, before the second step
    // here saves the book.
    printtest::TFormSteps<TEditAddrBookFrm> editor({[&](TEditAddrBookFrm& f) { f.ImportFromCsv(csv); },
                                                    [](TEditAddrBookFrm& f) {
                                                        printtest::Click(f.DlgButtons()->Button(dbOK));
                                                    }});
    EXPECT_TRUE(EditAddressBook(books_ + "\\Friends.txt"));
    EXPECT_TRUE(import.Finished());
    // One digit per column, naming the address line it goes to: Name on 0, street and city on 1,
    // postal code and state on 2, country on 3.
    EXPECT_EQ("011223", layoutShown);
    // The first record laid out that way. Street and city are joined by a space, while the empty
    // state adds nothing after 0150; the comma inside the quotes does not split the name.
    EXPECT_EQ("Smith, Inc.\r\nMain Street 1 Oslo\r\n0150\r\nNorway", sample);
    ASSERT_FALSE(gAsked.empty());
    EXPECT_EQ("Imported 2 address(es).", gAsked.back());
    const std::vector<TEnvAddress> friends = Book("Friends.txt");
    // Ann plus the two imported ones. The file lists Smith before Bo; the book puts Bo first.
    ASSERT_EQ(3u, friends.size());
    EXPECT_EQ(L"Ann", friends[0].Title);
    EXPECT_EQ(L"Bo Berg", friends[1].Title);
    EXPECT_EQ(L"Smith, Inc.", friends[2].Title);
    EXPECT_EQ("011223", Options().internal.envelopes.csvTemplate);
    // A find result of 0 means the remembered names begin with these two, one per line.
    EXPECT_EQ(0u, Options().internal.envelopes.csvNames.find("Name\r\nHome Street\r\n"));
}

TEST_F(AddressEditor, ABadCsvFileOrNoOtherBookImportsNothing) {
    // No bytes, a single column, and a header without records: none yields an address, and each is
    // reported under the bare file name.
    const struct {
        const char* name;
        const char* bytes;
    } cases[] = {
        {"empty.csv", ""},
        {"one-column.csv", "Name\r\nAnn\r\n"},
        {"header-only.csv", "Name,City\r\n"},
    };
    for (const auto& c : cases) {
        WriteBytes(root_ + c.name, c.bytes);
        gAsked.clear();
        std::vector<TEnvAddress> result;
        EXPECT_FALSE(ImportCsvAddresses(root_ + c.name, result)) << c.name;
        ASSERT_EQ(1u, gAsked.size()) << c.name;
        EXPECT_EQ(Format(kNotACsvFile, {std::string(c.name)}), gAsked[0]);
        EXPECT_TRUE(result.empty());
    }
    // With Work gone, Friends is the only book left, and a book is not offered as a source for
    // itself.
    DeleteFileA((books_ + "\\Work.txt").c_str());
    gAsked.clear();
    printtest::TFormSteps<TEditAddrBookFrm> editor({[](TEditAddrBookFrm& f) {
        f.ImportFromBook();
        f.SetModalResult(mrCancel);
    }});
    EXPECT_FALSE(EditAddressBook(books_ + "\\Friends.txt"));
    ASSERT_EQ(1u, gAsked.size());
    EXPECT_EQ(kNoOtherAddressBook, gAsked[0]);
}

}  // namespace

}  // namespace addresseditortest
