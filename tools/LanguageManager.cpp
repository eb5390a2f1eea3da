// The language manager.
#include "tools/LanguageManager.h"

#include <windows.h>

#include <memory>

#include "document/paragraphs/ParServices.h"
#include "foundation/strings/CodePages.h"
#include "foundation/numbers/Format.h"
#include "foundation/FormatRec.h"
#include "foundation/interaction/InterfaceText.h"
#include "foundation/settings/Settings.h"
#include "graphics/Bitmap.h"
#include "graphics/Canvas.h"
#include "graphics/SharedGlyphs.h"

namespace {

constexpr int kLastPrimaryLanguage = 146;
constexpr int kSkippedPrimaryLanguage = 127;
constexpr int kLastSublanguage = 63;  // six bits of an id
// Primary language 118 with sublanguage 1: 118 + 1024.
constexpr int32_t kLatin = 1142;
constexpr const char* kHistoryKey = "LangHistory";
constexpr const char* kCountValue = "Count";

// Null until the first LangManager() call has finished loading.
TLangManager* gLangManager = nullptr;

// The id itself is stored as the pointer value, so the result must never be dereferenced.
void* IdObject(int32_t id) {
    return reinterpret_cast<void*>(static_cast<intptr_t>(id));
}

// With at most 8 recent languages the positions 0 to 7 give "A" to "H".
std::string HistoryValueName(int position) {
    return std::string(1, static_cast<char>('A' + position));
}

bool IsLanguageId(int32_t id) {
    return id > 0 && id <= 0xFFFF;
}

}  // namespace

TLangManager::TLangManager() = default;

void TLangManager::LoadLanguages(TSettingsStorage& store) {
    LoadLanguageNames();
    LoadHistory(store);
}

// An id holds the primary language in its low ten bits and the sublanguage above them: 1033 is 9 +
// 1024 * 1.
void TLangManager::LoadLanguageNames() {
    names_.Clear();
    for (int p = 1; p <= kLastPrimaryLanguage; ++p) {
        if (p == kSkippedPrimaryLanguage) continue;
        for (int s = 1; s <= kLastSublanguage; ++s) {
            const int32_t id = p + 1024 * s;
            const std::string name = GetLocaleLanguageName(static_cast<LCID32>(id));
            if (!name.empty()) {
                names_.AddObject(name, IdObject(id));
            } else if (id == kLatin) {
                names_.AddObject(txt::kLanguageLatin, IdObject(id));
                break;
            } else if (s >= 2) {
                // An unnamed first sublanguage does not end the search, so a primary language
                // whose names start at sublanguage 2 is still found.
                break;
            }
        }
    }
    names_.Sort();
}

// The spellcheckers go in from the last, each to the front, and the user's language last of all, so that the
// list reads: the user's language, then the spellcheckers in their order.
void TLangManager::LoadHistory(TSettingsStorage& store) {
    recent_.Clear();
    const int32_t userLanguage = GetUserDefaultLangID();
    store.OpenKey(kHistoryKey);
    // The default -1 lies outside the range of real counts, which tells a missing history from a
    // stored empty one. An emptied history therefore stays empty instead of being filled again.
    const int32_t count = store.ReadInteger(kCountValue, 0, kMaxRecentLanguages, -1);
    if (count < 0) {
        const int installed = InstalledSpellcheckerCount();
        if (Answers<TLangManagerServices>().spellcheckerLanguage)
            for (int i = installed - 1; i >= 0; --i)
                AddToHistory(Answers<TLangManagerServices>().spellcheckerLanguage(i));
        AddToHistory(userLanguage);
        return;
    }
    // Each value goes to the front, so reading backwards restores the order: a count of 3 reads C,
    // B, A and leaves A first. The full integer range is accepted here because AddToHistory drops
    // what is not a language id.
    for (int i = count - 1; i >= 0; --i)
        AddToHistory(store.ReadInteger(HistoryValueName(i), INT32_MIN, INT32_MAX, userLanguage));
}

std::string TLangManager::GetLanguageName(int32_t id) const {
    if (id == kUndefined || id == kNoLanguage) return txt::kLanguageNone;
    // The list is sorted by name, so an id is found through the objects, and its index then gives
    // the name.
    const int i = names_.IndexOfObject(IdObject(id));
    if (i >= 0) return names_[i];
    return Format(txt::kLanguageOther, {id});
}

