// What the writers number in their tables: the used fonts, the used colours (automatic first) and the used lists,
// and the questions writers ask of headers, footers and fonts.
#include "document/lists/AutoList.h"
#include "document/formatting/BorderSet.h"
#include "document/paragraphs/ContentStream.h"
#include "document/Doc.h"
#include "document/fields/Field.h"
#include "document/formatting/FormatOps.h"
#include "document/paragraphs/Par.h"
#include "document/tables/TableRow.h"
#include "document/fonts/FontManager.h"
#include "document/styles/Style.h"
#include "document/styles/StyleList.h"
#include "formats/DocSave.h"
#include "foundation/strings/CodePages.h"
#include "foundation/List.h"

namespace {

// Gathers the fonts, colours and lists a save needs, leaving the results in the save context and
// in the lists themselves. Styles, table rows and paragraphs, including the formatting records
// inside their content, are scanned first and set marks. Only then are the marked lists numbered,
// since a list's number depends on which lists before it are used. The levels of used lists add
// further fonts and colours, so the font check and the final clean-up of the colours come last.
constexpr int32_t kAutomaticColor = static_cast<int32_t>(0xFF000000u);

// Indexes outside the table are ignored, so UsedFonts must have its size before the first call.
void MarkFont(TDocSaveContext& ctx, int32_t font) {
    if (font >= 0 && font < static_cast<int32_t>(ctx.UsedFonts.size())) ctx.UsedFonts[font] = 1;
}

void AddCharColors(TDocSaveContext& ctx, const TCharFormatRec& f) {
    AddUsedColor(ctx, f[cpColor]);
    AddUsedColor(ctx, f[cpHighlight]);
    AddUsedColor(ctx, f[cpUnderlineColor]);
}

// 0 and kUndefined both mean no list, and a handle that leads to no list is skipped.
void MarkList(int32_t handle) {
    if (handle == 0 || handle == kUndefined) return;
    if (auto* list = ObjectOf<TAutoList>(static_cast<THandle>(handle))) list->Used = 1;
}

// Finds fonts and colours that change within a paragraph and so do not show in its paragraph
// format. Steps over text by run length, as a record is recognised by its leading zero byte.
void WalkContent(TDocSaveContext& ctx, const TPar& par) {
    const uint8_t* p = par.Content.Data();
    const int32_t n = par.Content.Length();
    int32_t i = 0;
    while (i < n) {
        if (p[i] != 0) {
            i += TextRunLength(p + i, n - i);
            continue;
        }
        if (i + kRecordSize > n) break;
        const uint8_t kind = p[i + 1];
        const int32_t value = RecordValue(p + i);
        if (kind == cpFont)
            MarkFont(ctx, value);
        else if (kind == cpColor || kind == cpHighlight || kind == cpUnderlineColor)
            AddUsedColor(ctx, value);
        i += kRecordSize;
    }
}

}  // namespace

// Keeps the order of first use and drops repeats, so a colour's position can serve as its number.
void AddUsedColor(TDocSaveContext& ctx, int32_t color) {
    TList& colors = *ctx.UsedColors;
    for (int i = 0; i < colors.Count(); ++i)
        if (colors.IntAt(i) == color) return;
    colors.AddInt(color);
}

void CollectBorderColors(TDocSaveContext& ctx, int32_t borderSet) {
    const TBorderSetRec* set = GetBorderSet(borderSet);
    for (const TBorderRec& border : set->Borders)
        if (border.Style != kNoBorderLine) AddUsedColor(ctx, border.Color);
}

