// The alphabetical index: the entries are gathered, sorted and grouped with their pages, and the whole index is
// built as one content fragment inside its INDEX field and inserted in one step.
#include "editing/fields/IndexBuild.h"

#include <windows.h>

#include <algorithm>
#include <map>
#include <memory>

#include "document/paragraphs/ContentStream.h"
#include "document/Doc.h"
#include "document/fields/Field.h"
#include "document/fields/FieldIndex.h"
#include "document/fields/FieldInstr.h"
#include "document/sections/PageParams.h"
#include "document/paragraphs/Par.h"
#include "document/sections/Section.h"
#include "document/tables/TableRow.h"
#include "document/formatting/TabTable.h"
#include "document/styles/Style.h"
#include "document/styles/StyleList.h"
#include "editing/DispatchServices.h"
#include "editing/EditOperationArgs.h"
#include "editing/EditRoutines.h"
#include "editing/fields/IndexContent.h"
#include "editing/fields/IndexEntries.h"
#include "editing/fields/KeepRowsWhole.h"
#include "editing/fields/StyleAvailability.h"
#include "editing/undo/FieldRecords.h"
#include "editing/undo/StyleRecords.h"
#include "foundation/strings/CodePages.h"

namespace {

// Compared with the primary part of the sort language's id, so every regional variant of English
// or French matches.
constexpr int32_t kLanguageEnglish = 9, kLanguageFrench = 12;
const wchar_t* const kInvalidBookmark = L"Error: invalid bookmark \"%s\" in entry on page %d!";

// One XE field's part of an entry.
struct TEntry {
    // The normalized text, never empty: entries are sorted by it, grouped by it and split into
    // levels from it.
    std::wstring text;
    TXEOptions options;
    // Zero-based page of the XE field itself. It gives the page number unless the entry names a
    // bookmark or a cross reference.
    int32_t page = 0;
    TDocPosRec pos{};
};

// A page or page range to print. Both pages are zero-based and equal for a single page; pos is
// where the XE field stands, even when the pages come from a bookmark, and settles the order of
// equal ranges.
struct TPageRecord {
    int32_t first, last;
    TDocPosRec pos;
    bool bold, italic;
};

// The switches travel inside the string as marker-and-code pairs, so a marked text is four
// characters longer than its plain form and calls can be nested.
std::wstring Marked(const std::wstring& text, wchar_t on, wchar_t off) {
    return std::wstring{kIndexMarker, on} + text + std::wstring{kIndexMarker, off};
}

// Only %s and %d are replaced; any other character, a lone percent sign included, is copied. The
// name is appended without being scanned again, so a "%d" inside a bookmark name stays as it is.
std::wstring Format(const wchar_t* pattern, const std::wstring& name, int32_t number) {
    std::wstring out;
    for (const wchar_t* p = pattern; *p; ++p) {
        if (p[0] == L'%' && p[1] == L's') {
            out += name;
            ++p;
        } else if (p[0] == L'%' && p[1] == L'd') {
            out += std::to_wstring(number);
            ++p;
        } else {
            out += *p;
        }
    }
    return out;
}

// Page texts by page index, each worked out once.
class TPageTexts {
public:
    explicit TPageTexts(TDoc& doc) : doc_(doc) {}
    // The reference stays valid while further pages are looked up, because std::map does not move
    // its elements on insertion.
    const std::wstring& Of(int32_t page) {
        auto it = texts_.find(page);
        if (it == texts_.end()) it = texts_.emplace(page, PageNumberText(doc_, page)).first;
        return it->second;
    }

private:
    TDoc& doc_;
    std::map<int32_t, std::wstring> texts_;
};

// The insertion point: the selection start, else the caret, at most on the paragraph's last character.
TDocPosRec InsertionPoint(TDoc& doc) {
    TDocPosRec pos = doc.CaretPos;
    if (!IsFragmentEmpty(doc.Selection)) {
        TDocRangeRec span;
        doc.Selection->GetSpan(span);
        pos = span.StartPos;
    }
    // Needs at least one paragraph, since std::clamp requires an upper bound not below the lower
    // one. BuildIndex returns early for a document without paragraphs.
    pos.ParIndex = std::clamp(pos.ParIndex, 0, doc.GetParCount() - 1);
    // A row's end paragraph holds nothing but the row's end: the paragraph after it takes the content.
    if (doc.IsRowEndPar(pos.ParIndex) && pos.ParIndex + 1 < doc.GetParCount()) SetDocPos(pos.ParIndex + 1, 0, pos);
    pos.CharIndex = std::clamp(pos.CharIndex, 0, std::max(0, doc.GetPar(pos.ParIndex)->GetCharCount() - 1));
    return pos;
}

// An index standing at the point goes with its content; the point becomes its start. When its end stands
// just before a paragraph mark that mark goes too, so rebuilding leaves no empty paragraph behind.
void RemoveOldIndex(TDoc& doc, TDocPosRec& pos) {
    TDocRangeRec range;
    TField* old;
    {
        // The flag holds for this one lookup and ends with the inner block, before anything is
        // edited.
        TStateFlagScope ends(doc, sfFieldEndsIncluded, true);
        old = doc.GetFieldAt(pos, &range, nullptr, ftIndex, fkField);
    }
    if (!old) return;
    // The field goes through its own record, filled with the range as it stands now. The text is
    // deleted afterwards, so these positions are still right when the record executes.
    auto* record = new TInsDelFieldOperation(&doc, old, 1);
    record->StartPar = range.StartPos.ParIndex;
    record->StartChar = range.StartPos.CharIndex;
    record->EndPar = range.EndPos.ParIndex;
    record->EndChar = range.EndPos.CharIndex;
    record->Execute();
    const TPar* last = doc.GetPar(range.EndPos.ParIndex);
    const int32_t next = range.EndPos.ParIndex + 1;
    // An index ending at character 11 of a 12-character paragraph stands just before the mark, so
    // the end moves to character 0 of the next paragraph and the mark falls inside the deletion.
    // The mark stays when the paragraph is in a table, ends a section, or is the last of the
    // document or of its story.
    if (range.EndPos.CharIndex == last->GetCharCount() - 1 && !last->Format.InTable && next < doc.GetParCount() &&
        doc.GetStoryOfPar(next) == doc.GetStoryOfPar(range.EndPos.ParIndex) && last->GetEndingSection() == nullptr)
        SetDocPos(next, 0, range.EndPos);
    // Rows edited in across the index's edges stay whole; the index begins where it began.
    pos = range.StartPos;
    // An empty range has no text to delete, and when KeepRowsWhole returns false the text stays.
    // The insertion point was taken before that call, so it does not follow any change made to the
    // range there.
    if (CompareDocPos(range.StartPos, range.EndPos) < 0 && KeepRowsWhole(doc, range)) doc.DeleteRange(range, 0);
}

// The entries of the XE fields, sorted in the index language.
std::vector<TEntry> GatherEntries(TDoc& doc, const std::vector<TIndexEntryPlace>& places, LCID32 language,
                                  bool runIn, int32_t& depth) {
    std::vector<TEntry> entries;
    depth = 0;
    for (auto it = places.rbegin(); it != places.rend(); ++it) {
        // Places carry handles rather than pointers, so each one is resolved again here, and a
        // place that no longer leads to a field is passed over.
        const TField* field = ObjectOf<TField>(static_cast<THandle>(it->Id));
        if (!field || field->Kind != fkField) continue;
        TEntry entry;
        entry.options = ParseIndexEntryInstr(field->Instruction);
        entry.text = NormalizeIndexEntryText(entry.options.Entry);
        if (entry.text.empty()) continue;
        entry.page = it->Pos.PageIndex;
        entry.pos = it->Pos;
        // Depth is the largest number of colons in an entry: "a:b:c" gives 2, meaning two levels
        // below the first. A run-in index keeps depth 0 and so needs just the first level's style.
        if (!runIn) depth = std::max(depth, static_cast<int32_t>(std::count(entry.text.begin(), entry.text.end(), L':')));
        entries.push_back(std::move(entry));
    }
    std::stable_sort(entries.begin(), entries.end(), [language](const TEntry& a, const TEntry& b) {
        return CompareIndexEntries(a.text, b.text, language) < 0;
    });
    return entries;
}

// Gives null for an unknown name, which the caller turns into an error text in the index.
TField* FindBookmark(TDoc& doc, const std::string& name) {
    const TStringList& bookmarks = doc.GetBookmarkList();
    const int i = bookmarks.IndexOf(name);
    return i >= 0 ? static_cast<TField*>(bookmarks.GetObject(i)) : nullptr;
}

// The page text of one group of equal entries: its pages and ranges, then its cross references.
std::wstring GroupPageText(TDoc& doc, const TEntry* first, const TEntry* end, int32_t languageId,
                           TPageTexts& pageTexts, LCID32 language) {
    std::vector<TPageRecord> records;
    std::vector<std::wstring> references;
    // Keeps one copy of each reference, so several entries with the same "See" text, or the same
    // error message, print it once.
    auto reference = [&](const std::wstring& text) {
        if (std::find(references.begin(), references.end(), text) == references.end()) references.push_back(text);
    };
    for (const TEntry* e = first; e != end; ++e) {
        const TXEOptions& o = e->options;
        if (!o.SeeText.empty()) {
            std::wstring text = o.SeeText;
            // The lead includes its space, hence 4 and 5 characters. "See Trees" in an English
            // index becomes an italic "See " followed by a plain "Trees"; in other languages the
            // text stays unmarked.
            const size_t lead = languageId == kLanguageEnglish && text.rfind(L"See ", 0) == 0   ? 4
                                : languageId == kLanguageFrench && text.rfind(L"Voir ", 0) == 0 ? 5
                                                                                                 : 0;
            if (lead) text = Marked(text.substr(0, lead), kMarkItalicOn, kMarkItalicOff) + text.substr(lead);
            reference(text);
        } else if (!o.Bookmark.empty()) {
            TField* bookmark = FindBookmark(doc, o.Bookmark);
            TDocRangeRec range;
            if (!bookmark || !doc.GetFieldRange(bookmark, range)) {
                // The error goes into the index itself as a reference, in bold and colour, and the
                // build carries on. The page shown is the XE field's, counted from one: page index
                // 4 is reported as page 5.
                const std::wstring message =
                    Format(kInvalidBookmark, CodePageToWide(o.Bookmark, DefaultCodePage()), e->page + 1);
                reference(Marked(Marked(message, kMarkColorOn, kMarkColorOff), kMarkBoldOn, kMarkBoldOff));
                continue;
            }
            // Both ends have to be located before their page indexes are read below. The larger of
            // the two becomes the last page, so a range never runs backwards.
            doc.LocatePosition(range.StartPos, kLineToLookUp);
            doc.LocatePosition(range.EndPos, kLineToLookUp);
            records.push_back({range.StartPos.PageIndex, std::max(range.StartPos.PageIndex, range.EndPos.PageIndex),
                               e->pos, o.Bold != 0, o.Italic != 0});
        } else {
            records.push_back({e->page, e->page, e->pos, o.Bold != 0, o.Italic != 0});
        }
    }
    // Equal ranges become neighbours here, which the duplicate check below depends on, with the
    // earliest entry in the document first.
    std::stable_sort(records.begin(), records.end(), [](const TPageRecord& a, const TPageRecord& b) {
        if (a.first != b.first) return a.first < b.first;
        if (a.last != b.last) return a.last < b.last;
        return CompareDocPos(a.pos, b.pos) < 0;
    });
    std::wstring text;
    const TPageRecord* previous = nullptr;
    for (const TPageRecord& r : records) {
        // Only an identical first and last page counts as a duplicate, so page 5 and pages 5-7 are
        // both printed. Of duplicates the first one stays, and its bold and italic settings decide
        // the look.
        if (previous && previous->first == r.first && previous->last == r.last) continue;
        previous = &r;
        std::wstring number = pageTexts.Of(r.first);
        if (r.last != r.first) number += L"-" + pageTexts.Of(r.last);
        if (r.italic) number = Marked(number, kMarkItalicOn, kMarkItalicOff);
        if (r.bold) number = Marked(number, kMarkBoldOn, kMarkBoldOff);
        if (!text.empty()) text += L", ";
        text += number;
    }
    std::sort(references.begin(), references.end(), [language](const std::wstring& a, const std::wstring& b) {
        return CompareStringInLocaleW(language, false, a.data(), static_cast<int>(a.size()), b.data(),
                                      static_cast<int>(b.size())) < 0;
    });
    // References follow the page numbers after a full stop, as in "3, 5-7. See Trees". Without any
    // page numbers the first reference starts the text.
    for (const std::wstring& r : references) {
        if (!text.empty()) text += L". ";
        text += r;
    }
    return text;
}

// The width that right-aligned page numbers stop at.
int32_t IndexTabPosition(TDoc& doc, int32_t parIndex, bool inTable, const TSection* section) {
    // In a cell the usable width is the cell's width less the insets of sides 0 and 2. A side the
    // cell leaves undefined, or a cell index outside the row, falls back to the row's default
    // inset.
    if (inTable) {
        int32_t left = 0, right = 0;
        doc.GetCellXRange(parIndex, left, right);
        int32_t padding = 0;
        if (const TTableRow* row = doc.GetTableRow(parIndex)) {
            const int cell = doc.GetCellIndex(parIndex);
            for (int side : {0, 2}) {
                int32_t inset = cell >= 0 && cell < static_cast<int>(row->Cells.size()) ? row->Cells[cell].Insets[side]
                                                                                       : kUndefinedCellValue;
                if (inset == kUndefinedCellValue) inset = row->DefaultInsets[side];
                padding += inset;
            }
        }
        return right - left - padding;
    }
    if (!section) return 9360;
    // With several columns the first column's width is taken for the whole index. Otherwise it is
    // the page width less both margins: 12000 with margins of 1400 each gives 9200.
    if (EffectiveColumnCount(section->Format) > 1) return section->GetColumnBounds(0).Width;
    return section->PageParams.PageWidth - section->PageParams.LeftMargin - section->PageParams.RightMargin;
}

// The index styles of the levels get one right-aligned stop at the position, as one style-list change.
void SetIndexStyleTabs(TDoc& doc, int32_t levels, int32_t position, int32_t leader) {
    TStyleList& styles = doc.GetStyles();
    TList stops;
    stops.AddInt(PackTabStop(position, tkRight, leader));
    const int16_t table = static_cast<int16_t>(TabManager().GetTableIndex(stops));
    auto info = std::make_unique<TFormatStyleListInfo>();
    info->NewStyles = new TStyleList(&doc);
    // The change is made on a full copy of the style list. Indexes found in the current list are
    // used on the copy, so both must hold the styles in the same order.
    info->NewStyles->AssignStyles(styles);
    for (int32_t level = 0; level < levels; ++level) {
        const int index = styles.IndexOfId(bsIndex1 + level);
        // A missing style, or one that already has this tab table, is left alone, so rebuilding an
        // unchanged index makes no style change.
        if (index < 0 || styles.GetStyle(index)->ParFormat.TabTable == table) continue;
        info->NewStyles->GetStyle(index)->ParFormat.TabTable = table;
        info->ChangedStyles.AddInt(index);
    }
    if (info->ChangedStyles.Count() == 0) return;
    TStateFlagScope noScroll(doc, sfNoCaretScroll, true);
    // The style change is passed on through release, so this function no longer owns it after the
    // call.
    doc.ApplyStyleListChange(nullptr, nullptr, info.release());
}

// Gives the capital without its accent: "école" is uppercased to "É", which decomposes into "E"
// and a combining accent, and the first character is returned. If the decomposition fails the
// uppercase letter is used as it is; an empty text gives 0.
wchar_t HeadingLetter(const std::wstring& text, LCID32 language) {
    if (text.empty()) return 0;
    wchar_t upper = text[0];
    LCMapStringW(language, LCMAP_UPPERCASE, &text[0], 1, &upper, 1);
    wchar_t folded[8] = {};
    if (FoldStringW(MAP_COMPOSITE, &upper, 1, folded, 8) > 0) return folded[0];
    return upper;
}

// A missing instruction or list of places is treated as an empty one, so BuildIndex can take
// references.
intptr_t BuildIndexRoutine(TDoc& doc, const TBuildIndexArgs& args) {
    static const std::wstring kEmpty;
    const std::vector<TIndexEntryPlace> none;
    BuildIndex(doc, args.instruction ? *args.instruction : kEmpty, args.places ? *args.places : none);
    return 0;
}

void CollectEntries(TDoc& doc, std::vector<TIndexEntryPlace>& entries) {
    CollectIndexEntryPlaces(doc, entries);
}

}  // namespace

