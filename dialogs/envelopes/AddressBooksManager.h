// "Address Books": the books of the address-book folder, made, edited and deleted.
#pragma once
#include <string>
#include <vector>

#include "framework/dialogs/FormEx.h"

class TButton;
class TEdit;
class TLabel;
class TListBox;

class TManageAddrBookFrm : public TFormEx {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TManageAddrBookFrm(TComponent* owner) : TFormEx(owner) {}

    void AfterFormLoad() override;
    void Dispatch(TMessage& message) override;
    // The folder (made when missing) and its books by name, the selection kept by name, else the first.
    void Refresh(const std::string& folder);
    void NewBook();
    void EditBook();
    // After the question, into the recycle bin; the selection stays at the same place (or the last book).
    void DeleteBook();
    std::string SelectedBook() const;

    TEdit* FldrEdt = nullptr;
    TButton* ViewBtn = nullptr;
    TListBox* AvailLstBx = nullptr;
    TButton* NewBtn = nullptr;
    TButton* EditBtn = nullptr;
    TButton* DelBtn = nullptr;
    TButton* CloseBtn = nullptr;

private:
    void SelectAt(int index);

    std::string folder_;
    std::vector<std::string> books_;
};

// The first free "My Address Book n.txt" of the folder, n from 1.
std::string FirstFreeBookName(const std::string& folder);
// Whether a path chosen for a new book lies directly in the address-book folder (letter case aside).
bool InAddressBooksFolder(const std::string& path, const std::string& folder);

// Runs the manager modally (command 5105, and the envelope dialog when there is no book yet).
void ShowAddressBooksDialog();
bool AddressBooksDialogOpen();

extern const char kDeleteAddressBook[];
extern const char kBooksBelongInFolder[];
