// "Hyphenation: %s": a document's hyphenation options for one language, the way to that language's own
// hyphenated words and to manual hyphenation.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "dialogs/format/FormatDlgForm.h"

class TButton;
class TCheckBox;
class TLabel;
class TUpDownEdit;
struct THyphenationOptions;

// ShowHyphenationDialog's answers.
enum THyphDialogResult : int { hdOK = 0, hdCancelled = 1, hdManual = 2 };

class THyphOptForm : public TFormatDlgForm {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit THyphOptForm(TComponent* owner);

    void AfterFormLoad() override;
    void ButtonsClick(TObject* sender) override;
    bool ValidateInputs() override;

    void Open(const THyphenationOptions& options, int32_t language);
    void Store(THyphenationOptions& options) const;

    TCheckBox* AutoBx = nullptr;
    TButton* A = nullptr;  // C&ustomize...
    TCheckBox* CapsBx = nullptr;
    TLabel* ZoneLbl = nullptr;
    TUpDownEdit* HyphZoneEdt = nullptr;
    TLabel* LimitLbl = nullptr;
    TUpDownEdit* HyphLimitEdt = nullptr;
    TButton* ManBtn = nullptr;
    int32_t Language = 0;

private:
    void CustBtnClick();
    void LimitChange();
};

// "No limit" in any case stands for 0 in the limit edit.
bool IsNoLimitText(const std::string& text);
// Edits options for the language: hdOK and hdManual write them back, hdCancelled leaves them and restores the
// language's user words as they were.
int ShowHyphenationDialog(THyphenationOptions& options, int32_t language);
// The user's words of a language in the customize dialog; true, with the two lists replaced, on OK.
bool ShowCustomizeHyphenationDialog(std::vector<std::string>& words, std::vector<std::string>& patterns,
                                    int32_t language, const std::string& text);
