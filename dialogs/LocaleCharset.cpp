#include "dialogs/LocaleCharset.h"

#include <windows.h>

#include "foundation/strings/CodePages.h"
#include "framework/base/Control.h"
#include "graphics/Font.h"

uint8_t LocaleCharset(int32_t language) {
    // A primary language alone stands for its default sublanguage.
    if (language > 0 && language <= 0x3FF) language = MAKELANGID(language, SUBLANG_DEFAULT);
    LOGFONTA font{};
    SetFontCharsetForLocale(font, static_cast<LCID32>(language));
    return font.lfCharSet;
}

void SetControlCharsetForLocale(TControl& control, int32_t language) {
    control.Font().SetCharset(LocaleCharset(language));
}
