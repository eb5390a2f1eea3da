// Built-in styles a command needs, made available as recorded style-list changes.
#include "editing/fields/StyleAvailability.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "document/lists/AutoList.h"
#include "document/Doc.h"
#include "document/formatting/FormatOps.h"
#include "document/styles/Style.h"
#include "document/styles/StyleList.h"
#include "document/styles/StyleManager.h"
#include "editing/fields/TableOfContents.h"
#include "editing/undo/StyleRecords.h"

namespace {

constexpr int32_t kTocIndentStep = 240;

std::unique_ptr<TFormatStyleListInfo> WorkingCopy(TDoc& doc) {
    // Changes are made on a full copy of the style list. The document sees them only when the
    // caller hands the copy to ApplyStyleListChange; a caller that changed nothing just lets it
    // go.
    auto info = std::make_unique<TFormatStyleListInfo>();
    info->NewStyles = new TStyleList(&doc);
    info->NewStyles->AssignStyles(doc.GetStyles());
    return info;
}

// An imported style keeps no link to a list of another document.
void DropForeignLists(TDoc& doc, TStyleList& styles, const TList& indexes) {
    for (int i = 0; i < indexes.Count(); ++i) {
        TStyle* style = styles.StyleAt(indexes.IntAt(i));
        if (!style || !style->HasList()) continue;
        const auto* list = ObjectOf<TAutoList>(static_cast<THandle>(style->ParFormat.AutoList));
        // A handle can lead to a list that belongs to another document, so finding one isn't
        // enough: it must be among this document's own, or the style loses both handle and level.
        if (!list || !doc.AutoLists.Contains(const_cast<TAutoList*>(list))) {
            style->ParFormat.AutoList = 0;
            style->ParFormat.ListLevel = 0;
        }
    }
}

// Imports the styles of the ids that the source has; true when the working copy changed.
bool ImportByIds(TDoc& doc, TFormatStyleListInfo& info, const TStyleList& source, const std::vector<int32_t>& ids,
                 bool replace) {
    TImportStylesInfo import(&source);
    import.Replace = replace ? 1 : 0;
    import.OnlyRequested = 1;
    for (int32_t id : ids) {
        const int index = source.IndexOfId(id);
        if (index < 0) continue;
        // Without replace, a style the copy already has wins over the source's.
        if (!replace && info.NewStyles->IndexOfId(id) >= 0) continue;
        import.Requested.AddInt(index);
    }
    if (import.Requested.Count() == 0 || !info.NewStyles->ImportStyles(import, false)) return false;
    DropForeignLists(doc, *info.NewStyles, import.Added);
    DropForeignLists(doc, *info.NewStyles, import.Replaced);
    // Replaced styles are noted as changed; added ones are not.
    for (int i = 0; i < import.Replaced.Count(); ++i) info.ChangedStyles.AddInt(import.Replaced.IntAt(i));
    return import.Added.Count() > 0 || import.Replaced.Count() > 0;
}

TStyle* NewBuiltIn(TStyleList& styles, int32_t id) {
    // The style isn't in the list yet: callers fill it and then call AddStyle, whose index they
    // need for Next.
    auto* style = new TStyle(&styles);
    style->Name = BuiltInStyleName(id);
    style->DisplayName = BuiltInStyleDisplayName(id);
    style->BuiltInId = id;
    return style;
}

// The TOC style of a level: a copy of the level above, indented one step further, else one step per level from
// the normal style.
void MakeTocStyle(TStyleList& styles, int32_t id) {
    TStyle* style = NewBuiltIn(styles, id);
    // The first level has none above it. EnsureTocStyles goes through the levels upward, so a
    // style made here can be the model for the next one.
    const int above = id > bsToc1 ? styles.IndexOfId(id - 1) : -1;
    TParFormatRec effective;
    if (above >= 0) {
        const TStyle* model = styles.GetStyle(above);
        model->GetEffectiveFormats(nullptr, &effective, 0);
        style->Base = model->Base;
        style->CharFormat = model->CharFormat;
        style->ParFormat = model->ParFormat;
        // The model's own indent may be inherited, so the effective one is used: 240 above gives
        // 480 here. The other formats are copied as the model itself defines them.
        style->ParFormat.LeftIndent = static_cast<int16_t>(effective.LeftIndent + kTocIndentStep);
        // A model followed by itself yields a style followed by itself; otherwise the model's
        // successor is taken over.
        const int next = model->Next != above ? model->Next : -1;
        const int index = styles.AddStyle(style);
        if (index >= 0) style->Next = next >= 0 ? next : index;
        return;
    }
    const int normalIndex = styles.IndexOfId(bsNormal);
    const TStyle* normal = styles.StyleAt(normalIndex);
    effective = DefaultParFormat;
    if (normal) normal->GetEffectiveFormats(nullptr, &effective, 0);
    style->Base = normal ? normalIndex : -1;
    // With a normal indent of 0, the first level gets 0 and the third 240 * 2 = 480.
    style->ParFormat.LeftIndent = static_cast<int16_t>(effective.LeftIndent + kTocIndentStep * (id - bsToc1));
    const int index = styles.AddStyle(style);
    if (index >= 0) style->Next = index;
}

void MakeTocTitleStyle(TStyleList& styles) {
    TStyle* style = NewBuiltIn(styles, bsTocTitle);
    const TStyleList& sheet = StyleManager().DefaultStyleSheet();
    if (const TStyle* model = sheet.StyleAt(sheet.IndexOfId(bsTocTitle))) {
        style->CharFormat = model->CharFormat;
        style->ParFormat = model->ParFormat;
    }
    const int index = styles.AddStyle(style);
    // The paragraph after a title goes back to style 0.
    if (index >= 0) style->Next = 0;
}

}  // namespace

