// The body: ranges of one story as w:p elements with their runs, field characters, bookmarks, note
// references with their notes, section properties with their headers and footers.
#include <algorithm>
#include <cstring>
#include <string_view>
#include <unordered_map>

#include "document/paragraphs/ContentStream.h"
#include "document/Doc.h"
#include "document/formatting/DropCapRecord.h"
#include "document/fields/Field.h"
#include "document/formatting/FormatOps.h"
#include "document/HandleTable.h"
#include "document/paragraphs/Par.h"
#include "document/sections/Section.h"
#include "document/shapes/Shape.h"
#include "formats/DocSave.h"
#include "formats/docx/DocxNames.h"
#include "formats/docx/DocxWriterInternal.h"
#include "foundation/strings/CodePages.h"
#include "foundation/Constants.h"
#include "foundation/runtime/Memory.h"
#include "foundation/xml/Xml.h"
#include "foundation/xml/XmlStreamWriter.h"

namespace {

// The special characters a body paragraph writes in a run: an element or a character of the text.
bool SpecialCharMakesRun(uint8_t code) {
    // A note reference is left out because it gives an element only in a note's story, and the one
    // caller, CanWriteRunsAsText, has already turned down all but the main story. The list must
    // agree with the elements and characters both writing loops produce: a code missing here could
    // make a paragraph holding just that code go out without its run.
    switch (code) {
        case scColumnBreak:
        case scLineBreak:
        case scPageBreak:
        case scTab:
        case scNoBreakSpace:
        case scEmDash:
        case scEnDash:
        case scEnSpace:
        case scEmSpace:
        case scFourPerEmSpace:
        case scNoBreakHyphen:
        case scOptionalHyphen: return true;
        default: return false;
    }
}

// A run of printable ASCII goes out byte for byte; anything else through its font's code page.
bool IsPlainAscii(const uint8_t* bytes, int32_t count) {
    // Bytes from 128 up depend on the code page and those below 32 have to be dropped, so either
    // sends the whole run through PrintableWide. The rest can be widened byte by byte.
    for (int32_t k = 0; k < count; ++k)
        if (bytes[k] >= 128 || bytes[k] < 32) return false;
    return true;
}

// A run's text in its code page without its control bytes, which no part may hold.
std::wstring PrintableWide(const uint8_t* bytes, int32_t count, TCodePage codePage) {
    // Control bytes go before the conversion, so 41 07 42 (hex) converts as the two bytes 41 42. A
    // run of nothing but control bytes gives an empty string, and callers then open no run for it.
    std::string printable;
    for (int32_t k = 0; k < count; ++k)
        if (bytes[k] >= 32) printable.push_back(static_cast<char>(bytes[k]));
    return printable.empty() ? std::wstring() : CodePageToWide(printable, codePage);
}

// A character property for the runs that follow: true when it changes them, and the run in hand then ends.
bool TakeRunProp(TDocxParState& ps, uint8_t kind, int32_t value) {
    // A record that repeats the value in force does not split the run. The code page follows the
    // font at once, because the text bytes after this record are decoded with it.
    if (ps.Format[kind] == value) return false;
    ps.Format[kind] = value;
    if (kind == cpFont) ps.CodePage = FontCodePage(value);
    return true;
}

// A run that holds nothing, or just its properties, shows nothing; such runs are taken out again
// before the next run or at the paragraph's end.
bool IsBareRun(const TXML* e) {
    return e->Name() == "w:r" && (e->Count() == 0 || (e->Count() == 1 && e->Child(0)->Name() == "w:rPr"));
}

}  // namespace

// Gives the paragraph's w:pPr, making it on first need. It goes in at index 0 because the format
// wants w:pPr ahead of all runs, and by this time runs may already be there.
TXML* TDocxWriteState::EnsurePPr(TDocxParState& ps) {
    if (ps.PPr) return ps.PPr;
    TXML* pPr = NewXMLElement();
    pPr->SetName("w:pPr");
    ps.P->Insert(0, pPr);
    ps.PPr = pPr;
    return pPr;
}

// Gives the open run or opens one with the properties in force now. Runs are opened only when
// content arrives, so several format changes in a row end in a single run. A format change must
// therefore end the run in hand, or later text would take the old properties.
TXML* TDocxWriteState::CurrentRun(TDocxParState& ps) {
    if (ps.Run) return ps.Run;
    // The run before ended without content, so it is detached and given back before its successor
    // is added.
    if (ps.P->Count() > 0 && IsBareRun(ps.P->Child(ps.P->Count() - 1))) {
        TXML* bare = ps.P->Child(ps.P->Count() - 1);
        ps.P->DeleteLast();
        ReleaseXMLTree(bare);
    }
    ps.Run = ps.P->AddChild("w:r");
    ps.Text = nullptr;
    // Only what differs from the paragraph style is written: bold in both style and run leaves no
    // bold in the run. For a note mark the reference format is laid over the style first, so what
    // that format already gives is not repeated either.
    TCharFormatRec style = StyleCharFormat(ps.StyleIndex);
    if (FootnoteMark) OverlayCharFormat(style, Doc.FootnoteRefFormat);
    else if (EndnoteMark) OverlayCharFormat(style, Doc.EndnoteRefFormat);
    TCharFormatRec f = ps.Format;
    RemoveEqualCharProps(f, style);
    // Set after the comparison, so that the mark's character style cannot be compared away. The
    // footnote mark wins if both flags are on.
    f[cpCharStyle] = FootnoteMark ? 1 : EndnoteMark ? 2 : kUndefined;
    // A field's code, and its begin, separate and end characters, go out without a font of their
    // own.
    if (InFieldCode) f[cpFont] = kUndefined;
    WriteRunProps(f, ps.Run);
    return ps.Run;
}

TXML* TDocxWriteState::CurrentText(TDocxParState& ps) {
    TXML* run = CurrentRun(ps);
    // Text is added to the last w:t only while it is still the run's last child. "a", tab, "b"
    // therefore gives a w:t, a w:tab and a second w:t, which keeps text and elements in order.
    if (ps.Text && run->Count() > 0 && run->Child(run->Count() - 1) == ps.Text) return ps.Text;
    ps.Text = run->AddChild("w:t");
    return ps.Text;
}