void CollectUsedResources(TDocSaveContext& ctx) {
    TDoc& doc = *ctx.Doc;
    // Also clears marks from an earlier save, as does the loop over the lists below.
    ctx.UsedFonts.assign(FontManager().RegFontCount(), 0);
    MarkFont(ctx, DefaultCharFormat[cpFont]);
    for (int i = 0; i < doc.AutoLists.Count(); ++i) static_cast<TAutoList*>(doc.AutoLists[i])->Used = 0;

    TStyleList& styles = doc.GetStyles();
    for (int i = 0; i < styles.Count(); ++i) {
        const TStyle* style = styles.GetStyle(i);
        if (style->ParFormat.BorderSet > 0) CollectBorderColors(ctx, style->ParFormat.BorderSet);
        if (style->ParFormat.BackColor >= 0) AddUsedColor(ctx, style->ParFormat.BackColor);
        if (style->CharFormat[cpFont] != kUndefined) MarkFont(ctx, style->CharFormat[cpFont]);
        AddCharColors(ctx, style->CharFormat);
        if (style->HasList()) MarkList(style->ParFormat.AutoList);
    }
    for (int i = 0; i < doc.TableRows.Count(); ++i) {
        const auto* row = static_cast<const TTableRow*>(doc.TableRows[i]);
        for (const TTableCell& cell : row->Cells) {
            // Undefined colours may be added here without a check; they are filtered out at the
            // end.
            for (const TCellBorder& border : cell.Borders) AddUsedColor(ctx, border.Color);
            AddUsedColor(ctx, static_cast<int32_t>(cell.BackColor));
            AddUsedColor(ctx, static_cast<int32_t>(cell.PatternColor));
        }
        for (const TCellBorder& border : row->Borders) AddUsedColor(ctx, border.Color);
        AddUsedColor(ctx, static_cast<int32_t>(row->BackColor));
        AddUsedColor(ctx, static_cast<int32_t>(row->PatternColor));
    }
    for (int i = 0; i < doc.GetParCount(); ++i) {
        const TPar* par = doc.GetPar(i);
        MarkList(par->Format.AutoList);
        if (par->Format.BorderSet > 0) CollectBorderColors(ctx, par->Format.BorderSet);
        AddUsedColor(ctx, par->Format.BackColor);
        WalkContent(ctx, *par);
    }
    // Numbers run from 1 without gaps, and 0 marks an unused list: used, unused, used gives 1, 0,
    // 2 and a count of 2.
    ctx.UsedListCount = 0;
    for (int i = 0; i < doc.AutoLists.Count(); ++i) {
        auto* list = static_cast<TAutoList*>(doc.AutoLists[i]);
        if (doc.GetStateFlag(sfAllListsUsed)) list->Used = 1;
        if (!list->Used) {
            list->ListNumber = 0;
            continue;
        }
        list->ListNumber = ++ctx.UsedListCount;
        // Levels of unused lists are left out, so their fonts and colours do not reach the tables.
        for (int level = 0; level < list->UsedLevelCount(); ++level) {
            const TCharFormatRec& f = list->Levels[level].CharFormat;
            MarkFont(ctx, f[cpFont]);
            AddUsedColor(ctx, f[cpColor]);
            AddUsedColor(ctx, f[cpHighlight]);
        }
    }
    if (ctx.Options.FormatId == 1) {
        MarkFont(ctx, FontManager().TimesNewRomanFont());
        MarkFont(ctx, FontManager().ArialFont());
    }
    // Has to follow the last MarkFont call, or fonts marked later would be missed. One used font
    // with any of the three charsets is enough.
    ctx.HasEastAsianFonts = false;
    for (int32_t f = 0; f < static_cast<int32_t>(ctx.UsedFonts.size()); ++f) {
        if (!ctx.UsedFonts[f]) continue;
        const int32_t charset = FontManager().RegFontCharset(f);
        if (charset == 128 || charset == 134 || charset == 136) ctx.HasEastAsianFonts = true;
    }
    TList& colors = *ctx.UsedColors;
    // Runs backwards so that a deletion does not shift entries still to be checked. Red,
    // undefined, automatic, blue becomes red, blue, and the insertion below then puts automatic at
    // index 0.
    for (int i = colors.Count() - 1; i >= 0; --i)
        if (colors.IntAt(i) == kUndefined || colors.IntAt(i) == kAutomaticColor) colors.Delete(i);
    colors.Insert(0, TList::FromInt(kAutomaticColor));
}

// A missing field or one without a range counts as not empty. Otherwise it must lie in one
// paragraph holding a single character, without shape fields. The check can alter the document, as
// it normalizes that paragraph before reading the flag.
bool IsEmptyHeaderFooter(TDoc& doc, TField* headerFooter) {
    TDocRangeRec range{};
    if (!headerFooter || !doc.GetFieldRange(headerFooter, range)) return false;
    if (range.StartPos.ParIndex != range.EndPos.ParIndex) return false;
    TPar* par = doc.GetPar(range.StartPos.ParIndex);
    if (par->GetCharCount() != 1) return false;
    par->NormalizeContent();
    return !(par->Flags & pfHasShapeFields);
}

// Charset 2 is answered with 1252 directly; the others go through CharsetToCodePage.
int32_t FontCodePage(int32_t font) {
    const uint8_t charset = FontManager().RegFontCharset(font);
    return charset == 2 ? 1252 : static_cast<int32_t>(CharsetToCodePage(charset));
}
