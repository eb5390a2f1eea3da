/*
 * Runs one form in two modes. As a picker it lists the books of a folder and hands back the
 * entries the user selects; as an editor it holds one book's entries in memory, and the caller
 * writes them to the file after OK. In both modes books_ runs parallel to the book list and
 * entries_ to the address list, so a list row is also a vector index. Open or OpenForEdit must run
 * before the form is shown, since they set the mode and fill the lists. A change of book then
 * passes through ShowBook to ShowAddress.
 */
#include "dialogs/envelopes/AddressBookPicker.h"

#include <windows.h>

#include <algorithm>
#include <memory>

#include "foundation/files/Files.h"
#include "foundation/files/ProgramFolders.h"
#include "foundation/interaction/AskUser.h"
#include "framework/msgbox/MessageBox.h"
#include "foundation/settings/Options.h"
#include "foundation/strings/CodePages.h"
#include "foundation/strings/CompareLocale.h"
#include "foundation/strings/StringList.h"
#include "framework/components/ClassRegistry.h"
#include "dialogs/envelopes/AddressBooksManager.h"
#include "dialogs/envelopes/AddressEditor.h"
#include "dialogs/envelopes/CsvImportForm.h"
#include "framework/dialogs/CommonDialogs.h"
#include "foundation/numbers/Format.h"
#include "framework/controls/Buttons.h"
#include "framework/controls/ComboBox.h"
#include "framework/controls/Edit.h"
#include "framework/controls/Label.h"
#include "framework/controls/ListBox.h"
#include "framework/dialogs/DlgButtons.h"

const char kNoAddressBooks[] =
    "No address books are currently available.\rCreating Address Books is easy with the Address Book Editor.\rWould you "
    "like to launch the Address Book Editor right now?";
const char kNoAddressBooksItem[] = "(No Address Books available)";
const char kNoAddressesItem[] = "(No Addresses in this Address Book)";
const char kNoOtherAddressBook[] =
    "No other Velmoran Address Book is available. Note that you can only import addresses from proprietary Velmoran "
    "Address Books.";
const char kImportedAddresses[] = "Imported %d address(es).";
const char kDeleteAddresses[] = "Are you sure that you want to delete the selected address(es)?";

namespace {

// The entries stay in wide strings; this conversion serves the list, the address box and the
// remembered title only. Characters the code page lacks may be lost on screen, but not in what is
// saved.
std::string Narrow(const std::wstring& text) {
    return WideToCodePage(text, DefaultCodePage());
}

}  // namespace

std::string AddressBooksFolder() {
    std::string folder = GetAppFolder(kAppFolderDocuments);
    // An empty result passes on to ListAddressBooks, which answers it with no books.
    if (folder.empty()) return {};
    AddTrailingBackslash(folder);
    return folder + "Address Books";
}

std::string AddressBookDisplayName(const std::string& path) {
    std::string name = ExtractFileName(path);
    // The last dot alone counts, and not one in first position: "Clients.2.txt" shows as
    // "Clients.2", while ".txt" keeps its full name.
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0) name.resize(dot);
    return name;
}

std::vector<std::string> ListAddressBooks(const std::string& folder) {
    std::vector<std::string> books;
    if (folder.empty() || !FolderExists(folder)) return books;
    TStringList found;
    ListFilesInTree(folder, "*.txt", found, false);
    for (int i = 0; i < found.Count(); ++i) books.push_back(found.Get(i));
    // Books in different subfolders can share a display name; the stable sort leaves those in the
    // order the search found them.
    std::stable_sort(books.begin(), books.end(), [](const std::string& a, const std::string& b) {
        return CompareTextLoc(AddressBookDisplayName(a), AddressBookDisplayName(b)) < 0;
    });
    return books;
}

bool EnsureAddressBooks() {
    if (!ListAddressBooks(AddressBooksFolder()).empty()) return true;
    // The answer reflects the books before the manager ran.
    if (MsgBox(kNoAddressBooks, mkConfirmation, mbYes | mbNo) == mrYes) ShowAddressBooksDialog();
    return false;
}

