// The address books' editor and picker: the books of the address-book folder, one shown at a time, its entries by
// title with the chosen entry's address beside them. Picking chooses entries for the envelope dialog; editing
// adds, modifies and deletes the entries of one book, saved on OK.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "framework/dialogs/FormEx.h"
#include "print/AddressBook.h"

class TButton;
class TComboBox;
class TLabel;
class TListBox;
class TMemo;

// The program's folder in the user's documents + "Address Books"; empty when there is no such folder.
std::string AddressBooksFolder();
// Every "*.txt" file in the folder and its subfolders, sorted by display name (file name without folder and
// extension).
std::vector<std::string> ListAddressBooks(const std::string& folder);
std::string AddressBookDisplayName(const std::string& path);

// True when the folder holds a book; otherwise the user is offered the Address Books manager (and the answer stays
// false).
bool EnsureAddressBooks();
// The picker: the books but `excluded`, starting with the last book picked from, the last address picked
// alone selected. On OK the chosen entries replace `result` in list order and the choice is remembered.
bool ChooseAddresses(const std::string& excluded, std::vector<TEnvAddress>& result, bool several);
// The editor on one book, saved on OK; false when cancelled.
bool EditAddressBook(const std::string& path);

class TEditAddrBookFrm : public TStdDlgForm {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TEditAddrBookFrm(TComponent* owner) : TStdDlgForm(owner) {}

    void AfterFormLoad() override;
    void Open(const std::string& folder, const std::string& book, const std::string& excluded, bool several);
    // Edit mode: the one book, several addresses selectable, New, Modify and Delete.
    void OpenForEdit(const std::string& path);
    void NewAddress();
    void ModifyAddress();
    void DeleteAddresses();
    // The "Import Addresses" menu: another book's chosen addresses, or a CSV file's.
    void ImportAddresses();
    void ImportFromBook();
    // Appends the file's addresses and says how many came.
    void ImportFromCsv(const std::string& fileName);
    // The entries as the list shows them (edit mode saves these).
    const std::vector<TEnvAddress>& Entries() const { return entries_; }
    // Loads the book chosen in the list into the address list.
    void ShowBook();
    void ShowAddress();
    // The chosen entries in list order.
    std::vector<TEnvAddress> Chosen();
    std::string BookPath() const;

    TLabel* BookLbl = nullptr;
    TComboBox* BookCmbBx = nullptr;
    TLabel* AddrLbl = nullptr;
    TListBox* AddrLstBx = nullptr;
    TLabel* HintLbl = nullptr;
    TLabel* AddrMemoLbl = nullptr;
    TMemo* AddrMemo = nullptr;
    TButton* NewBtn = nullptr;
    TButton* EditBtn = nullptr;
    TButton* DelBtn = nullptr;
    TButton* AddBtn = nullptr;
    TButton* EditMailListBtn = nullptr;
    // "&Manage Address Books...": the manager, then the books and the chosen book's addresses again.
    void ManageAddressBooks();

private:
    void ShowEntries(const std::wstring& selectTitle, int fallback);

    std::vector<std::string> books_;
    std::vector<TEnvAddress> entries_;
    std::string folder_, excluded_;
    bool several_ = false;
    bool editing_ = false;
};

extern const char kNoAddressBooks[];
extern const char kNoAddressBooksItem[];
extern const char kNoAddressesItem[];
extern const char kDeleteAddresses[];
// The optional question before addresses are deleted.
constexpr uint8_t kDeleteAddressesQuestionId = 21;
extern const char kNoOtherAddressBook[];
extern const char kImportedAddresses[];
