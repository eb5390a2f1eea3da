// "Document Formats & Templates": the format of new documents and the template each savable format starts
// from. Edits a copy of the record; OK hands it back.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "dialogs/format/FormatDlgForm.h"
#include "foundation/settings/OptionGroups.h"

class TButton;
class TComboBox;
class TEdit;
class TListBox;

class TDocFmtAssocForm : public TFormatDlgForm {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TDocFmtAssocForm(TComponent* owner);

    void AfterFormLoad() override;
    void Open(const TDefDocTemplates& record);
    // Shows the selected format's template; a file missing from the templates folder is reported.
    void FormatSelected();
    void ChangeTemplateClick();
    void DefaultFormatChanged();

    TDefDocTemplates Record;
    TListBox* LstBx = nullptr;
    TEdit* TemplEdt = nullptr;
    TComboBox* CmbBx = nullptr;
    TButton* ChangeBtn = nullptr;
    // Asks for a template file, starting at the given one; false when none was chosen. An open dialog in the
    // templates folder unless replaced.
    std::function<bool(const std::string& current, std::string& chosen)> ChooseTemplate;

private:
    std::string& Template(int32_t index);
    std::string Folder() const;
    bool ChooseInOpenDialog(const std::string& current, std::string& chosen);
};

// The savable formats the dialog lists, in order: their names and format ids.
constexpr int kTemplateFormatCount = 5;
const char* TemplateFormatName(int index);
int32_t TemplateFormatId(int index);

// True on OK, when the edited record was copied back.
bool ShowDocFormatsDialog(TDefDocTemplates& record);
