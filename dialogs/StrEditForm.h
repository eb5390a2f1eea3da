// The one-line editor: a text the user names (a bookmark, a clip), checked by the caller before OK closes it.
#pragma once
#include <cstdint>
#include <string>

#include "dialogs/format/FormatDlgForm.h"

class TEdit;

using TStringCheck = bool (*)(const std::string& text);

class TStrEditForm : public TFormatDlgForm {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TStrEditForm(TComponent* owner);

    // A refusal of the check (which shows its own message) keeps the dialog open with the text focused.
    bool ValidateInputs() override;

    TEdit* StrEdt = nullptr;
    TStringCheck Check = nullptr;
};

// The editor read from its resource with the caption, text, limit and check; the caller owns it.
TStrEditForm* NewStrEditForm(const std::string& caption, const std::string& text, int32_t maxLength,
                             TStringCheck check);
// Shows the editor with the caption and text, at most maxLength characters (0: no limit); true with text set
// to the edited text when OK closed it (after check accepted it), else text stays as it was.
bool EditString(const std::string& caption, std::string& text, int32_t maxLength, TStringCheck check);