const TClassInfo& TEditAddrBookFrm::StaticClass() {
    using F = TEditAddrBookFrm;
    static const TClassInfo info("TEditAddrBookFrm", &TStdDlgForm::StaticClass(), FormCreator<F>(), {},
                                 {PublishField<&F::BookLbl>("BookLbl"), PublishField<&F::BookCmbBx>("BookCmbBx"),
                                  PublishField<&F::AddrLbl>("AddrLbl"), PublishField<&F::AddrLstBx>("AddrLstBx"),
                                  PublishField<&F::HintLbl>("HintLbl"), PublishField<&F::AddrMemoLbl>("AddrMemoLbl"),
                                  PublishField<&F::AddrMemo>("AddrMemo"), PublishField<&F::NewBtn>("NewBtn"),
                                  PublishField<&F::EditBtn>("EditBtn"), PublishField<&F::DelBtn>("DelBtn"), PublishField<&F::AddBtn>("AddBtn"),
                                  PublishField<&F::EditMailListBtn>("EditMailListBtn")});
    return info;
}

void TEditAddrBookFrm::AfterFormLoad() {
    TStdDlgForm::AfterFormLoad();
    BookCmbBx->OnChange = [this](TObject*) { ShowBook(); };
    AddrLstBx->OnClick = [this](TObject*) { ShowAddress(); };
    // editing_ is read at the time of the double-click, so the handler can be set before the mode
    // is known. A picker closes with OK only when an entry is chosen; the placeholder row has none
    // and leaves the dialog open.
    AddrLstBx->OnDblClick = [this](TObject*) {
        if (editing_)
            ModifyAddress();
        else if (!Chosen().empty())
            SetModalResult(mrOK);
    };
    NewBtn->OnClick = [this](TObject*) { NewAddress(); };
    EditBtn->OnClick = [this](TObject*) { ModifyAddress(); };
    DelBtn->OnClick = [this](TObject*) { DeleteAddresses(); };
    AddBtn->OnClick = [this](TObject*) { ImportAddresses(); };
    EditMailListBtn->OnClick = [this](TObject*) { ManageAddressBooks(); };
    // Opened from the manager, the editor does not offer it again.
    EditMailListBtn->SetVisible(!AddressBooksDialogOpen());
}

void TEditAddrBookFrm::ManageAddressBooks() {
    ShowAddressBooksDialog();
    // An editor keeps its unsaved entries; a picker lists the books as they are now, the chosen one kept by name.
    if (editing_) return;
    // Read before books_ is cleared, because BookPath looks the current row up in books_. If the
    // manager deleted that book, no path below matches and start stays 0, the first book.
    const std::string chosen = BookPath();
    books_.clear();
    BookCmbBx->Items().Clear();
    // The exclusion given to Open is applied again, or the book that receives an import would turn
    // up as its own source.
    for (const std::string& path : ListAddressBooks(folder_))
        if (_stricmp(path.c_str(), excluded_.c_str()) != 0) books_.push_back(path);
    int start = 0;
    for (size_t i = 0; i < books_.size(); ++i) {
        BookCmbBx->Items().Add(AddressBookDisplayName(books_[i]));
        if (_stricmp(books_[i].c_str(), chosen.c_str()) == 0) start = static_cast<int>(i);
    }
    if (books_.empty()) BookCmbBx->Items().Add(kNoAddressBooksItem);
    BookCmbBx->SetEnabled(!books_.empty());
    // Without books row 0 is the placeholder, for which BookPath still returns an empty path.
    BookCmbBx->SetItemIndex(books_.empty() ? 0 : start);
    ShowBook();
}

// Prepares a new form as a picker. It adds to books_ and the book list without clearing them, so
// it is meant to run once per form. The books come first, then ShowBook loads the entries, and
// only then can the remembered title be looked up among them.
void TEditAddrBookFrm::Open(const std::string& folder, const std::string& book, const std::string& excluded,
                            bool several) {
    several_ = several;
    folder_ = folder;
    excluded_ = excluded;
    // EditMailListBtn is not in this group: AfterFormLoad has already settled whether it shows,
    // and a picker may offer it.
    for (TButton* button : {NewBtn, EditBtn, DelBtn, AddBtn}) button->SetVisible(false);
    SetCaption(several ? "Choose Addresses" : "Choose Address From Address Book");
    AddrLstBx->SetMultiSelect(several);
    AddrLstBx->SetExtendedSelect(several);
    AddrLstBx->SelectAllOnCtrlA = several;
    HintLbl->SetVisible(several);
    for (const std::string& path : ListAddressBooks(folder))
        if (_stricmp(path.c_str(), excluded.c_str()) != 0) books_.push_back(path);
    // Stays 0 when the remembered book is gone or excluded, so the first remaining book opens.
    int start = 0;
    for (size_t i = 0; i < books_.size(); ++i) {
        BookCmbBx->Items().Add(AddressBookDisplayName(books_[i]));
        if (_stricmp(books_[i].c_str(), book.c_str()) == 0) start = static_cast<int>(i);
    }
    if (books_.empty()) {
        BookCmbBx->Items().Add(kNoAddressBooksItem);
        BookCmbBx->SetEnabled(false);
    }
    BookCmbBx->SetItemIndex(0);
    if (!books_.empty()) BookCmbBx->SetItemIndex(start);
    ShowBook();
    // The title was stored through Narrow, so the entries' titles take the same conversion before
    // they are compared. Without a match, the first entry that ShowBook selected stays selected.
    const std::string last = Options().internal.envelopes.lastAddr;
    for (size_t i = 0; i < entries_.size(); ++i)
        if (Narrow(entries_[i].Title) == last) {
            AddrLstBx->SetItemIndex(static_cast<int32_t>(i));
            if (several) AddrLstBx->SetSelected(static_cast<int32_t>(i), true);
        }
    // Needed a second time: ShowBook filled the address box before the remembered entry was
    // selected.
    ShowAddress();
}

