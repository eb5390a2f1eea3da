// The one-line text editor ("New bookmark", "Rename clip", ...): the text is accepted only when the caller's
// check accepts it; a refusal keeps the dialog open with the edit box focused.
#pragma once
#include <cstdint>
#include <string>

#include "framework/dialogs/FormEx.h"

class TEdit;

class TStrEditForm : public TStdDlgForm {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TStrEditForm(TComponent* owner);

    void ButtonsClick(TObject* sender) override;
    bool ValidateInputs() override;

    TEdit* StrEdt = nullptr;
    bool (*Validate)(const std::string& text) = nullptr;
};

// Shows the editor with the caption and the text; on OK the text is the edited one and the result true.
// maxLength 0: no limit.
bool EditString(const std::string& caption, std::string& text, int32_t maxLength,
                bool (*validate)(const std::string& text));