// Writes a range of one story under parent. It is re-entered while a paragraph is still being
// written, as a note reference writes its note through here and section properties write their
// headers and footers. The state of the outer story is therefore set aside at the start and put
// back at the end; new per-story state has to join both lists.
void TDocxWriteState::WriteBody(const TDocRangeRec& range, TXML* partRoot, TXML* parent) {
    if (Doc.GetParCount() == 0) return;
    TXML* const savedImagePart = ImagePart;
    std::vector<TField*> savedOpen, savedCarried;
    // Swapping leaves both lists empty for this story, so its last paragraph cannot close fields
    // the outer story has open.
    savedOpen.swap(OpenObjects);
    savedCarried.swap(Carried);
    const int32_t savedLast = StoryLastPar;
    const bool savedMain = MainStory;
    const bool savedCode = InFieldCode, savedFootnote = FootnoteMark, savedEndnote = EndnoteMark;
    InFieldCode = FootnoteMark = EndnoteMark = false;
    ImagePart = partRoot;
    TDocxRangeState rs;
    rs.Range = range;
    const int32_t first = std::clamp(range.StartPos.ParIndex, 0, Doc.GetParCount() - 1);
    rs.Range.StartPos.ParIndex = first;
    const TStory story = Doc.GetStoryOfPar(first);
    // One story: a range running on into the next story ends with this one.
    const int32_t storyLast = Doc.GetStoryLastPar(story);
    // The end is cut to the document first, then to the story. With a story ending at paragraph 9,
    // a range to paragraph 12 stops at 9, and its end character becomes that paragraph's character
    // count.
    rs.LastPar = std::min(range.EndPos.ParIndex, Doc.GetParCount() - 1);
    if (rs.LastPar > storyLast) {
        rs.LastPar = storyLast;
        rs.Range.EndPos.ParIndex = storyLast;
        rs.Range.EndPos.CharIndex = Doc.GetPar(storyLast)->GetCharCount();
    }
    // WriteTextRuns compares with this to know the paragraph where all fields still open must be
    // closed.
    StoryLastPar = rs.LastPar;
    MainStory = story == stMain;
    if (MainStory) Ctx.ParsWritten = 1;
    // WriteRange looks for tables only at depth 0, so -1 makes it write table paragraphs as
    // ordinary ones when the tables were not prepared.
    rs.Depth = Ctx.TablesPrepared ? 0 : -1;
    WriteRange(rs, parent);
    // The last section's properties stand at the end of the body, not in a paragraph; the sections
    // before it get theirs from their break records in WriteTextRuns. They are written only if the
    // range reaches the end of the section's last paragraph, and never for a saved selection.
    if (MainStory && !Doc.GetStateFlag(sfSavingSelection) && Doc.Sections.Count() > 0) {
        TSection* section = Doc.GetSectionOfPar(StoryLastPar);
        if (section && section->LastPar == StoryLastPar &&
            range.EndPos.CharIndex >= Doc.GetPar(StoryLastPar)->GetCharCount())
            WriteSectPr(*section, parent);
    }
    ImagePart = savedImagePart;
    // The outer lists come back by the same swap, and what this story left in its own goes away
    // with the locals.
    OpenObjects.swap(savedOpen);
    Carried.swap(savedCarried);
    StoryLastPar = savedLast;
    MainStory = savedMain;
    InFieldCode = savedCode;
    FootnoteMark = savedFootnote;
    EndnoteMark = savedEndnote;
}

// Walks the paragraphs from the range's start to LastPar, handing tables at depth 0 to WriteTable
// and the rest to WriteTextRuns. Only the first paragraph can start inside its text; those after
// it start at character 0.
void TDocxWriteState::WriteRange(TDocxRangeState& rs, TXML* parent) {
    int32_t par = rs.Range.StartPos.ParIndex;
    int32_t startChar = rs.Range.StartPos.CharIndex;
    const int32_t firstPar = par;
    while (par <= rs.LastPar) {
        if (rs.Depth == 0 && Doc.GetPar(par)->Format.InTable) {
            // WriteTable takes its start from the range and moves it past what it wrote. If the
            // start has not moved on, the paragraph is written as ordinary text below, so the loop
            // always advances.
            rs.Range.StartPos.ParIndex = par;
            rs.Range.StartPos.CharIndex = startChar;
            WriteTable(rs, parent);
            FlushMain(parent);
            if (rs.Range.StartPos.ParIndex > par) {
                par = rs.Range.StartPos.ParIndex;
                startChar = rs.Range.StartPos.CharIndex;
                continue;
            }
        }
        // -1 asks for the whole paragraph. A range from paragraph 3 to character 0 of paragraph 5
        // writes 3 and 4 and stops, while a range that begins and ends in the same paragraph is
        // written even when it is empty.
        const int32_t end = par == rs.LastPar ? rs.Range.EndPos.CharIndex : -1;
        // An empty piece at the end: the range stopped at the start of this paragraph.
        if (par == rs.LastPar && par != firstPar && end <= startChar) break;
        WriteTextRuns(par, startChar, end, parent);
        FlushMain(parent);
        startChar = 0;
        if (MainStory) {
            ++Ctx.ParsWritten;
            ShowSaveProgress(Ctx);
        }
        ++par;
    }
    // The start is left at the first paragraph not written, so that a caller can go on from there.
    rs.Range.StartPos.ParIndex = par;
    rs.Range.StartPos.CharIndex = 0;
}

