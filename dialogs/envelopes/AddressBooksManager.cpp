/*
 * Lists the address books of one folder in a modal dialog and lets the user create, edit or delete
 * them. The files on disk decide what is shown: after each of these operations, and when the
 * program becomes active again, Refresh reads the folder anew and rebuilds books_ and the list
 * together, so row i stands for books_[i]. ShowAddressBooksDialog calls Refresh before showing the
 * form, which also gives the handlers their folder. A flag shared with the address form tells it
 * whether a manager is already open.
 */
#include "dialogs/envelopes/AddressBooksManager.h"

#include <windows.h>

#include <algorithm>
#include <memory>

#include "dialogs/envelopes/AddressBookPicker.h"
#include "foundation/HelpTopics.h"
#include "foundation/files/Files.h"
#include "foundation/files/ProgramFolders.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/numbers/Format.h"
#include "foundation/program/Processes.h"
#include "framework/FrameworkMessages.h"
#include "framework/components/ClassRegistry.h"
#include "framework/controls/Buttons.h"
#include "framework/controls/Edit.h"
#include "framework/controls/Label.h"
#include "framework/controls/ListBox.h"
#include "framework/dialogs/CommonDialogs.h"
#include "framework/dialogs/DialogHelp.h"

const char kDeleteAddressBook[] = "Are you sure that you want to delete the selected Address Book?";
const char kBooksBelongInFolder[] = "All Address Books should be saved to their assigned folder:\r\"%s\"";

namespace {

bool gManagerOpen = false;

// Lets "D:\Books\" and "D:\Books" compare as equal, and lets callers append exactly one separator.
std::string WithoutTrailingBackslash(std::string path) {
    while (!path.empty() && path.back() == '\\') path.pop_back();
    return path;
}

}  // namespace

std::string FirstFreeBookName(const std::string& folder) {
    for (int n = 1;; ++n) {
        const std::string name = Format("My Address Book %d.txt", {n});
        // A file or a folder of that name makes the number taken: with 1 and 3 in use the answer
        // is 2. In a folder that does not exist the first number is free.
        if (GetFileAttributesA((WithoutTrailingBackslash(folder) + "\\" + name).c_str()) == INVALID_FILE_ATTRIBUTES)
            return name;
    }
}

bool InAddressBooksFolder(const std::string& path, const std::string& folder) {
    const size_t slash = path.find_last_of('\\');
    if (slash == std::string::npos) return false;
    // The whole part before the last backslash must match. For the folder "D:\Books",
    // "D:\Books\A.txt" passes and "D:\Books\Old\A.txt" does not.
    return _stricmp(path.substr(0, slash).c_str(), WithoutTrailingBackslash(folder).c_str()) == 0;
}

const TClassInfo& TManageAddrBookFrm::StaticClass() {
    using F = TManageAddrBookFrm;
    static const TClassInfo info("TManageAddrBookFrm", &TFormEx::StaticClass(), FormCreator<F>(), {},
                                 {PublishField<&F::FldrEdt>("FldrEdt"), PublishField<&F::ViewBtn>("ViewBtn"),
                                  PublishField<&F::AvailLstBx>("AvailLstBx"), PublishField<&F::NewBtn>("NewBtn"),
                                  PublishField<&F::EditBtn>("EditBtn"), PublishField<&F::DelBtn>("DelBtn"),
                                  PublishField<&F::CloseBtn>("CloseBtn")});
    return info;
}

void TManageAddrBookFrm::AfterFormLoad() {
    TFormEx::AfterFormLoad();
    SetHelpContext(kHelpAddressBooks);
    ViewBtn->OnClick = [this](TObject*) {
        ForceFolder(folder_);
        ShellOpen(folder_);
    };
    NewBtn->OnClick = [this](TObject*) { NewBook(); };
    EditBtn->OnClick = [this](TObject*) { EditBook(); };
    DelBtn->OnClick = [this](TObject*) { DeleteBook(); };
    AvailLstBx->OnDblClick = [this](TObject*) { EditBook(); };
}

// Books made or deleted in another program show when the user comes back.
void TManageAddrBookFrm::Dispatch(TMessage& message) {
    TFormEx::Dispatch(message);
    // wParam is nonzero when the program gains activation and zero when it loses it. folder_ is
    // empty until Refresh has been given a folder, and until then there is nothing to reread.
    if (message.msg == WM_ACTIVATEAPP && message.wParam && !folder_.empty()) Refresh(folder_);
}