// An index outside books_ gives an empty path. That covers -1 for no selection and also row 0 when
// it is the placeholder, since books_ is empty then.
std::string TEditAddrBookFrm::BookPath() const {
    const int index = BookCmbBx->GetItemIndex();
    return index >= 0 && index < static_cast<int>(books_.size()) ? books_[static_cast<size_t>(index)] : std::string();
}

void TEditAddrBookFrm::ShowBook() {
    entries_.clear();
    const std::string path = BookPath();
    // Without a path entries_ stays empty and the placeholder is shown below.
    if (!path.empty()) LoadAddressBook(path, entries_);
    AddrLstBx->Items().Clear();
    for (const TEnvAddress& entry : entries_) AddrLstBx->Items().Add(Narrow(entry.Title));
    // The placeholder is a list row with no entry behind it. Code that turns rows into entries
    // therefore checks against entries_.size(), not against the number of rows.
    if (entries_.empty()) AddrLstBx->Items().Add(books_.empty() ? kNoAddressBooksItem : kNoAddressesItem);
    AddrLstBx->SetEnabled(!entries_.empty());
    if (!entries_.empty()) {
        // Both kinds of selection are set because Chosen reads GetSelected when several_ is on and
        // the item index when it is off.
        AddrLstBx->SetItemIndex(0);
        if (several_) AddrLstBx->SetSelected(0, true);
    }
    ShowAddress();
}

std::vector<TEnvAddress> TEditAddrBookFrm::Chosen() {
    std::vector<TEnvAddress> chosen;
    if (several_) {
        // Counting over entries_ instead of the list rows leaves the placeholder out and keeps the
        // result in list order.
        for (size_t i = 0; i < entries_.size(); ++i)
            if (AddrLstBx->GetSelected(static_cast<int32_t>(i))) chosen.push_back(entries_[i]);
    } else {
        const int index = AddrLstBx->GetItemIndex();
        if (index >= 0 && index < static_cast<int>(entries_.size())) chosen.push_back(entries_[static_cast<size_t>(index)]);
    }
    return chosen;
}

// Brings the address box and the buttons in line with the selection, so it has to run after each
// change of entries or selection made in code. The address shows for exactly one chosen entry;
// with none or several the box is empty and disabled. Modify needs exactly one entry, Delete at
// least one.
void TEditAddrBookFrm::ShowAddress() {
    const std::vector<TEnvAddress> chosen = entries_.empty() ? std::vector<TEnvAddress>() : Chosen();
    AddrMemo->SetText(chosen.size() == 1 ? Narrow(chosen[0].Address) : std::string());
    AddrMemo->SetEnabled(chosen.size() == 1);
    EditBtn->SetEnabled(chosen.size() == 1);
    DelBtn->SetEnabled(!chosen.empty());
    // An editor can be confirmed with nothing selected, since OK there saves the whole book, even
    // an empty one. A picker needs at least one chosen entry.
    if (TDlgButtons* row = DlgButtons())
        if (TDlgButton* ok = row->Button(dbOK)) ok->SetEnabled(editing_ || !chosen.empty());
}

