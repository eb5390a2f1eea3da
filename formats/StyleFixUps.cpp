// Post-load repairs of styles and note styles: the default sheet's Normal, styles reduced to their differences,
// list and heading links carried to the paragraphs, row-end paragraphs cleaned, note reference formats.
#include <vector>

#include "document/AutoList.h"
#include "document/ContentStream.h"
#include "document/Doc.h"
#include "document/FormatOps.h"
#include "document/Par.h"
#include "document/styles/Style.h"
#include "document/styles/StyleList.h"
#include "document/styles/StyleManager.h"
#include "formats/DocOpen.h"
#include "formats/PostLoadFixUps.h"
#include "foundation/CompareLocale.h"
#include "foundation/List.h"

namespace {

// The document's list whose link list holds the value, searched from the last list; nil when none.
TAutoList* ListOfLink(TDoc& doc, int32_t link) {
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
    for (int i = 0; i < n; ++i) styles.GetStyle(i)->GetEffectiveFormats(&chars[i], &pars[i], 0);
    for (int i = 0; i < n; ++i) {
        TStyle* style = styles.GetStyle(i);
        const int base = style->Base;
        if (base >= 0 && base < n && base != i) {
            RemoveEqualCharProps(style->CharFormat, chars[base]);
            RemoveEqualParProps(style->ParFormat, pars[base]);
        } else {
            TParFormatRec defaults = DefaultParFormat;
            SetParPropUndefined(defaults, 15);
            SetParPropUndefined(defaults, 18);
            RemoveEqualCharProps(style->CharFormat, DefaultCharFormat);
            RemoveEqualParProps(style->ParFormat, defaults);
        }
        style->ParFormat.StyleIndex = static_cast<int16_t>(i);
    }
}

// Removes the character-property records before the first character.
void DropLeadingCharProps(TPar* par) {
    const uint8_t* p = par->Content.Data();
    int32_t n = 0;
    while (n + kRecordSize <= par->Content.Length() && p[n] == 0 && IsCharPropKind(p[n + 1])) n += kRecordSize;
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
    if (!ctx.StyleFormatsComplete) ReduceToDifferences(styles);
    const bool links = ctx.ListLinksRead && (ctx.Options.FormatId == ffRtf || ctx.Options.FormatId == ffEncrypted);
    for (int i = 0; i < styles.Count(); ++i) {
        TStyle* style = styles.GetStyle(i);
        style->CharFormat[cpLanguage] = kUndefined;
        if (style->IsHeading()) style->ParFormat.OutlineLevel = static_cast<int8_t>(style->BuiltInId - 1);
        int32_t& list = style->ParFormat.AutoList;
        if (list == kUndefined) list = 0;
        if (links && list != 0) {
            TAutoList* linked = ListOfLink(doc, list);
            list = linked ? static_cast<int32_t>(linked->Handle()) : 0;
        }
        if (list != 0 && (style->ParFormat.ListLevel < 0 || style->ParFormat.ListLevel > 8))
            style->ParFormat.ListLevel = 0;
    }
    for (int i = 0; i < doc.GetParCount(); ++i) {
        TPar* par = doc.GetPar(i);
        if (par->GetCharCount() > 0 && par->GetCharClass(0) == kClassRowEnd) {
            par->Format = DefaultParFormat;
            par->Format.InTable = 1;
            DropLeadingCharProps(par);
            continue;
        }
        const TStyle* style = styles.StyleAt(par->Format.StyleIndex);
        if (!style) continue;
        if (style->HasList()) {
            par->Format.AutoList = style->ParFormat.AutoList;
            par->Format.ListLevel = style->ParFormat.ListLevel;
        }
        if (style->IsHeading()) par->Format.OutlineLevel = style->ParFormat.OutlineLevel;
    }
}

// The note reference formats come from the imported styles named "Footnote Reference" and "Endnote Reference".
void FixUpNoteStyles(TDocOpenContext& ctx) {
    if (!ctx.ImportedStyles) return;
    TDoc& doc = *ctx.Doc;
    const TStyleList& styles = *ctx.ImportedStyles;
    const int footnote = styles.IndexOfName("Footnote Reference");
    const int endnote = styles.IndexOfName("Endnote Reference");
    if (footnote >= 0) doc.FootnoteRefFormat = styles.GetStyle(footnote)->CharFormat;
    if (endnote >= 0) doc.EndnoteRefFormat = styles.GetStyle(endnote)->CharFormat;
}
