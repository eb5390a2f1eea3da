// Inserting a document. What cannot travel inside the fragment goes first: used styles the destination lacks
// (with their base and next styles, in one recorded change), the lists they use, the section settings when the
// document is taken whole into an empty one, the shapes, and the note, header and footer stories.
#include "editing/commands/InsertDocument.h"

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "document/lists/AutoList.h"
#include "document/paragraphs/ContentStream.h"
#include "document/Doc.h"
#include "document/fields/Field.h"
#include "document/formatting/FormatOps.h"
#include "document/paragraphs/Par.h"
#include "document/sections/Section.h"
#include "document/tables/TableRow.h"
#include "document/shapes/Shape.h"
#include "document/styles/Style.h"
#include "document/styles/StyleList.h"
#include "editing/EditPrimitives.h"
#include "editing/notes/NoteCommands.h"
#include "editing/sections/HeaderFooterCommands.h"
#include "editing/undo/ContentFragment.h"
#include "editing/undo/StyleRecords.h"
#include "foundation/FormatRec.h"

namespace {

constexpr uint8_t kInsertingStory = 87;

// The characters before the paragraph's mark: all of them when it has none (a reader that stops before the
// end of its source leaves its last paragraph open).
int32_t CharsBeforeMark(const TPar& par) {
    const int32_t n = par.GetCharCount();
    if (n == 0) return 0;
    const uint8_t last = par.GetCharClass(n - 1);
    const bool mark = last == kClassParEnd || last == kClassCellEnd || last == kClassRowEnd ||
                      last == kClassSectionBreak;
    return mark ? n - 1 : n;
}
constexpr uint8_t kNoNoteOrder = 135;

// The special codes of a plain-text document's paragraphs as the characters they were read from.
uint8_t MapPlainTextCode(uint8_t code) {
    switch (code) {
    case 6: return 15;
    case 8: return 12;
    case 9: return 9;
    case 11: return 160;
    case 12: return 16;
    case 13: return 151;
    case 14: return 150;
    case 15: return 31;
    case 18: case 19: case 20: return 32;
    default: return 0;
    }
}

// A paragraph's characters as plain text up to the offset (its mark never).
void AppendPlainText(const TPar& par, int32_t chars, TMemory& out) {
    const uint8_t* p = par.Content.Data();
    const int32_t n = par.Content.Length();
    int32_t c = 0;
    for (int32_t off = 0; off < n && c < chars;) {
        if (p[off] != 0) {
            const int32_t run = std::min(TextRunLength(p + off, n - off), chars - c);
            out.AppendBuffer(p + off, run);
            c += run;
            off += run;
            continue;
        }
        const uint8_t kind = p[off + 1];
        const int32_t value = RecordValue(p + off);
        if (kind == ckSpecialChar) {
            if (const uint8_t mapped = MapPlainTextCode(static_cast<uint8_t>(value))) out.AppendByte(mapped);
        } else if (kind == ckUnicodeChar) {
            const wchar_t unit = static_cast<wchar_t>(value);
            char ch = '?';
            BOOL lossy = FALSE;
            if (WideCharToMultiByte(CP_ACP, 0, &unit, 1, &ch, 1, nullptr, &lossy) != 1) ch = '?';
            out.AppendByte(static_cast<uint8_t>(ch));
        }
        if (IsCharacterKind(kind)) ++c;
        off += kRecordSize;
    }
}

int32_t PlainFragment(TDoc& source, int32_t n, TMemory& fragment) {
    const int32_t main = source.StoryParCounts[stMain];
    int32_t lines = 0;
    for (int32_t p = 0; p < n && p < main; ++p) {
        const TPar& par = *source.GetPar(p);
        AppendPlainText(par, CharsBeforeMark(par), fragment);
        fragment.AppendByte(13);
        fragment.AppendByte(10);
        ++lines;
    }
    if (n < main) {
        const TPar& par = *source.GetPar(n);
        AppendPlainText(par, CharsBeforeMark(par), fragment);
    }
    return lines;
}

// Used styles the destination lacks arrive in one recorded change; the index map follows the working copy.
void ImportUsedStyles(TDoc& dest, TDoc& source, int32_t last, int32_t first, std::vector<int>& map) {
    const TStyleList& src = source.GetStyles();
    const TStyleList& dst = dest.GetStyles();
    map.assign(static_cast<size_t>(src.Count()), -1);
    std::vector<uint8_t> used(static_cast<size_t>(src.Count()), 0);
    auto lookUp = [](const TStyleList& list, const TStyle& style) {
        const int byName = list.IndexOfName(style.Name);
        return byName >= 0 ? byName : list.IndexOfDisplayName(style.DisplayName);
    };
    for (int i = 0; i < src.Count(); ++i) map[i] = lookUp(dst, *src.GetStyle(i));
    for (int32_t p = last; p >= first; --p) {
        TPar* par = source.GetPar(p);
        const int s = par->Format.StyleIndex;
        if (s >= 0 && s < src.Count()) used[s] = 1;
        if (p < source.StoryParCounts[stMain] && par->GetCharCount() > 0 &&
            par->GetCharClass(par->GetCharCount() - 1) == kClassSectionBreak) {
            if (TSection* section = par->GetEndingSection()) {
                source.Sections.Remove(section);
                section->Doc = &dest;
            }
        }
    }
    auto info = std::make_unique<TFormatStyleListInfo>();
    info->NewStyles = new TStyleList(&dest);
    info->NewStyles->AssignStyles(dst);
    TImportStylesInfo import(&src);
    import.Replace = 1;
    import.OnlyRequested = 1;
    for (int i = 0; i < src.Count(); ++i)
        if (used[i] && map[i] < 0) import.Requested.AddInt(i);
    const bool changed = import.Requested.Count() > 0 && info->NewStyles->ImportStyles(import, false) &&
                         (import.Added.Count() > 0 || import.Replaced.Count() > 0);
    for (int i = 0; i < src.Count(); ++i)
        if (used[i]) map[i] = lookUp(*info->NewStyles, *src.GetStyle(i));
    if (!changed) return;
    dest.ApplyStyleListChange(dest.Selection, nullptr, info.release());
    // The lists the destination's styles now carry come over from the source.
    const TStyleList& now = dest.GetStyles();
    for (int i = 0; i < now.Count(); ++i) {
        const TStyle* style = now.GetStyle(i);
        if (!style->HasList()) continue;
        auto* list = ObjectOf<TAutoList>(static_cast<THandle>(style->ParFormat.AutoList));
        if (list && source.AutoLists.Contains(list) && !dest.AutoLists.Contains(list)) {
            source.AutoLists.Remove(list);
            dest.AutoLists.Add(list);
        }
    }
}

bool WholeMainTextSelected(TDoc& dest) {
    if (!dest.Selection || dest.Selection->GetCount() != 1) return false;
    const TDocRangeRec r = *dest.Selection->GetRange(0);
    const int32_t last = dest.StoryParCounts[stMain] - 1;
    return r.StartPos.ParIndex == 0 && r.StartPos.CharIndex == 0 && r.EndPos.ParIndex >= last &&
           (r.EndPos.ParIndex > last || r.EndPos.CharIndex >= dest.GetParLength(last) - 1);
}

// Paragraphs of a note or header story inserted at the start of the destination's story of that kind.
void InsertNoteParagraphs(TDoc& dest, TStory story, const TMemory& fragment, int32_t pars) {
    const TDocPosRec caret = dest.CaretPos;
    const TCharFormatRec typing = dest.TypingFormat;
    TDocPosRec start{};
    SetDocPos(dest.GetStoryFirstPar(story), 0, start);
    dest.UpdateTypingFormat(start, true);
    {
        TStateFlagScope inserting(dest, kInsertingStory, true);
        TStateFlagScope noOrder(dest, kNoNoteOrder, true);
        dest.InsertContent(fragment, start, pars, story, 0);
    }
    dest.CaretPos = caret;
    dest.TypingFormat = typing;
}

void CarryStories(TDoc& dest, TDoc& source) {
    struct TKind {
        TStory story;
        uint8_t fieldKind;
        int endnote;  // -1 any
    };
    const TKind kinds[] = {{stFootnotes, fkNoteReference, 0}, {stEndnotes, fkNoteReference, 1},
                           {stHeadersFooters, fkHeaderFooter, -1}};
    for (const TKind& kind : kinds) {
        TMemory fragment;
        TParFormatRec last = UndefinedParFormat;
        int32_t pars = 0;
        for (int i = 0; i < source.Fields.Count(); ++i) {
            auto* field = static_cast<TField*>(source.Fields[i]);
            if (field->Kind != kind.fieldKind) continue;
            const TField* body = field;
            if (kind.fieldKind == fkNoteReference) {
                body = field->Partner;
                if (!body || body->Endnote != kind.endnote) continue;
            }
            TDocRangeRec range;
            if (!source.GetFieldRange(body, range)) continue;
            for (int32_t p = range.StartPos.ParIndex; p <= range.EndPos.ParIndex; ++p) {
                AppendParagraphToFragment(*source.GetPar(p), fragment, last);
                ++pars;
            }
        }
        if (pars > 0) InsertNoteParagraphs(dest, kind.story, fragment, pars);
    }
}

}  // namespace