void TEditAddrBookFrm::OpenForEdit(const std::string& path) {
    editing_ = true;
    several_ = true;
    // With this single path and the matching row added to the hidden book list below, BookPath and
    // ShowBook work in edit mode as they do in the picker.
    books_ = {path};
    SetCaption(Format("Edit Address Book - %s", {AddressBookDisplayName(path)}));
    AddrLstBx->SetMultiSelect(true);
    AddrLstBx->SetExtendedSelect(true);
    AddrLstBx->SelectAllOnCtrlA = true;
    // The book list's room goes to the address part.
    const int32_t shift = AddrLbl->Top() - BookLbl->Top();
    BookLbl->SetVisible(false);
    BookCmbBx->SetVisible(false);
    // The shift is taken before anything moves. With BookLbl at 10 and AddrLbl at 58 it is 48:
    // each control here rises by 48 and the form loses 48 in height. A control placed below the
    // book list has to join this group, or it stays behind.
    for (TControl* c : {static_cast<TControl*>(AddrLbl), static_cast<TControl*>(AddrLstBx),
                        static_cast<TControl*>(HintLbl), static_cast<TControl*>(AddrMemoLbl),
                        static_cast<TControl*>(AddrMemo), static_cast<TControl*>(NewBtn),
                        static_cast<TControl*>(EditBtn), static_cast<TControl*>(DelBtn),
                        static_cast<TControl*>(AddBtn), static_cast<TControl*>(EditMailListBtn)})
        c->SetTop(c->Top() - shift);
    SetClientHeight(GetClientHeight() - shift);
    BookCmbBx->Items().Add(AddressBookDisplayName(path));
    BookCmbBx->SetItemIndex(0);
    ShowBook();
}

// The list refilled from the entries, the entry of that title selected (else the item at fallback, else the last).
void TEditAddrBookFrm::ShowEntries(const std::wstring& selectTitle, int fallback) {
    AddrLstBx->Items().Clear();
    for (const TEnvAddress& entry : entries_) AddrLstBx->Items().Add(Narrow(entry.Title));
    if (entries_.empty()) AddrLstBx->Items().Add(kNoAddressesItem);
    AddrLstBx->SetEnabled(!entries_.empty());
    // The fallback is capped at the last entry: 4 with three entries left becomes 2. With no
    // entries the result is -1 and nothing gets selected.
    int select = std::min<int>(fallback, static_cast<int>(entries_.size()) - 1);
    // The search runs to the end, so of two equal titles the later one wins. Deleting and
    // importing pass an empty title, which leaves the fallback in force.
    for (size_t i = 0; i < entries_.size(); ++i)
        if (!selectTitle.empty() && entries_[i].Title == selectTitle) select = static_cast<int>(i);
    if (select >= 0) {
        AddrLstBx->SetItemIndex(select);
        if (several_) AddrLstBx->SetSelected(select, true);
    }
    ShowAddress();
}

void TEditAddrBookFrm::NewAddress() {
    std::wstring title, address;
    // The null book path makes EditAddress hide its book list; the entry goes into the book open
    // here. It stays in memory until EditAddressBook saves after OK.
    if (!EditAddress(title, address, nullptr)) return;
    entries_.push_back({title, address});
    MakeAddressTitlesUnique(entries_);
    ShowEntries(title, static_cast<int>(entries_.size()) - 1);
}

void TEditAddrBookFrm::ModifyAddress() {
    const int index = AddrLstBx->GetItemIndex();
    // The upper bound also catches the placeholder row, where index is 0 and entries_ is empty.
    if (index < 0 || index >= static_cast<int>(entries_.size())) return;
    TEnvAddress& entry = entries_[static_cast<size_t>(index)];
    // The dialog works on copies, and title and address are put back together, so Cancel leaves
    // the entry unchanged.
    std::wstring title = entry.Title, address = entry.Address;
    if (!EditAddress(title, address, nullptr)) return;
    entry = {title, address};
    MakeAddressTitlesUnique(entries_);
    ShowEntries(title, index);
}

void TEditAddrBookFrm::DeleteAddresses() {
    if (entries_.empty()) return;
    if (MsgBoxOptional(kDeleteAddresses, mkConfirmation, kDeleteAddressesQuestionId) != mrYes) return;
    // With rows 1 and 3 of five selected, kept receives 0, 2 and 4 and first is 1, so the
    // selection lands on the entry that was at row 2. If the last rows are deleted, ShowEntries
    // moves the selection to the new last entry.
    int first = -1;
    std::vector<TEnvAddress> kept;
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (AddrLstBx->GetSelected(static_cast<int32_t>(i))) {
            if (first < 0) first = static_cast<int>(i);
        } else {
            kept.push_back(entries_[i]);
        }
    }
    // Replaced only after the loop, because GetSelected goes by the old rows and entries_ must
    // match them until then.
    entries_ = std::move(kept);
    ShowEntries(std::wstring(), std::max(0, first));
}