// Everything that reads pages comes first: entries are gathered, sorted and turned into lines.
// Only then is the old index removed, the styles prepared and the new content inserted, since an
// earlier edit could shift the pages and positions being read.
void BuildIndex(TDoc& doc, const std::wstring& instruction, const std::vector<TIndexEntryPlace>& places) {
    if (doc.GetParCount() == 0) return;
    // The pages are read as they stand, the old index still in place, as the entries' own pages were.
    const TIndexInstrOptions options = ParseIndexInstr(instruction);
    const LCID32 language = IndexSortLanguage(options.Language);
    const int32_t languageId = PRIMARYLANGID(LANGIDFROMLCID(language));
    const bool runIn = options.RunIn != 0;
    int32_t depth = 0;
    std::vector<TEntry> entries = GatherEntries(doc, places, language, runIn, depth);

    // Equal texts make one entry with the pages of all.
    std::vector<TIndexLine> lines;
    TPageTexts pageTexts(doc);
    // Only neighbours are compared, so grouping depends on the sort above. Each pass handles
    // entries i up to, but not including, j and then continues at j.
    for (size_t i = 0; i < entries.size();) {
        size_t j = i + 1;
        while (j < entries.size() && entries[j].text == entries[i].text) ++j;
        TIndexLine line;
        line.levels = SplitIndexEntryLevels(entries[i].text);
        // The end is formed as an offset from the first element, because j may equal the number of
        // entries, where indexing would be out of bounds.
        line.pages = GroupPageText(doc, &entries[i], &entries[0] + j, languageId, pageTexts, language);
        line.letter = options.Headings ? HeadingLetter(entries[i].text, language) : 0;
        lines.push_back(std::move(line));
        i = j;
    }

    TDocPosRec pos = InsertionPoint(doc);
    RemoveOldIndex(doc, pos);
    // InsertionPoint leaves a row's end paragraph in place when no paragraph follows it, and
    // nothing is inserted there.
    if (doc.IsRowEndPar(pos.ParIndex)) return;
    const bool inTable = doc.GetPar(pos.ParIndex)->Format.InTable != 0;

    // At most nine levels: a depth of 2 gives 3, a depth of 11 gives 9.
    const int32_t levels = std::min<int32_t>(8, depth) + 1;
    if (!lines.empty()) {
        for (int32_t level = 0; level < levels; ++level) EnsureStyle(doc, bsIndex1 + level);
        if (options.Headings) EnsureStyle(doc, bsIndexHeading);
    }

    TIndexContentPlan plan;
    plan.instruction = instruction;
    plan.pos = pos;
    plan.inTable = inTable;
    plan.runIn = runIn;
    plan.french = languageId == kLanguageFrench;
    plan.tabAligned = options.TabSeparator != 0 && !runIn;
    // Columns are passed on only for an index in the main story and outside tables; elsewhere 0 is
    // passed.
    plan.columns = !inTable && doc.GetStoryOfPar(pos.ParIndex) == stMain ? options.Columns : 0;
    TIndexContent content(doc, plan);
    // The content object has to exist by now, because the tab position is worked out from the
    // section it reports. The stops are set before the content is built.
    if (plan.tabAligned && !lines.empty())
        SetIndexStyleTabs(doc, levels, IndexTabPosition(doc, pos.ParIndex, inTable, content.IndexSection()),
                          options.YDigit);
    // This also runs without any lines; only the style steps are skipped then.
    content.Build(lines);
    content.Insert();
}

void InstallIndexCommand() {
    RegisterEditRoutine<TBuildIndexArgs, BuildIndexRoutine>();
    // The current services are fetched, one member is replaced and the whole set is installed
    // again, so the other services keep their values.
    TDispatchServices services = Answers<TDispatchServices>();
    services.collectIndexEntries = CollectEntries;
    Install<TDispatchServices>(services);
}
