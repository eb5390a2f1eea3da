// The font manager: registered fonts, shared fonts and kerning tables, glyph tests, font boxes, reloads, and
// the process-wide manager plugged into the document model.
//
// Registered fonts. A character format names its font by the index of a registered entry: a face name with a
// character set, matched to an installed family when there is one. Entries of one face in several character
// sets share a face group, which format comparisons treat as one font. Entries are only appended, so stored
// indexes stay valid for the life of the process; a reload re-matches them to the new families.
//
// Shared fonts. Measuring and painting select fonts at a very high rate, so the current shared font is tried
// first, then the list, and only then is a GDI font made. Each shared font holds one GDI handle; the list is
// bounded and the least recently used font (never the current one) is released when a new one would pass
// the bound, so that many sizes, zooms and styles cannot exhaust the process's GDI handles. Kerning tables
// are bounded the same way.
#include "document/fonts/FontManager.h"

#include <windows.h>
#undef GetKerningPairs  // the manager's operation, not the system's macro

#include <algorithm>
#include <utility>

#include "document/services/DocWatcher.h"
#include "document/formatting/FormatOps.h"
#include "document/fonts/FontQueries.h"
#include "document/fonts/SharedFont.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/interaction/AskUserExact.h"
#include "foundation/strings/CodePages.h"
#include "foundation/strings/CompareLocale.h"
#include "foundation/numbers/Format.h"
#include "foundation/List.h"
#include "foundation/settings/Settings.h"
#include "foundation/strings/TextCodecs.h"
#include "foundation/numbers/Units.h"
#include "graphics/GdiScope.h"
#include "graphics/ServiceBitmap.h"

namespace {

const char* const kFontUnavailableText = "The \"%s\" font is unavailable on this system. Use this font anyway?";
const char* const kFontNameBlankText = "Font name cannot be blank.";

// The name less its last word: up to the last space; empty without a space.
std::string WithoutLastWord(const std::string& name) {
    const size_t space = name.rfind(' ');
    return space == std::string::npos ? std::string() : name.substr(0, space);
}

// A character set outside a LOGFONT's byte (other than undefined) cannot be asked for; the default one is.
int32_t NormalizeCharset(int32_t charset) {
    if (charset == kUndefined || (charset >= 0 && charset <= 255)) return charset;
    return DefaultCharset();
}

// Exact names compare as the narrow ones do, without regard to case; an empty name is no entry's.
bool SameWideName(const std::wstring& a, const std::wstring& b) {
    return !a.empty() && CompareTextLocW(a.c_str(), b.c_str()) == 0;
}

// Deletes owned items, the least recently used first and never the current one, until at most keep are left.
template <class T, class LastUse>
void DeleteLeastRecentlyUsed(std::vector<T*>& items, const T* current, int keep, LastUse lastUse) {
    while (static_cast<int>(items.size()) > keep) {
        auto oldest = items.end();
        for (auto it = items.begin(); it != items.end(); ++it)
            if (*it != current && (oldest == items.end() || lastUse(*it) < lastUse(*oldest))) oldest = it;
        if (oldest == items.end()) return;
        delete *oldest;
        items.erase(oldest);
    }
}

}  // namespace

// ---------------------------------------------------------------- registered fonts

TRegFont::~TRegFont() {
    if (list) ReleaseList(list);
}

void TRegFont::Assign(const TRegFont& src) {
    matched = src.matched;
    family = src.family;
    faceGroup = src.faceGroup;
    name = src.name;
    wideName = src.wideName;
    wideInstalled = src.wideInstalled;
    charset = src.charset;
    charsetUsed = src.charsetUsed;
}

TFontManager::TFontManager(std::unique_ptr<TFontEnumerator> enumerator)
    : enumerator_(enumerator ? std::move(enumerator) : std::make_unique<TGdiFontEnumerator>()) {
    fontHistory_.SetTextStr(DecodeLineBreaks(kDefaultFontHistory));
    AddPrivateFontFiles();
    ReloadFamilies();
    MatchRegisteredFonts();
    RegisterInstalledFaces();
    arial_ = GetFontIndex("Arial", DefaultCharset(), false);
    timesNewRoman_ = GetFontIndex("Times New Roman", DefaultCharset(), false);
    symbol_ = GetFontIndex("Symbol", kDefaultGdiCharset, false);
    wingdings_ = GetFontIndex("Wingdings", kDefaultGdiCharset, false);
}

