// The dictionaries dialog. Every action writes at once (a description, a dictionary file, an uninstall); the
// backup begun before the dialog shows is what Cancel, here or in the Options dialog, puts back.
#include "dialogs/options/SpellcheckEditForm.h"

#include <windows.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "dialogs/format/FormatFormClasses.h"
#include "foundation/Seam.h"
#include "foundation/files/Files.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/strings/CompareLocale.h"
#include "framework/components/ClassRegistry.h"
#include "framework/controls/Buttons.h"
#include "framework/controls/ListBox.h"
#include "framework/dialogs/CommonDialogs.h"
#include "framework/dialogs/DlgButtons.h"
#include "tools/LanguageManager.h"
#include "tools/spelling/SpellcheckManager.h"
#include "tools/spelling/Spellchecker.h"
#include "tools/spelling/SpellcheckerBackup.h"
#include "tools/spelling/UserDictionaries.h"

namespace {

// Each entry is a label and its patterns split by a bar, with semicolons between the patterns of
// one entry.
constexpr const char* kSpellDictionaryFilter = "Dictionaries (*.tlx;*.dic;*.txt)|*.tlx;*.dic;*.txt|All Files (*.*)|*.*";

// Replaces the first "%s" only, and returns a format without one unchanged. This is plain text
// replacement, not printf, so a percent sign in a name or folder is copied as it stands.
std::string FillSpellText(const char* format, const std::string& text) {
    std::string s = format;
    const size_t at = s.find("%s");
    if (at != std::string::npos) s.replace(at, 2, text);
    return s;
}

// The name a spellchecker is listed by: its language's name when the language manager knows the language.
std::string SpellcheckerListName(TSpellchecker& s) {
    // The language list keeps each language number in the object slot of its entry, which is why
    // the number is cast to a pointer for the search. An unread spellchecker, or a language not in
    // that list, falls through to the description's file name without its extension.
    if (s.Initialised() && LangManager().Languages().IndexOfObject(reinterpret_cast<void*>(
                               static_cast<intptr_t>(s.Language()))) >= 0)
        return LangManager().GetLanguageName(static_cast<int32_t>(s.Language()));
    return RemoveFileExt(ExtractFileName(s.DescriptionPath()));
}

// Takes the trailing backslash off for display. A drive root such as "C:\" is exactly three
// characters long and keeps it, because "C:" alone means the current folder of that drive.
std::string SpellFolderShown(std::string folder) {
    if (folder.size() > 3 && folder.back() == '\\') folder.pop_back();
    return folder;
}

// Leaves the control untouched when the rows already match, because clearing a list box loses its
// selection and scroll position. The counts are compared first, so items[i] is never read past its
// end.
void SetSpellListItems(TListBox& list, const std::vector<std::string>& items) {
    bool same = list.Items().Count() == static_cast<int>(items.size());
    for (int i = 0; same && i < list.Items().Count(); ++i) same = SameTextLoc(list.Items()[i], items[i]);
    if (same) return;
    list.Items().Clear();
    for (const std::string& item : items) list.Items().Add(item);
}

// Keeps the order of the paths, so a row number in the list box is also the index of that lexicon
// in the spellchecker. userDictionary_ depends on this.
std::vector<std::string> LexiconFileNames(const TStringList& paths) {
    std::vector<std::string> names;
    for (int i = 0; i < paths.Count(); ++i) names.push_back(ExtractFileName(paths[i]));
    return names;
}

}  // namespace

const TClassInfo& TSpellcheckEditForm::StaticClass() {
    using F = TSpellcheckEditForm;
    static const TClassInfo info(
        "TSpellcheckEditForm", &TFormatDlgForm::StaticClass(), FormCreator<F>(), {},
        {PublishField<&F::SystemLstBx>("SystemLstBx"), PublishField<&F::UninstallBtn>("UninstallBtn"),
         PublishField<&F::UsrLexLstBx>("UsrLexLstBx"), PublishField<&F::AddUsrLexBtn>("AddUsrLexBtn"),
         PublishField<&F::RmvUsrLexBtn>("RmvUsrLexBtn"), PublishField<&F::NewUsrLexBtn>("NewUsrLexBtn"),
         PublishField<&F::EdtLexBtn>("EdtLexBtn"), PublishField<&F::MainLexLstBx>("MainLexLstBx")});
    return info;
}

