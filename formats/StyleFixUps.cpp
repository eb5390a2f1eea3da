// Post-load repairs of styles and note styles: the default sheet's Normal, styles reduced to their differences,
// list and heading links carried to the paragraphs, row-end paragraphs cleaned, note reference formats.
#include <vector>

#include "document/lists/AutoList.h"
#include "document/paragraphs/ContentStream.h"
#include "document/fields/Field.h"
#include "document/fields/FieldIndex.h"
#include "document/Doc.h"
#include "document/formatting/FormatOps.h"
#include "document/paragraphs/Par.h"
#include "document/styles/Style.h"
#include "document/styles/StyleList.h"
#include "document/styles/StyleManager.h"
#include "formats/DocOpen.h"
#include "formats/PostLoadFixUps.h"
#include "foundation/strings/CompareLocale.h"
#include "foundation/List.h"

namespace {

// The document's list whose link list holds the value, searched from the last list; nil when none.
TAutoList* ListOfLink(TDoc& doc, int32_t link) {
    // Going from the back, the later list wins if two hold the same link.
    for (int i = doc.AutoLists.Count() - 1; i >= 0; --i) {
        auto* list = static_cast<TAutoList*>(doc.AutoLists[i]);
        for (int k = 0; k < list->LinkList->Count(); ++k)
            if (list->LinkList->IntAt(k) == link) return list;
    }
    return nullptr;
}

void ReduceToDifferences(TStyleList& styles) {
    const int n = styles.Count();
    std::vector<TCharFormatRec> chars(n);
    std::vector<TParFormatRec> pars(n);
    // The effective formats are taken before any style is reduced, because the loop below changes
    // the very records they come from. A style is thus compared with the full values of its base,
    // whatever the order of the two.
    for (int i = 0; i < n; ++i) styles.GetStyle(i)->GetEffectiveFormats(&chars[i], &pars[i], 0);
    for (int i = 0; i < n; ++i) {
        TStyle* style = styles.GetStyle(i);
        const int base = style->Base;
        // A base that is negative, past the end or the style itself counts as none. With a valid
        // base of size 24, a derived style's own 24 is removed and a 28 stays.
        if (base >= 0 && base < n && base != i) {
            RemoveEqualCharProps(style->CharFormat, chars[base]);
            RemoveEqualParProps(style->ParFormat, pars[base]);
        } else {
            TParFormatRec defaults = DefaultParFormat;
            // Leaving these two undefined in the defaults keeps a style's own value for them, even
            // where it equals the usual default.
            SetParPropUndefined(defaults, 15);
            SetParPropUndefined(defaults, 18);
            RemoveEqualCharProps(style->CharFormat, DefaultCharFormat);
            RemoveEqualParProps(style->ParFormat, defaults);
        }
        // Set after the comparison, so the style's format names its own index whatever was removed
        // from the record.
        style->ParFormat.StyleIndex = static_cast<int16_t>(i);
    }
}

// Removes the character-property records before the first character.
void DropLeadingCharProps(TPar* par) {
    const uint8_t* p = par->Content.Data();
    int32_t n = 0;
    while (n + kRecordSize <= par->Content.Length() && p[n] == 0 && IsCharPropKind(p[n + 1])) n += kRecordSize;
    // The records counted are cut in one piece: three of them make 21 bytes. A paragraph without
    // any is left alone and not reported as changed.
    if (n > 0) {
        par->Content.Delete(0, n);
        par->ContentChanged();
    }
}

}  // namespace

