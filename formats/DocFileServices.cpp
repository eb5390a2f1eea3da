// The installed file services and the hooks of the encrypted format, with their fallbacks.
#include "formats/DocFileServices.h"

#include "formats/EncryptionHooks.h"
#include "foundation/numbers/Format.h"

bool FilesQuiet() {
    return Answers<TDocFileServices>().quiet && Answers<TDocFileServices>().quiet();
}

bool FilesSilent() {
    return Answers<TDocFileServices>().silent && Answers<TDocFileServices>().silent();
}

void FilesStatusText(const std::string& text) {
    if (Answers<TDocFileServices>().statusText) Answers<TDocFileServices>().statusText(text);
}

// The old separator is saved in the initialiser, before the body overwrites it.
TDecimalPointScope::TDecimalPointScope() : saved_(FormatSettings().decimalSeparator) {
    FormatSettings().decimalSeparator = '.';
}

// Runs on exceptions too, so the separator is restored on every way out of the scope. Nested
// scopes unwind in reverse order, and the outermost one brings back the original character.
TDecimalPointScope::~TDecimalPointScope() {
    FormatSettings().decimalSeparator = saved_;
}