void TLangManager::DrawLanguageItem(int32_t id, TCanvas& canvas, const TRect& rect, bool separator) const {
    canvas.FillRect(rect);
    int x = rect.left + 3;
    // The service is a pointer that stays null until it is installed, so it is tested before the
    // call.
    if (Answers<TLangManagerServices>().hasSpellchecker && Answers<TLangManagerServices>().hasSpellchecker(id)) {
        TBitmap glyph;
        DrawSharedGlyph(kSpellcheckerGlyph, glyph, canvas.Brush().GetColor());
        // Half of the spare height goes above the glyph: 16 pixels in a row of 20 start 2 below
        // the top.
        canvas.Draw(x, rect.top + (rect.Height() - glyph.GetHeight()) / 2, &glyph);
        x += glyph.GetWidth() + 3;
    }
    const std::string name = GetLanguageName(id);
    canvas.TextOut(x, rect.top + (rect.Height() - canvas.TextHeight(name)) / 2, name);
    if (separator) {
        // The pen keeps this colour after the call.
        canvas.Pen().SetColor(canvas.Font().GetColor());
        for (int y : {rect.bottom - 3, rect.bottom - 1}) {
            canvas.MoveTo(rect.left, y);
            canvas.LineTo(rect.right, y);
        }
    }
}

const char* TLangManager::BrokenInvariant() const {
    if (names_.BrokenInvariant() || recent_.BrokenInvariant()) return "TLangManager: its lists are sound";
    if (recent_.Count() > kMaxRecentLanguages) return "TLangManager: at most kMaxRecentLanguages recent languages";
    for (int i = 0; i < recent_.Count(); ++i) {
        if (!IsLanguageId(recent_.IntAt(i))) return "TLangManager: every recent language is a language id";
        // IndexOf gives the first position of an item, so a repeated id shows up as an index
        // smaller than i.
        if (recent_.IndexOf(recent_[i]) != i) return "TLangManager: no recent language twice";
    }
    return nullptr;
}

void TLangManager::AddToHistory(int32_t id) {
    if (!IsLanguageId(id)) return;
    const int i = recent_.IndexOf(TList::FromInt(id));
    // Removing the old place first keeps each id single: adding 3 to 1, 2, 3 gives 3, 1, 2. Only a
    // new id can push the list past its limit, and then the oldest is cut off.
    if (i >= 0) recent_.Delete(i);
    recent_.Insert(0, TList::FromInt(id));
    if (recent_.Count() > kMaxRecentLanguages) recent_.SetCount(kMaxRecentLanguages);
}

void TLangManager::SaveHistory(TSettingsStorage& store) const {
    store.OpenKey(kHistoryKey);
    for (int i = 0; i < recent_.Count(); ++i) store.WriteInteger(HistoryValueName(i), recent_.IntAt(i));
    // The count tells LoadHistory where to stop, so values left from a longer history are not
    // read.
    store.WriteInteger(kCountValue, recent_.Count());
}

// lastIndex is inclusive, so -1 means an empty array. Entries whose count is 0 are passed over.
int TLangManager::IndexOfEntry(const TLangCount* pairs, int lastIndex, int32_t id) {
    if (!pairs) return -1;
    for (int i = 0; i <= lastIndex; ++i)
        if (pairs[i].language == id && pairs[i].count > 0) return i;
    return -1;
}

TLangManager& LangManager() {
    if (!gLangManager) {
        auto manager = std::make_unique<TLangManager>();
        // Stands in when no settings store is available. It may die with this block, as loading
        // keeps no reference to the store.
        TSettingsStorage defaultsOnly;
        TSettingsStorage* store =
            Answers<TLangManagerServices>().settingsStore ? Answers<TLangManagerServices>().settingsStore() : nullptr;
        manager->LoadLanguages(store ? *store : defaultsOnly);
        // The pointer is set only after loading. A service called during loading must not call
        // LangManager(), which would start making a second manager.
        gLangManager = manager.release();
    }
    return *gLangManager;
}

// Answers without creating the manager, which a call to LangManager() would do.
bool LangManagerCreated() {
    return gLangManager != nullptr;
}
