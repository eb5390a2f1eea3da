// The table of contents. The headings get their bookmarks first (recorded one by one); then the whole table,
// each entry a copy of its heading's text inside a hyperlink to that bookmark, with a page reference, in the TOC
// style of its level, is built as one content fragment inside the TOC field and inserted in one step, so a table
// of hundreds of entries costs one insertion and one relayout.
#include "editing/fields/TableOfContents.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "document/paragraphs/ContentStream.h"
#include "document/Doc.h"
#include "document/fields/Field.h"
#include "document/fields/FieldIndex.h"
#include "document/fields/FieldInstr.h"
#include "document/formatting/FormatOps.h"
#include "document/sections/PageParams.h"
#include "document/paragraphs/Par.h"
#include "document/sections/Section.h"
#include "document/formatting/TabTable.h"
#include "document/styles/Style.h"
#include "document/styles/StyleList.h"
#include "editing/EditOperationArgs.h"
#include "editing/EditPrimitives.h"
#include "editing/EditRoutines.h"
#include "editing/fields/Bookmarks.h"
#include "editing/fields/FieldsInternal.h"
#include "editing/fields/IndexEntries.h"
#include "editing/fields/KeepRowsWhole.h"
#include "editing/fields/StyleAvailability.h"
#include "editing/undo/ContentFragment.h"
#include "editing/undo/FieldRecords.h"
#include "foundation/strings/CodePages.h"
#include "foundation/strings/CompareLocale.h"
#include "foundation/Constants.h"
#include "foundation/strings/StringList.h"
#include "layout/view/DocView.h"
#include "layout/pagination/Pagination.h"

using namespace fields_internal;

