// TFontManager: the installed font families, the registered fonts that character formats name by index, the
// built-in font substitution chain, the shared GDI fonts of measuring and painting with their kerning tables,
// the glyph test, the names of font boxes and the rebuilding after a system font change.
//
// The font property of a character format is an index into the registered fonts. Entries are only ever
// appended, never removed or reordered, so an index stays valid for the life of the process, across font
// reloads. Main thread only.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "document/fonts/FontFiles.h"
#include "document/fonts/FontQueries.h"
#include "foundation/FormatRec.h"
#include "foundation/runtime/FunctionRef.h"
#include "foundation/runtime/Invariants.h"
#include "foundation/Object.h"
#include "foundation/strings/StringList.h"
#include "graphics/GdiHandles.h"

class TKerningPairs;
class TList;
class TSettingsStorage;
class TSharedFont;
struct tagLOGFONTA;

// <windows.h> defines GetKerningPairs as GetKerningPairsA. The macro is dropped here, and the manager answers to
// GetKerningPairsA too, for files that include <windows.h> after this header.
#ifdef GetKerningPairs
#undef GetKerningPairs
#endif

// The character sets the manager treats specially (LOGFONT values), beside kSymbolCharset (FontQueries.h).
constexpr int32_t kDefaultGdiCharset = 1;  // DEFAULT_CHARSET: "whatever the face has"
constexpr int32_t kOemCharset = 255;

// One installed outline font family.
class TFontFamily : public TObject {
public:
    std::string name;            // face name as enumerated
    int32_t charset = 0;         // of the first enumerated instance
    int32_t pitchAndFamily = 0;  // as enumerated
    bool registered = false;     // some registered font is matched to the family
};

// A registered font: a face name with a character set, matched to an installed family when there is one.
class TRegFont : public TObject {
public:
    ~TRegFont() override;
    // Every field but the list and the coverage.
    void Assign(const TRegFont& src);

    bool matched = false;     // an installed family has this face
    int32_t family = -1;      // invariant: index of that family when matched, else -1
    int32_t faceGroup = 0;    // entries of one face in several character sets share the id
    std::string name;         // face name as registered (as the document named it), for the narrow calls
    // The exact name when the ANSI code page cannot hold it (name then has "?" for the characters it lacks);
    // empty otherwise. Such an entry is found only by its exact name.
    std::wstring wideName;
    bool wideInstalled = false;  // the system has a face of the exact name (a wide name only)
    int32_t charset = 0;      // character set asked for
    int32_t charsetUsed = 0;  // put into the fonts made for it (equal to charset when registered)
    // The characters the face covers (integer items, from its 'cmap' table), read on first use by
    // TFontManager::GetFontCharRanges; owned, returned to the list pool. Null until then and after a reload.
    TList* list = nullptr;
    std::unique_ptr<TCharCoverage> coverage;  // the same codes as a set; present exactly when list is
};

// One font that the system's enumeration reports.
struct TEnumFontEntry {
    std::string face;  // the 8-bit spelling when the ANSI code page cannot hold the name
    int32_t charset = 0;
    int32_t pitchAndFamily = 0;
    bool outline = false;  // TMPF_VECTOR in its text metrics: TrueType, OpenType or vector outlines
    std::wstring wideFace;  // the exact name when the ANSI code page cannot hold it, else empty
};

// Where the manager learns the installed fonts: the system's enumeration, or in tests a fixed list.
class TFontEnumerator {
public:
    virtual ~TFontEnumerator() = default;
    // Every face in every character set, in the system's order (EnumFontFamiliesExW, DEFAULT_CHARSET).
    virtual void EnumFamilies(std::vector<TEnumFontEntry>& out) = 0;
    // The faces as EnumFontsW lists them.
    virtual void EnumFaces(std::vector<TEnumFontEntry>& out) = 0;
    // An installed outline face of that exact name (the names the narrow enumeration cannot spell).
    virtual bool HasFace(const std::wstring& face) {
        (void)face;
        return false;
    }
};

