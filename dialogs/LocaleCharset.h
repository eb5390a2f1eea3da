// Controls that show text of one language take the character set of that language's locale, so that an 8-bit
// entry of a Greek or Russian list is drawn in its own script.
#pragma once
#include <cstdint>

class TControl;

// The character set of the language's locale (a language id serves as the locale; a primary language alone
// stands for its default sublanguage).
uint8_t LocaleCharset(int32_t language);
// The control's font takes that character set.
void SetControlCharsetForLocale(TControl& control, int32_t language);