namespace {

constexpr int32_t kMaxEntryChars = 256;
constexpr int32_t kTocLevelOffset = bsToc1 - bsHeading1;  // TOC n is heading n + 18
const char* const kTableBookmark = "Table Of Contents";

struct THeading {
    int32_t par;
    int32_t level;  // 1-9
    std::string bookmark;
    std::wstring page = L"?";  // the page reference's result until the fields are updated
};

// The paragraphs that hold the start of a TOC field.
std::vector<int32_t> TocStartPars(TDoc& doc) {
    doc.ReindexFields();
    std::vector<int32_t> pars;
    for (int i = 0; i < doc.FieldIndex.Count(); ++i) {
        const auto* field = static_cast<const TField*>(doc.FieldIndex[i]);
        TDocRangeRec range;
        if (field->Kind == fkField && field->Type == ftToc && doc.GetFieldRange(field, range))
            pars.push_back(range.StartPos.ParIndex);
    }
    std::sort(pars.begin(), pars.end());
    return pars;
}

// From the paragraph on to the end of the main text, up to the next table of contents.
std::vector<THeading> FindHeadings(TDoc& doc, int32_t from, int32_t levels) {
    std::vector<THeading> headings;
    const std::vector<int32_t> tocs = TocStartPars(doc);
    const auto nextToc = std::lower_bound(tocs.begin(), tocs.end(), from);
    const int32_t end = std::min(doc.GetStoryLastPar(stMain) + 1, nextToc != tocs.end() ? *nextToc : INT32_MAX);
    for (int32_t p = std::max(from, 0); p < end; ++p) {
        const TPar* par = doc.GetPar(p);
        const TStyle* style = par->GetStyle();
        if (!style || style->BuiltInId < bsHeading1 || style->BuiltInId > levels) continue;
        if (par->GetCharCount() <= 1 && !par->IsNumbered()) continue;
        headings.push_back({p, style->BuiltInId, {}});
    }
    return headings;
}

bool IsTocLevelStyle(const TStyle* style) {
    return style && style->BuiltInId >= bsToc1 && style->BuiltInId < bsToc1 + 9;
}

// Update mode: the table's own formatting redefines its styles, and its instruction and look give the options.
void ReadOldTable(TDoc& doc, const TDocRangeRec& table, const TField& toc, TGenerateTOC_Options& options) {
    bool seen[kBuiltInStyleCount] = {};
    for (int32_t p = table.StartPos.ParIndex; p <= table.EndPos.ParIndex; ++p) {
        const TStyle* style = doc.GetPar(p)->GetStyle();
        if (!style || !(IsTocLevelStyle(style) || style->BuiltInId == bsTocTitle) || seen[style->BuiltInId]) continue;
        seen[style->BuiltInId] = true;
        doc.Selection->SetSingleRange(p, 0, p, std::min(1, doc.GetPar(p)->GetCharCount() - 1));
        SetDocPos(p, 0, doc.CaretPos);
        doc.SelectionChanged();
        doc.UpdateStyleFromSelection(style->Index());
    }
    const TGenerateTOC_Options given = options;
    options = ParseTocOptions(toc.Instruction);
    options.Template = given.Template;
    options.StyleSource = given.StyleSource;
    options.Update = 1;
    options.PageNum = 0;
    options.RightAlign = 0;
    for (int32_t p = table.StartPos.ParIndex; p <= table.EndPos.ParIndex; ++p) {
        const TPar* par = doc.GetPar(p);
        if (!IsTocLevelStyle(par->GetStyle())) continue;
        const TTabTable* tabs = TabManager().GetTable(par->Format.TabTable);
        const bool hasTab = std::find(par->Classes.Data(), par->Classes.Data() + par->GetCharCount(), scTab) !=
                            par->Classes.Data() + par->GetCharCount();
        for (int i = 0; tabs && hasTab && i < tabs->Count(); ++i) {
            const TTabStop stop = UnpackTabStop(tabs->IntAt(i));
            if (stop.kind != tkRight) continue;
            options.RightAlign = 1;
            options.TabLeader = static_cast<uint8_t>(stop.leader);
            break;
        }
        break;
    }
    TList fields;
    doc.CollectFieldsInRange(table, fields);
    for (int i = 0; i < fields.Count(); ++i) {
        const auto* field = static_cast<const TField*>(fields[i]);
        TDocRangeRec range;
        if (field->Kind == fkField && field->Type == ftPageRef && doc.GetFieldRange(field, range) &&
            DocPosInRangeInclusive(range.StartPos, table))
            options.PageNum = 1;
    }
}

// The old table's whole paragraphs, with the mark of the last when a paragraph of the story follows. Rows
// edited in across its edges stay whole; its field's marks then go on their own, so none is left unpaired.
void DeleteWholePars(TDoc& doc, TField* field, int32_t first, int32_t last) {
    TDocRangeRec range;
    const TPar* lastPar = doc.GetPar(last);
    if (last + 1 < doc.GetParCount() && doc.GetStoryOfPar(last + 1) == doc.GetStoryOfPar(last) &&
        !lastPar->Format.InTable && !lastPar->GetEndingSection())
        SetDocRange(first, 0, last + 1, 0, range);
    else
        SetDocRange(first, 0, last, std::max(0, lastPar->GetCharCount() - 1), range);
    TDocRangeRec kept = range;
    const bool any = KeepRowsWhole(doc, kept);
    if (!any || CompareDocPos(kept.StartPos, range.StartPos) > 0 || CompareDocPos(kept.EndPos, range.EndPos) < 0) {
        TDocRangeRec marks;
        bool found;
        {
            TStateFlagScope ends(doc, sfFieldEndsIncluded, true);
            found = doc.GetFieldRange(field, marks);
        }
        if (found) {
            auto* record = new TInsDelFieldOperation(&doc, field, 1);
            record->StartPar = marks.StartPos.ParIndex;
            record->StartChar = marks.StartPos.CharIndex;
            record->EndPar = marks.EndPos.ParIndex;
            record->EndChar = marks.EndPos.CharIndex;
            record->Execute();
        }
    }
    if (any) doc.DeleteRange(kept, 0);
}

// The heading's text: from its first character that is no break or end to its paragraph's mark.
TDocRangeRec HeadingTextRange(TDoc& doc, int32_t parIndex) {
    const TPar* par = doc.GetPar(parIndex);
    int32_t start = 0;
    const int32_t end = std::max(0, par->GetCharCount() - 1);
    while (start < end && par->Classes.Data()[start] >= scParEnd && par->Classes.Data()[start] <= scPageBreak) ++start;
    TDocRangeRec range;
    SetDocRange(parIndex, start, parIndex, end, range);
    return range;
}

void BookmarkHeading(TDoc& doc, THeading& heading, const TDocRangeRec& range) {
    doc.Selection->SetSingleRange(range.StartPos.ParIndex, range.StartPos.CharIndex, range.EndPos.ParIndex,
                                  range.EndPos.CharIndex);
    InsertBookmark(doc, heading.bookmark);
}

// Each heading's first bookmark, else a new one over its text. The names are suggested against the bookmark
// list as it stood, without indexing the marks again after every new bookmark (which sorts the whole list each
// time); a name that another new bookmark already took is suggested again afterwards, against the full list.
void GiveBookmarks(TDoc& doc, std::vector<THeading>& headings) {
    std::unordered_map<int32_t, std::string> existing;
    const TStringList& bookmarks = doc.GetBookmarkList();
    for (int i = 0; i < bookmarks.Count(); ++i) {
        TDocRangeRec range;
        if (doc.GetFieldRange(static_cast<TField*>(bookmarks.GetObject(i)), range))
            existing.emplace(range.StartPos.ParIndex, bookmarks[i]);
    }
    std::vector<THeading*> again;
    {
        std::unordered_map<std::string, bool> made;
        TStateFlagScope current(doc, sfBookmarksCurrent, true);
        for (THeading& heading : headings) {
            const auto it = existing.find(heading.par);
            if (it != existing.end()) {
                heading.bookmark = it->second;
                continue;
            }
            const TDocRangeRec range = HeadingTextRange(doc, heading.par);
            heading.bookmark = SuggestBookmarkName(doc, range);
            std::string key = heading.bookmark;
            for (char& c : key) c = static_cast<char>(CharLowerLoc(c));
            if (!made.emplace(key, true).second) {
                again.push_back(&heading);
                continue;
            }
            BookmarkHeading(doc, heading, range);
        }
    }
    for (THeading* heading : again) {
        const TDocRangeRec range = HeadingTextRange(doc, heading->par);
        heading->bookmark = SuggestBookmarkName(doc, range);
        BookmarkHeading(doc, *heading, range);
    }
}

// The table's paragraphs as one fragment.
class TTocFragment {
public:
    TTocFragment(TDoc& doc, const TGenerateTOC_Options& options, bool inTable) : doc_(doc), options_(options) {
        inTable_ = inTable ? 1 : 0;
    }

