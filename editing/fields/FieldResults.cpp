// What each updatable field type computes. Every result is cut to 256 characters, whatever the document or a
// reader put into the properties and instructions it is made from.
#include <algorithm>
#include <string>

#include "document/Doc.h"
#include "document/statistics/DocStatistics.h"
#include "document/fields/Field.h"
#include "document/fields/FieldIndex.h"
#include "document/fields/FieldInstr.h"
#include "document/formatting/FormatOps.h"
#include "document/paragraphs/Line.h"
#include "document/paragraphs/Par.h"
#include "document/sections/Section.h"
#include "document/styles/StyleList.h"
#include "editing/fields/FieldUpdate.h"
#include "editing/fields/FieldUpdateInternal.h"
#include "editing/fields/FieldsInternal.h"
#include "editing/undo/Operation.h"
#include "foundation/strings/CodePages.h"
#include "foundation/numbers/DateTime.h"
#include "foundation/settings/Options.h"
#include "foundation/strings/StringList.h"
#include "layout/boxes/Box.h"
#include "layout/view/DocView.h"

using namespace field_update;
using namespace fields_internal;

namespace {

// True while gStatistics holds the counts of the current update run. UpdateFields clears it at its
// start through ResetRunStatistics, so counts of an earlier state of the text are not reused.
bool gRunStatistics = false;
TStatisticsRec gStatistics{};

std::wstring Wide(const std::string& s) {
    return CodePageToWide(s, DefaultCodePage());
}

std::wstring Number(const TField& field, int32_t n, int32_t style = 255) {
    return FormatFieldNumber(field, n, style);
}

// Counts on the first call of a run and answers later calls from the stored record, so ten
// word-count fields cost one count. That holds because UpdateFields computes all results before it
// changes text. The selection is collapsed to the caret for the count and put back afterwards.
const TStatisticsRec& RunStatistics(TDoc& doc) {
    if (!gRunStatistics) {
        TPooledFragment saved;
        saved->Assign(*doc.Selection);
        doc.Selection->SetSingleRange(doc.CaretPos.ParIndex, doc.CaretPos.CharIndex, doc.CaretPos.ParIndex,
                                      doc.CaretPos.CharIndex);
        {
            TStateFlagScope cleared(doc, sfStatisticsSelectionCleared, true);
            doc.CollectStatistics(false, gStatistics);
        }
        doc.Selection->Assign(*saved);
        gRunStatistics = true;
    }
    return gStatistics;
}

int32_t PageCount(TDoc& doc) {
    return doc.GetPageCount();
}

// The number of a page index in its section's numbering: from the current section back, the first section that
// starts its numbering anew gives the start.
int32_t PageNumberOf(TDoc& doc, int32_t pageIndex, TSection* section) {
    // Without a restart the number is the index plus one: index 6 gives 7. If the section begins
    // on page index 4 and starts its numbering at 1, index 6 gives 1 + (6 - 4) = 3.
    int32_t number = pageIndex + 1;
    for (TSection* s = section; s;) {
        if (s->PageNumbering.Start >= 0) {
            int32_t first = PageIndexOfPos(doc, s->FirstPar, 0);
            // A section start that has no page yet is taken to lie on the page after the last one
            // laid out.
            if (first < 0) first = PageCount(doc);
            number = s->PageNumbering.Start + (pageIndex - first);
            break;
        }
        if (s->FirstPar <= 0) break;
        s = doc.GetSectionOfPar(s->FirstPar - 1);
        // Meeting the starting section again means the lookup makes no progress, and the walk
        // would otherwise not end.
        if (s == section) break;
    }
    return number;
}

// The section set by the update run comes first. For a header or footer it is the section of the
// page being laid out, which the position of the header's own paragraphs does not tell.
TSection* SectionFor(TDoc& doc, int32_t par) {
    if (doc.FieldUpdateSection) return doc.FieldUpdateSection;
    return doc.GetSectionOfPar(par);
}

// FieldUpdatePage counts from 1, so 1 is taken off to get an index. In other text the page is that
// of the field's end; a field without a laid-out line gets the index just past the last page.
int32_t PageOfField(TDoc& doc, const TDocRangeRec& range) {
    if (doc.GetStateFlag(sfUpdatingHeaderFooter)) return doc.FieldUpdatePage - 1;
    const int32_t page = PageIndexOfPos(doc, range.EndPos.ParIndex, range.EndPos.CharIndex);
    return page >= 0 ? page : PageCount(doc);
}

// Reads the counts that AutoUpdateFields stored, matched by section handle. A section without an
// entry gives 0.
int32_t StoredSectionPages(TDoc& doc, TSection* section) {
    for (const auto& [handle, count] : doc.SectionPageCounts)
        if (handle == section->Handle()) return count;
    return 0;
}

// The view y of a position's line on its page (twips), for above/below.
bool LineTop(TDoc& doc, int32_t par, int32_t chr, int32_t& top, int32_t& lineIndex) {
    TPar* p = doc.GetPar(par);
    if (p->GetLineCount() == 0) return false;
    // The character is held to the paragraph's last one, so a position at or past the end still
    // finds the last line.
    lineIndex = p->GetLineOfChar(std::min(chr, p->GetCharCount() - 1), 0, false);
    TLine* line = p->GetLine(lineIndex);
    if (!line || !line->Box) return false;
    TBox* root = line->Box->IsPage() ? line->Box : line->Box->Page;
    // Measured against the page, not the line's own box, so that lines in different boxes of one
    // page can be compared. Callers must compare tops from the same page only.
    top = line->Box->TwipsPointToAncestor(TPoint32{0, line->Top}, root).y;
    return true;
}

std::wstring PageRefResult(TDoc& doc, TField& field, const TDocRangeRec& fieldRange) {
    const TRefFieldInstr instr = ParseRefFieldInstr(field.Instruction);
    doc.ReindexFields();
    TField* bookmark = FindBookmarkField(doc, NameFromWide(instr.Bookmark.substr(0, 40)));
    TDocRangeRec range;
    if (!bookmark || !doc.GetFieldRange(bookmark, range)) return L"?";
    const int32_t page = PageIndexOfPos(doc, range.StartPos.ParIndex, range.StartPos.CharIndex);
    // The bookmark's page is not laid out yet. The field shows "?" for now, and the flag makes
    // AutoUpdateFields run another pass once the document is fully paginated.
    if (page < 0) {
        doc.SetStateFlag(sfFieldsNeedPass, true);
        return L"?";
    }
    TSection* section = doc.GetSectionOfPar(range.StartPos.ParIndex);
    const int32_t number = PageNumberOf(doc, page, section);
    // The number format comes from the bookmark's section, not the field's, so a reference into a
    // section with its own page format shows the number as that section does.
    const int32_t style = section ? section->PageNumbering.Format : 255;
    const bool inHeaderFooter = doc.GetStoryOfPar(fieldRange.StartPos.ParIndex) == stHeadersFooters;
    // A header or footer gets the number even when above/below is asked for.
    if (!instr.AboveBelow || inHeaderFooter) return Number(field, number, style);
    const int32_t fieldPage = PageIndexOfPos(doc, fieldRange.StartPos.ParIndex, fieldRange.StartPos.CharIndex);
    if (fieldPage != page) return L"on page " + FormatFieldNumber(field, number, style);
    int32_t bookmarkTop = 0, fieldTop = 0, bookmarkLine = 0, fieldLine = 0;
    // Document order is the fallback answer when either position has no laid-out line to measure.
    bool above = CompareDocPos(range.StartPos, fieldRange.StartPos) < 0;
    if (LineTop(doc, range.StartPos.ParIndex, range.StartPos.CharIndex, bookmarkTop, bookmarkLine) &&
        LineTop(doc, fieldRange.StartPos.ParIndex, fieldRange.StartPos.CharIndex, fieldTop, fieldLine)) {
        // Two positions on one line have equal tops, which would read as below, so the character
        // order decides. A line index counts within its paragraph, so the paragraphs must match as
        // well.
        const bool sameLine = range.StartPos.ParIndex == fieldRange.StartPos.ParIndex && bookmarkLine == fieldLine;
        if (sameLine)
            above = range.StartPos.CharIndex < fieldRange.StartPos.CharIndex;
        else
            above = bookmarkTop < fieldTop;
    }
    return above ? L"above" : L"below";
}

// Goes from the bookmark's name to its range, and from the range's start to the note reference
// there. On either failure the message is returned and format stays undefined, so the message
// takes on no formatting.
std::wstring NoteRefResult(TDoc& doc, TField& field, const TDocRangeRec& fieldRange, TCharFormatRec& format) {
    const TNoteRefInstr instr = ParseNoteRefInstr(NameFromWide(field.Instruction));
    TField* bookmark = FindBookmarkField(doc, instr.Bookmark.substr(0, 40));
    TDocRangeRec range;
    if (!bookmark || !doc.GetFieldRange(bookmark, range)) return L"Note reference not found!";
    TDocRangeRec refRange;
    TField* reference = nullptr;
    {
        TStateFlagScope ends(doc, sfFieldEndsIncluded, true);
        reference = doc.GetFieldAt(range.StartPos, &refRange, nullptr, kAnyFieldType, fkNoteReference);
    }
    if (!reference) return L"Note reference not found!";
    TStateFlagScope bounds(doc, sfIgnoreFieldBounds, true);
    std::wstring result;
    // Without a stored number text, or with the lowest flag bit set, the result is the single
    // character that stands in the text at the reference's start.
    if (!reference->NoteNumberText.empty() && !(reference->Flags & 1)) {
        result = Wide(reference->NoteNumberText);
    } else {
        result.push_back(doc.GetWideCharAt(refRange.StartPos.ParIndex, refRange.StartPos.CharIndex));
    }
    // The result takes the look of the reference mark if the instruction asks for it, else the
    // look the field already has. The index is one past the start mark's position, just inside the
    // field.
    if (instr.NoteFormat)
        doc.GetCharFormatInPar(refRange.StartPos.ParIndex, refRange.StartPos.CharIndex + 1, format);
    else
        doc.GetCharFormatInPar(fieldRange.StartPos.ParIndex, fieldRange.StartPos.CharIndex + 1, format);
    return result;
}

// The paragraph's closing character is counted, so a count of 1 means an empty paragraph. That one
// qualifies only if the number is wanted and the paragraph belongs to a list.
bool QualifiesForStyleRef(TDoc& doc, int32_t par, const TStyleRefInstr& instr) {
    if (par < 0 || par >= doc.GetParCount() || doc.GetStoryOfPar(par) != stMain) return false;
    TPar* p = doc.GetPar(par);
    if (p->Format.StyleIndex != instr.StyleIndex) return false;
    return p->GetCharCount() > 1 || (instr.ParagraphNumber && p->Format.AutoList != 0);
}

std::wstring StyleRefText(TDoc& doc, int32_t par, const TStyleRefInstr& instr, TCharFormatRec& format) {
    TPar* p = doc.GetPar(par);
    std::wstring text;
    if (instr.ParagraphNumber) {
        p->GetListLabelText(text);
        while (!text.empty() && (text.back() < 32 || text.back() == L'.' || text.back() == L' ')) text.pop_back();
    } else {
        // The closing character is left out. Copying stops one character past the limit, and
        // ComputeFieldResult makes the final cut, so a very long paragraph is not read to its end.
        for (int32_t c = 0; c + 1 < p->GetCharCount() && text.size() <= kMaxFieldResult; ++c)
            text.push_back(doc.GetWideCharAt(par, c));
    }
    // The text brings the language of the paragraph it comes from, so a change of language alone
    // also counts as a change in RecordChange.
    format[cpLanguage] = doc.GetLanguageAt(par, p->GetCharCount());
    return text;
}

// The main-story paragraphs that have lines on the page, in order.
void ParsOnPage(TDoc& doc, int32_t page, int32_t& first, int32_t& last) {
    // Both stay -1 when no main-story paragraph has a line on the page. A paragraph that runs over
    // a page break counts for each page it has lines on.
    first = -1;
    last = -1;
    const int32_t end = doc.GetStoryLastPar(stMain);
    for (int32_t i = 0; i <= end; ++i) {
        TPar* p = doc.GetPar(i);
        for (int l = 0; l < p->GetLineCount(); ++l) {
            TLine* line = p->GetLine(l);
            TBox* box = line && line->Box ? (line->Box->IsPage() ? line->Box : line->Box->Page) : nullptr;
            if (box && static_cast<TPage*>(box)->PageIndex == page) {
                if (first < 0) first = i;
                last = i;
                break;
            }
        }
    }
}

// Finds the paragraph whose text or number is shown. In a header or footer the page being updated
// is searched first, then the text before it backwards, then the text after it. In other text the
// search runs backwards from the field's paragraph, then forwards, and leaves out the paragraphs
// the field itself spans.
std::wstring StyleRefResult(TDoc& doc, TField& field, const TDocRangeRec& fieldRange, TCharFormatRec& format) {
    const TStyleRefInstr instr = ParseStyleRefInstr(doc.GetStyles(), field.Instruction);
    const std::wstring name = Wide(instr.Name);
    int32_t found = -1;
    if (instr.StyleIndex >= 0) {
        const int32_t mainLast = doc.GetStoryLastPar(stMain);
        if (doc.GetStateFlag(sfUpdatingHeaderFooter)) {
            int32_t first = -1, last = -1;
            // A page without main-story paragraphs, for instance one filled by other content,
            // passes the search on to the page before it.
            for (int32_t page = doc.FieldUpdatePage - 1; page >= 0 && first < 0; --page) ParsOnPage(doc, page, first, last);
            if (first < 0) {
                for (int32_t i = 0; i <= mainLast && found < 0; ++i)
                    if (QualifiesForStyleRef(doc, i, instr)) found = i;
            } else {
                for (int32_t i = first; i <= last; ++i)
                    if (QualifiesForStyleRef(doc, i, instr)) {
                        found = i;
                        // Normally the first match on the page wins; from the bottom the loop runs
                        // on, so the last match stays in found.
                        if (!instr.FromBottom) break;
                    }
                for (int32_t i = first - 1; i >= 0 && found < 0; --i)
                    if (QualifiesForStyleRef(doc, i, instr)) found = i;
                for (int32_t i = last + 1; i <= mainLast && found < 0; ++i)
                    if (QualifiesForStyleRef(doc, i, instr)) found = i;
            }
        } else {
            for (int32_t i = fieldRange.StartPos.ParIndex - 1; i >= 0 && found < 0; --i)
                if (QualifiesForStyleRef(doc, i, instr)) found = i;
            for (int32_t i = fieldRange.EndPos.ParIndex + 1; i <= mainLast && found < 0; ++i)
                if (QualifiesForStyleRef(doc, i, instr)) found = i;
        }
    }
    std::wstring text;
    if (found >= 0) text = StyleRefText(doc, found, instr, format);
    if (found >= 0 && text.empty() && instr.ParagraphNumber)
        return L"The closest paragraph with style \"" + name + L"\" doesn't include numbering!";
    // Both messages are returned without the case switch, which applies to document text only.
    if (text.empty()) return L"No paragraph with style \"" + name + L"\" could be found!";
    return ApplyCaseSwitch(field, text);
}

std::wstring FileNameOf(const std::string& path) {
    // Backslash, slash and colon all end the folder part: "C:\docs\a.doc" gives "a.doc", and a
    // path without any of them is returned whole.
    const size_t slash = path.find_last_of("\\/:");
    return Wide(slash == std::string::npos ? path : path.substr(slash + 1));
}

// Empty both when nothing is being restored and when the field has no saved text. UpdateFields
// tests HasRestoredText beforehand, since RecordChange would turn an empty text into "(None)".
std::wstring Restored(TField* field) {
    const TWideStringList* texts = FieldTextsBeingRestored();
    if (!texts) return {};
    for (int i = 0; i < texts->Count(); ++i)
        if (texts->GetObject(i) == field) return (*texts)[i];
    return {};
}

}  // namespace

