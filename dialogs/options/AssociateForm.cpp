/*
 * Shows which file extensions belong to the program and lets the user add or remove one through
 * the shell services. Fill reads the recorded extensions from the registry, keeps those whose
 * system class is still the program's, and offers the remaining candidates in the combo box. Both
 * buttons follow the same path: check the service, check the administrator rights, ask for
 * confirmation, call the service, then run Fill again so that the lists show what the registry now
 * holds. If the user agrees to an elevated restart, the form closes and ElevationRequested carries
 * that to the caller.
 */
#include "dialogs/options/AssociateForm.h"

#include <windows.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>

#include "dialogs/format/FormatFormClasses.h"
#include "dialogs/options/ShellOptionsServices.h"
#include "foundation/Seam.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/numbers/Format.h"
#include "framework/components/ClassRegistry.h"
#include "framework/controls/Buttons.h"
#include "framework/controls/ComboBox.h"
#include "framework/controls/ListBox.h"

namespace {

// Must stay in lower case: CandidateExtensions lowers only the other side of the comparison. The
// order here is the order in which they are added to the combo box.
const char* const kCandidates[] = {"vdpr", "cod", "doc", "docx", "dot", "rtf", "txt", "wri"};
constexpr char kInternalKey[] = "Software\\Velmoran Word Processor\\Internal";
constexpr char kOurClassMark[] = "Velmoran.";

std::string Lower(std::string s) {
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // a plain char above 127 can have.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Text of only spaces and tabs gives an empty string; past that check find_last_not_of is sure to
// find a character.
std::string Trimmed(const std::string& s) {
    const size_t first = s.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

// Reads a text value in two calls, the first for its size and the second for its bytes. A null
// value name means the key's default value. A missing key, another type or a failed read all give
// an empty string, so callers cannot tell these apart.
std::string ReadDefaultValue(HKEY root, const std::string& key, const char* value) {
    HKEY opened = nullptr;
    if (RegOpenKeyExA(root, key.c_str(), 0, KEY_READ, &opened) != ERROR_SUCCESS) return {};
    DWORD type = 0, size = 0;
    std::string text;
    if (RegQueryValueExA(opened, value, nullptr, &type, nullptr, &size) == ERROR_SUCCESS &&
        (type == REG_SZ || type == REG_EXPAND_SZ) && size > 0) {
        text.resize(size);
        if (RegQueryValueExA(opened, value, nullptr, &type, reinterpret_cast<BYTE*>(text.data()), &size) ==
            ERROR_SUCCESS) {
            text.resize(std::min<size_t>(size, text.size()));
            // The registry's size counts a stored terminating zero, but the zero may be absent.
            // Cutting at the first zero handles both: "Velmoran.doc" read as 13 bytes ends up 12
            // long.
            text.resize(std::strlen(text.c_str()));
        } else {
            text.clear();
        }
    }
    RegCloseKey(opened);
    return text;
}

int Confirm(const std::string& text) {
    return MsgBox(text, mkConfirmation, mbYes | mbNo);
}

}  // namespace

// For "doc .rtf  txt" the pieces are "doc", ".rtf", an empty one between the two spaces, and
// "txt"; the result is doc, rtf, txt when the check accepts them. A null check keeps every piece
// that isn't empty.
std::vector<std::string> AssociatedExtensions(const std::string& fileAssoc,
                                              bool (*isOurs)(const std::string& extension)) {
    std::vector<std::string> found;
    size_t at = 0;
    while (at < fileAssoc.size()) {
        // After the last space find gives npos, which min turns into the end of the text, so the
        // last piece is taken and the loop ends.
        const size_t end = std::min(fileAssoc.find(' ', at), fileAssoc.size());
        std::string extension = fileAssoc.substr(at, end - at);
        at = end + 1;
        extension.erase(std::remove(extension.begin(), extension.end(), '.'), extension.end());
        if (extension.empty() || (isOurs && !isOurs(extension))) continue;
        found.push_back(extension);
    }
    return found;
}

// The mark may stand anywhere in the class name, and its case matters. An extension without a
// class reads as empty and so is not the program's.
bool IsVelmoranClass(const std::string& extension) {
    return ReadDefaultValue(HKEY_CLASSES_ROOT, "." + extension, nullptr).find(kOurClassMark) != std::string::npos;
}

std::string ReadFileAssocValue() {
    return ReadDefaultValue(HKEY_CURRENT_USER, kInternalKey, "FileAssoc");
}

// A recorded "DOC" removes the candidate "doc", so one extension isn't offered under two
// spellings.
std::vector<std::string> CandidateExtensions(const std::vector<std::string>& associated) {
    std::vector<std::string> left;
    for (const char* candidate : kCandidates) {
        const bool listed = std::any_of(associated.begin(), associated.end(),
                                        [&](const std::string& e) { return Lower(e) == candidate; });
        if (!listed) left.push_back(candidate);
    }
    return left;
}

const TClassInfo& TAssociateForm::StaticClass() {
    using F = TAssociateForm;
    static const TClassInfo info("TAssociateForm", &TFormEx::StaticClass(), FormCreator<F>(), {},
                                 {PublishField<&F::CmbBx>("CmbBx"), PublishField<&F::AssocBtn>("AssocBtn"),
                                  PublishField<&F::LstBx>("LstBx"), PublishField<&F::UnAssocBtn>("UnAssocBtn")});
    return info;
}

TAssociateForm::TAssociateForm(TComponent* owner) : TFormEx(owner) {}

void TAssociateForm::AfterFormLoad() {
    TFormEx::AfterFormLoad();
    LstBx->SetSorted(true);
    AssocBtn->OnClick = [this](TObject*) { AssocBtnClick(); };
    UnAssocBtn->OnClick = [this](TObject*) { UnAssocBtnClick(); };
    // The button of the box being used answers Enter.
    CmbBx->OnEnter = [this](TObject*) {
        // The other button's default is cleared in the same step, so that Enter has one target.
        AssocBtn->SetDefault(true);
        UnAssocBtn->SetDefault(false);
    };
    LstBx->OnEnter = [this](TObject*) {
        UnAssocBtn->SetDefault(true);
        AssocBtn->SetDefault(false);
    };
}

// Safe to repeat: both lists are emptied before they are filled. Runs once before the dialog is
// shown and again after each successful change.
void TAssociateForm::Fill() {
    const std::vector<std::string> associated = AssociatedExtensions(ReadFileAssocValue(), IsVelmoranClass);
    LstBx->Items().Clear();
    for (const std::string& e : associated) LstBx->Items().Add(e);
    LstBx->SetItemIndex(associated.empty() ? -1 : 0);
    const TShellOptionsServices& s = Answers<TShellOptionsServices>();
    LstBx->SetEnabled(!associated.empty());
    // Removing needs both an entry to remove and a service to do it; adding needs only the
    // service.
    UnAssocBtn->SetEnabled(!associated.empty() && s.dissociate);
    AssocBtn->SetEnabled(s.associate != nullptr);
    // Text the user has typed is saved before the combo box is refilled and put back afterwards,
    // so removing one extension doesn't lose another being entered.
    const std::string typed = CmbBx->GetCaption();
    CmbBx->Items().Clear();
    for (const std::string& e : CandidateExtensions(associated)) CmbBx->Items().Add(e);
    CmbBx->SetText(typed);
}

bool TAssociateForm::MayChangeAssociations() {
    const TShellOptionsServices& s = Answers<TShellOptionsServices>();
    // Without a service to ask, the rights count as sufficient.
    if (!s.elevated || s.elevated()) return true;
    if (Confirm("In order to perform this operation, Velmoran has to be launched with a full administrator "
                      "access token.\rWould you like to restart Velmoran with a full administrator access token "
                      "so that this operation could be performed?") == mrYes) {
        ElevationRequested = true;
        // Ends the modal dialog. The result is false for either answer, so the calling button
        // stops without touching the associations.
        SetModalResult(mrCancel);
    }
    return false;
}

void TAssociateForm::AssocBtnClick() {
    const TShellOptionsServices& s = Answers<TShellOptionsServices>();
    if (!s.associate || !MayChangeAssociations()) return;
    std::string extension = Trimmed(CmbBx->GetCaption());
    // ".docx" becomes "docx", and a lone "." becomes empty and gets the error message below.
    extension.erase(std::remove(extension.begin(), extension.end(), '.'), extension.end());
    if (extension.empty()) {
        MsgBoxError("Please specify file extension.");
    } else if (Confirm(Format("Are you sure that you want Velmoran to be the default application for files "
                                    "with the \"%s\" extension?",
                                    {extension})) == mrYes &&
               s.associate(extension)) {
        // The text is cleared before Fill, which would otherwise restore it. If the service
        // returns false, the text and the lists stay as they are and no completion is reported.
        CmbBx->SetText("");
        Fill();
        MsgBoxInfo(Format("File association complete. Velmoran is now the default application for files with "
                          "\"%s\" extension.",
                          {extension}));
    }
    // Focus returns to the box only while the dialog stays open.
    if (ModalResult() == mrNone) CmbBx->SetFocus();
}

void TAssociateForm::UnAssocBtnClick() {
    const TShellOptionsServices& s = Answers<TShellOptionsServices>();
    // Taken as a copy, since Fill empties the list before the closing message uses the text.
    const std::string extension = LstBx->GetSelectedText();
    if (!s.dissociate || extension.empty() || !MayChangeAssociations()) return;
    if (Confirm(Format("Are you sure that you want Velmoran to dissociate itself from files with \"%s\" "
                             "extension?",
                             {extension})) == mrYes &&
        s.dissociate(extension)) {
        Fill();
        MsgBoxInfo(Format("Operation complete. Velmoran is no longer associated with \"%s\" files.", {extension}));
    }
    // Removing the last extension makes Fill disable the list, and a disabled control can't take
    // the focus.
    if (ModalResult() == mrNone && LstBx->Enabled()) LstBx->SetFocus();
}

bool ShowFileAssociationsDialog() {
    RegisterFormatFormClasses();
    RegisterClassList({&TAssociateForm::StaticClass()});
    std::unique_ptr<TAssociateForm> form(NewForm<TAssociateForm>(nullptr));
    form->Fill();
    form->ShowModal();
    // The modal result isn't used: associations are changed as the buttons are pressed, so closing
    // the dialog has nothing left to confirm or undo.
    return form->ElevationRequested;
}