TDoc* DefaultTemplateDoc(TDoc&) {
    return nullptr;  // no template documents are opened yet: the built-in styles stand in for them
}

int32_t EnsureStyle(TDoc& doc, int32_t builtInId, bool clearList, TImportedStyleAdjust adjust) {
    // A style already present is returned untouched: clearList and adjust apply only to one
    // brought in here.
    const int existing = doc.GetStyles().IndexOfId(builtInId);
    if (existing >= 0) return existing;
    const TStyleList* source = nullptr;
    if (TDoc* templ = DefaultTemplateDoc(doc)) source = &templ->GetStyles();
    if (!source || source->IndexOfId(builtInId) < 0) source = &StyleManager().DefaultStyleSheet();
    auto info = WorkingCopy(doc);
    if (!ImportByIds(doc, *info, *source, {builtInId}, false)) {
        if (!BuiltInStyleName(builtInId)) return -1;
        TStyle* style = NewBuiltIn(*info->NewStyles, builtInId);
        // A style made by hand builds on style 0, unless the list is still empty.
        style->Base = info->NewStyles->Count() > 0 ? 0 : -1;
        const int index = info->NewStyles->AddStyle(style);
        if (index < 0) return -1;
        style->Next = index;
    }
    // Looked up by id, because the import and AddStyle choose the index. The adjustments go into
    // the copy before it is applied, so everything is one style-list change.
    if (TStyle* style = info->NewStyles->StyleAt(info->NewStyles->IndexOfId(builtInId))) {
        if (clearList) {
            style->ParFormat.AutoList = 0;
            style->ParFormat.ListLevel = 0;
        }
        if (adjust) adjust(doc, *style);
    }
    doc.ApplyStyleListChange(nullptr, nullptr, info.release());
    return doc.GetStyles().IndexOfId(builtInId);
}

void EnsureTocStyles(TDoc& doc, TDoc* styleSource, TDoc* templateDoc, const TGenerateTOC_Options& options,
                     TDoc* defaultTemplate) {
    const int32_t levels = std::clamp(options.Levels, 1, 9);
    std::vector<int32_t> ids{bsTocTitle};
    for (int32_t level = 0; level < levels; ++level) ids.push_back(bsToc1 + level);
    const bool update = options.Update != 0;
    // Order is priority: an import without replace skips ids the document has by then, so earlier
    // sources win. The template is the exception, overwriting them when this is not an update.
    TDoc* sources[3] = {styleSource, !update && !options.Template.empty() ? templateDoc : nullptr,
                        doc.IsTemplate() ? nullptr : defaultTemplate};
    for (TDoc* source : sources) {
        // The document's own styles imported into it change nothing.
        if (!source || source == &doc) continue;
        const bool replace = source == templateDoc && !update;
        // Each source gets a fresh copy, as the one before may already have changed the document's
        // list.
        auto info = WorkingCopy(doc);
        if (ImportByIds(doc, *info, source->GetStyles(), ids, replace))
            doc.ApplyStyleListChange(nullptr, nullptr, info.release());
    }
    auto info = WorkingCopy(doc);
    TStyleList& styles = *info->NewStyles;
    const int before = styles.Count();
    for (int32_t id : ids) {
        if (styles.IndexOfId(id) >= 0) continue;
        if (id == bsTocTitle)
            MakeTocTitleStyle(styles);
        else
            MakeTocStyle(styles, id);
    }
    // No change is recorded when no style was missing.
    if (styles.Count() != before) doc.ApplyStyleListChange(nullptr, nullptr, info.release());
}