namespace field_update {

// Gives -1 for a paragraph outside the document, for one without lines and for a line without a
// box. Callers read -1 as not laid out yet, so each has to handle it before using the index.
int32_t PageIndexOfPos(TDoc& doc, int32_t par, int32_t chr) {
    if (par < 0 || par >= doc.GetParCount()) return -1;
    TPar* p = doc.GetPar(par);
    if (p->GetLineCount() == 0) return -1;
    const int line = p->GetLineOfChar(std::clamp(chr, 0, std::max(p->GetCharCount() - 1, 0)), 0, false);
    TLine* l = p->GetLine(line);
    if (!l || !l->Box) return -1;
    TBox* root = l->Box->IsPage() ? l->Box : l->Box->Page;
    return root ? static_cast<TPage*>(root)->PageIndex : -1;
}

void ResetRunStatistics() {
    gRunStatistics = false;
}

}  // namespace field_update

// Gives the text a field should show now and leaves the document's text alone. Properties left
// undefined in format mean that the field keeps its formatting; STYLEREF and NOTEREF are the types
// that fill some in. UpdateFields passes the outcome to RecordChange, which decides whether
// anything is written.
std::wstring ComputeFieldResult(TDoc& doc, TField* field, TCharFormatRec& format) {
    format = UndefinedCharFormat;
    TDocRangeRec range;
    if (!doc.GetFieldRange(field, range)) return {};
    if (doc.GetStateFlag(sfFieldTextsRestoring)) return Restored(field).substr(0, kMaxFieldResult);
    const TDocProps& props = doc.DocProps;
    const bool inHeaderFooter = doc.GetStoryOfPar(range.StartPos.ParIndex) == stHeadersFooters;
    // Headers and footers are filled while pages are still being laid out, when the count is not
    // final, so they use the stored counts. The pass made by AutoUpdateFields sets the flag to do
    // the same for other text.
    const bool stored = doc.GetStateFlag(sfUseStoredCounts) || inHeaderFooter;
    auto language = [&] {
        TStateFlagScope bounds(doc, sfIgnoreFieldBounds, true);
        return doc.GetLanguageAt(range.StartPos.ParIndex, range.StartPos.CharIndex + 1);
    };
    std::wstring result;
    switch (field->Type) {
    // Returned directly because StyleRefResult has already applied the case switch to the text it
    // found.
    case 10:
        return StyleRefResult(doc, *field, range, format).substr(0, kMaxFieldResult);
    case 15: result = props.Title; break;
    case 16: result = props.Subject; break;
    case 18: result = props.Keywords; break;
    case 19: result = props.Comments; break;
    case 17:
        result = doc.GetStateFlag(sfPreviewRendering) ? Options().userName : props.Author;
        break;
    case 20:
        if (doc.GetStateFlag(sfPreviewRendering))
            result = Options().userName;
        else if (!props.Auto.LastSavedBy.empty() || doc.GetStateFlag(sfNeverSaved))
            result = props.Auto.LastSavedBy;
        else
            result = props.Author;
        break;
    case 21: case 22: case 23: {
        const double when = field->Type == 21 ? props.Auto.Created : field->Type == 22 ? props.Auto.Revised
                                                                                      : props.Auto.Printed;
        result = FormatFieldDate(*field, language(), when);
        break;
    }
    case 26:
        result = Number(*field, stored ? props.Auto.Pages : PageCount(doc));
        // A header's count is the stored one: while it is not the count laid out, another pass must follow.
        if (inHeaderFooter && !doc.GetStateFlag(sfUseStoredCounts) && props.Auto.Pages != doc.GetPageCount())
            doc.SetStateFlag(sfFieldsNeedPass, true);
        break;
    case 27: case 28: {
        int32_t n;
        // A header or footer takes the stored counts, which AutoUpdateFields refreshes before it
        // lays out the pages again; other text counts afresh once per run.
        if (inHeaderFooter) {
            n = field->Type == 27 ? props.Auto.Words : props.Auto.Characters;
        } else {
            const TStatisticsRec& stats = RunStatistics(doc);
            n = field->Type == 27 ? stats.Words : stats.CharsWithoutSpaces;
        }
        result = Number(*field, n);
        break;
    }
    case 29:
        // The \p switch asks for the full path.
        result = field->Instruction.find(L"\\p") != std::wstring::npos ? Wide(doc.FileName) : FileNameOf(doc.FileName);
        break;
    case 31: case 32:
        result = FormatFieldDate(*field, language(), Now());
        break;
    case 33: {
        TSection* section = SectionFor(doc, range.StartPos.ParIndex);
        const int32_t number = PageNumberOf(doc, PageOfField(doc, range), section);
        result = Number(*field, number, section ? section->PageNumbering.Format : 255);
        break;
    }
    case 37:
        result = PageRefResult(doc, *field, range);
        break;
    case 65: {
        TSection* section = SectionFor(doc, range.StartPos.ParIndex);
        // The ordinal counts from 0, so the first section shows 1.
        result = Number(*field, section ? section->Ordinal + 1 : 1);
        break;
    }
    case 66: {
        TSection* section = SectionFor(doc, range.StartPos.ParIndex);
        int32_t pages = 0;
        if (section && stored) {
            pages = StoredSectionPages(doc, section);
        } else if (section) {
            doc.RecountSectionPages(section);
            int32_t first = 0, last = 0;
            doc.GetSectionPageSpan(section, first, last);
            // A span whose last page lies before its first stands for no pages and gives 0.
            pages = last >= first ? last - first + 1 : 0;
        }
        result = Number(*field, pages);
        break;
    }
    case 69: {
        int64_t size = doc.LoadedFileSize > 0 ? doc.LoadedFileSize : props.Auto.FileSize;
        const std::wstring& instr = field->Instruction;
        // Whole division drops the rest, so 1500 bytes with \k show 1. If both switches are
        // present, \k wins.
        if (instr.find(L"\\k") != std::wstring::npos)
            size /= 1024;
        else if (instr.find(L"\\m") != std::wstring::npos)
            size /= 1048576;
        result = Number(*field, static_cast<int32_t>(size));
        break;
    }
    case 72:
        result = NoteRefResult(doc, *field, range, format);
        break;
    default:
        return {};
    }
    result = ApplyCaseSwitch(*field, result);
    // The cut comes after the case switch, so the limit holds for the text that is really shown.
    if (result.size() > kMaxFieldResult) result.resize(kMaxFieldResult);
    return result;
}