TSpellcheckEditForm::TSpellcheckEditForm(TComponent* owner) : TFormatDlgForm(owner) {}

// The handlers are attached here and not in the constructor because the control pointers are still
// null there. They are dereferenced without a test, so the base class's load step has to come
// first.
void TSpellcheckEditForm::AfterFormLoad() {
    TFormatDlgForm::AfterFormLoad();
    SystemLstBx->OnClick = [this](TObject*) { SystemLstBxClick(); };
    UninstallBtn->OnClick = [this](TObject*) { UninstallBtnClick(); };
    UsrLexLstBx->OnClick = [this](TObject*) { UsrLexLstBxClick(); };
    AddUsrLexBtn->OnClick = [this](TObject*) { AddUsrLexBtnClick(); };
    RmvUsrLexBtn->OnClick = [this](TObject*) { RmvUsrLexBtnClick(); };
    NewUsrLexBtn->OnClick = [this](TObject*) { NewUsrLexBtnClick(); };
    EdtLexBtn->OnClick = [this](TObject*) { EdtLexBtnClick(); };
    // A double click acts as the Edit button, but it reaches the list even when nothing can be
    // edited, so the button's enabled state decides.
    UsrLexLstBx->OnDblClick = [this](TObject*) {
        if (EdtLexBtn->Enabled()) EdtLexBtnClick();
    };
}

// Must run before the dialog is shown, since Fill and the button handlers dereference manager_.
// The form only borrows the manager, which has to outlive it.
void TSpellcheckEditForm::Open(TSpellcheckManager& manager) {
    manager_ = &manager;
    system_ = 0;
    userDictionary_ = 0;
    Fill();
}

// Brings every control in line with the manager and the two stored indexes. The actions that
// change something end here, and both indexes are clamped, so callers may leave an index that has
// become too large.
void TSpellcheckEditForm::Fill() {
    TSpellcheckManager& m = *manager_;
    // While this is set the two list click handlers return at once. Otherwise a click raised by
    // setting an item index could enter Fill again or overwrite userDictionary_.
    filling_ = true;
    std::vector<std::string> names;
    for (int i = 0; i < m.Count(); ++i) {
        TSpellchecker& s = m.At(i);
        if (!s.Initialised()) s.ReadSpellcheckerInfo();
        names.push_back(SpellcheckerListName(s));
    }
    SetSpellListItems(*SystemLstBx, names);
    const bool any = m.Count() > 0;
    // With system_ at 2 and two spellcheckers left, the clamp gives 1. With none it becomes -1,
    // which the button handlers test for; std::clamp cannot take that case itself, as its upper
    // bound would be below its lower one.
    system_ = any ? std::clamp<int32_t>(system_, 0, m.Count() - 1) : -1;
    TSpellchecker* s = any ? &m.At(system_) : nullptr;
    // Dictionaries are loaded for the chosen spellchecker alone; the others have only had their
    // information read above.
    if (s && s->Initialised() && !s->Loaded()) s->Load();
    SystemLstBx->SetItemIndex(system_);
    UninstallBtn->SetEnabled(any);

    SetSpellListItems(*MainLexLstBx, s ? LexiconFileNames(s->FixedLexicons()) : std::vector<std::string>{});
    const std::vector<std::string> user = s ? LexiconFileNames(s->EditableLexicons()) : std::vector<std::string>{};
    SetSpellListItems(*UsrLexLstBx, user);
    // An empty list is handled apart for the same reason as above: the upper bound would be -1.
    userDictionary_ = user.empty() ? 0 : std::clamp<int32_t>(userDictionary_, 0, static_cast<int32_t>(user.size()) - 1);
    UsrLexLstBx->SetItemIndex(user.empty() ? -1 : userDictionary_);
    UsrLexLstBx->SetEnabled(any);
    // Asked again after the Load above, which may not have succeeded. The dictionary buttons stay
    // disabled unless it did.
    const bool loaded = s && s->Loaded();
    AddUsrLexBtn->SetEnabled(loaded);
    NewUsrLexBtn->SetEnabled(loaded);
    RmvUsrLexBtn->SetEnabled(loaded && !user.empty());
    EdtLexBtn->SetEnabled(loaded && !user.empty());
    // Nothing to confirm without a spellchecker: Cancel alone stays.
    if (DlgButtons())
        if (TDlgButton* ok = DlgButtons()->Button(dbOK)) ok->SetEnabled(any);
    filling_ = false;
}