void FixUpStyles(TDocOpenContext& ctx) {
    TDoc& doc = *ctx.Doc;
    TStyleList& styles = doc.GetStyles();
    StyleManager().CopyStylesTo(styles);
    // Readers that deliver complete style formats skip the reduction.
    if (!ctx.StyleFormatsComplete) ReduceToDifferences(styles);
    // In these formats, when list links were read, a style's AutoList holds a link value and not
    // yet a list handle.
    const bool links = ctx.ListLinksRead && (ctx.Options.FormatId == ffRtf || ctx.Options.FormatId == ffEncrypted);
    for (int i = 0; i < styles.Count(); ++i) {
        TStyle* style = styles.GetStyle(i);
        style->CharFormat[cpLanguage] = kUndefined;
        // Built-in ids of headings start at 1 and outline levels at 0, so id 3 gives level 2.
        if (style->IsHeading()) style->ParFormat.OutlineLevel = static_cast<int8_t>(style->BuiltInId - 1);
        // A reference, so the assignments below change the style itself.
        int32_t& list = style->ParFormat.AutoList;
        if (list == kUndefined) list = 0;
        if (links && list != 0) {
            TAutoList* linked = ListOfLink(doc, list);
            // The link becomes the handle of the list that holds it, or 0 when no list does.
            // MergeImportedLists looks lists up by handle, so this has to be done before it runs.
            list = linked ? static_cast<int32_t>(linked->Handle()) : 0;
        }
        if (list != 0 && (style->ParFormat.ListLevel < 0 || style->ParFormat.ListLevel > 8))
            style->ParFormat.ListLevel = 0;
    }
    for (int i = 0; i < doc.GetParCount(); ++i) {
        TPar* par = doc.GetPar(i);
        if (par->GetCharCount() > 0 && par->GetCharClass(0) == kClassRowEnd) {
            // A row-end paragraph loses its formatting but for the table flag, and skips the style
            // links below, so it can't receive a list or an outline level.
            par->Format = DefaultParFormat;
            par->Format.InTable = 1;
            DropLeadingCharProps(par);
            continue;
        }
        const TStyle* style = styles.StyleAt(par->Format.StyleIndex);
        if (!style) continue;
        // The style's list and level replace whatever the paragraph had. This needs the handles
        // settled in the loop above.
        if (style->HasList()) {
            par->Format.AutoList = style->ParFormat.AutoList;
            par->Format.ListLevel = style->ParFormat.ListLevel;
        }
        if (style->IsHeading()) par->Format.OutlineLevel = style->ParFormat.OutlineLevel;
    }
}