TFontManager::~TFontManager() {
    FreeSharedFonts();
    FreeKerningTables();
    RemovePrivateFontFiles();
}

const TRegFont& TFontManager::RegFontOf(int32_t index) const {
    if (IsRegFont(index)) return *regFonts_[index];
    if (IsRegFont(timesNewRoman_)) return *regFonts_[timesNewRoman_];
    static const TRegFont kNone;
    return kNone;
}

int TFontManager::IndexOfRegFont(const std::string& name) const {
    for (int i = 0; i < RegFontCount(); ++i)
        if (regFonts_[i]->wideName.empty() && SameTextLoc(regFonts_[i]->name, name)) return i;
    return -1;
}

int TFontManager::IndexOfRegFontW(const std::wstring& name) const {
    std::string narrow;
    if (WideToCodePageExact(name, kNoCodePage, narrow)) return IndexOfRegFont(narrow);
    for (int i = 0; i < RegFontCount(); ++i)
        if (SameWideName(regFonts_[i]->wideName, name)) return i;
    return -1;
}

std::string TFontManager::GetFontEntryName(int32_t regFont) const {
    const TRegFont& r = RegFontOf(regFont);
    return r.matched ? families_[r.family]->name : r.name;
}

std::wstring TFontManager::GetFontEntryNameW(int32_t regFont) const {
    const TRegFont& r = RegFontOf(regFont);
    return r.wideName.empty() ? CodePageNameToWide(GetFontEntryName(regFont), kNoCodePage) : r.wideName;
}

int32_t TFontManager::AppendRegFont(const TRegFont& entry) {
    auto r = std::make_unique<TRegFont>();
    r->Assign(entry);
    if (r->matched) families_[r->family]->registered = true;
    regFonts_.push_back(std::move(r));
    return RegFontCount() - 1;
}

// An installed family is looked up by its name, with allowFallback once more by the name less its last word
// ("Arial Black Italic" -> "Arial Black"). An entry of the family (or, for a face that is not installed, of the
// name) in the character set asked is the answer; an entry in another character set lends its face group to
// the new entry. A symbol family is always registered in the symbol character set and a text family never
// is: such a request is answered by the entry in the right set (the redirection is made only when it
// changes the set, so it cannot recurse).
int32_t TFontManager::GetFontIndex(const std::string& name, int32_t charset, bool allowFallback) {
    int family = FindFamily(name);
    if (family < 0 && allowFallback) {
        const std::string shorter = WithoutLastWord(name);
        if (!shorter.empty()) family = FindFamily(shorter);
    }
    const bool matched = family >= 0;
    charset = NormalizeCharset(charset);
    int32_t lentGroup = -1;
    const int n = RegFontCount();
    if (matched) {
        if (charset == kUndefined) {
            for (int i = 0; i < n; ++i)
                if (regFonts_[i]->family == family && SameTextLoc(regFonts_[i]->name, name)) return i;
            charset = DefaultCharset();
        }
        for (int i = n - 1; i >= 0; --i) {
            const TRegFont& r = *regFonts_[i];
            if (r.family != family) continue;
            if (r.charset == charset) return i;
            if (lentGroup < 0) lentGroup = r.faceGroup;
        }
        const int32_t familyCharset = families_[family]->charset;
        if (familyCharset == kSymbolCharset && charset != kSymbolCharset)
            return GetFontIndex(name, kSymbolCharset, false);
        if (familyCharset != kSymbolCharset && charset == kSymbolCharset && DefaultCharset() != kSymbolCharset)
            return GetFontIndex(name, DefaultCharset(), false);
    } else {
        // An undefined character set for a face that is not installed: its first entry, else the default set.
        if (charset == kUndefined) {
            for (int i = 0; i < n; ++i)
                if (regFonts_[i]->family < 0 && regFonts_[i]->wideName.empty() && SameTextLoc(regFonts_[i]->name, name))
                    return i;
            charset = DefaultCharset();
        }
        for (int i = 0; i < n; ++i) {
            const TRegFont& r = *regFonts_[i];
            if (r.family >= 0 || !r.wideName.empty() || !SameTextLoc(r.name, name)) continue;
            if (r.charset == charset) return i;
            if (lentGroup < 0) lentGroup = r.faceGroup;
        }
    }
    TRegFont entry;
    entry.faceGroup = lentGroup >= 0 ? lentGroup : nextFaceGroup_++;
    entry.name = name;
    entry.family = family;
    entry.matched = matched;
    entry.charset = entry.charsetUsed = charset;
    return AppendRegFont(entry);
}