// Writes characters start to end of one paragraph; a negative end means up to its end. The content
// is a stream in which a non-zero byte begins text and a zero byte begins a record of kRecordSize
// bytes, its kind in the second byte. Format records hold only changes, so ps.Format carries the
// state along. Simple paragraphs leave early as markup; the others are built as a tree.
void TDocxWriteState::WriteTextRuns(int32_t parIndex, int32_t start, int32_t end, TXML* parent) {
    TPar& par = *Doc.GetPar(parIndex);
    par.NormalizeContent();
    TDocxParState ps;
    ps.ParIndex = parIndex;
    ps.Parent = parent;
    // Added before it is known whether the tree will be used. CanWriteRunsAsText needs it to be
    // the parent's last child, since it is then taken off again with DeleteLast.
    ps.P = parent->AddChild("w:p");
    ps.StyleIndex = par.Format.StyleIndex;
    ps.LastOfRange = parIndex >= StoryLastPar;
    ps.Story = static_cast<uint8_t>(Doc.GetStoryOfPar(parIndex));
    if (start < 0) start = 0;
    const int32_t charCount = par.GetCharCount();
    // Only a paragraph written from its first character gets its drop cap; a range starting
    // further in is written as one plain paragraph.
    if (start == 0 && (par.Flags & pfStartsWithDropCap)) {
        TField* dropCap = Doc.GetDropCapField(parIndex);
        if (HasDropCapRecord(dropCap)) PendingDropCap = dropCap;
    }
    // Writes the properties that differ from the style. A paragraph with a drop cap calls it
    // twice: first for the drop cap's own w:p, later for the rest of the text in a second one.
    auto writeParProps = [&](bool dropCapPart, bool noPageBreak) {
        TParFormatRec f = par.Format;
        if (dropCapPart) {
            const TDropCapRecord rec = DropCapRecordOf(PendingDropCap);
            // The drop cap's paragraph starts from the default format and keeps just the left
            // indent, page break and style of the real one. It is kept with the next paragraph,
            // which holds the rest of the text.
            f = ::DefaultParFormat;
            f.LeftIndent = par.Format.LeftIndent;
            f.PageBreakBefore = par.Format.PageBreakBefore;
            f.KeepWithNext = 1;
            f.StyleIndex = par.Format.StyleIndex;
            SetParPropUndefined(f, 23);
            if (rec.Height > 0) {
                // The height is stored negated and capped to fit 16 bits: 300 becomes -300, and
                // 40000 becomes -32767.
                f.LineSpacing = static_cast<int16_t>(-std::min(rec.Height, 32767));
                f.LineSpacingMultiple = 0;
            }
        }
        // The drop cap's paragraph already carries the page break; repeating it would push the
        // rest of the text to another page.
        if (noPageBreak) f.PageBreakBefore = 0;
        TParFormatRec diff = f;
        RemoveEqualParProps(diff, StyleParFormat(ps.StyleIndex));
        // If property 0 or 1 differs from the style, the first-line and left indents both go out
        // with the paragraph's own values, even when one of them equals the style's.
        if (!IsParPropUndefined(diff, 0) || !IsParPropUndefined(diff, 1)) {
            diff.FirstIndent = f.FirstIndent;
            diff.LeftIndent = f.LeftIndent;
        }
        diff.StyleIndex = static_cast<int16_t>(ps.StyleIndex);
        ps.PPr = WriteParProps(diff, ps.P, ps.StyleIndex);
    };
    writeParProps(PendingDropCap != nullptr, false);

    // The format at the start seeds ps.Format and the code page, as the records that set it may
    // lie before the part being written. The flag is on for this one lookup, and the position is
    // held to the character count.
    Doc.PushStateFlagOn(sfIgnoreFieldBounds);
    Doc.GetCharFormatInPar(parIndex, std::min(start, charCount), ps.Format);
    Doc.PopStateFlag();
    ps.CodePage = FontCodePage(ps.Format[cpFont]);

    // Noted before the list is emptied. Fields whose end came after the previous paragraph's mark
    // are closed here, ahead of this paragraph's text. Their elements are then in the tree, which
    // rules out the markup path.
    const bool carriedNone = Carried.empty();
    if (!Carried.empty()) {
        std::vector<TField*> carried;
        carried.swap(Carried);
        for (TField* f : carried) WriteFieldEnd(f, ps, true);
    }

    const uint8_t* p = par.Content.Data();
    const int32_t n = par.Content.Length();
    int32_t at = 0;
    // The start moves back over zero-width records directly before the first character, so that a
    // field starting right there is written too.
    if (start > 0) {
        at = start >= charCount ? n : par.CharToStreamOffset(start);
        while (at >= kRecordSize && RecordEndsAt(p, at) && IsZeroWidthKind(p[at - kRecordSize + 1])) at -= kRecordSize;
    }
    // Zero-width records just before the end are left off, since they belong to the text that
    // follows. Field ends found at that point are then taken in again, so that a field closing
    // exactly at the end gets its end written.
    int32_t stop = n;
    if (end >= 0 && end < charCount) {
        stop = par.CharToStreamOffset(end);
        while (stop >= kRecordSize && RecordEndsAt(p, stop) && IsZeroWidthKind(p[stop - kRecordSize + 1]))
            stop -= kRecordSize;
        while (stop < n && p[stop] == 0 && p[stop + 1] == ckFieldEnd) stop += kRecordSize;
    }
    const bool noObjects = (Ctx.Options.Flags & dsNoObjects) != 0;
    // A copy, because CanWriteRunsAsText runs it forward to the paragraph's last format, while
    // ps.Format must stay at the first for the loop that writes.
    TCharFormatRec lastFormat = ps.Format;
    bool anyRun = false;
    if (carriedNone && CanWriteRunsAsText(ps, parent, p, at, stop, lastFormat, anyRun)) {
        parent->DeleteLast();  // the paragraph goes out as markup
        // The mark's format sits in w:pPr, which goes out before any run. That is why the last
        // format has to be found by a scan beforehand. The detached w:p is given back by
        // WriteParagraphAsText.
        WriteMarkProps(ps, lastFormat);
        WriteParagraphAsText(ps, p, at, stop, anyRun);
        PendingDropCap = nullptr;
        return;
    }
    while (at < stop) {
        if (p[at] != 0) {
            const int32_t run = TextRunLength(p + at, stop - at);
            if (IsPlainAscii(p + at, run)) {
                std::wstring& text = CurrentText(ps)->MutableText();
                text.append(p + at, p + at + run);
            } else if (const std::wstring wide = PrintableWide(p + at, run, ps.CodePage); !wide.empty()) {
                CurrentText(ps)->MutableText() += wide;
            }
            at += run;
            continue;
        }
        // The offset moves past the record before it is handled, so the cases below can leave the
        // switch at any point, and the note reference case reads on from the next record.
        const uint8_t kind = p[at + 1];
        const int32_t value = RecordValue(p + at);
        at += kRecordSize;
        if (IsCharPropKind(kind)) {
            // The run ends but no new one opens; CurrentRun does that when content comes.
            if (TakeRunProp(ps, kind, value)) EndRun(ps);
            continue;
        }
        switch (kind) {
            case ckSpecialChar: {
                const uint8_t code = static_cast<uint8_t>(value & 0xFF);
                auto element = [&](const char* name, const char* type) {
                    // Clearing the text makes what follows the element start a new w:t after it.
                    TXML* e = CurrentRun(ps)->AddChild(name);
                    if (type) e->AddAttr("w:type", type);
                    ps.Text = nullptr;
                };
                switch (code) {
                    case scColumnBreak: element("w:br", "column"); break;
                    case scLineBreak: element("w:br", "textWrapping"); break;
                    case scPageBreak: element("w:br", "page"); break;
                    case scTab: element("w:tab", nullptr); break;
                    case scNoBreakSpace: CurrentText(ps)->MutableText().push_back(L'\u00A0'); break;
                    case scEmDash: CurrentText(ps)->MutableText().push_back(L'\u2014'); break;
                    case scEnDash: CurrentText(ps)->MutableText().push_back(L'\u2013'); break;
                    case scEnSpace: CurrentText(ps)->MutableText().push_back(L'\u2002'); break;
                    case scEmSpace: CurrentText(ps)->MutableText().push_back(L'\u2003'); break;
                    case scFourPerEmSpace: CurrentText(ps)->MutableText().push_back(L'\u2005'); break;
                    case scNoBreakHyphen: element("w:noBreakHyphen", nullptr); break;
                    case scOptionalHyphen: element("w:softHyphen", nullptr); break;
                    case scNoteReference:
                        // This is the note's own number inside its text. The reference in the main
                        // text is written by WriteNoteReference, from the field's start.
                        if (ps.Story == stFootnotes) element("w:footnoteRef", nullptr);
                        else if (ps.Story == stEndnotes) element("w:endnoteRef", nullptr);
                        break;
                    case scParEnd:
                    case scSectionBreak:
                    case scCellEnd:
                    // From here on a field end lies behind the paragraph mark, and WriteFieldEnd
                    // puts it off to the next paragraph.
                    case scRowEnd: ps.MarkPassed = true; break;
                    default: break;
                }
                break;
            }
            case ckUnicodeChar: CurrentText(ps)->MutableText().push_back(static_cast<wchar_t>(value & 0xFFFF)); break;
            case ckSectionBreak:
                ps.MarkPassed = true;
                // A section's properties go into the w:pPr of its last paragraph. WriteSectPr may
                // write whole headers and footers through WriteBody before it returns. A handle
                // without a section writes nothing.
                if (auto* section = ObjectOf<TSection>(static_cast<THandle>(value))) WriteSectPr(*section, EnsurePPr(ps));
                break;
            case ckCellEnd:
            case ckRowEnd: ps.MarkPassed = true; break;
            case ckAnchoredObject:
                if (noObjects) break;
                if (auto* shape = ObjectOf<TShape>(static_cast<THandle>(value))) {
                    // A drawing has a run of its own, as consumers expect.
                    EndRun(ps);
                    WriteDrawing(*shape, CurrentRun(ps));
                    EndRun(ps);
                }
                break;
            case ckFieldStart: {
                auto* field = ObjectOf<TField>(static_cast<THandle>(value));
                // The start of a drop cap needs no action, as the field was already found from the
                // paragraph's flag.
                if (!field || field->Kind == fkDropCap) break;
                if (field->Kind == fkNoteReference) {
                    // The reference run carries the formats that follow its start.
                    while (at < stop && p[at] == 0 && IsCharPropKind(p[at + 1])) {
                        const int prop = p[at + 1];
                        if (ps.Format[prop] != RecordValue(p + at)) {
                            ps.Format[prop] = RecordValue(p + at);
                            EndRun(ps);
                        }
                        at += kRecordSize;
                    }
                }
                WriteFieldStart(field, ps);
                break;
            }
            case ckFieldEnd: {
                auto* field = ObjectOf<TField>(static_cast<THandle>(value));
                if (!field) break;
                if (field->Kind == fkDropCap) {
                    // The paragraph is split only for the drop cap taken up at its start.
                    if (field != PendingDropCap) break;
                    // The drop cap's own paragraph ends here; the rest of the paragraph follows in a second one.
                    ps.P = parent->AddChild("w:p");
                    // The properties and the run in hand belong to the first w:p, so both are let
                    // go before anything is added to the second. The mark's format at the end then
                    // lands in the second one too.
                    ps.PPr = nullptr;
                    EndRun(ps);
                    PendingDropCap = nullptr;
                    writeParProps(false, true);
                    break;
                }
                WriteFieldEnd(field, ps, false);
                break;
            }
            default: break;
        }
    }
    // Nothing follows that could close these, so they are ended here whatever their place, the
    // last opened first, which keeps begin and end nested. The pop makes sure the list gets
    // shorter on each pass.
    if (ps.LastOfRange)
        while (!OpenObjects.empty()) {
            TField* f = OpenObjects.back();
            WriteFieldEnd(f, ps, true);
            if (!OpenObjects.empty() && OpenObjects.back() == f) OpenObjects.pop_back();
        }
    // The last run may have been opened and left without content.
    if (ps.P->Count() > 0 && IsBareRun(ps.P->Child(ps.P->Count() - 1))) {
        TXML* bare = ps.P->Child(ps.P->Count() - 1);
        ps.P->DeleteLast();
        ReleaseXMLTree(bare);
    }
    WriteMarkProps(ps, ps.Format);
    PendingDropCap = nullptr;
}