namespace {

// The value of a special-character record that stands for a note's own mark.
constexpr uint8_t kNoteMarkClass = 16;
// As the value of a character-style record, it ends the style run and names no style.
constexpr int32_t kEndOfStyle = -1;

// One item of a content stream: a text byte, or a 7-byte record.
struct TItem {
    // Points into the paragraph's own content, so an item is valid only until that content is
    // changed. The kind and value may be read for records alone; on a text byte they would reach
    // into the bytes that follow.
    const uint8_t* p;
    int32_t size;
    bool record() const { return size == kRecordSize; }
    uint8_t kind() const { return p[1]; }
    int32_t value() const { return RecordValue(p); }
    bool character() const { return !record() || IsCharacterKind(kind()); }
};

std::vector<TItem> Items(const TPar* par) {
    std::vector<TItem> items;
    const uint8_t* p = par->Content.Data();
    const int32_t n = par->Content.Length();
    for (int32_t i = 0; i < n;) {
        // A zero byte opens a record if a whole one still fits; otherwise it is taken as a single
        // byte, so the walk can't run past the end.
        if (p[i] == 0 && i + kRecordSize <= n) {
            items.push_back({p + i, kRecordSize});
            i += kRecordSize;
        } else {
            items.push_back({p + i, 1});
            ++i;
        }
    }
    return items;
}

void Put(TMemory& out, uint8_t kind, int32_t value) {
    // A zero, the kind, room for the value and a closing 1. WrapNoteStyleRuns tests the zero and
    // the 1 when it walks back over records it has written.
    uint8_t rec[kRecordSize] = {0, kind, 0, 0, 0, 0, 1};
    SetRecordValue(rec, value);
    out.AppendBuffer(rec, kRecordSize);
}

// Called once the new content is complete, because the items copied into it still point at the old
// one.
void Replace(TPar* par, const TMemory& out) {
    par->SetContent(out.Data(), out.Length());
    par->ContentChanged();
}

bool HasNoteBodyStart(const std::vector<TItem>& items) {
    for (const TItem& item : items)
        if (item.record() && item.kind() == ckFieldStart)
            if (auto* f = ObjectOf<TField>(static_cast<THandle>(item.value())))
                if (f->Kind == fkNoteBody) return true;
    return false;
}

// In a note story: the note marks, or else the first superscript run, take the note style.
void StyleNoteNumbers(TPar* par, int32_t style) {
    // Must come before Items, whose pointers would not survive a change of the content.
    par->NormalizeContent();
    const std::vector<TItem> items = Items(par);
    TMemory out;
    bool marks = false;
    for (const TItem& item : items) {
        const bool mark = item.record() && item.kind() == ckSpecialChar && item.value() == kNoteMarkClass;
        if (mark) Put(out, cpCharStyle, style);
        out.AppendBuffer(item.p, item.size);
        if (mark) Put(out, cpCharStyle, kEndOfStyle);
        marks = marks || mark;
    }
    if (!marks) {
        // Superscript text counts as a note number only in a paragraph where a note body begins;
        // other paragraphs stay untouched.
        if (!HasNoteBodyStart(items)) return;
        // The first pass has already copied everything, so the second one starts over.
        out.Clear();
        int32_t vertPos = DefaultCharFormat[cpVertPos];
        int state = 0;  // 0 before the run, 1 inside it, 2 after it
        for (size_t i = 0; i < items.size(); ++i) {
            const TItem& item = items[i];
            if (item.record() && item.kind() == cpVertPos) vertPos = item.value();
            const bool last = i + 1 == items.size();
            // The run closes before the item that leaves superscript, or before the last item. For
            // a start mark, superscript on, "1", superscript off, the style goes in before the "1"
            // and its end before the record that turns superscript off.
            if (state == 1 && (vertPos != 1 || last) && (item.character() || item.kind() == cpVertPos)) {
                Put(out, cpCharStyle, kEndOfStyle);
                state = 2;
            }
            // No run opens on the last item, since nothing would follow to close it.
            if (state == 0 && vertPos == 1 && item.character() && !last) {
                Put(out, cpCharStyle, style);
                state = 1;
            }
            out.AppendBuffer(item.p, item.size);
        }
        // Nothing superscript was found, so the paragraph keeps its content.
        if (state == 0) return;
    }
    Replace(par, out);
}

// Each run of a note style becomes an object: the note reference just before it, or a new note number mark.
void WrapNoteStyleRuns(TDoc& doc, TPar* par, int32_t footnoteStyle, int32_t endnoteStyle) {
    const std::vector<TItem> items = Items(par);
    auto isNoteStyle = [&](const TItem& item) {
        return item.record() && item.kind() == cpCharStyle && item.value() != kEndOfStyle &&
               (item.value() == footnoteStyle || item.value() == endnoteStyle);
    };
    bool any = false;
    for (const TItem& item : items) any = any || isNoteStyle(item);
    if (!any) return;
    TMemory out;
    // Handles of note references whose end mark is written anew after the run; the old end mark
    // must then be left out, or the field would have two.
    std::vector<THandle> droppedEnds;
    for (size_t i = 0; i < items.size();) {
        const TItem& item = items[i];
        if (!isNoteStyle(item)) {
            bool dropped = false;
            if (item.record() && item.kind() == ckFieldEnd)
                for (THandle& h : droppedEnds)
                    if (h == static_cast<THandle>(item.value())) {
                        // Cleared so that one entry drops one end mark.
                        h = 0;
                        dropped = true;
                        break;
                    }
            if (!dropped) out.AppendBuffer(item.p, item.size);
            ++i;
            continue;
        }
        // A note reference whose start mark stands just before the style record takes the run.
        TField* object = nullptr;
        // Walks back over the output one record at a time. It passes zero-width records and stops
        // at the first thing that isn't one, so a reference further back, with text in between, is
        // not taken.
        for (int32_t back = out.Length() - kRecordSize; back >= 0; back -= kRecordSize) {
            const uint8_t* rec = out.Data() + back;
            if (rec[0] != 0 || rec[6] != 1 || !IsZeroWidthKind(rec[1])) break;
            if (rec[1] != ckFieldStart) continue;
            auto* f = ObjectOf<TField>(static_cast<THandle>(RecordValue(rec)));
            if (f && f->Kind == fkNoteReference) {
                object = f;
                break;
            }
        }
        if (object) {
            // For start mark, note style, "1", end mark, the run is copied up to the old end mark,
            // a new one is written, and the old one is dropped when the main loop reaches it.
            droppedEnds.push_back(object->Handle());
        } else {
            // No reference stands before the run, so a new note number field is created to enclose
            // it.
            object = doc.CreateField(fkNoteNumber, 0, L"");
            Put(out, ckFieldStart, static_cast<int32_t>(object->Handle()));
            doc.SetStateFlag(sfFieldMarksDirty, true);
        }
        const int32_t style = item.value();
        out.AppendBuffer(item.p, item.size);
        ++i;
        // The end mark goes before the next style change or object mark, or before the paragraph's last character.
        for (; i < items.size(); ++i) {
            const TItem& next = items[i];
            const bool styleChange = next.record() && next.kind() == cpCharStyle && next.value() != style;
            const bool mark = next.record() && IsFieldMarkKind(next.kind());
            // The item that stops the run is not consumed: the main loop handles it next, and it
            // may itself begin another run. The paragraph's last character stays outside the
            // object.
            if (styleChange || mark || i + 1 == items.size()) break;
            out.AppendBuffer(next.p, next.size);
        }
        Put(out, ckFieldEnd, static_cast<int32_t>(object->Handle()));
    }
    Replace(par, out);
}

}  // namespace