// A name the ANSI code page cannot hold is no installed family as the narrow enumeration spells it, and is never
// shortened to one (that would drop the name): its entries are unmatched, and drawn with its own face only when
// the system has a face of that exact name.
int32_t TFontManager::GetFontIndexW(const std::wstring& name, int32_t charset, bool allowFallback) {
    std::string narrow;
    if (WideToCodePageExact(name, kNoCodePage, narrow)) return GetFontIndex(narrow, charset, allowFallback);
    charset = NormalizeCharset(charset);
    const int n = RegFontCount();
    if (charset == kUndefined) {
        for (int i = 0; i < n; ++i)
            if (SameWideName(regFonts_[i]->wideName, name)) return i;
        charset = DefaultCharset();
    }
    int32_t lentGroup = -1;
    for (int i = 0; i < n; ++i) {
        const TRegFont& r = *regFonts_[i];
        if (!SameWideName(r.wideName, name)) continue;
        if (r.charset == charset) return i;
        if (lentGroup < 0) lentGroup = r.faceGroup;
    }
    TRegFont entry;
    entry.faceGroup = lentGroup >= 0 ? lentGroup : nextFaceGroup_++;
    entry.name = WideToCodePage(name, kNoCodePage);
    entry.wideName = name;
    entry.wideInstalled = enumerator_->HasFace(name);
    entry.charset = entry.charsetUsed = charset;
    return AppendRegFont(entry);
}

int32_t TFontManager::GetFontIndexForCharset(int32_t faceGroup, int32_t charset) {
    int model = -1;
    for (int i = 0; i < RegFontCount() && model < 0; ++i)
        if (regFonts_[i]->faceGroup == faceGroup) model = i;
    if (model < 0) return -1;
    charset = NormalizeCharset(charset);
    if (charset == kUndefined) charset = DefaultCharset();
    const TRegFont& m = *regFonts_[model];
    if (m.matched) {
        const int32_t familyCharset = families_[m.family]->charset;
        if ((charset == kSymbolCharset) != (familyCharset == kSymbolCharset)) charset = familyCharset;
    }
    for (int i = model; i < RegFontCount(); ++i)
        if (regFonts_[i]->faceGroup == faceGroup && regFonts_[i]->charset == charset) return i;
    TRegFont copy;
    copy.Assign(m);
    copy.charset = copy.charsetUsed = charset;
    return AppendRegFont(copy);
}

bool TFontManager::SameFaceGroup(int32_t fontA, int32_t fontB) const {
    return IsRegFont(fontA) && IsRegFont(fontB) && regFonts_[fontA]->faceGroup == regFonts_[fontB]->faceGroup;
}

uint8_t TFontManager::RegFontCharset(int32_t regFont) const {
    return IsRegFont(regFont) ? static_cast<uint8_t>(regFonts_[regFont]->charset) : 0;
}

// Every entry is matched again by its exact name (family indexes change with the new list). Entries that
// are no family by their name are then matched by their name less its last word, as they were matched when
// registered with fallback; such a match does not count as the family's registration, so the family still
// gets an entry of its own name. Every family without an entry gets one in its own character set; a family of
// an exact name gets one of that name.
void TFontManager::MatchRegisteredFonts() {
    for (auto& f : families_) f->registered = false;
    for (auto& r : regFonts_) {
        if (!r->wideName.empty()) {
            r->matched = false;
            r->family = -1;
            r->wideInstalled = enumerator_->HasFace(r->wideName);
            continue;
        }
        const int family = FindFamily(r->name);
        r->matched = family >= 0;
        r->family = family;
        if (family >= 0) families_[family]->registered = true;
    }
    for (size_t i = regFonts_.size(); i-- > 0;) {
        TRegFont& r = *regFonts_[i];
        if (r.matched || !r.wideName.empty()) continue;
        const std::string shorter = WithoutLastWord(r.name);
        const int family = shorter.empty() ? -1 : FindFamily(shorter);
        if (family < 0) continue;
        r.matched = true;
        r.family = family;
    }
    for (int f = 0; f < FamilyCount(); ++f) {
        if (families_[f]->registered) continue;
        TRegFont entry;
        entry.matched = true;
        entry.family = f;
        entry.faceGroup = nextFaceGroup_++;
        entry.name = families_[f]->name;
        entry.charset = entry.charsetUsed = families_[f]->charset;
        AppendRegFont(entry);
    }
    for (const std::wstring& name : wideFamilies_)
        if (IndexOfRegFontW(name) < 0) GetFontIndexW(name, DefaultCharset(), false);
}