void AppendParagraphToFragment(const TPar& par, TMemory& fragment, TParFormatRec& lastFormat) {
    fragment.AppendBuffer(par.Content.Data(), par.Content.Length());
    // A paragraph left open is closed here: the fragment's paragraph end needs a mark before it.
    if (CharsBeforeMark(par) == par.GetCharCount()) AppendFormatRecord(fragment, ckSpecialChar, kClassParEnd);
    if (std::memcmp(&par.Format, &lastFormat, sizeof(TParFormatRec)) != 0) {
        AppendParFormatBlock(fragment, par.Format);
        lastFormat = par.Format;
    } else {
        fragment.AppendByte(kFragmentParEnd);
    }
}

int32_t InsertDocument(TDoc& dest, TDoc& source, int32_t n, TMemory& fragment) {
    const int32_t main = source.StoryParCounts[stMain];
    if (main <= 0 || (n < 1 && CharsBeforeMark(*source.GetPar(0)) == 0)) return 0;
    if (source.FormatId == ffPlainText) return PlainFragment(source, n, fragment);
    TDocChangeScope change(dest);
    for (int32_t p = 0; p < source.GetParCount(); ++p) source.GetPar(p)->NormalizeContent();
    const int32_t last = std::min(n, main - 1);
    std::vector<int> styleMap;
    if (n >= 1 || main > 1) ImportUsedStyles(dest, source, last, n == 0 ? 1 : 0, styleMap);

    // The section settings come along only when the document is taken whole into an empty one.
    TSection* settings = source.Sections.Count() > 0
                             ? static_cast<TSection*>(source.Sections[source.Sections.Count() - 1])
                             : nullptr;
    const bool destEmpty = dest.StoryParCounts[stMain] == 1 && dest.GetParLength(0) == 1;
    const bool takeSection = settings && settings->CompleteSection && !dest.EditedHeaderFooter &&
                             (destEmpty || WholeMainTextSelected(dest));

    for (int i = 0; i < source.Shapes.Count(); ++i) {
        auto* shape = static_cast<TShape*>(source.Shapes[i]);
        dest.SetShapeLayer(shape);
        dest.AddShape(shape);
    }
    source.Shapes.Clear();

    for (int32_t p = last; p >= (n == 0 ? 1 : 0); --p) {
        TPar* par = source.GetPar(p);
        const int s = par->Format.StyleIndex;
        if (s >= 0 && s < static_cast<int>(styleMap.size()) && styleMap[s] >= 0) {
            par->Format.StyleIndex = static_cast<int16_t>(styleMap[s]);
            const TStyle* style = dest.GetStyles().StyleAt(styleMap[s]);
            if (style && style->HasList()) {
                par->Format.AutoList = style->ParFormat.AutoList;
                continue;
            }
        }
        if (par->Format.AutoList != 0) {
            auto* list = ObjectOf<TAutoList>(static_cast<THandle>(par->Format.AutoList));
            if (list && source.AutoLists.Contains(list) && !dest.AutoLists.Contains(list)) {
                source.AutoLists.Remove(list);
                dest.AutoLists.Add(list);
            }
        }
    }

    AppendCharFormatRecords(fragment, DefaultCharFormat);
    TParFormatRec lastFormat = UndefinedParFormat;
    int32_t ends = 0;
    for (int32_t p = 0; p < n && p < main; ++p) {
        AppendParagraphToFragment(*source.GetPar(p), fragment, lastFormat);
        ++ends;
    }
    if (n < main) {
        // Paragraph n up to its end, without its mark.
        const TPar& par = *source.GetPar(n);
        fragment.AppendBuffer(par.Content.Data(), ItemOffset(par, CharsBeforeMark(par)));
    }
    CarryStories(dest, source);

    if (takeSection) {
        TDocRangeRec mainText;
        const int32_t lastMain = dest.StoryParCounts[stMain] - 1;
        SetDocRange(0, 0, lastMain, dest.GetParLength(lastMain), mainText);
        dest.FormatSections(mainText, settings->Format);
        dest.ChangePageParams(settings->PageParams, mainText);
        if (TSection* target = dest.GetSectionOfPar(0)) SetSectionHeaders(dest, target, settings->HeadersFooters);
        TCompoundFragment* ranges = AcquireFragment();
        ranges->Add(mainText);
        FormatNotes(dest, *ranges, settings->FootnoteOptions, nullptr, settings->EndnoteOptions);
        ReleaseFragment(ranges);
    }
    source.Fields.Clear();
    source.TableRows.Clear();
    return ends;
}
