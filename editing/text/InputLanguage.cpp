// Choosing the language and the font of typed and pasted text.
#include "editing/text/InputLanguage.h"

#include <windows.h>

#include "document/Doc.h"
#include "document/fonts/FontManager.h"
#include "editing/undo/UndoFlags.h"
#include "foundation/strings/CodePages.h"
#include "layout/LayoutWindowServices.h"

namespace {

// The Western code page: text typed in it may keep the typing format's language.
constexpr TCodePage kWesternCodePage = 1252;

uint32_t KeyboardLocale() {
    if (Answers<TInputLanguageServices>().keyboardLocale) return Answers<TInputLanguageServices>().keyboardLocale();
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(GetKeyboardLayout(0)) & 0xFFFF);
}

}  // namespace

// The typing format's language stays while it and the keyboard both write Western text and no undo has just
// run; otherwise the keyboard decides, so a language typed in another script follows the layout in use.
void TDoc::GetInputLanguageAndFont(int32_t font, int32_t& language, int32_t& languageFont) {
    if (GetStateFlag(sfKeepInputLanguage)) return;
    uint32_t locale = 0;
    if (GetStateFlag(sfPastingFromClipboard) && Answers<TInputLanguageServices>().clipboardLocale)
        locale = Answers<TInputLanguageServices>().clipboardLocale();
    if (locale == 0 && GetStateFlag(sfUseInputLocale) && Answers<TLayoutWindowServices>().rememberedInputLocale)
        locale = Answers<TLayoutWindowServices>().rememberedInputLocale(*this);
    if (locale == 0) {
        const uint32_t keyboard = KeyboardLocale();
        const int32_t typed = TypingFormat[cpLanguage];
        const bool keepTyped = typed != kUndefined && !GetStateFlag(ufUndoListChanged) &&
                               GetLocaleAnsiCodePage(static_cast<uint32_t>(typed) & 0xFFFF) == kWesternCodePage &&
                               GetLocaleAnsiCodePage(keyboard) == kWesternCodePage;
        locale = keepTyped ? static_cast<uint32_t>(typed) : keyboard;
    }
    const int32_t own = Answers<TInputLanguageServices>().documentLanguage
                            ? Answers<TInputLanguageServices>().documentLanguage(*this)
                            : 0;
    language = own != 0 ? own : static_cast<int32_t>(locale & 0xFFFF);
    TFontManager& fonts = FontManager();
    if (!fonts.IsRegFont(font)) return;
    const int32_t inCharset =
        fonts.GetFontIndexForCharset(fonts.RegFontOf(font).faceGroup, GetLocaleCharset(locale & 0xFFFF, false));
    if (inCharset >= 0) languageFont = inCharset;
}
