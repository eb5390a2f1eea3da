// The list dialog's working copies and level rules. The dialog's windows only show this state and call it.
#include "dialogs/lists/ListFormState.h"

#include <algorithm>

#include "dialogs/lists/ListGallery.h"
#include "document/Doc.h"
#include "document/fields/NumberFormats.h"
#include "formats/DocOpen.h"
#include "foundation/Constants.h"
#include "foundation/program/Resources.h"

namespace {

// The built-in gallery's nine-level bullets and nine-level decimal lists supply a level's other type.
constexpr int kSlotBulletsList = 17;
constexpr int kSlotNumbersList = 16;

// Codes below 9 are left out because those characters are the level placeholders of the pattern,
// and the upper bound of 255 keeps the table lookup to single-byte characters.
bool IsPatternSeparator(wchar_t c) {
    return c >= 9 && c <= 255 && WordSeparators[c] != 0;
}

// Numbers in these formats begin at 1.
bool NumbersStartAtOne(int32_t format) {
    return format >= nfUpperRoman && format <= 7;
}

// Opens the gallery resource in a scratch document and copies its levels out. When the resource is
// absent, does not open or holds too few lists, the slots simply stay as they were constructed.
void FillLevelSlots(TListLevel (&slots)[2][kListLevelCount]) {
    const TResourceBlock block = LoadRawResource("LSTGAL", "LSTGAL");
    if (!block.Found()) return;
    TDoc scratch(true);
    TDocOpeningOptions open = RtfInMemory(block.data, block.size);
    // Testing the higher of the two indexes, 17, covers the read at 16 as well.
    if (!scratch.Open(open) || scratch.AutoLists.Count() <= kSlotBulletsList) return;
    const auto* bullets = static_cast<const TAutoList*>(scratch.AutoLists[kSlotBulletsList]);
    const auto* numbers = static_cast<const TAutoList*>(scratch.AutoLists[kSlotNumbersList]);
    for (int level = 0; level < kListLevelCount; ++level) {
        slots[0][level] = bullets->Levels[level];
        slots[1][level] = numbers->Levels[level];
        slots[0][level].PictureBullet = nullptr;  // the scratch document's pictures go with it
    }
}

}  // namespace

// With ( and ) as separators, "()" becomes "(", placeholder, ")", and a lone ")" gets the
// placeholder in front. In "a)" only the last character is a separator, so the placeholder goes to
// the end. A text that has it already comes back unchanged.
std::wstring WithPlaceholder(const std::wstring& text, wchar_t placeholder) {
    if (text.find(placeholder) != std::wstring::npos) return text;
    const size_t n = text.size();
    // The test for n == 1 has to come first: it keeps text[n - 2] from being read before the start
    // of the string.
    if (n > 0 && IsPatternSeparator(text[n - 1]) && (n == 1 || IsPatternSeparator(text[n - 2])))
        return text.substr(0, n - 1) + placeholder + text[n - 1];
    return text + placeholder;
}

// A given list overrides mixed, so a state that starts with a working kind is never mixed.
TListFormState::TListFormState(TDoc& doc, const TAutoList* list, bool mixed, int32_t level)
    : doc_(doc), mixed_(mixed && !list), level_(std::clamp(level, 0, kListLevelCount - 1)) {
    const int own = list ? std::clamp(list->GetListKind(), 0, 2) : kNoKind;
    for (int kind = 0; kind < kGalleryKindCount; ++kind) {
        // Without a gallery default the kind still gets an empty list, so work_ has an object for
        // each kind.
        const TAutoList* source = kind == own ? list : DefaultGalleryList(kind);
        work_[kind] = std::make_unique<TAutoList>();
        if (source) work_[kind]->AssignWithBullets(*source, &doc_);
    }
    kind_ = own;
    FillLevelSlots(slots_);
    // Each level of the edited outline replaces only the slot of its own type; the other slot
    // keeps the built-in level for a later switch.
    if (own == gkOutline) {
        for (int l = 0; l < kListLevelCount; ++l) slots_[list->IsBulletLevel(l) ? 0 : 1][l] = list->Levels[l];
    }
}

TListFormState::~TListFormState() = default;

// level_ is kept while a simple kind is current, so going back to the outline tab finds the same
// level highlighted.
int32_t TListFormState::Level() const {
    return kind_ == gkOutline ? level_ : 0;
}

