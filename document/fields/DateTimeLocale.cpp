// The named pictures are spelled out before rendering so that "ddddd" always means the user's short date, as
// the date and time dialogs list it, whatever language the text is written in.
#include "document/fields/DateTimeLocale.h"

#include <windows.h>

#include "document/fields/DatePicture.h"

std::wstring FormatDateTimeLocale(const std::wstring& picture, int32_t locale, TDateTime value) {
    const std::wstring expanded = ExpandDateTimePicture(picture.empty() ? std::wstring(L"ddddd") : picture);
    const bool supported =
        locale > 0 && locale <= 0xFFFF &&
        IsValidLocale(MAKELCID(static_cast<WORD>(locale), SORT_DEFAULT), LCID_SUPPORTED) != 0;
    return FormatDateTimePicture(expanded, value, supported ? locale : 0);
}

TDateTime CurrentDateTime() {
    return Now();
}
