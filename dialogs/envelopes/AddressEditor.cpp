/*
 * Edits one title and address in a modal form, and offers to store an envelope's delivery address
 * that no book holds yet. EditAddress fills the form through Open and copies the values back only
 * after OK. A non-null bookPath shows the book list, which the offer needs to learn where the
 * address should go; the address book editor passes null and keeps the result among its own
 * entries. OfferToAddEnvelopeAddress writes the chosen book itself.
 */
#include "dialogs/envelopes/AddressEditor.h"

#include <memory>

#include "dialogs/envelopes/AddressBookPicker.h"
#include "foundation/interaction/AskUser.h"
#include "framework/msgbox/MessageBox.h"
#include "foundation/numbers/Format.h"
#include "foundation/strings/CodePages.h"
#include "foundation/strings/StringList.h"
#include "framework/components/ClassRegistry.h"
#include "framework/controls/ComboBox.h"
#include "framework/controls/Label.h"
#include "framework/controls/Utf16Controls.h"
#include "print/AddressBook.h"

const char kNoAddressTitle[] = "Please specify address title.";
const char kNoAddressText[] = "Please specify address.";
const char kOfferToAddAddress[] =
    "You have just created an envelope with the following delivery address:\r\r%s\r\rThis address is absent from "
    "your Velmoran Address Book(s).\rWould you like to add it to one of your Address Books?";

const TClassInfo& TEditAddrForm::StaticClass() {
    using F = TEditAddrForm;
    static const TClassInfo info("TEditAddrForm", &TFormatDlgForm::StaticClass(), FormCreator<F>(), {},
                                 {PublishField<&F::BookLbl>("BookLbl"), PublishField<&F::BookCmbBx>("BookCmbBx"),
                                  PublishField<&F::AddrNameLbl>("AddrNameLbl"),
                                  PublishField<&F::AddrNameEdt>("AddrNameEdt"), PublishField<&F::AddrLbl>("AddrLbl"),
                                  PublishField<&F::AddrMemo>("AddrMemo")});
    return info;
}

void TEditAddrForm::Open(const std::wstring& title, const std::wstring& address, bool bookChoice) {
    SetCaption(title.empty() ? "New Address" : "Modify Address");
    AddrNameEdt->SetMaxLength(static_cast<int32_t>(kMaxAddressTitle));
    AddrMemo->SetMaxLength(static_cast<int32_t>(kMaxAddressText));
    AddrNameEdt->SetTextW(title);
    AddrMemo->SetTextW(address);
    if (!bookChoice) {
        // The address part moves up into the book list's room.
        const int32_t shift = AddrNameLbl->Top() - BookLbl->Top();
        BookLbl->SetVisible(false);
        BookCmbBx->SetVisible(false);
        for (TControl* c : {static_cast<TControl*>(AddrNameLbl), static_cast<TControl*>(AddrNameEdt),
                            static_cast<TControl*>(AddrLbl), static_cast<TControl*>(AddrMemo)})
            c->SetTop(c->Top() - shift);
        SetClientHeight(GetClientHeight() - shift);
        // Leaves books_ empty, so BookPath returns an empty path in this mode.
        return;
    }
    books_ = ListAddressBooks(AddressBooksFolder());
    for (const std::string& book : books_) BookCmbBx->Items().Add(AddressBookDisplayName(book));
    if (books_.empty()) {
        BookCmbBx->Items().Add(kNoAddressBooksItem);
        BookCmbBx->SetEnabled(false);
    }
    BookCmbBx->SetItemIndex(0);
}

bool TEditAddrForm::ValidateInputs() {
    if (Title().empty()) {
        MsgBox(kNoAddressTitle, mkInformation, mbOK);
        SetActiveControl(AddrNameEdt);
        return false;
    }
    // A text made of line breaks alone counts as no address.
    if (AddrMemo->GetTextW().find_first_not_of(L"\r\n") == std::wstring::npos) {
        MsgBox(kNoAddressText, mkInformation, mbOK);
        SetActiveControl(AddrMemo);
        return false;
    }
    // With the list shown but no book in it the address has nowhere to go, so OK is refused.
    // books_ is empty when the list is hidden as well; the visibility test lets that case through.
    if (BookCmbBx->Visible() && books_.empty()) return false;
    return TFormatDlgForm::ValidateInputs();
}

std::wstring TEditAddrForm::Title() {
    return AddrNameEdt->GetTextW();
}

std::wstring TEditAddrForm::Address() {
    return StoredAddressText(AddrMemo->GetTextW());
}

std::string TEditAddrForm::BookPath() const {
    const int index = BookCmbBx->GetItemIndex();
    return index >= 0 && index < static_cast<int>(books_.size()) ? books_[static_cast<size_t>(index)] : std::string();
}

bool EditAddress(std::wstring& title, std::wstring& address, std::string* bookPath) {
    RegisterClassList({&TEditAddrForm::StaticClass(), &TLabel::StaticClass(), &TComboBox::StaticClass(),
                       &TEditW::StaticClass(), &TMemoW::StaticClass()});
    std::unique_ptr<TEditAddrForm> form(NewForm<TEditAddrForm>(nullptr));
    form->Open(title, address, bookPath != nullptr);
    // On Cancel the caller's title, address and book path keep their values.
    if (form->ShowModal() != mrOK) return false;
    title = form->Title();
    address = form->Address();
    if (bookPath) *bookPath = form->BookPath();
    return true;
}

void OfferToAddEnvelopeAddress(const std::wstring& address) {
    if (address.find_first_not_of(L"\r\n \t") == std::wstring::npos) return;
    const std::vector<std::string> books = ListAddressBooks(AddressBooksFolder());
    // Ends silently at the first book that already holds the address. The order affects only which
    // book is read first, not the outcome.
    for (auto book = books.rbegin(); book != books.rend(); ++book) {
        std::vector<TEnvAddress> entries;
        LoadAddressBook(*book, entries);
        for (const TEnvAddress& entry : entries)
            if (SameAddress(entry.Address, address)) return;
    }
    const std::string shown = WideToCodePage(address, DefaultCodePage());
    if (MsgBoxOptional(Format(kOfferToAddAddress, {shown}), mkConfirmation, kOfferToAddAddressQuestionId) != mrYes)
        return;
    // When there was no book this returns false even if the user has just made one in the manager,
    // so the offer ends here.
    if (!EnsureAddressBooks()) return;
    // The first line is proposed as the title: "Town Hall", a line break and "Room 2" give "Town
    // Hall". Without a line break the whole address is proposed.
    std::wstring title = address.substr(0, address.find_first_of(L"\r\n"));
    std::wstring text = address;
    std::string book;
    if (!EditAddress(title, text, &book) || book.empty()) return;
    std::vector<TEnvAddress> entries;
    // The save below passes the full list of entries, so those already in the book are loaded
    // first and the new one is added at the end.
    LoadAddressBook(book, entries);
    // Cut here as well as limited in the form, so the new entry keeps to both lengths whatever the
    // controls let through.
    entries.push_back({title.substr(0, kMaxAddressTitle), text.substr(0, kMaxAddressText)});
    MakeAddressTitlesUnique(entries);
    SaveAddressBook(book, entries);
}