void TFontManager::CharFormatToLogFont(const TCharFormatRec& format, tagLOGFONTA& logFont) const {
    LOGFONTA& lf = logFont;
    ZeroMemory(&lf, sizeof lf);
    auto on = [&](int prop) { return format[prop] != 0 && format[prop] != kUndefined; };
    lf.lfWeight = on(cpBold) ? FW_BOLD : FW_NORMAL;
    lf.lfHeight = format[cpSize] == kUndefined ? 0 : format[cpSize];
    lf.lfItalic = on(cpItalic);
    lf.lfUnderline = on(cpUnderline);
    lf.lfStrikeOut = on(cpStrike);
    const TRegFont& r = RegFontOf(format[cpFont]);
    lf.lfCharSet = static_cast<BYTE>(r.charsetUsed);
    const std::string face = r.matched ? families_[r.family]->name : ResolveSubstitute(r.name, false);
    const size_t n = std::min(face.size(), sizeof lf.lfFaceName - 1);
    std::copy(face.begin(), face.begin() + static_cast<std::ptrdiff_t>(n), lf.lfFaceName);
}

// ---------------------------------------------------------------- shared fonts

TSharedFont* TFontManager::SelectSharedFont(const TCharFormatRec& format, int32_t size, HDC dc, bool select,
                                            bool output) {
    if (!dc) dc = MeasuringDC();
    TSharedFont* f = currentFont_;
    if (f && f->Matches(format, size)) {
        ++f->useCount_;
        f->lastUse_ = ++useClock_;
        if (select && dc != currentDc_) {
            f->SelectInto(dc);
            currentDc_ = dc;
        }
        return f;
    }
    for (TSharedFont* other : sharedFonts_) {
        if (other == currentFont_ || !other->Matches(format, size)) continue;
        currentFont_ = other;
        ++other->useCount_;
        other->lastUse_ = ++useClock_;
        if (select) {
            other->SelectInto(dc);
            currentDc_ = dc;
        } else {
            currentDc_ = nullptr;
        }
        return other;
    }
    ReleaseLeastRecentlyUsedFonts(sharedFontLimit_ - 1);
    f = new TSharedFont(*this, format, size, dc, output);
    sharedFonts_.insert(sharedFonts_.begin(), f);
    currentFont_ = f;
    currentDc_ = dc;
    f->useCount_ = 1;
    f->lastUse_ = ++useClock_;
    return f;
}

int TFontManager::SharedFontCount() const {
    return static_cast<int>(sharedFonts_.size());
}

TSharedFont* TFontManager::SharedFont(int index) const {
    return sharedFonts_[static_cast<size_t>(index)];
}

void TFontManager::SortSharedFonts() {
    std::stable_sort(sharedFonts_.begin(), sharedFonts_.end(),
                     [](const TSharedFont* a, const TSharedFont* b) { return a->useCount_ > b->useCount_; });
}

void TFontManager::SetSharedFontLimit(int limit) {
    sharedFontLimit_ = std::max(2, limit);
    ReleaseLeastRecentlyUsedFonts(sharedFontLimit_);
}

// Releases fonts, the least recently used first and never the current one, until at most keep are left.
void TFontManager::ReleaseLeastRecentlyUsedFonts(int keep) {
    DeleteLeastRecentlyUsed(sharedFonts_, currentFont_, keep, [](const TSharedFont* f) { return f->lastUse_; });
}

void TFontManager::FreeSharedFonts() {
    for (TSharedFont* f : sharedFonts_) delete f;
    sharedFonts_.clear();
    currentFont_ = nullptr;
    currentDc_ = nullptr;
}

void TFontManager::ReleaseSharedFonts() {
    FreeSharedFonts();
    FreeKerningTables();
}

// ---------------------------------------------------------------- kerning