// The note reference formats come from the imported styles named "Footnote Reference" and "Endnote Reference";
// the note numbers typed in the notes become note number objects.
void FixUpNoteStyles(TDocOpenContext& ctx) {
    if (!ctx.ImportedStyles) return;
    TDoc& doc = *ctx.Doc;
    const TStyleList& styles = *ctx.ImportedStyles;
    const int footnote = styles.IndexOfName("Footnote Reference");
    const int endnote = styles.IndexOfName("Endnote Reference");
    // In these formats the character-style records are matched against the id kept in SpareIndex;
    // in the others against the style's position in the list.
    const bool sourceIds = ctx.Options.FormatId == ffRtf || ctx.Options.FormatId == ffEncrypted ||
                           ctx.Options.FormatId == ffWord;
    auto idOf = [&](int index) { return sourceIds ? styles.GetStyle(index)->SpareIndex : index; };
    const int32_t footnoteStyle = footnote >= 0 ? idOf(footnote) : kUndefined;
    const int32_t endnoteStyle = endnote >= 0 ? idOf(endnote) : kUndefined;
    // Set before the return below, so the reference formats are taken over even when the document
    // has no notes yet.
    if (footnote >= 0) doc.FootnoteRefFormat = styles.GetStyle(footnote)->CharFormat;
    if (endnote >= 0) doc.EndnoteRefFormat = styles.GetStyle(endnote)->CharFormat;
    if ((footnote < 0 && endnote < 0) || (doc.StoryParCounts[stFootnotes] == 0 && doc.StoryParCounts[stEndnotes] == 0))
        return;
    // Each note story uses its own style; a story whose style is missing is passed over.
    for (TStory story : {stFootnotes, stEndnotes}) {
        const int32_t style = story == stFootnotes ? footnoteStyle : endnoteStyle;
        if (style == kUndefined || style == kEndOfStyle) continue;
        const int32_t first = doc.GetStoryFirstPar(story);
        for (int32_t i = first; i < first + doc.StoryParCounts[story]; ++i) StyleNoteNumbers(doc.GetPar(i), style);
    }
    // Runs over the whole document after the note stories are done, because the style runs put in
    // by StyleNoteNumbers are among those it has to wrap.
    for (int32_t i = 0; i < doc.GetParCount(); ++i)
        WrapNoteStyleRuns(doc, doc.GetPar(i), footnoteStyle, endnoteStyle);
    doc.MarkFieldsDirty();
}