// The paragraph mark's own format, with the mark's last format.
void TDocxWriteState::WriteMarkProps(TDocxParState& ps, const TCharFormatRec& format) {
    TCharFormatRec mark = format;
    RemoveEqualCharProps(mark, StyleCharFormat(ps.StyleIndex));
    mark[cpCharStyle] = kUndefined;
    bool any = false;
    // A mark that looks just like the style adds nothing, and no w:pPr is made for its sake.
    for (int i = 0; i < kCharPropCount && !any; ++i) any = mark[i] != kUndefined;
    if (any) {
        TXML* pPr = EnsurePPr(ps);
        WriteRunProps(mark, pPr);
        // w:rPr goes before a w:sectPr.
        const int last = pPr->Count() - 1;
        if (last > 0 && pPr->Child(last - 1)->Name() == "w:sectPr") pPr->Exchange(last - 1, last);
    }
}

// ---------------------------------------------------------------- paragraphs as markup

// A long document's body is mostly paragraphs of text in a few formats, and as trees each run cost four or five
// elements built, written and given back. Such a paragraph keeps a tree only for its properties; its runs are
// written straight as markup, byte for byte what the tree would have given (the whole-tree test compares them).
// Anything else (fields, bookmarks, pictures, section breaks, drop caps, a cell's paragraph) takes the tree.
struct TDocxWriteState::TRunPropsCache {
    struct THash {
        // Each property is mixed in turn, so the same values in other places hash differently. A
        // clash costs only a comparison by TSame.
        size_t operator()(const TCharFormatRec& f) const {
            uint64_t h = 1469598103934665603ull;
            for (int i = 0; i < kCharPropCount; ++i) h = (h ^ static_cast<uint32_t>(f[i])) * 1099511628211ull;
            return static_cast<size_t>(h);
        }
    };
    struct TSame {
        // Compares the record's bytes, so equal records also have equal hashes, as the map
        // requires.
        bool operator()(const TCharFormatRec& a, const TCharFormatRec& b) const {
            return std::memcmp(&a, &b, sizeof a) == 0;
        }
    };
    // The key is the format after the style's values are taken out, so runs under different styles
    // share an entry when what remains is the same. An empty string means the run needs no w:rPr.
    std::unordered_map<TCharFormatRec, std::string, THash, TSame> markup;
};

