// The language manager: the display names of the language ids the system can name, the drawing of language list
// items, and the recently used languages kept in the settings under "LangHistory".
#pragma once
#include <cstdint>
#include <string>

#include "foundation/runtime/Invariants.h"
#include "foundation/List.h"
#include "foundation/Object.h"
#include "foundation/Seam.h"
#include "foundation/strings/StringList.h"
#include "graphics/GraphicsTypes.h"

class TCanvas;
class TSettingsStorage;

constexpr int kMaxRecentLanguages = 8;
constexpr int32_t kNoLanguage = 1024;  // "<none>", as the undefined id

// A language with a count (statistics of a document's languages).
struct TLangCount {
    int32_t language;
    int32_t count;
};

// What the language manager asks of the spellcheck manager and the options holder, installed when they exist.
// Until then no spellchecker is installed and the settings store keeps nothing. The number of installed
// spellcheckers comes from the document model's spellcheck services (document/paragraphs/ParServices.h).
struct TLangManagerServices {
    bool (*hasSpellchecker)(int32_t language) = nullptr;
    // The language of an installed spellchecker, its description read first when it has not been.
    int32_t (*spellcheckerLanguage)(int index) = nullptr;
    TSettingsStorage* (*settingsStore)() = nullptr;
};

class TLangManager : public TObject {
public:
    TLangManager();

    // The names (LoadLanguageNames) and the recent languages from the store (LoadHistory).
    void LoadLanguages(TSettingsStorage& store);
    // Every id p + 1024 s the system names, for the primary languages 1 to 146 but 127 and sublanguages from 1,
    // sorted by name; Latin (1142) is named here when the system cannot. A primary language ends at its first
    // unnamed sublanguage from 2 on (and at sublanguage 63, the last an id can hold).
    void LoadLanguageNames();
    // Without a stored "Count": the user's default language, then the languages of the installed spellcheckers
    // in their order. Otherwise the stored values "A", "B", ... in that order; values that are not language ids
    // (settings may hold anything) are left out.
    void LoadHistory(TSettingsStorage& store);

    // "<none>" for the undefined id and 1024; the loaded name; else "<Another language (ID: id)>".
    std::string GetLanguageName(int32_t id) const;
    // Fills the rectangle with the canvas brush; then, 3 pixels in, the spellchecker glyph when the language has
    // a spellchecker and the name, both centred vertically; with a separator, one-pixel lines in the font colour
    // on the rows bottom - 3 and bottom - 1.
    void DrawLanguageItem(int32_t id, TCanvas& canvas, const TRect& rect, bool separator) const;

    // Moves the id to the front of the recent languages, keeping at most 8; ids outside 1..0xFFFF are ignored.
    void AddToHistory(int32_t id);
    // Forgets every recent language; the next save stores an empty history.
    void ClearHistory() { recent_.Clear(); }
    // Under the key "LangHistory": "A", "B", ... by position and "Count".
    void SaveHistory(TSettingsStorage& store) const;
    // The first of pairs[0..lastIndex] with that language and a count above 0; -1 when none.
    static int IndexOfEntry(const TLangCount* pairs, int lastIndex, int32_t id);

    // Names with their ids as objects, sorted by name.
    const TStringList& Languages() const { return names_; }
    // Integer items, most recent first; invariant: at most kMaxRecentLanguages, no id twice.
    const TList& RecentLanguages() const { return recent_; }

    const char* BrokenInvariant() const;  // foundation/runtime/Invariants.h

private:
    friend struct TInvariantProbe<TLangManager>;
    TStringList names_;
    TList recent_;
};

// The process-wide language manager, made and loaded (with the services' settings store) on first use.
TLangManager& LangManager();
// Whether LangManager() has been called: a program that never needed the languages has no history to save.
bool LangManagerCreated();
