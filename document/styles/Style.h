// A paragraph or character style of a style list: names, base and next style, hot key, and the character and
// paragraph formats it lays over its base's; the resolution of its effective formats through the base chain.
#pragma once
#include <cstdint>
#include <string>

#include "foundation/strings/CodePages.h"
#include "foundation/FormatRec.h"
#include "foundation/Object.h"
#include "foundation/Seam.h"

class TStyleList;

// Built-in ids (the index in the built-in name table, shared with the Word formats) that the engine names.
enum TBuiltInStyleId : int32_t {
    bsNoBuiltIn = -1,
    bsNormal = 0,
    bsHeading1 = 1,
    bsHeading9 = 9,
    bsIndex1 = 10,
    bsToc1 = 19,
    bsNormalIndent = 28,
    bsFootnoteText = 29,
    bsHeader = 31,
    bsFooter = 32,
    bsIndexHeading = 33,
    bsEnvelopeAddress = 36,
    bsEnvelopeReturn = 37,
    bsEndnoteText = 43,
    bsTocHeading = 46,
    bsTocTitle = 91,
};
constexpr int kBuiltInStyleCount = 92;

// The name stored in documents and the name shown to the user of a built-in id (0..91); nil outside.
const char* BuiltInStyleName(int32_t id);
const char* BuiltInStyleDisplayName(int32_t id);

// TStyle::GetEffectiveFormats flags.
enum TEffectiveFormatFlags : uint32_t {
    efUndefinedBase = 1,  // start from all-undefined formats (only what the chain defines), else the defaults
    efKeepLanguage = 2,   // keep the chain's language (else it is undefined)
    efListIndents = 4,    // a style with a list takes the first-line and left indents of its list level
};

class TStyle : public TObject {
public:
    // Base, next, built-in id and spares -1; character format all undefined, paragraph format
    // UndefinedParFormat; no list. The list does not take the style: TStyleList::AddStyle does.
    explicit TStyle(TStyleList* owner);
    // A style of owner with other's content (Assign).
    TStyle(TStyleList* owner, const TStyle& other);

    // Built-in id, base, next, names, hot key and both formats (the StyleIndex inside the paragraph format too).
    void Assign(const TStyle& other);

    // The formats resolved through the base chain, from the root down to this style (either output may be nil);
    // flags: TEffectiveFormatFlags. A chain that loops or leaves the list ends there.
    void GetEffectiveFormats(TCharFormatRec* charFormat, TParFormatRec* parFormat, uint32_t flags) const;
    // The style's own properties in words ("; " between them); withBase puts the base's display name and " + "
    // before them (a style without a base is described over the default font and size instead); a hot key
    // adds a line "Hot key: ...".
    std::string Describe(bool withBase) const;

    // A built-in id from 1 to 46 other than 28 (Normal Indent) and 45 (Macro Text).
    bool HasBuiltInRole() const;
    bool IsHeading() const { return BuiltInId >= bsHeading1 && BuiltInId <= bsHeading9; }
    // Its paragraph format names a list (AutoList neither 0 nor undefined).
    bool HasList() const;
    // Its position in its list (the StyleIndex its paragraph format carries).
    int32_t Index() const { return ParFormat.StyleIndex; }

    TStyleList* Owner;
    int32_t SpareIndex = -1;  // kept for the file formats; nothing here reads it
    int32_t BuiltInId = bsNoBuiltIn;  // invariant: -1 or 0..91, set by TStyleManager::IdentifyBuiltInStyles
    std::string Name;         // as stored in documents; for a built-in style the table's name
    std::string DisplayName;  // as shown to the user; for a built-in style the display table's name
    // The code page of both names: the ANSI code page (kNoCodePage) unless a name read from a file needs another
    // to keep its letters (a Russian name on a Western system is held in 1251, not as "?").
    TCodePage NameCodePage = kNoCodePage;
    std::wstring WideName() const;
    std::wstring WideDisplayName() const;
    // Both names in the ANSI code page when it holds them, else in one code page that holds them both, else in
    // the ANSI code page with "?" for the letters it lacks.
    void SetNames(std::wstring_view name, std::wstring_view displayName);
    int32_t Base = -1;        // index of the base style in Owner, -1 = none
    int32_t Next = -1;        // index of the style that follows a paragraph of this one on Enter, -1 = none
    int32_t HotKey = 0;       // hot-key code, 0 = none
    TCharFormatRec CharFormat;  // undefined properties come from the base
    // StyleIndex: the style's own index in Owner; OutlineLevel, AutoList and ListLevel: the style's own.
    TParFormatRec ParFormat;
    int32_t Spare = -1;
};

// Merges a paragraph format into another as styles lay over their bases: the first-line and left indents go
// as a pair so that the first line stays where it was when src gives only one of them; every other property
// that src defines is copied. Indents are held to what the 16-bit fields can hold.
void MergeStyleParFormat(TParFormatRec& dst, const TParFormatRec& src);

// What style descriptions ask of the command system; installed when the hot-key manager exists. Until then a
// hot key has no text and descriptions leave the hot-key line out.
struct TStyleServices {
    std::string (*hotKeyText)(int32_t hotKey) = nullptr;  // THotKeyManager::HotKeyText; empty for 0
};