// Also gives the format the paragraph's records leave (the mark's) and whether they make any run.
bool TDocxWriteState::CanWriteRunsAsText(const TDocxParState& ps, const TXML* parent, const uint8_t* content,
                                         int32_t at, int32_t stop, TCharFormatRec& lastFormat, bool& anyRun) const {
    // Only a paragraph directly under the element being streamed can go straight out, and only
    // once the stream has started. With line breaks switched on the tree is used, as the markup
    // written here contains none.
    if (!MainStream || parent != MainStream->Container() || !MainStream->Started() || XMLSwitches().lineBreaks)
        return false;
    // In each of these cases the run properties or the paragraph differ from what the markup loop
    // can write.
    if (!MainStory || InFieldCode || FootnoteMark || EndnoteMark || PendingDropCap) return false;
    // The range's last paragraph has to close the fields still open, and that needs the tree.
    if (ps.LastOfRange && !OpenObjects.empty()) return false;
    if (parent->Count() == 0 || parent->Child(parent->Count() - 1) != ps.P) return false;
    // A trial pass over the same records. Text counts as a run only with at least one byte of 32
    // or more, since PrintableWide drops the others.
    while (at < stop) {
        if (content[at] != 0) {
            const int32_t run = TextRunLength(content + at, stop - at);
            for (int32_t k = 0; k < run && !anyRun; ++k) anyRun = content[at + k] >= 32;
            at += run;
            continue;
        }
        const uint8_t kind = content[at + 1];
        if (IsCharPropKind(kind)) {
            lastFormat[kind] = RecordValue(content + at);
        } else if (kind == ckUnicodeChar) {
            anyRun = true;
        } else if (kind == ckSpecialChar) {
            anyRun = anyRun || SpecialCharMakesRun(static_cast<uint8_t>(RecordValue(content + at) & 0xFF));
        } else if (kind != ckCellEnd && kind != ckRowEnd) {
            // Any other record, such as a field or a drawing, sends the paragraph to the tree. The
            // two results are then half done, but the caller uses them only after true.
            return false;
        }
        at += kRecordSize;
    }
    return true;
}

// The w:rPr of a run in this format, as CurrentRun writes it (outside field codes and note marks).
const std::string& TDocxWriteState::RunPropsMarkup(const TCharFormatRec& format, int32_t styleIndex) {
    // These steps must match CurrentRun, or the same text would get different properties depending
    // on the path its paragraph takes.
    TCharFormatRec f = format;
    RemoveEqualCharProps(f, StyleCharFormat(styleIndex));
    f[cpCharStyle] = kUndefined;
    if (!RunProps) RunProps = std::make_unique<TRunPropsCache>();
    const auto found = RunProps->markup.find(f);
    if (found != RunProps->markup.end()) return found->second;
    std::string markup;
    TXML* run = NewXMLElement();
    run->SetName("w:r");
    WriteRunProps(f, run);
    // The w:rPr is built once as a tree under a throwaway run and turned into text. A format with
    // nothing to write is stored too, so it is not worked out again.
    if (run->Count() > 0) {
        run->Child(0)->SetSpacePreserve(DocumentRoot->SpacePreserve());
        markup = WriteXML(run->Child(0), std::string_view());
    }
    ReleaseXMLTree(run);
    // The reference stays good while entries are added, because an unordered_map does not move its
    // elements when it grows.
    return RunProps->markup.emplace(f, std::move(markup)).first->second;
}