TKerningPairs* TFontManager::GetKerningPairs(const TCharFormatRec& format, int32_t size, HDC dc) {
    if (!dc) dc = MeasuringDC();
    if (currentKerning_ && currentKerning_->Matches(format, size)) {
        currentKerning_->lastUse_ = ++useClock_;
        return currentKerning_;
    }
    for (size_t i = kerningTables_.size(); i-- > 0;) {
        if (!kerningTables_[i]->Matches(format, size)) continue;
        currentKerning_ = kerningTables_[i];
        currentKerning_->lastUse_ = ++useClock_;
        return currentKerning_;
    }
    DeleteLeastRecentlyUsed(kerningTables_, currentKerning_, kKerningTableLimit - 1,
                            [](const TKerningPairs* k) { return k->lastUse_; });
    // The pairs are those of the font selected into the context: make sure it is this format's.
    SelectSharedFont(format, size, dc, true, false);
    auto* table = new TKerningPairs(format, size, dc);
    kerningTables_.push_back(table);
    currentKerning_ = table;
    table->lastUse_ = ++useClock_;
    return table;
}

int TFontManager::KerningTableCount() const {
    return static_cast<int>(kerningTables_.size());
}

void TFontManager::FreeKerningTables() {
    for (TKerningPairs* k : kerningTables_) delete k;
    kerningTables_.clear();
    currentKerning_ = nullptr;
}

// ---------------------------------------------------------------- glyphs

namespace {

// The covered characters of a font made from a logical font, selected into the measuring context for the
// read and selected out again. A font the system refuses to make covers what a font without a map covers.
void ReadCoverage(const LOGFONTA& lf, TList& list) {
    uint8_t found = 0;
    TGdiObject<HFONT> font(CreateFontIndirectA(&lf));
    if (!font) {
        ReadCharRangesFromCmap([](uint32_t, uint32_t, uint8_t*) { return false; }, 0, list, found);
        return;
    }
    const HDC dc = MeasuringDC();
    TSelection selected(dc, font);
    ReadFontCharRanges(dc, list, found);
}

}  // namespace

// Reading a face's map means making a font and several system calls; the answer only changes when the
// installed fonts do, so the coverage of the last few faces asked is kept until a reload.
bool TFontManager::FontCoversRange(const std::string& face, int32_t code) {
    // Callers ask with one spelling of a face, so the cheap exact comparison usually decides.
    for (const TFaceCoverage& c : faceCoverage_)
        if (c.face == face) return c.coverage.Covers(code);
    for (const TFaceCoverage& c : faceCoverage_)
        if (SameTextLoc(c.face, face)) return c.coverage.Covers(code);
    LOGFONTA lf = {};
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfOutPrecision = OUT_STRING_PRECIS;
    const size_t n = std::min(face.size(), sizeof lf.lfFaceName - 1);
    std::copy(face.begin(), face.begin() + static_cast<std::ptrdiff_t>(n), lf.lfFaceName);
    TPooledList list;
    ReadCoverage(lf, *list);
    if (faceCoverage_.size() >= kFaceCoverageLimit) faceCoverage_.erase(faceCoverage_.begin());
    faceCoverage_.push_back({face, TCharCoverage(*list)});
    return faceCoverage_.back().coverage.Covers(code);
}

const TList& TFontManager::GetFontCharRanges(int32_t regFont) {
    if (!IsRegFont(regFont)) regFont = timesNewRoman_;
    TRegFont& r = *regFonts_[regFont];
    if (!r.list) {
        TCharFormatRec format = DefaultCharFormat;
        format[cpFont] = regFont;
        format[cpSize] = 16;
        LOGFONTA lf;
        CharFormatToLogFont(format, lf);
        TList* list = NewList();
        list->Clear();
        ReadCoverage(lf, *list);
        r.coverage = std::make_unique<TCharCoverage>(*list);
        r.list = list;
    }
    return *r.list;
}

bool TFontManager::RegFontCovers(int32_t regFont, int32_t code) {
    if (!IsRegFont(regFont)) regFont = timesNewRoman_;
    GetFontCharRanges(regFont);
    return regFonts_[regFont]->coverage->Covers(code);
}

// ---------------------------------------------------------------- font boxes