    void Start() {
        toc_ = doc_.CreateField(fkField, ftToc, instruction);
        AppendFormatRecord(fragment, ckFieldStart, static_cast<int32_t>(toc_->Handle()));
    }
    void Split(const TParFormatRec& format) {
        AppendFormatRecord(fragment, ckSpecialChar, scParEnd);
        AppendParFormatBlock(fragment, format);
        ++parBreaks;
    }
    void Title(const std::wstring& title) {
        const int32_t style = doc_.GetStyles().IndexOfId(bsTocTitle);
        AppendCharFormatRecords(fragment, CharFormatOf(style));
        for (const wchar_t c : title) AppendChar(c);
        EndPar(style, false);
    }
    void Entry(const THeading& heading) {
        const int32_t style = doc_.GetStyles().IndexOfId(heading.level + kTocLevelOffset);
        const std::wstring bookmark = NameToWide(heading.bookmark);
        TField* link = doc_.CreateField(fkField, ftHyperlink, BuildHyperlinkInstr(L"", bookmark, L""));
        AppendCharFormatRecords(fragment, CharFormatOf(style));
        AppendFormatRecord(fragment, ckFieldStart, static_cast<int32_t>(link->Handle()));
        first_ = true;
        Label(heading.par);
        CopyText(heading.par);
        if (options_.PageNum) {
            if (options_.RightAlign)
                AppendFormatRecord(fragment, ckSpecialChar, scTab);
            else
                fragment.AppendByte(' ');
            TField* ref = doc_.CreateField(fkField, ftPageRef, L"PAGEREF " + bookmark);
            AppendFormatRecord(fragment, ckFieldStart, static_cast<int32_t>(ref->Handle()));
            for (const wchar_t c : heading.page) AppendChar(c);
            AppendFormatRecord(fragment, ckFieldEnd, static_cast<int32_t>(ref->Handle()));
        }
        AppendFormatRecord(fragment, ckFieldEnd, static_cast<int32_t>(link->Handle()));
        EndPar(style, true);
    }
    // The TOC field ends before the last paragraph's end.
    void Finish() {
        const int32_t at = lastParEnd_;
        TMemory end;
        AppendFormatRecord(end, ckFieldEnd, static_cast<int32_t>(toc_->Handle()));
        fragment.Insert(end.Data(), at, end.Length());
    }
    void EmptyNormal() {
        AppendCharFormatRecords(fragment, CharFormatOf(0));
        EndPar(0, false);
    }