// The paragraph: its tree (the properties) written, then the loop of WriteTextRuns for the records
// CanWriteRunsAsText lets through, each run straight into the part.
void TDocxWriteState::WriteParagraphAsText(TDocxParState& ps, const uint8_t* p, int32_t at, int32_t stop,
                                           bool anyRun) {
    // Relies on CanWriteRunsAsText having said yes for the same bytes: the stream exists, and no
    // record here needs a tree.
    TXMLStreamWriter& out = *MainStream;
    ps.P->SetSpacePreserve(DocumentRoot->SpacePreserve());
    std::string head = WriteXML(ps.P, std::string_view());
    ReleaseXMLTree(ps.P);
    // From here on the paragraph has no tree, so CurrentRun, CurrentText and EnsurePPr must not be
    // called for it.
    ps.P = ps.PPr = nullptr;
    out.BeginMarkup();
    // With no run to add, the text of the tree is already the complete paragraph.
    if (!anyRun) {
        out.PutMarkup(head);
        return;
    }
    // Its end tag goes after the runs: "<w:p/>" becomes "<w:p>", "...</w:p>" loses its end.
    constexpr std::string_view kEnd = "</w:p>";
    if (head.size() > kEnd.size() && std::string_view(head).substr(head.size() - kEnd.size()) == kEnd)
        head.resize(head.size() - kEnd.size());
    else if (head.size() >= 2)
        head.replace(head.size() - 2, 2, ">");
    out.PutMarkup(head);
    // The member string is reused from one paragraph to the next, which spares an allocation each
    // time.
    std::wstring& text = RunText;
    text.clear();
    const bool preserve = DocumentRoot->SpacePreserve();
    bool runOpen = false, textOpen = false;
    const auto closeText = [&] {
        if (!textOpen) return;
        textOpen = false;
        if (text.empty()) {
            out.PutMarkup("<w:t/>");
            return;
        }
        // Spaces at either end need the attribute, or a reader may drop them: " a" gets it, "a b"
        // does not.
        out.PutMarkup(preserve && (text.front() == L' ' || text.back() == L' ') ? "<w:t xml:space=\"preserve\">"
                                                                               : "<w:t>");
        out.PutText(text);
        out.PutMarkup("</w:t>");
        text.clear();
    };
    const auto endRun = [&] {
        closeText();
        if (runOpen) out.PutMarkup("</w:r>");
        runOpen = false;
    };
    // Like CurrentRun, a run opens only when content comes, so format changes with no text after
    // them leave nothing behind and no bare run has to be removed.
    const auto openRun = [&] {
        if (runOpen) return;
        out.PutMarkup("<w:r>");
        out.PutMarkup(RunPropsMarkup(ps.Format, ps.StyleIndex));
        runOpen = true;
    };
    const auto openText = [&] {
        openRun();
        textOpen = true;
    };
    const auto addChar = [&](wchar_t c) {
        openText();
        text.push_back(c);
    };
    // The text gathered so far is written before the element, which keeps "a", tab, "b" in order
    // within the run.
    const auto element = [&](std::string_view markup) {
        openRun();
        closeText();
        out.PutMarkup(markup);
    };
    // Takes the records in the same way as the loop in WriteTextRuns. A change to what a record
    // writes has to be made in both, and in the scan of CanWriteRunsAsText.
    while (at < stop) {
        if (p[at] != 0) {
            const int32_t run = TextRunLength(p + at, stop - at);
            if (IsPlainAscii(p + at, run)) {
                openText();
                text.append(p + at, p + at + run);
            } else if (const std::wstring wide = PrintableWide(p + at, run, ps.CodePage); !wide.empty()) {
                openText();
                text += wide;
            }
            at += run;
            continue;
        }
        const uint8_t kind = p[at + 1];
        const int32_t value = RecordValue(p + at);
        at += kRecordSize;
        if (IsCharPropKind(kind)) {
            // ps.Format has already changed when the old run is closed. That does no harm, as the
            // run's properties were written when it opened.
            if (TakeRunProp(ps, kind, value)) endRun();
            continue;
        }
        switch (kind) {
            case ckSpecialChar:
                switch (static_cast<uint8_t>(value & 0xFF)) {
                    case scColumnBreak: element("<w:br w:type=\"column\"/>"); break;
                    case scLineBreak: element("<w:br w:type=\"textWrapping\"/>"); break;
                    case scPageBreak: element("<w:br w:type=\"page\"/>"); break;
                    case scTab: element("<w:tab/>"); break;
                    case scNoBreakSpace: addChar(L'\u00A0'); break;
                    case scEmDash: addChar(L'\u2014'); break;
                    case scEnDash: addChar(L'\u2013'); break;
                    case scEnSpace: addChar(L'\u2002'); break;
                    case scEmSpace: addChar(L'\u2003'); break;
                    case scFourPerEmSpace: addChar(L'\u2005'); break;
                    case scNoBreakHyphen: element("<w:noBreakHyphen/>"); break;
                    case scOptionalHyphen: element("<w:softHyphen/>"); break;
                    case scNoteReference:
                        if (ps.Story == stFootnotes) element("<w:footnoteRef/>");
                        else if (ps.Story == stEndnotes) element("<w:endnoteRef/>");
                        break;
                    case scParEnd:
                    case scSectionBreak:
                    case scCellEnd:
                    case scRowEnd: ps.MarkPassed = true; break;
                    default: break;
                }
                break;
            case ckUnicodeChar: addChar(static_cast<wchar_t>(value & 0xFFFF)); break;
            case ckCellEnd:
            case ckRowEnd: ps.MarkPassed = true; break;
            default: break;
        }
    }
    endRun();
    out.PutMarkup(kEnd);
}

// Writes what opens the field and puts it on OpenObjects. Only fields on that list get an end, so
// the early returns, for saves without objects and for other kinds, also keep a stray end from
// being written.
void TDocxWriteState::WriteFieldStart(TField* field, TDocxParState& ps) {
    if (Ctx.Options.Flags & dsNoObjects) return;
    switch (field->Kind) {
        case fkField: {
            // The code gets a run of its own. The flag must be on before CurrentRun opens it,
            // since the font is left out at that moment; the field's result then follows in
            // ordinary runs.
            EndRun(ps);
            InFieldCode = true;
            TXML* run = CurrentRun(ps);
            run->AddChild("w:fldChar")->AddAttr("w:fldCharType", "begin");
            // A space is put on both sides, so PAGE goes out as " PAGE ".
            run->AddChild("w:instrText")->SetText(L" " + field->Instruction + L" ");
            if (field->Type == ftIndexEntry) {
                // An index entry has no result: it ends at once, and text inside it follows as plain text.
                run->AddChild("w:fldChar")->AddAttr("w:fldCharType", "end");
                InFieldCode = false;
                EndRun(ps);
                return;
            }
            run->AddChild("w:fldChar")->AddAttr("w:fldCharType", "separate");
            InFieldCode = false;
            EndRun(ps);
            break;
        }
        case fkBookmark:
            // A bookmark with this bit set writes nothing, yet it still goes on the list;
            // WriteFieldEnd makes the same test. Start and end take their number from FieldIds,
            // which ties the pair together.
            if (!(field->Flags & 2)) {
                TXML* e = ps.P->AddChild("w:bookmarkStart");
                e->AddIntAttr("w:id", FieldIds[field]);
                e->AddWideAttr("w:name", field->Instruction);
                EndRun(ps);
            }
            break;
        case fkNoteReference: WriteNoteReference(field, ps); break;
        case fkNoteNumber:
            // The flag gives the number its reference format and character style until the field
            // ends. The run in hand was opened without them, so it is ended.
            if (ps.Story == stFootnotes) FootnoteMark = true;
            else if (ps.Story == stEndnotes) EndnoteMark = true;
            EndRun(ps);
            break;
        case fkObjectAnchor:
            // An anchor without a shape draws nothing but is still listed as open.
            if (TShape* shape = ShapeOfAnchorField(field)) {
                EndRun(ps);
                WriteDrawing(*shape, CurrentRun(ps));
                EndRun(ps);
            }
            break;
        default: return;
    }
    OpenObjects.push_back(field);
}