// Choosing the same row again does nothing. Another spellchecker starts at its first user
// dictionary, because the old index counted in a different list.
void TSpellcheckEditForm::SystemLstBxClick() {
    if (filling_) return;
    const int32_t chosen = SystemLstBx->GetItemIndex();
    if (chosen < 0 || chosen == system_) return;
    system_ = chosen;
    userDictionary_ = 0;
    Fill();
}

// A missing selection, -1, is stored as 0, so Remove and Edit are not handed a negative index.
void TSpellcheckEditForm::UsrLexLstBxClick() {
    if (filling_) return;
    userDictionary_ = std::max(0, UsrLexLstBx->GetItemIndex());
}

void TSpellcheckEditForm::UninstallBtnClick() {
    TSpellcheckManager& m = *manager_;
    if (system_ < 0 || system_ >= m.Count()) return;
    TSpellchecker& s = m.At(system_);
    const std::string name = s.Initialised() ? LangManager().GetLanguageName(static_cast<int32_t>(s.Language()))
                                             : SpellcheckerListName(s);
    // Closing the question counts as No, since everything but mrYes returns before the uninstall.
    if (MsgBox(FillSpellText("Are you sure that you want to remove the %s spellchecker from Velmoran completely?", name),
               mkConfirmation, mbYes | mbNo) != mrYes)
        return;
    UninstallSpellchecker(m, system_);
    // The old indexes no longer describe the list. Fill turns the 0 into -1 if no spellchecker is
    // left.
    system_ = 0;
    userDictionary_ = 0;
    Fill();
}

std::string TSpellcheckEditForm::ChooseDictionary(bool create) {
    const std::string folder = manager_->Folder();
    const std::string proposed = create ? ExtractFileName(GetNewUserDictionaryName(folder)) : std::string();
    // Runs until the user cancels or picks a file directly in the spellcheck folder. A subfolder
    // is refused as well, because the whole folder part is compared. A test hook is asked again on
    // each round, so it must at some point return an accepted path or an empty one.
    for (;;) {
        std::string path;
        if (const auto hook = Answers<TSpellcheckEditFormTestHooks>().chooseFile) {
            path = hook(create, folder, proposed);
        } else {
            // The Windows file dialogs can change the current folder of the process while the user
            // browses, so it is saved here and set back after the dialog, whether or not a file
            // was chosen.
            const std::string current = GetCurrentFolder();
            std::unique_ptr<TOpenDialog> dialog(create ? new TSaveDialog(this) : new TOpenDialog(this));
            dialog->Title = create ? "Create New User Dictionary" : "Add Dictionary";
            dialog->Filter = kSpellDictionaryFilter;
            dialog->DefaultExt = "tlx";
            // Creating accepts a name that does not exist yet and warns before an existing file is
            // overwritten; adding demands a file that is already there.
            dialog->Options = create ? OpenOption(ofHideReadOnly) | OpenOption(ofOverwritePrompt) |
                                           OpenOption(ofPathMustExist)
                                     : OpenOption(ofHideReadOnly) | OpenOption(ofPathMustExist) |
                                           OpenOption(ofFileMustExist);
            dialog->SetInitialDir(folder);
            dialog->SetFileName(proposed);
            if (dialog->Execute()) path = dialog->GetFileName();
            SetCurrentDirectoryA(current.c_str());
        }
        if (path.empty()) return path;
        // Only the folder the spellcheckers are read from: a description names its files without a path.
        if (SameTextLoc(ExtractFilePath(path), folder)) return path;
        MsgBox(FillSpellText("Spellchecker files should be stored under this folder:\r\r%s", SpellFolderShown(folder)),
               mkWarning, mbOK);
    }
}