    std::wstring instruction;
    TMemory fragment;
    int32_t parBreaks = 0;
    int32_t tabPosition = 0;  // right-aligned page numbers: where their stop stands

private:
    TCharFormatRec CharFormatOf(int32_t styleIndex) {
        TCharFormatRec format = DefaultCharFormat;
        if (const TStyle* style = doc_.GetStyles().StyleAt(styleIndex)) style->GetEffectiveFormats(&format, nullptr, 0);
        for (int k = 0; k < kCharPropCount; ++k)
            if (format[k] == kUndefined) format[k] = doc_.FormatAfterCaret[k];
        return format;
    }
    void AppendChar(wchar_t c) {
        const std::string bytes = WideToCodePage(std::wstring_view(&c, 1), DefaultCodePage());
        if (c < 32) return;
        if (bytes.size() == 1 && static_cast<uint8_t>(bytes[0]) >= 32 && (c < 128 || bytes[0] != '?'))
            fragment.AppendByte(static_cast<uint8_t>(bytes[0]));
        else
            AppendFormatRecord(fragment, ckUnicodeChar, static_cast<int32_t>(c));
    }
    // Breaks and tabs become blanks, but at the entry's very start, where they go.
    bool Blank() {
        if (first_) return false;
        fragment.AppendByte(' ');
        return true;
    }
    void Label(int32_t parIndex) {
        const TPar* par = doc_.GetPar(parIndex);
        if (!par->IsNumbered()) return;
        std::wstring label;
        par->GetListLabelText(label);
        for (const wchar_t c : label) {
            if (c == L'\t')
                Blank();
            else
                AppendChar(c);
            first_ = false;
        }
    }
    // The heading's first characters with their formatting; marks, shapes and note references stay behind.
    void CopyText(int32_t parIndex) {
        TPar* par = doc_.GetPar(parIndex);
        const uint8_t* p = par->Content.Data();
        const int32_t n = par->Content.Length();
        const int32_t limit = std::min(par->GetCharCount() - 1, kMaxEntryChars);
        int32_t chars = 0;
        for (int32_t off = 0; off < n && chars < limit;) {
            if (p[off] != 0) {
                const int32_t run = std::min(TextRunLength(p + off, n - off), limit - chars);
                fragment.AppendBuffer(p + off, run);
                chars += run;
                off += run;
                first_ = false;
                continue;
            }
            if (off + kRecordSize > n) break;
            const uint8_t kind = p[off + 1];
            const int32_t value = RecordValue(p + off);
            if (IsCharPropKind(kind)) {
                fragment.AppendBuffer(p + off, kRecordSize);
            } else if (kind == ckSpecialChar) {
                const uint8_t code = static_cast<uint8_t>(value & 0xFF);
                if (code >= scColumnBreak && code <= scTab)
                    Blank();
                else if (code != scNoteReference)
                    fragment.AppendBuffer(p + off, kRecordSize);
                ++chars;
                first_ = false;
            } else if (kind == ckUnicodeChar) {
                fragment.AppendBuffer(p + off, kRecordSize);
                ++chars;
                first_ = false;
            } else if (!IsFieldMarkKind(kind)) {
                ++chars;  // a shape or a structural end takes a place but is not copied
                first_ = false;
            }
            off += kRecordSize;
        }
    }
    void EndPar(int32_t styleIndex, bool entry) {
        TParFormatRec format = DefaultParFormat;
        if (const TStyle* style = doc_.GetStyles().StyleAt(styleIndex))
            style->GetEffectiveFormats(nullptr, &format, efListIndents);
        format.StyleIndex = static_cast<int16_t>(std::max(0, styleIndex));
        format.InTable = inTable_;
        if (entry && options_.PageNum && options_.RightAlign) FitTabStop(format);
        lastParEnd_ = fragment.Length();
        AppendFormatRecord(fragment, ckSpecialChar, scParEnd);
        AppendParFormatBlock(fragment, format);
        ++parBreaks;
    }
    // Exactly one right-aligned stop at or before the position with the leader; else one at the position.
    void FitTabStop(TParFormatRec& format) {
        const TTabTable* tabs = TabManager().GetTable(format.TabTable);
        int leader = options_.TabLeader;
        if (leader == 255) leader = tabs && tabs->Count() > 0 ? UnpackTabStop(tabs->IntAt(tabs->Count() - 1)).leader : 1;
        if (tabs && tabs->Count() == 1) {
            const TTabStop stop = UnpackTabStop(tabs->IntAt(0));
            if (stop.kind == tkRight && stop.position <= tabPosition && stop.leader == leader) return;
        }
        TList stops;
        stops.AddInt(PackTabStop(tabPosition, tkRight, leader));
        format.TabTable = static_cast<int16_t>(TabManager().GetTableIndex(stops));
    }