// The system's enumeration on the screen's device context. A failure inside the enumeration (no memory)
// is carried out of the system's callback and raised after it.
class TGdiFontEnumerator : public TFontEnumerator {
public:
    void EnumFamilies(std::vector<TEnumFontEntry>& out) override;
    void EnumFaces(std::vector<TEnumFontEntry>& out) override;
    bool HasFace(const std::wstring& face) override;
};

// The settings value of the font history and its default (names separated by "||").
inline constexpr const char* kFontHistorySetting = "FontHistory";
inline constexpr const char* kDefaultFontHistory = "Arial||Times New Roman||Verdana";

class TFontManager {
public:
    // Fills the manager: the program's own font files in portable mode, the families, the fallback face, the
    // registered fonts of every installed face, and the entries of Arial and Times New Roman (default
    // character set) and Symbol and Wingdings (DEFAULT_CHARSET). Null enumerator: the system's.
    explicit TFontManager(std::unique_ptr<TFontEnumerator> enumerator = nullptr);
    ~TFontManager();
    TFontManager(const TFontManager&) = delete;
    TFontManager& operator=(const TFontManager&) = delete;

    // ---- installed families, sorted by name without regard to case
    int FamilyCount() const { return static_cast<int>(families_.size()); }
    const TFontFamily& Family(int index) const { return *families_[index]; }
    // Index of the family of that name (case-insensitive), -1.
    int IndexOfFamily(const std::string& name) const;
    // The installed families whose names the ANSI code page cannot hold, by their exact names, sorted without
    // regard to case. They are kept out of the list above, whose names are the narrow calls' names.
    int WideFamilyCount() const { return static_cast<int>(wideFamilies_.size()); }
    const std::wstring& WideFamily(int index) const { return wideFamilies_[index]; }
    int IndexOfWideFamily(const std::wstring& name) const;
    // Every family's exact name, both lists merged in one order without regard to case.
    std::vector<std::wstring> FamilyNamesW() const;
    // The face asked for when a face is not installed: "Arial", or "Arial Unicode MS" when installed.
    const std::string& FallbackFace() const { return fallbackFace_; }

    // ---- registered fonts (the font property of character formats)
    int RegFontCount() const { return static_cast<int>(regFonts_.size()); }
    bool IsRegFont(int32_t index) const { return index >= 0 && index < RegFontCount(); }
    // The entry of a font property; a property that is not an entry (undefined, corrupt) reads as the
    // default text font's entry, so no font property can index out of the list.
    const TRegFont& RegFontOf(int32_t index) const;
    // The first entry with that name (case-insensitive), -1. The wide form finds entries by their exact name.
    int IndexOfRegFont(const std::string& name) const;
    int IndexOfRegFontW(const std::wstring& name) const;
    // The family's name when matched, else the registered name; the wide form is the exact name.
    std::string GetFontEntryName(int32_t regFont) const;
    std::wstring GetFontEntryNameW(int32_t regFont) const;
    // The entry for a name and a character set, appended when none fits. charset kUndefined: the first entry
    // of the name's family with that name, else the default character set. With allowFallback, a name that
    // is no family is looked up once more less its last word.
    int32_t GetFontIndex(const std::string& name, int32_t charset, bool allowFallback);
    // The same for a name as a file spells it: a name the ANSI code page holds exactly is GetFontIndex's;
    // another one is an entry of its exact name, never merged with a name that only reads alike in 8 bits.
    int32_t GetFontIndexW(const std::wstring& name, int32_t charset, bool allowFallback);
    // The entry of a face group's face in another character set, appended when needed; -1 when no entry holds
    // the face group.
    int32_t GetFontIndexForCharset(int32_t faceGroup, int32_t charset);
    // Both are entries of one face group.
    bool SameFaceGroup(int32_t fontA, int32_t fontB) const;
    // The character set of an entry (0 for a property that is not an entry).
    uint8_t RegFontCharset(int32_t regFont) const;
    int32_t ArialFont() const { return arial_; }
    int32_t TimesNewRomanFont() const { return timesNewRoman_; }
    int32_t SymbolFont() const { return symbol_; }
    int32_t WingdingsFont() const { return wingdings_; }