// If the path is not among the editable lexicons, userDictionary_ keeps its former value and Fill
// clamps it to the rows there are.
void TSpellcheckEditForm::SelectUserDictionary(const std::string& path) {
    const TStringList& user = manager_->At(system_).EditableLexicons();
    for (int i = 0; i < user.Count(); ++i)
        if (SameTextLoc(user[i], path)) userDictionary_ = i;
    Fill();
}

void TSpellcheckEditForm::AddUsrLexBtnClick() {
    if (system_ < 0 || system_ >= manager_->Count()) return;
    const std::string path = ChooseDictionary(false);
    if (path.empty()) return;
    manager_->At(system_).AddLexicon(path, 1);
    manager_->InvalidateChecks();
    SelectUserDictionary(path);
}

void TSpellcheckEditForm::NewUsrLexBtnClick() {
    if (system_ < 0 || system_ >= manager_->Count()) return;
    const std::string path = ChooseDictionary(true);
    if (path.empty()) return;
    NoteNewSpellcheckFile(path);
    manager_->At(system_).AddLexicon(path, 2);
    SelectUserDictionary(path);
}

// The index counts in the rows shown, which follow the order of EditableLexicons. It goes back to
// 0 because the rows after the removed one move up.
void TSpellcheckEditForm::RmvUsrLexBtnClick() {
    if (system_ < 0 || system_ >= manager_->Count()) return;
    manager_->At(system_).RemoveUserDictionary(userDictionary_, true);
    userDictionary_ = 0;
    Fill();
}

void TSpellcheckEditForm::EdtLexBtnClick() {
    if (system_ < 0 || system_ >= manager_->Count()) return;
    manager_->At(system_).EditUserDictionary(userDictionary_);
    Fill();
}

// The order matters: the backup begins before the form exists, since opening it already reads and
// loads spellcheckers, and the form is destroyed before anything is saved or restored.
bool RunSpellcheckersDialog(TSpellcheckManager& manager) {
    RegisterFormatFormClasses();
    RegisterClassList({&TSpellcheckEditForm::StaticClass()});
    // A second opening within one Options dialog keeps its own backup, so its Cancel undoes only itself.
    const bool nested = SpellcheckerBackupActive();
    // Holds the outer dialog's backup while this one runs. It must be moved here before
    // BeginSpellcheckerBackup starts another, and it is handed back last, after this dialog's own
    // changes were saved or undone.
    TSpellcheckerBackup aside;
    if (nested) aside = SetSpellcheckerBackupAside();
    BeginSpellcheckerBackup(manager);
    bool ok = false;
    {
        std::unique_ptr<TSpellcheckEditForm> form(NewForm<TSpellcheckEditForm>(nullptr));
        form->Open(manager);
        ok = form->ShowModal() == mrOK;
    }
    if (ok) {
        // All spellcheckers are saved, not just the one last shown, because the user may have
        // switched between several. A description is written only if it was modified.
        for (int i = 0; i < manager.Count(); ++i) {
            TSpellchecker& s = manager.At(i);
            s.SaveUserDictionaries();
            if (s.DescriptionModified()) s.SaveDescription();
        }
        manager.InvalidateChecks();
    } else {
        // Reached for every modal result other than mrOK, so closing the window undoes the changes
        // too.
        RestoreSpellcheckerBackup(manager);
    }
    if (nested) TakeBackSpellcheckerBackup(manager, std::move(aside));
    return ok;
}

bool ShowSpellcheckersDialog() { return RunSpellcheckersDialog(SpellcheckManager()); }