void TEditAddrBookFrm::ImportAddresses() {
    // Numbering starts at 1 because TrackPopupMenu with TPM_RETURNCMD returns 0 when the menu is
    // closed without a choice.
    enum : UINT { kFromBook = 1, kFromCsv = 2 };
    HMENU menu = CreatePopupMenu();
    AppendMenuA(menu, MF_STRING, kFromBook, "From another &Velmoran Address Book...");
    AppendMenuA(menu, MF_STRING, kFromCsv, "From a CSV file...");
    RECT button{};
    // GetWindowRect gives screen coordinates, as TrackPopupMenu expects; left and bottom open the
    // menu just under the button.
    GetWindowRect(AddBtn->Handle(), &button);
    const UINT chosen = static_cast<UINT>(
        TrackPopupMenu(menu, TPM_RETURNCMD | TPM_LEFTALIGN, button.left, button.bottom, 0, Handle(), nullptr));
    DestroyMenu(menu);
    if (chosen == kFromBook) ImportFromBook();
    if (chosen != kFromCsv) return;
    TOpenDialog open(nullptr);
    open.Title = "Open CSV File";
    open.Filter = "Comma Separated Values Files (*.csv)|*.csv";
    open.DefaultExt = "csv";
    open.Options = OpenOption(ofHideReadOnly) | OpenOption(ofPathMustExist) | OpenOption(ofFileMustExist);
    if (open.Execute()) ImportFromCsv(open.GetFileName());
}

void TEditAddrBookFrm::ImportFromBook() {
    // The book being edited counts too, so a single book means there is no other to import from.
    if (ListAddressBooks(AddressBooksFolder()).size() <= 1) {
        MsgBox(kNoOtherAddressBook, mkInformation, mbOK);
        return;
    }
    std::vector<TEnvAddress> chosen;
    // The picker opens as a second form of this class with lists of its own, so this form's
    // entries_ stay as they are while the user chooses.
    if (!ChooseAddresses(BookPath(), chosen, true)) return;
    entries_.insert(entries_.end(), chosen.begin(), chosen.end());
    MakeAddressTitlesUnique(entries_);
    ShowEntries(std::wstring(), 0);
}

void TEditAddrBookFrm::ImportFromCsv(const std::string& fileName) {
    std::vector<TEnvAddress> imported;
    if (!ImportCsvAddresses(fileName, imported)) return;
    entries_.insert(entries_.end(), imported.begin(), imported.end());
    MakeAddressTitlesUnique(entries_);
    ShowEntries(std::wstring(), 0);
    MsgBox(Format(kImportedAddresses, {static_cast<int32_t>(imported.size())}), mkInformation, mbOK);
}

bool EditAddressBook(const std::string& path) {
    RegisterClassList({&TEditAddrBookFrm::StaticClass(), &TLabel::StaticClass(), &TComboBox::StaticClass(),
                       &TListBox::StaticClass(), &TMemo::StaticClass(), &TButton::StaticClass()});
    std::unique_ptr<TEditAddrBookFrm> form(NewForm<TEditAddrBookFrm>(nullptr));
    form->OpenForEdit(path);
    if (form->ShowModal() != mrOK) return false;
    // Reached only after OK. On Cancel, entries added, changed, deleted or imported vanish with
    // the form and the file is not written.
    SaveAddressBook(path, form->Entries());
    return true;
}

bool ChooseAddresses(const std::string& excluded, std::vector<TEnvAddress>& result, bool several) {
    RegisterClassList({&TEditAddrBookFrm::StaticClass(), &TLabel::StaticClass(), &TComboBox::StaticClass(),
                       &TListBox::StaticClass(), &TMemo::StaticClass(), &TButton::StaticClass()});
    std::unique_ptr<TEditAddrBookFrm> form(NewForm<TEditAddrBookFrm>(nullptr));
    // A reference into the options, so the assignments after OK change the stored settings
    // themselves.
    TEnvelopeOptions& remembered = Options().internal.envelopes;
    form->Open(AddressBooksFolder(), remembered.lastAddrBook, excluded, several);
    if (form->ShowModal() != mrOK) return false;
    // Taken while the form still exists, since Chosen reads the selection from its list box. On
    // Cancel the caller's result is left as it was.
    result = form->Chosen();
    remembered.lastAddrBook = form->BookPath();
    // After a choice of several entries the title remembered earlier stays.
    if (result.size() == 1) remembered.lastAddr = Narrow(result[0].Title);
    return true;
}
