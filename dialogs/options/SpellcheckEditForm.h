// "Spellcheckers & Dictionaries": the installed spellcheckers, the main dictionaries of the chosen one and its
// user dictionaries (add, create, remove, edit), and uninstalling a spellchecker. Its actions change files at
// once; the backup they run under brings the files back on Cancel.
#pragma once
#include <cstdint>
#include <string>

#include "dialogs/format/FormatDlgForm.h"

class TButton;
class TListBox;
class TSpellcheckManager;

class TSpellcheckEditForm : public TFormatDlgForm {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TSpellcheckEditForm(TComponent* owner);

    void AfterFormLoad() override;
    void Open(TSpellcheckManager& manager);

    void SystemLstBxClick();
    void UninstallBtnClick();
    void UsrLexLstBxClick();
    void AddUsrLexBtnClick();
    void RmvUsrLexBtnClick();
    void NewUsrLexBtnClick();
    void EdtLexBtnClick();

    TListBox* SystemLstBx = nullptr;
    TButton* UninstallBtn = nullptr;
    TListBox* UsrLexLstBx = nullptr;
    TButton* AddUsrLexBtn = nullptr;
    TButton* RmvUsrLexBtn = nullptr;
    TButton* NewUsrLexBtn = nullptr;
    TButton* EdtLexBtn = nullptr;
    TListBox* MainLexLstBx = nullptr;

private:
    void Fill();
    // A file of the spellcheck folder chosen in the open (or save) dialog; empty when none was.
    std::string ChooseDictionary(bool create);
    void SelectUserDictionary(const std::string& path);

    TSpellcheckManager* manager_ = nullptr;
    int32_t system_ = 0;
    int32_t userDictionary_ = 0;
    bool filling_ = false;
};

// Stands in for the file dialogs in tests: the chosen path, empty for Cancel.
struct TSpellcheckEditFormTestHooks {
    std::string (*chooseFile)(bool create, const std::string& folder, const std::string& proposed) = nullptr;
};

// From the Options dialog: the dialog over the program's spellcheckers under the backup; true after OK.
bool ShowSpellcheckersDialog();
// The same over a given manager (its folder is the spellcheck folder).
bool RunSpellcheckersDialog(TSpellcheckManager& manager);