    TDoc& doc_;
    const TGenerateTOC_Options& options_;
    int8_t inTable_ = 0;
    TField* toc_ = nullptr;
    bool first_ = true;
    int32_t lastParEnd_ = 0;
};

int32_t TabPosition(TDoc& doc, int32_t parIndex) {
    const TSection* section = doc.GetSectionOfPar(parIndex);
    if (!section) return 9360;
    if (EffectiveColumnCount(section->Format) > 1) return section->GetColumnBounds(0).Width;
    return section->PageParams.PageWidth - section->PageParams.LeftMargin - section->PageParams.RightMargin;
}

// "_Table_Of_Contents", numbered from 2 when taken.
std::string TableBookmarkName(TDoc& doc) {
    std::string base = std::string("_") + kTableBookmark;
    std::replace(base.begin(), base.end(), ' ', '_');
    if (!HasBookmark(doc, base)) return base;
    for (int n = 2;; ++n)
        if (!HasBookmark(doc, base + "_" + std::to_string(n))) return base + "_" + std::to_string(n);
}

intptr_t TableOfContentsRoutine(TDoc& doc, const TTableOfContentsArgs& args) {
    return args.options ? BuildTableOfContents(doc, *args.options) : 0;
}

}  // namespace

std::wstring BuildTocInstr(const TGenerateTOC_Options& options) {
    TTocInstrOptions instr;
    instr.PageNumbers = options.PageNum;
    instr.RightAligned = options.RightAlign;
    instr.Leader = options.TabLeader;
    instr.HasSeparator = options.ShowTitle;
    instr.Separator = options.TitleW;
    instr.Levels = options.Levels;
    return BuildTocInstr(instr);
}

TGenerateTOC_Options ParseTocOptions(const std::wstring& instruction) {
    const TTocInstrOptions instr = ParseTocInstr(instruction);
    TGenerateTOC_Options options;
    options.PageNum = instr.PageNumbers;
    options.RightAlign = instr.RightAligned;
    options.TabLeader = instr.Leader;
    options.ShowTitle = instr.HasSeparator;
    options.TitleW = instr.Separator;
    options.Levels = instr.Levels;
    return options;
}