// History names first; then every other family, the exact-named ones among them (family -1).
std::vector<std::pair<std::wstring, int>> TFontManager::FontBoxEntries() const {
    std::vector<std::pair<std::wstring, int>> entries;
    std::vector<bool> listed(families_.size(), false);
    for (int i = 0; i < fontHistory_.Count(); ++i) {
        const int family = FindFamily(fontHistory_[i]);
        if (family < 0 || listed[family]) continue;
        listed[family] = true;
        entries.emplace_back(CodePageNameToWide(families_[family]->name, kNoCodePage), family);
    }
    if (listOnlyRecent_) return entries;
    const auto restBegin = static_cast<std::ptrdiff_t>(entries.size());
    for (int family = 0; family < FamilyCount(); ++family)
        if (!listed[family]) entries.emplace_back(CodePageNameToWide(families_[family]->name, kNoCodePage), family);
    const auto narrowEnd = static_cast<std::ptrdiff_t>(entries.size());
    for (const std::wstring& name : wideFamilies_) entries.emplace_back(name, -1);
    std::inplace_merge(entries.begin() + restBegin, entries.begin() + narrowEnd, entries.end(),
                       [](const auto& x, const auto& y) {
                           return CompareTextLocW(x.first.c_str(), y.first.c_str()) < 0;
                       });
    return entries;
}

void TFontManager::FillFontNamesW(TWideStringList& strings) const {
    strings.Clear();
    for (const auto& [name, family] : FontBoxEntries()) strings.AddObject(name, TList::FromInt(family));
}

void TFontManager::FillFontNames(TStrings& strings) const {
    strings.Clear();
    for (const auto& [name, family] : FontBoxEntries())
        if (family >= 0) strings.AddObject(families_[family]->name, TList::FromInt(family));
}

// The question may be switched off by the user once the program's optional message boxes exist; until then
// it is always asked.
bool TFontManager::ApplyFontName(int32_t& fontProperty, const std::string& typedName,
                                 FunctionRef<void()> focusControl) {
    if (typedName.empty()) {
        if (fontProperty == kUndefined) return true;
        focusControl();
        MsgBoxInfo(kFontNameBlankText);
        return false;
    }
    // A box that can show only the narrow spelling of an exact name gives that spelling back: the font stays.
    if (IsRegFont(fontProperty) && !regFonts_[fontProperty]->wideName.empty() &&
        typedName == regFonts_[fontProperty]->name)
        return true;
    if (IndexOfRegFont(typedName) < 0) {
        focusControl();
        if (MsgBox(Format(kFontUnavailableText, {typedName}), mkConfirmation, mbYes | mbNo) == mrNo) return false;
    }
    const int32_t charset = IsRegFont(fontProperty) ? regFonts_[fontProperty]->charset : 0;
    fontProperty = GetFontIndex(typedName, charset, true);
    return true;
}

bool TFontManager::ApplyFontNameW(int32_t& fontProperty, const std::wstring& typedName,
                                  FunctionRef<void()> focusControl) {
    std::string narrow;
    if (typedName.empty() || WideToCodePageExact(typedName, kNoCodePage, narrow))
        return ApplyFontName(fontProperty, narrow, focusControl);
    if (IndexOfRegFontW(typedName) < 0 && IndexOfWideFamily(typedName) < 0) {
        focusControl();
        std::wstring question = Utf8ToWide(kFontUnavailableText);
        question.replace(question.find(L"%s"), 2, typedName);
        if (MsgBoxW(question, mkConfirmation, mbYes | mbNo) == mrNo) return false;
    }
    const int32_t charset = IsRegFont(fontProperty) ? regFonts_[fontProperty]->charset : 0;
    fontProperty = GetFontIndexW(typedName, charset, true);
    return true;
}

void TFontManager::LoadFontHistory(TSettingsStorage& store) {
    fontHistory_.SetTextStr(DecodeLineBreaks(store.ReadString(kFontHistorySetting, kDefaultFontHistory)));
}

void TFontManager::SaveFontHistory(TSettingsStorage& store) const {
    store.WriteString(kFontHistorySetting, EncodeLineBreaks(fontHistory_.GetTextStr()));
}

// ---------------------------------------------------------------- invariants