void TDocxWriteState::WriteFieldEnd(TField* field, TDocxParState& ps, bool force) {
    // Searched from the back, so the latest opening is found. A field not on the list had no start
    // written and gets no end.
    const auto it = std::find(OpenObjects.rbegin(), OpenObjects.rend(), field);
    if (it == OpenObjects.rend()) return;
    // An end behind the paragraph mark waits for the next paragraph: a field whose result ends
    // with paragraph 4's mark is closed at the start of paragraph 5. It stays on OpenObjects so
    // the forced call there finds it. The range's last paragraph has no successor and closes it at
    // once.
    if (!force && ps.MarkPassed && !ps.LastOfRange) {
        if (std::find(Carried.begin(), Carried.end(), field) == Carried.end()) Carried.push_back(field);
        return;
    }
    switch (field->Kind) {
        case fkField:
            EndRun(ps);
            InFieldCode = true;
            CurrentRun(ps)->AddChild("w:fldChar")->AddAttr("w:fldCharType", "end");
            InFieldCode = false;
            EndRun(ps);
            break;
        case fkBookmark:
            if (!(field->Flags & 2)) ps.P->AddChild("w:bookmarkEnd")->AddIntAttr("w:id", FieldIds[field]);
            break;
        case fkNoteReference:
        case fkNoteNumber:
            FootnoteMark = EndnoteMark = false;
            EndRun(ps);
            break;
        default: break;
    }
    // A reverse iterator's base is the element after it, hence the step: for the last of three,
    // base is the end of the list, and next(it).base() is index 2, the field itself.
    OpenObjects.erase(std::next(it).base());
}

// Makes the footnotes part, or the endnotes part for kind 2, on the first note and gives the same
// root afterwards. A document without notes gets neither part.
TXML* TDocxWriteState::WriteNotes(int kind) {
    TXML*& root = kind == 2 ? EndnotesRoot : FootnotesRoot;
    if (root) return root;
    const TOoxmlPartId id = kind == 2 ? opEndnotes : opFootnotes;
    const std::string file = kind == 2 ? "endnotes.xml" : "footnotes.xml";
    root = NewPart(kOoxmlParts[id].Name, kind == 2 ? "w:endnotes" : "w:footnotes", true);
    AddNamespaces(root);
    AddOverride("/word/" + file, OoxmlPartContentType(id));
    WriteRelationships(DocumentRoot, OoxmlPartRelationshipType(id), file);
    const char* note = kind == 2 ? "w:endnote" : "w:footnote";
    const bool separator = (Doc.NoteSeparators & (kind == 2 ? 2 : 1)) != 0;
    const char* const kTypes[2] = {"separator", "continuationSeparator"};
    const char* const kMarks[2] = {"w:separator", "w:continuationSeparator"};
    // The two separator notes take ids 0 and 1, which is why the counter for real notes starts at
    // 2. Their paragraphs are written even when the document has no separators, but then without
    // the mark.
    for (int k = 0; k < 2; ++k) {
        TXML* e = root->AddChild(note);
        e->AddAttr("w:type", kTypes[k]);
        e->AddIntAttr("w:id", k);
        TXML* p = e->AddChild("w:p");
        TXML* spacing = p->AddChild("w:pPr")->AddChild("w:spacing");
        spacing->AddAttr("w:after", "0");
        spacing->AddAttr("w:line", "240");
        spacing->AddAttr("w:lineRule", "auto");
        if (separator) p->AddChild("w:r")->AddChild(kMarks[k]);
    }
    (kind == 2 ? EndnoteIds : FootnoteIds) = 2;
    return root;
}

// Writes the note's text into its part first, then the reference into the paragraph in hand.
// WriteBody puts the outer state back, so the paragraph goes on where it stopped.
void TDocxWriteState::WriteNoteReference(TField* reference, TDocxParState& ps) {
    const bool endnote = reference->Endnote || (reference->Partner && reference->Partner->Endnote);
    TXML* root = WriteNotes(endnote ? 2 : 1);
    int32_t& counter = endnote ? EndnoteIds : FootnoteIds;
    // The number is taken before the note's text is written, so anything numbered from the same
    // counter meanwhile gets another one.
    const int32_t id = counter++;
    TXML* note = root->AddChild(endnote ? "w:endnote" : "w:footnote");
    note->AddIntAttr("w:id", id);
    TDocRangeRec range{};
    if (reference->Partner && Doc.GetFieldRange(reference->Partner, range)) WriteBody(range, root, note);
    // A note must hold at least one paragraph, also when its text is missing or empty.
    if (note->Count() == 0) note->AddChild("w:p");
    // The old run ends and the mark flag goes on before CurrentRun, so the reference gets a run
    // with the mark's style. The flag stays on until WriteFieldEnd.
    EndRun(ps);
    (endnote ? EndnoteMark : FootnoteMark) = true;
    TXML* e = CurrentRun(ps)->AddChild(endnote ? "w:endnoteReference" : "w:footnoteReference");
    // Without this bit the reader is told that the mark is in the text itself, and it shows no
    // number of its own.
    if (!(reference->Flags & 1)) e->AddAttr("w:customMarkFollows", "1");
    e->AddIntAttr("w:id", id);
    ps.Text = nullptr;
}