int32_t BuildTableOfContents(TDoc& doc, const TGenerateTOC_Options& given) {
    if (doc.GetParCount() == 0) return 0;
    TGenerateTOC_Options options = given;
    options.Levels = std::clamp(options.Levels, 1, 9);
    TDocPosRec pos = doc.CaretPos;
    if (!IsFragmentEmpty(doc.Selection)) {
        TDocRangeRec span;
        doc.Selection->GetSpan(span);
        pos = span.StartPos;
    }
    pos.ParIndex = std::clamp(pos.ParIndex, 0, doc.GetParCount() - 1);
    // A row's end paragraph holds nothing but the row's end: the paragraph after it takes the table.
    if (doc.IsRowEndPar(pos.ParIndex)) {
        if (pos.ParIndex + 1 >= doc.GetParCount()) return 0;
        SetDocPos(pos.ParIndex + 1, 0, pos);
    }
    pos.CharIndex = std::clamp(pos.CharIndex, 0, std::max(0, doc.GetPar(pos.ParIndex)->GetCharCount() - 1));
    TDocPosRec lookup = pos;
    lookup.CharIndex = std::max(0, lookup.CharIndex - 1);
    TDocRangeRec oldRange;
    TField* old = doc.GetFieldAt(lookup, &oldRange, nullptr, ftToc, fkField);
    TPooledFragment savedSelection;
    savedSelection->Assign(*doc.Selection);
    const TDocPosRec savedCaret = doc.CaretPos;

    // Nothing changes when there is nothing to list.
    if (FindHeadings(doc, old ? oldRange.EndPos.ParIndex + 1 : pos.ParIndex, options.Levels).empty()) return 0;
    bool replaced = false;
    if (old) {
        if (options.Update) ReadOldTable(doc, oldRange, *old, options);
        DeleteWholePars(doc, old, oldRange.StartPos.ParIndex, oldRange.EndPos.ParIndex);
        SetDocPos(oldRange.StartPos.ParIndex, 0, pos);
        replaced = true;
    }
    std::vector<THeading> headings = FindHeadings(doc, pos.ParIndex, options.Levels);
    if (headings.empty()) return 0;
    EnsureTocStyles(doc, options.StyleSource, nullptr, options, DefaultTemplateDoc(doc));
    GiveBookmarks(doc, headings);
    if (doc.ListsRenumberPending) doc.RenumberLists();

    doc.UpdateTypingFormat(pos, false);
    // The text after the insertion point keeps the format it has.
    TPar* target = doc.GetPar(pos.ParIndex);
    TCharFormatRec after;
    target->GetFormatOfChar(pos.CharIndex, after);
    const bool inTable = target->Format.InTable != 0;
    const TParFormatRec targetFormat = target->Format;
    const bool emptyAfter = !replaced && pos.CharIndex == 0;
    const std::wstring instruction = options.Update && old ? old->Instruction : BuildTocInstr(options);
    const int32_t tabPosition = TabPosition(doc, pos.ParIndex);
    // Returns the number of paragraphs the table added.
    auto insertTable = [&]() {
        TTocFragment fragment(doc, options, inTable);
        fragment.instruction = instruction;
        fragment.tabPosition = tabPosition;
        if (pos.CharIndex > 0) fragment.Split(targetFormat);
        fragment.Start();
        if (options.ShowTitle) fragment.Title(options.TitleW);
        for (const THeading& heading : headings) fragment.Entry(heading);
        fragment.Finish();
        if (emptyAfter) fragment.EmptyNormal();
        AppendCharFormatRecords(fragment.fragment, after);
        doc.InsertContent(fragment.fragment, pos, fragment.parBreaks, doc.GetStoryOfPar(pos.ParIndex), ifFormatted);
        return fragment.parBreaks;
    };
    const int32_t added = insertTable();
    if (options.PageNum) {
        // The page numbers the references will show, read from the pages with the table in place; the table is
        // then made again with them. Each reference updated on its own would replace its result and look up the
        // marks of the whole document again, hundreds of times for a long table.
        TDocRangeRec made;
        made.StartPos = pos;
        made.EndPos = doc.GetPostActions().CaretPos;
        // The pages from the first one the insertion touched are built again first: those already built still
        // show the text as it was.
        const int32_t dirty = doc.GetPostActions().FirstDirtyPage;
        doc.Paginate(dirty == kNoDirtyPage ? doc.GetPageCount() : std::max(0, dirty), INT32_MAX);
        doc.PaginateThroughPar(headings.back().par + added);
        for (THeading& heading : headings) {
            TDocPosRec at = HeadingTextRange(doc, heading.par + added).StartPos;
            doc.LocatePosition(at, kLineToLookUp);
            heading.page = PageNumberText(doc, at.PageIndex);
        }
        doc.DeleteRange(made, 0);
        insertTable();
    }

    // The table: from its first paragraph to the end of its last.
    const int32_t first = pos.ParIndex + (pos.CharIndex > 0 ? 1 : 0);
    const int32_t last = first + static_cast<int32_t>(headings.size()) + (options.ShowTitle ? 1 : 0) - 1;
    const int32_t lastEnd = std::max(0, doc.GetPar(last)->GetCharCount() - 1);
    TDocRangeRec table;
    SetDocRange(first, 0, last, lastEnd, table);
    doc.ResetToStyle(nullptr, &table, 1);
    doc.Selection->SetSingleRange(first, 0, last, lastEnd);
    InsertBookmark(doc, TableBookmarkName(doc));

    doc.Selection->Assign(*savedSelection);
    doc.CaretPos = savedCaret;
    TPostActions& post = doc.GetPostActions();
    post.Selection->Clear();
    SetDocPos(last, lastEnd, post.CaretPos);
    return static_cast<int32_t>(headings.size());
}

void InstallTableOfContents() {
    RegisterEditRoutine<TTableOfContentsArgs, TableOfContentsRoutine>();
}
