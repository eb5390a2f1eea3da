// Index entries: their order, their normal form, where the document's entries stand and the page numbers the
// index shows for them.
#include "editing/fields/IndexEntries.h"

#include <windows.h>

#include "document/Doc.h"
#include "document/fields/Field.h"
#include "document/fields/FieldIndex.h"
#include "document/fields/NumberFormats.h"
#include "document/sections/Section.h"
#include "editing/DispatchServices.h"
#include "editing/fields/Bookmarks.h"
#include "foundation/strings/CodePages.h"
#include "layout/boxes/Box.h"

LCID32 IndexSortLanguage(int32_t language) {
    // Masking alone would let 0x10409 pass as 0x0409; the range test below rejects it before the
    // system is asked.
    const LCID lcid = MAKELCID(static_cast<LANGID>(language & 0xFFFF), SORT_DEFAULT);
    if (language > 0 && language <= 0xFFFF && IsValidLocale(lcid, LCID_SUPPORTED)) return lcid;
    return MAKELCID(GetUserDefaultLangID(), SORT_DEFAULT);
}

int CompareIndexEntries(const std::wstring& a, const std::wstring& b, LCID32 language) {
    // The comparison takes no language itself; it is set through this scope object, which must
    // live until the comparison is done.
    TCompareLocaleScope locale(language);
    return CompareIndexEntryTexts(a, b);
}

std::wstring NormalizeIndexEntryText(const std::wstring& text) {
    std::wstring out;
    out.reserve(text.size());
    for (const wchar_t c : text) {
        // "::a:::b:" comes out as "a:b": a colon is kept only after another character, and one
        // left at the end is removed below.
        if (c == L':' && (out.empty() || out.back() == L':')) continue;
        out += c;
    }
    while (!out.empty() && out.back() == L':') out.pop_back();
    return out;
}

std::vector<std::wstring> SplitIndexEntryLevels(const std::wstring& text) {
    std::vector<std::wstring> levels;
    const std::wstring normal = NormalizeIndexEntryText(text);
    // Empty text yields one empty level, so the result is never empty and its first level can be
    // read without a check.
    size_t start = 0;
    for (;;) {
        const size_t colon = normal.find(L':', start);
        levels.push_back(normal.substr(start, colon == std::wstring::npos ? std::wstring::npos : colon - start));
        if (colon == std::wstring::npos) break;
        start = colon + 1;
    }
    return levels;
}

void CollectIndexEntryPlaces(TDoc& doc, std::vector<TIndexEntryPlace>& entries) {
    const TList& list = BuildIndexEntryList(doc);
    entries.reserve(entries.size() + static_cast<size_t>(list.Count()));
    for (int i = 0; i < list.Count(); ++i) {
        const auto* field = static_cast<const TField*>(list[i]);
        TDocRangeRec range;
        // Fields without a range in the document are passed over, so fewer entries than list items
        // may be added.
        if (!doc.GetFieldRange(field, range)) continue;
        entries.push_back(TIndexEntryPlace{static_cast<intptr_t>(field->Handle()), range.StartPos});
    }
}

// Pages carry the section they begin in; a section restarts its numbering on its first page.
std::wstring PageNumberText(TDoc& doc, int32_t pageIndex) {
    const TPage* page = doc.GetPage(pageIndex);
    if (!page) return std::to_wstring(pageIndex + 1);
    const TSection* own = page->Section;
    int32_t number = pageIndex + 1;
    for (int32_t q = pageIndex; q >= 0; --q) {
        const TPage* at = doc.GetPage(q);
        const TSection* section = at ? at->Section : nullptr;
        // Only a section with a start of 0 or more, met on its first page, sets the number: with
        // start 1 on page index 4, page index 6 shows 1 + (6 - 4) = 3. Without one, pages count
        // from the document's first.
        if (!section || section->PageNumbering.Start < 0) continue;
        const TPage* before = q > 0 ? doc.GetPage(q - 1) : nullptr;
        if (before && before->Section == section) continue;
        number = section->PageNumbering.Start + (pageIndex - q);
        break;
    }
    // The format is that of the page's own section, even when the count starts in an earlier one.
    const int32_t format = own ? own->PageNumbering.Format : 0;
    return CodePageToWide(FormatPageNumber(number, format), DefaultCodePage());
}
