// The list editor: a sorted list of texts (exceptions, extensions, words) with Add, Delete, Delete All and, when
// the caller wants them, loading from and saving to a text file. It edits a copy; the caller's list changes only
// on OK.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "dialogs/format/FormatDlgForm.h"

class TButton;
class TComboBox;
class TEditW;
class TLabel;
class TListBox;
class TStrLstEditForm;

using TListEntryCheck = bool (*)(const std::string& text);

struct TStringListEditRequest {
    std::string caption;
    std::string label;
    TListEntryCheck check = nullptr;            // whether a text may be added (and a loaded line kept)
    bool (*validateForm)() = nullptr;           // asked when the dialog is confirmed
    void (*customise)(TStrLstEditForm&) = nullptr;  // runs once the dialog is built
    bool showLoadSave = false;
    int32_t helpContext = 0;
    int32_t language = 0x400;  // its code page converts between the 8-bit entries and the edit box
    // Nil: any text is typed in the edit box. Otherwise an entry can only be chosen from these.
    const std::vector<std::string>* choices = nullptr;
    // What the edit box shows when the editor opens (a word the caller offers for adding), 8-bit text.
    std::string initialText;
};

class TStrLstEditForm : public TFormatDlgForm {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TStrLstEditForm(TComponent* owner);

    void AfterFormLoad() override;
    bool ValidateInputs() override;

    void Open(const std::vector<std::string>& entries, const TStringListEditRequest& request);
    const std::vector<std::string>& Entries() const { return entries_; }

    TLabel* MainLbl = nullptr;
    TEditW* StrEdt = nullptr;
    TComboBox* PredefCmbBx = nullptr;
    TListBox* StrLstBx = nullptr;
    TButton* AddBtn = nullptr;
    TButton* DelBtn = nullptr;
    TButton* DelAllBtn = nullptr;
    TButton* LoadBtn = nullptr;
    TButton* SaveBtn = nullptr;

private:
    bool HasChoices() const { return request_.choices != nullptr; }
    // The typed text, or the chosen one.
    std::string TypedText();
    int32_t IndexOf(const std::string& text) const;
    void FillList();
    void UpdateButtons();
    void ListClick();
    void AddClick();
    void DelClick();
    void DelAllClick();
    void LoadClick();
    void SaveClick();

    std::vector<std::string> entries_;  // sorted as the list shows them
    TStringListEditRequest request_;
    uint32_t codePage_ = 0;
    bool updating_ = false;
    bool selecting_ = false;
};

// The lines of a list file (CR LF or LF), sorted, without empty lines, lines the check refuses and repeats.
std::vector<std::string> StringListFromFile(const std::string& bytes, int32_t language, TListEntryCheck check);

// The editor on a copy of list; true with list replaced by the edited entries (sorted) when OK closed it.
bool EditStringList(std::vector<std::string>& list, const TStringListEditRequest& request);