const char* TFontManager::BrokenInvariant() const {
    for (size_t i = 1; i < families_.size(); ++i)
        if (CompareTextLoc(families_[i - 1]->name, families_[i]->name) >= 0)
            return "TFontManager: families_ sorted by name, case-insensitive, each name once";
    for (size_t i = 0; i < wideFamilies_.size(); ++i) {
        std::string narrow;
        if (WideToCodePageExact(wideFamilies_[i], kNoCodePage, narrow))
            return "TFontManager: wideFamilies_ holds only names the ANSI code page cannot hold";
        if (i > 0 && CompareTextLocW(wideFamilies_[i - 1].c_str(), wideFamilies_[i].c_str()) >= 0)
            return "TFontManager: wideFamilies_ sorted, case-insensitive, each name once";
    }
    for (const auto& r : regFonts_) {
        if (r->matched ? r->family < 0 || r->family >= FamilyCount() : r->family != -1)
            return "TRegFont: family is the index of the matched family, else -1";
        if ((r->list != nullptr) != (r->coverage != nullptr)) return "TRegFont: coverage present exactly when list is";
        if (!r->wideName.empty() && r->matched) return "TRegFont: an entry of an exact wide name is unmatched";
        if (r->coverage && r->coverage->BrokenInvariant()) return "TRegFont: coverage keeps its invariants";
    }
    for (size_t i = 0; i < observations_.size(); ++i)
        for (size_t j = i + 1; j < observations_.size(); ++j)
            if (SameTextLoc(observations_[i].requested, observations_[j].requested))
                return "TFontManager: one observation per requested face";
    if (currentFont_ && std::find(sharedFonts_.begin(), sharedFonts_.end(), currentFont_) == sharedFonts_.end())
        return "TFontManager: currentFont_ null or one of sharedFonts_";
    if (currentKerning_ &&
        std::find(kerningTables_.begin(), kerningTables_.end(), currentKerning_) == kerningTables_.end())
        return "TFontManager: currentKerning_ null or one of kerningTables_";
    if (faceCoverage_.size() > kFaceCoverageLimit) return "TFontManager: at most kFaceCoverageLimit face coverages";
    for (const TFaceCoverage& c : faceCoverage_)
        if (c.coverage.BrokenInvariant()) return "TFontManager: each face coverage keeps its invariants";
    return nullptr;
}

// ---------------------------------------------------------------- reload

void TFontManager::ReloadFonts() {
    ReloadFamilies();
    MatchRegisteredFonts();
    FreeSharedFonts();
    observations_.clear();
    FreeKerningTables();
    faceCoverage_.clear();
    for (auto& r : regFonts_) {
        if (r->list) ReleaseList(r->list);
        r->list = nullptr;
        r->coverage.reset();
    }
    Tell(&TDocWatcher::FontsReloaded);
}

// ---------------------------------------------------------------- the process-wide manager

namespace {

std::unique_ptr<TFontManager> gFontManager;

// The document model's questions about fonts, answered by the process-wide manager.
void PlugIntoDocumentModel() {
    TFontServices queries;
    if (gFontManager) {
        queries.sameFaceGroup = [](int32_t a, int32_t b) { return gFontManager && gFontManager->SameFaceGroup(a, b); };
        queries.charset = [](int32_t font) -> uint8_t { return gFontManager ? gFontManager->RegFontCharset(font) : 0; };
        SetEngineDefaultFonts(gFontManager->TimesNewRomanFont(), gFontManager->ArialFont());
    } else {
        SetEngineDefaultFonts(0, 0);
    }
    Install<TFontServices>(queries);
}

}  // namespace

TFontManager& FontManager() {
    if (!gFontManager) {
        SetPatternLineThickness(PatternLineThicknessForDpi(ScreenDpi()));
        ServiceBitmap();
        gFontManager = std::make_unique<TFontManager>();
        PlugIntoDocumentModel();
    }
    return *gFontManager;
}

void InitFontServices() {
    FontManager();
    PlugIntoDocumentModel();
}

bool FontManagerCreated() {
    return gFontManager != nullptr;
}

std::unique_ptr<TFontManager> ReplaceFontManager(std::unique_ptr<TFontManager> manager) {
    std::unique_ptr<TFontManager> old = std::move(gFontManager);
    gFontManager = std::move(manager);
    PlugIntoDocumentModel();
    return old;
}

std::string GetFontEntryName(int32_t regFont) {
    return FontManager().GetFontEntryName(regFont);
}

std::wstring GetFontEntryNameW(int32_t regFont) {
    return FontManager().GetFontEntryNameW(regFont);
}

void CharFormatToLogFont(const TCharFormatRec& format, tagLOGFONTA& logFont) {
    FontManager().CharFormatToLogFont(format, logFont);
}
