#include "dialogs/envelopes/AddressBookPicker.h"

#include <algorithm>
#include <memory>

#include "foundation/files/Files.h"
#include "foundation/files/ProgramFolders.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/settings/Options.h"
#include "foundation/strings/CodePages.h"
#include "foundation/strings/CompareLocale.h"
#include "foundation/strings/StringList.h"
#include "framework/components/ClassRegistry.h"
#include "framework/controls/ComboBox.h"
#include "framework/controls/Edit.h"
#include "framework/controls/Label.h"
#include "framework/controls/ListBox.h"
#include "framework/dialogs/DlgButtons.h"

const char kNoAddressBooks[] = "No address books are currently available.";
const char kNoAddressBooksItem[] = "(No Address Books available)";
const char kNoAddressesItem[] = "(No Addresses in this Address Book)";

namespace {

std::string Narrow(const std::wstring& text) {
    return WideToCodePage(text, DefaultCodePage());
}

}  // namespace

std::string AddressBooksFolder() {
    std::string folder = GetAppFolder(kAppFolderDocuments);
    if (folder.empty()) return {};
    AddTrailingBackslash(folder);
    return folder + "Address Books";
}

std::string AddressBookDisplayName(const std::string& path) {
    std::string name = ExtractFileName(path);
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
    std::stable_sort(books.begin(), books.end(), [](const std::string& a, const std::string& b) {
        return CompareTextLoc(AddressBookDisplayName(a), AddressBookDisplayName(b)) < 0;
    });
    return books;
}

bool EnsureAddressBooks() {
    if (!ListAddressBooks(AddressBooksFolder()).empty()) return true;
    MsgBox(kNoAddressBooks, mkInformation, mbOK);
    return false;
}

const TClassInfo& TEditAddrBookFrm::StaticClass() {
    using F = TEditAddrBookFrm;
    static const TClassInfo info("TEditAddrBookFrm", &TStdDlgForm::StaticClass(), FormCreator<F>(), {},
                                 {PublishField<&F::BookLbl>("BookLbl"), PublishField<&F::BookCmbBx>("BookCmbBx"),
                                  PublishField<&F::AddrLbl>("AddrLbl"), PublishField<&F::AddrLstBx>("AddrLstBx"),
                                  PublishField<&F::HintLbl>("HintLbl"), PublishField<&F::AddrMemoLbl>("AddrMemoLbl"),
                                  PublishField<&F::AddrMemo>("AddrMemo")});
    return info;
}

void TEditAddrBookFrm::AfterFormLoad() {
    TStdDlgForm::AfterFormLoad();
    BookCmbBx->OnChange = [this](TObject*) { ShowBook(); };
    AddrLstBx->OnClick = [this](TObject*) { ShowAddress(); };
    AddrLstBx->OnDblClick = [this](TObject*) {
        if (!Chosen().empty()) SetModalResult(mrOK);
    };
}

void TEditAddrBookFrm::Open(const std::string& folder, const std::string& book, const std::string& excluded,
                            bool several) {
    several_ = several;
    SetCaption(several ? "Choose Addresses" : "Choose Address From Address Book");
    AddrLstBx->SetMultiSelect(several);
    AddrLstBx->SetExtendedSelect(several);
    AddrLstBx->SelectAllOnCtrlA = several;
    HintLbl->SetVisible(several);
    for (const std::string& path : ListAddressBooks(folder))
        if (_stricmp(path.c_str(), excluded.c_str()) != 0) books_.push_back(path);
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
    const std::string last = Options().internal.envelopes.lastAddr;
    for (size_t i = 0; i < entries_.size(); ++i)
        if (Narrow(entries_[i].Title) == last) {
            AddrLstBx->SetItemIndex(static_cast<int32_t>(i));
            if (several) AddrLstBx->SetSelected(static_cast<int32_t>(i), true);
        }
    ShowAddress();
}

std::string TEditAddrBookFrm::BookPath() const {
    const int index = BookCmbBx->GetItemIndex();
    return index >= 0 && index < static_cast<int>(books_.size()) ? books_[static_cast<size_t>(index)] : std::string();
}

void TEditAddrBookFrm::ShowBook() {
    entries_.clear();
    const std::string path = BookPath();
    if (!path.empty()) LoadAddressBook(path, entries_);
    AddrLstBx->Items().Clear();
    for (const TEnvAddress& entry : entries_) AddrLstBx->Items().Add(Narrow(entry.Title));
    if (entries_.empty()) AddrLstBx->Items().Add(books_.empty() ? kNoAddressBooksItem : kNoAddressesItem);
    AddrLstBx->SetEnabled(!entries_.empty());
    if (!entries_.empty()) {
        AddrLstBx->SetItemIndex(0);
        if (several_) AddrLstBx->SetSelected(0, true);
    }
    ShowAddress();
}

std::vector<TEnvAddress> TEditAddrBookFrm::Chosen() {
    std::vector<TEnvAddress> chosen;
    if (several_) {
        for (size_t i = 0; i < entries_.size(); ++i)
            if (AddrLstBx->GetSelected(static_cast<int32_t>(i))) chosen.push_back(entries_[i]);
    } else {
        const int index = AddrLstBx->GetItemIndex();
        if (index >= 0 && index < static_cast<int>(entries_.size())) chosen.push_back(entries_[static_cast<size_t>(index)]);
    }
    return chosen;
}

void TEditAddrBookFrm::ShowAddress() {
    const std::vector<TEnvAddress> chosen = entries_.empty() ? std::vector<TEnvAddress>() : Chosen();
    AddrMemo->SetText(chosen.size() == 1 ? Narrow(chosen[0].Address) : std::string());
    AddrMemo->SetEnabled(chosen.size() == 1);
    if (TDlgButtons* row = DlgButtons())
        if (TDlgButton* ok = row->Button(dbOK)) ok->SetEnabled(!chosen.empty());
}

bool ChooseAddresses(const std::string& excluded, std::vector<TEnvAddress>& result, bool several) {
    RegisterClassList({&TEditAddrBookFrm::StaticClass(), &TLabel::StaticClass(), &TComboBox::StaticClass(),
                       &TListBox::StaticClass(), &TMemo::StaticClass()});
    std::unique_ptr<TEditAddrBookFrm> form(NewForm<TEditAddrBookFrm>(nullptr));
    TEnvelopeOptions& remembered = Options().internal.envelopes;
    form->Open(AddressBooksFolder(), remembered.lastAddrBook, excluded, several);
    if (form->ShowModal() != mrOK) return false;
    result = form->Chosen();
    remembered.lastAddrBook = form->BookPath();
    if (result.size() == 1) remembered.lastAddr = Narrow(result[0].Title);
    return true;
}