    // ---- substitution
    // The face to ask the system for: following the built-in table from the name until a replacement is an
    // installed family (a replacement met before ends the chain without one). Without a result and not strict:
    // the face the system gave last time for the name, else the name itself. Strict and no result: empty.
    std::string ResolveSubstitute(const std::string& name, bool strict) const;
    // Remembers which face the system gave for a requested one (replacing an earlier observation).
    void RecordSubstitution(const std::string& requested, const std::string& reported);
    int SubstitutionObservationCount() const { return static_cast<int>(observations_.size()); }

    // LOGFONTA for a format whose size property already holds the device height (negative: character height).
    void CharFormatToLogFont(const TCharFormatRec& format, tagLOGFONTA& logFont) const;

    // ---- shared fonts
    // Makes the shared font of the format at the device height current and returns it, creating it (which
    // selects it into dc) when needed; with select it is selected into dc unless it was the last font selected
    // there through the manager. output: drawing for print or export (no substitution is recorded). A null dc
    // means the measuring context. A returned pointer stays valid until the next call that creates a shared
    // font (the least recently used one may then be released) or the next reload; the current font is never
    // released.
    TSharedFont* SelectSharedFont(const TCharFormatRec& format, int32_t size, HDC dc, bool select, bool output);
    TSharedFont* CurrentSharedFont() const { return currentFont_; }
    int SharedFontCount() const;
    TSharedFont* SharedFont(int index) const;  // most recently created first, until SortSharedFonts
    // Orders the shared fonts by use count, highest first (the main window's timer, every 15 seconds).
    void SortSharedFonts();
    // At most this many shared fonts hold GDI handles (default kDefaultSharedFontLimit, at least 2); the least
    // recently used ones are released first. Lowering the limit releases at once.
    void SetSharedFontLimit(int limit);
    int SharedFontLimit() const { return sharedFontLimit_; }
    static constexpr int kDefaultSharedFontLimit = 128;
    // Releases every shared font and kerning table (memory trimming); the next selections make them again.
    void ReleaseSharedFonts();

    // ---- kerning
    // Makes the kerning table of the format's font at the device height current and returns it (the font is
    // selected into dc to read the pairs when the table is new). Bounded like the shared fonts.
    TKerningPairs* GetKerningPairs(const TCharFormatRec& format, int32_t size, HDC dc);
    TKerningPairs* GetKerningPairsA(const TCharFormatRec& format, int32_t size, HDC dc) {
        return GetKerningPairs(format, size, dc);
    }
    TKerningPairs* CurrentKerningPairs() const { return currentKerning_; }
    int KerningTableCount() const;
    static constexpr int kKerningTableLimit = 64;

    // ---- glyphs
    // True when the character map of the face lists the code (read once per face and kept until a reload).
    bool FontCoversRange(const std::string& face, int32_t code);
    // The characters an entry's face covers, read at size 16 in the measuring context on first use.
    const TList& GetFontCharRanges(int32_t regFont);
    bool RegFontCovers(int32_t regFont, int32_t code);

    // ---- font boxes
    // The history names that are installed families first, then (unless only those are listed) every other
    // family in sorted order, by exact names: the families of names the ANSI code page cannot hold among the others
    // (their object is -1), every other item's object its family index.
    void FillFontNamesW(TWideStringList& strings) const;
    // The same without the names the ANSI code page cannot hold, for a box that shows narrow names only.
    void FillFontNames(TStrings& strings) const;
    // Sets a font property from a name typed into control. A name never registered asks whether to use it
    // anyway (No: false, nothing changes); an empty name is refused with a message unless the property is
    // undefined (a mixed selection). focusControl gives the control the focus before a message.
    bool ApplyFontName(int32_t& fontProperty, const std::string& typedName, FunctionRef<void()> focusControl);
    // The same for a name typed into a box that holds any name: a name the ANSI code page holds is ApplyFontName's;
    // another one is the entry of its exact name, asked about unless it is registered or installed.
    bool ApplyFontNameW(int32_t& fontProperty, const std::wstring& typedName, FunctionRef<void()> focusControl);
    // The recently used font names (the options loader fills it; kDefaultFontHistory until then).
    TStringList& FontHistory() { return fontHistory_; }
    void LoadFontHistory(TSettingsStorage& store);
    void SaveFontHistory(TSettingsStorage& store) const;
    // The option that lists only the font history in font boxes.
    bool ListOnlyRecentFonts() const { return listOnlyRecent_; }
    void SetListOnlyRecentFonts(bool on) { listOnlyRecent_ = on; }

