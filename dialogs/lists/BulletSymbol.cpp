#include "dialogs/lists/BulletSymbol.h"

#include "dialogs/insert/InsertSymbolForm.h"
#include "document/fonts/FontManager.h"
#include "document/lists/AutoList.h"
#include "foundation/FormatRec.h"

// The font goes to the window and comes back by its exact name, so a bullet font whose name the ANSI code page
// cannot hold stays that font.
bool ChooseBulletSymbol(TListLevel& level, TSymbolChooser choose) {
    if (!choose) return false;
    TFontManager& fonts = FontManager();
    const int32_t font = level.CharFormat[cpFont];
    std::wstring fontName = font != kUndefined && fonts.IsRegFont(font) ? fonts.GetFontEntryNameW(font) : L"Arial";
    const int32_t current = level.LevelText.empty() ? L' ' : level.LevelText[0];
    const int32_t code = choose(fontName, current, {}, 1);
    if (code <= 0 || code > 0xFFFF) return false;
    int32_t entry = fonts.IndexOfRegFontW(fontName);
    if (entry < 0) entry = fonts.GetFontIndexW(fontName, kUndefined, false);
    level.LevelText = std::wstring(1, static_cast<wchar_t>(code));
    if (entry >= 0) level.CharFormat[cpFont] = entry;
    level.PictureBullet = nullptr;  // the document keeps the picture; the level no longer shows it
    return true;
}

bool ChooseBulletSymbol(TListLevel& level) { return ChooseBulletSymbol(level, ChooseSymbol); }