// The children are added in the order the format prescribes for w:sectPr, so a new one has to go
// in at its proper place, not simply at the end.
void TDocxWriteState::WriteSectPr(const TSection& section, TXML* parent) {
    TXML* sectPr = parent->AddChild("w:sectPr");
    WriteHeadersFooters(section, sectPr);
    WriteNoteOptions(section.FootnoteOptions, sectPr->AddChild("w:footnotePr"));
    WriteNoteOptions(section.EndnoteOptions, sectPr->AddChild("w:endnotePr"));
    // The break's kind is kept with the section before it, while w:type says how this section
    // begins, so it is read from the previous one. The first section has none, and a kind other
    // than 0, 2 or 3 writes nothing, which readers take as a new page.
    if (section.FirstPar > 0) {
        const TSection* previous = Doc.GetSectionOfPar(section.FirstPar - 1);
        if (previous && previous != &section) {
            const uint8_t kind = previous->Format.BreakKind;
            const char* type = kind == 0 ? "continuous" : kind == 2 ? "evenPage" : kind == 3 ? "oddPage" : nullptr;
            if (type) sectPr->AddChild("w:type")->AddAttr("w:val", type);
        }
    }
    const TPageParamsRec& pp = section.PageParams;
    TXML* size = sectPr->AddChild("w:pgSz");
    size->AddIntAttr("w:w", pp.PageWidth);
    size->AddIntAttr("w:h", pp.PageHeight);
    if (pp.Orientation == 1) size->AddAttr("w:orient", "landscape");
    TXML* margins = sectPr->AddChild("w:pgMar");
    margins->AddIntAttr("w:top", pp.TopMargin);
    margins->AddIntAttr("w:right", pp.RightMargin);
    margins->AddIntAttr("w:bottom", pp.BottomMargin);
    margins->AddIntAttr("w:left", pp.LeftMargin);
    margins->AddIntAttr("w:header", pp.HeaderDistance);
    margins->AddIntAttr("w:footer", pp.FooterDistance);
    margins->AddAttr("w:gutter", "0");
    const TLineNumberingRec& ln = pp.LineNumbering;
    // A step of 0 means no line numbers. The start goes out one lower than stored: 1 becomes 0.
    if (ln.Step > 0) {
        TXML* e = sectPr->AddChild("w:lnNumType");
        e->AddIntAttr("w:countBy", ln.Step);
        if (ln.Distance > 0) e->AddIntAttr("w:distance", ln.Distance);
        e->AddIntAttr("w:start", ln.Start - 1);
        if (ln.Restart == 1) e->AddAttr("w:restart", "newSection");
        else if (ln.Restart == 2) e->AddAttr("w:restart", "continuous");
    }
    static const char* const kPageFormats[5] = {"decimal", "lowerLetter", "upperLetter", "lowerRoman", "upperRoman"};
    TXML* numbers = sectPr->AddChild("w:pgNumType");
    // An unknown format falls back to decimal. A start of -1 writes no attribute, so the numbering
    // runs on from the section before.
    const uint8_t format = section.PageNumbering.Format;
    numbers->AddAttr("w:fmt", kPageFormats[format < 5 ? format : 0]);
    if (section.PageNumbering.Start != -1) numbers->AddIntAttr("w:start", section.PageNumbering.Start);
    const TSectionFormatRec& f = section.Format;
    TXML* cols = sectPr->AddChild("w:cols");
    // Held between 1 and kMaxColumns, so a count of 0 is treated as one column. Single columns are
    // listed only when their widths differ, and the last has no space after it: three unequal
    // columns give two spaces.
    const int32_t count = std::clamp(f.ColumnCount, 1, static_cast<int32_t>(kMaxColumns));
    if (!f.EqualWidths) cols->AddAttr("w:equalWidth", "0");
    if (f.LineBetween) cols->AddAttr("w:sep", "1");
    cols->AddIntAttr("w:space", f.Spacing);
    if (count > 1) {
        cols->AddIntAttr("w:num", count);
        if (!f.EqualWidths)
            for (int32_t c = 0; c < count; ++c) {
                TXML* col = cols->AddChild("w:col");
                col->AddIntAttr("w:w", f.Columns[c].Width);
                if (c + 1 < count) col->AddIntAttr("w:space", f.Columns[c].Spacing);
            }
    }
    if (pp.NoEndnotesHere) sectPr->AddChild("w:noEndnote");
    if (pp.DifferentFirstPage) sectPr->AddChild("w:titlePg");
}

// Writes each header and footer of the section as a part of its own and refers to it from
// w:sectPr. It must run before the other children are added, because the references come first
// there.
void TDocxWriteState::WriteHeadersFooters(const TSection& section, TXML* sectPr) {
    const TDocRangeRec& saved = Ctx.Options.Range;
    if (Doc.GetStateFlag(sfSavingSelection) && Doc.EditedHeaderFooter) return;
    if (!section.EndsBeforePos(saved)) return;
    static const char* const kTypes[kHeaderFooterSlots] = {"even", "default", "even", "default", "first", "first"};
    for (int slot = 0; slot < kHeaderFooterSlots; ++slot) {
        TField* field = section.HeadersFooters[slot];
        if (!field) continue;
        // An empty one may be left out where the saved range starts inside or after this section's
        // beginning. In a later section it has to be written: a missing reference would make the
        // section take over the header of the one before.
        if (IsEmptyHeaderFooter(Doc, field) && saved.StartPos.ParIndex >= section.FirstPar) continue;
        TDocRangeRec range{};
        if (!Doc.GetFieldRange(field, range)) continue;
        // Slots 0, 1 and 4 are headers and 2, 3 and 5 footers, side by side with kTypes: slot 4 is
        // the first page's header, slot 5 its footer. The two kinds are counted separately for
        // their file names.
        const bool header = slot == 0 || slot == 1 || slot == 4;
        int32_t& counter = header ? HeaderCount : FooterCount;
        const std::string file = (header ? "header" : "footer") + std::to_string(counter++) + ".xml";
        // The relationship belongs to the document part, and the id it returns is what the
        // reference names.
        const std::string id = WriteRelationships(
            DocumentRoot, OoxmlPartRelationshipType(header ? opHeader : opFooter), file);
        TXML* reference = sectPr->AddChild(header ? "w:headerReference" : "w:footerReference");
        reference->AddAttr("w:type", kTypes[slot]);
        reference->AddAttr("r:id", id);
        TXML* root = NewPart("word/" + file, header ? "w:hdr" : "w:ftr", true);
        AddNamespaces(root);
        AddOverride("/word/" + file, OoxmlPartContentType(header ? opHeader : opFooter));
        WriteBody(range, root, root);
        // A header or footer needs at least one paragraph to be valid.
        if (root->Count() == 0) root->AddChild("w:p");
    }
}