    // ---- the system's fonts changed
    // Families enumerated and matched again, shared fonts, kerning tables, coverage and substitution
    // observations dropped, then the reload services. Registered fonts stay, so stored font properties stay valid.
    void ReloadFonts();
    // The steps of creation and reload.
    void ReloadFamilies();
    void MatchRegisteredFonts();
    void RegisterInstalledFaces();

    // The font files added for this process in portable mode.
    const TStringList& PrivateFontFiles() const { return privateFontFiles_; }

    const char* BrokenInvariant() const;  // foundation/runtime/Invariants.h

private:
    friend struct TInvariantProbe<TFontManager>;
    int FindFamily(const std::string& name) const;
    // The font boxes' names with their family indices, as FillFontNamesW lists them.
    std::vector<std::pair<std::wstring, int>> FontBoxEntries() const;
    int32_t AppendRegFont(const TRegFont& entry);
    void FreeSharedFonts();
    void FreeKerningTables();
    void ReleaseLeastRecentlyUsedFonts(int keep);
    void AddPrivateFontFiles();
    void RemovePrivateFontFiles();

    std::unique_ptr<TFontEnumerator> enumerator_;
    TStringList privateFontFiles_;
    std::vector<std::unique_ptr<TFontFamily>> families_;  // invariant: sorted by name, case-insensitive
    // invariant: sorted, case-insensitive, each name once; no name the ANSI code page holds
    std::vector<std::wstring> wideFamilies_;
    // invariant: only appended; every matched entry's family indexes families_
    std::vector<std::unique_ptr<TRegFont>> regFonts_;
    int32_t nextFaceGroup_ = 0;
    std::string fallbackFace_ = "Arial";
    int32_t arial_ = -1;
    int32_t timesNewRoman_ = -1;
    int32_t symbol_ = -1;
    int32_t wingdings_ = -1;

    struct TObservation {
        std::string requested;
        std::string reported;
    };
    std::vector<TObservation> observations_;  // invariant: one per requested face (case-insensitive)

    std::vector<TSharedFont*> sharedFonts_;  // owned; most recently created first
    TSharedFont* currentFont_ = nullptr;     // invariant: null or one of sharedFonts_
    HDC currentDc_ = nullptr;                // where currentFont_ was last selected through the manager
    int sharedFontLimit_ = kDefaultSharedFontLimit;
    uint64_t useClock_ = 0;  // orders uses of shared fonts and kerning tables

    std::vector<TKerningPairs*> kerningTables_;  // owned; oldest first
    TKerningPairs* currentKerning_ = nullptr;    // invariant: null or one of kerningTables_

    struct TFaceCoverage {
        std::string face;
        TCharCoverage coverage;
    };
    std::vector<TFaceCoverage> faceCoverage_;  // FontCoversRange's faces, most recently read last; at most the limit
    static constexpr size_t kFaceCoverageLimit = 16;

    TStringList fontHistory_;
    bool listOnlyRecent_ = false;
};

// The process-wide font manager with the service bitmap beside it. The first call creates both (the shared
// services' start-up) and plugs the manager into the document model: the face groups and character sets of
// format comparisons, and the default fonts (Times New Roman for text, Arial for the painter's marks).
TFontManager& FontManager();
// The engine's start-up: creates the manager when needed and plugs it into the document model again (after the
// default format records were filled).
void InitFontServices();
bool FontManagerCreated();
// Puts another manager in place of the process-wide one (tests with an injected enumeration) and returns the
// previous one; null leaves none. The document model's answers and default fonts follow the new manager.
std::unique_ptr<TFontManager> ReplaceFontManager(std::unique_ptr<TFontManager> manager);

// The free forms of the manager's operations that the rest of the program names.
std::string GetFontEntryName(int32_t regFont);
std::wstring GetFontEntryNameW(int32_t regFont);
void CharFormatToLogFont(const TCharFormatRec& format, tagLOGFONTA& logFont);
