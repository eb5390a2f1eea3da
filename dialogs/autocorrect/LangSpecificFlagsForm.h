// "AutoCorrect - Additional Options": the options of one language that only it has, a check mark each.
#pragma once
#include <cstdint>
#include <string>

#include "dialogs/format/FormatDlgForm.h"

class TCheckListBox;

class TLangSpecificFlagsForm : public TFormatDlgForm {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TLangSpecificFlagsForm(TComponent* owner);

    TCheckListBox* ChkLstBx = nullptr;
};

// Item i is bit i of flags; true with those bits set from the check marks when OK closed it, else flags stay.
bool ShowLangSpecificFlagsDialog(const std::string& caption, int32_t row, uint32_t& flags);
