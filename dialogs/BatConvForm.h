// "Batch Conversion": which document types, from which folder (with its sub-folders or not), into which folder
// and format. OK lists the files to convert and stays open when there are none.
#pragma once
#include <string>
#include <vector>

#include "framework/dialogs/FormEx.h"
#include "tools/BatchConversion.h"

class TButton;
class TCheckBox;
class TComboBox;
class TEdit;

// What the dialog remembers between uses while the program runs.
struct TBatchChoice {
    bool types[kBatchSourceTypeCount] = {};
    std::string sourceFolder, targetFolder;  // with a trailing backslash once accepted
    bool subfolders = false;
    int target = 0;
};

class TBatConvForm : public TStdDlgForm {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TBatConvForm(TComponent* owner);

    void AfterFormLoad() override;
    void ButtonsClick(TObject* sender) override;
    void SrcBtnClick(TObject* sender);
    void DestBtnClick(TObject* sender);

    void Show(const TBatchChoice& choice);
    TBatchChoice Choice() const;

    TCheckBox *RTFChkBx = nullptr, *DOCChkBx = nullptr, *DOCXChkBx = nullptr, *ODTChkBx = nullptr,
              *CODChkBx = nullptr, *TXTChkBx = nullptr;
    TCheckBox* TypeBoxes[kBatchSourceTypeCount] = {};  // in the order of kBatchSourceTypes
    TEdit* SrcPathEdt = nullptr;
    TButton* SrcBtn = nullptr;
    TCheckBox* SubFoldChkBx = nullptr;
    TEdit* DestPathEdt = nullptr;
    TButton* DestBtn = nullptr;
    TComboBox* DestFmtCmbBx = nullptr;
    std::vector<std::string> Files;  // listed by OK, sorted
};

void RegisterBatConvFormClasses();
// Runs the dialog on the choice (updated on OK with the files to convert); false on Cancel.
bool ShowBatchConversionDialog(TBatchChoice& choice, std::vector<std::string>& files);