// Needs a current kind: Current() is nil under kNoKind, so callers test it first.
TListLevel& TListFormState::CurrentLevel() {
    return Current()->Levels[Level()];
}

void TListFormState::SelectKind(int kind) {
    kind_ = std::clamp(kind, 0, 2);
    mixed_ = false;
}

void TListFormState::SelectLevel(int32_t level) {
    level_ = std::clamp(level, 0, kListLevelCount - 1);
}

void TListFormState::SetLevelBulleted(bool bulleted) {
    if (kind_ != gkOutline) return;
    TListLevel& level = CurrentLevel();
    // Without this exit, a bulleted level set to bulleted again would be saved in the numbered
    // slot and then overwritten.
    if (Current()->IsBulletLevel(level_) == bulleted) return;
    // level refers to the working copy itself, so it must be saved before the next line overwrites
    // it.
    slots_[bulleted ? 1 : 0][level_] = level;
    level = slots_[bulleted ? 0 : 1][level_];
}

void TListFormState::SetNumberFormat(int32_t format) {
    if (!Current()) return;
    TListLevel& level = CurrentLevel();
    level.NumberFormat = format;
    if (format == nfNone) {
        // The placeholder is the character whose code is the level, so for level 0 it is a zero
        // character. The pattern must be handled by length, never as a zero-terminated string.
        std::erase(level.LevelText, Placeholder());
        return;
    }
    level.LevelText = WithPlaceholder(level.LevelText, Placeholder());
    if (NumbersStartAtOne(format) && level.StartNumber < 1) level.StartNumber = 1;
}

void TListFormState::SetLevelText(const std::wstring& text) {
    if (!Current()) return;
    TListLevel& level = CurrentLevel();
    level.LevelText = text;
    // This works one way only: typing a placeholder back in does not bring a number format back,
    // whereas InsertLevelNumber does.
    if (text.find(Placeholder()) == std::wstring::npos && level.NumberFormat != nfNone) level.NumberFormat = nfNone;
}

// Takes the old mark out before putting the new one in, so that moving does not double it. Writing
// A and B for the marks of levels 0 and 1, moving A in "A.B" with the caret at 3 leaves ".B" and
// caret 2, then gives ".BA" and returns 3.
size_t TListFormState::InsertLevelNumber(int32_t number, size_t caret) {
    if (!Current()) return caret;
    TListLevel& level = CurrentLevel();
    const auto mark = static_cast<wchar_t>(std::clamp(number, 0, kListLevelCount - 1));
    std::wstring& text = level.LevelText;
    const size_t at = text.find(mark);
    if (at != std::wstring::npos) {
        text.erase(at, 1);
        if (caret > at) --caret;
    }
    // An insert position past the end would make the string throw.
    caret = std::min(caret, text.size());
    text.insert(caret, 1, mark);
    if (mark == Placeholder() && level.NumberFormat == nfNone) level.NumberFormat = nfDecimal;
    return caret + 1;
}

void TListFormState::LoadList(const TAutoList& list) {
    const int kind = std::clamp(list.GetListKind(), 0, 2);
    work_[kind] = std::make_unique<TAutoList>();
    work_[kind]->AssignWithBullets(list, &doc_);
    kind_ = kind;
    mixed_ = false;
    if (kind == gkOutline) {
        for (int l = 0; l < kListLevelCount; ++l) slots_[list.IsBulletLevel(l) ? 0 : 1][l] = list.Levels[l];
    }
}

// The working copies stay, so a later SelectKind returns to the edits made before.
void TListFormState::SetNoList() {
    kind_ = kNoKind;
    mixed_ = false;
}

bool TListFormState::StartEnabled() {
    return Current() && CurrentLevel().NumberFormat != nfNone;
}

int32_t TListFormState::LeastStart() {
    return Current() && NumbersStartAtOne(CurrentLevel().NumberFormat) ? 1 : 0;
}

// Ownership moves to the caller and leaves the kind's working copy nil, so this is the last call
// on the state. Without a list, level is left untouched.
std::unique_ptr<TAutoList> TListFormState::TakeResult(int32_t& level) {
    if (!Current()) return nullptr;
    level = Level();
    return std::move(work_[kind_]);
}