void TManageAddrBookFrm::Refresh(const std::string& folder) {
    folder_ = folder;
    FldrEdt->SetText(folder);
    // Fails without effect when the folder exists. It makes the last level only, so the parent
    // folder has to be there.
    CreateDirectoryA(folder.c_str(), nullptr);
    // Read before books_ is replaced, since SelectedBook pairs the list's current row with the old
    // paths.
    const std::string kept = SelectedBook();
    books_ = ListAddressBooks(folder);
    AvailLstBx->Items().Clear();
    for (const std::string& book : books_) AvailLstBx->Items().Add(AddressBookDisplayName(book));
    if (books_.empty()) AvailLstBx->Items().Add(kNoAddressBooksItem);
    AvailLstBx->SetEnabled(!books_.empty());
    EditBtn->SetEnabled(!books_.empty());
    DelBtn->SetEnabled(!books_.empty());
    int select = books_.empty() ? -1 : 0;
    for (size_t i = 0; i < books_.size(); ++i)
        if (_stricmp(books_[i].c_str(), kept.c_str()) == 0) select = static_cast<int>(i);
    AvailLstBx->SetItemIndex(select);
}

std::string TManageAddrBookFrm::SelectedBook() const {
    const int index = AvailLstBx->GetItemIndex();
    return index >= 0 && index < static_cast<int>(books_.size()) ? books_[static_cast<size_t>(index)] : std::string();
}

void TManageAddrBookFrm::SelectAt(int index) {
    // Without books the upper bound below would be -1, under the lower bound of 0, which
    // std::clamp does not permit.
    if (books_.empty()) return;
    AvailLstBx->SetItemIndex(std::clamp(index, 0, static_cast<int>(books_.size()) - 1));
}

void TManageAddrBookFrm::NewBook() {
    TSaveDialog dialog(nullptr);
    dialog.Title = "Create New Address Book";
    dialog.Filter = "Text Files (*.txt)|*.txt";
    dialog.DefaultExt = "txt";
    dialog.Options = OpenOption(ofOverwritePrompt) | OpenOption(ofPathMustExist) | OpenOption(ofHideReadOnly);
    dialog.SetInitialDir(folder_);
    dialog.SetFileName(FirstFreeBookName(folder_));
    // Asks again until the path lies in the book folder or the user cancels.
    for (;;) {
        if (!dialog.Execute()) return;
        std::string path = dialog.GetFileName();
        // A dot followed by a backslash belongs to a folder: "D:\v1.2\Friends" gets ".txt"
        // appended. Another extension is kept in front, so "Friends.csv" becomes
        // "Friends.csv.txt"; the list finds "*.txt" files only.
        const size_t dot = path.find_last_of('.');
        if (dot == std::string::npos || path.find('\\', dot) != std::string::npos ||
            _stricmp(path.c_str() + dot, ".txt") != 0)
            path += ".txt";
        if (InAddressBooksFolder(path, folder_)) {
            SaveAddressBook(path, {});
            Refresh(folder_);
            // Refresh keeps the earlier selection, so the new book is looked up by its path and
            // selected afterwards.
            for (size_t i = 0; i < books_.size(); ++i)
                if (_stricmp(books_[i].c_str(), path.c_str()) == 0) SelectAt(static_cast<int>(i));
            return;
        }
        MsgBox(Format(kBooksBelongInFolder, {folder_}), mkInformation, mbOK);
        dialog.SetInitialDir(folder_);
    }
}

void TManageAddrBookFrm::EditBook() {
    const std::string book = SelectedBook();
    if (book.empty()) return;
    EditAddressBook(book);
    Refresh(folder_);
}

void TManageAddrBookFrm::DeleteBook() {
    const std::string book = SelectedBook();
    if (book.empty()) return;
    if (MsgBox(kDeleteAddressBook, mkConfirmation, mbYes | mbNo) != mrYes) return;
    // The row is noted first, then the selection is cleared so that Refresh has no earlier book to
    // keep. Deleting row 2 of three books leaves two, and SelectAt turns 2 into row 1.
    const int at = AvailLstBx->GetItemIndex();
    MoveToRecycleBin(book);
    AvailLstBx->SetItemIndex(-1);
    Refresh(folder_);
    SelectAt(at);
}

bool AddressBooksDialogOpen() {
    return gManagerOpen;
}

void ShowAddressBooksDialog() {
    RegisterClassList({&TManageAddrBookFrm::StaticClass(), &TLabel::StaticClass(), &TEdit::StaticClass(),
                       &TListBox::StaticClass(), &TButton::StaticClass()});
    std::unique_ptr<TManageAddrBookFrm> form(NewForm<TManageAddrBookFrm>(nullptr));
    form->Refresh(AddressBooksFolder());
    // The earlier value is put back instead of false, so a manager opened while another is up
    // leaves the flag set for the outer one.
    const bool wasOpen = gManagerOpen;
    gManagerOpen = true;
    form->ShowModal();
    gManagerOpen = wasOpen;
}
