/*
 * Copies one header or footer story into a private document through RTF in memory, gives that
 * document the section's settings and shows it in the viewer. The order matters: the settings come
 * first, then pages are laid out, then fields that read "?" are updated, then pages are laid out
 * again. Any failure before the viewer opens ends the call silently.
 */
#include "app/HeaderFooterPreview.h"

#include <memory>
#include <vector>

#include "app/DocPreviewForm.h"
#include "document/Doc.h"
#include "document/fields/Field.h"
#include "document/fields/FieldIndex.h"
#include "document/paragraphs/Par.h"
#include "document/sections/Section.h"
#include "editing/EditOperationArgs.h"
#include "editing/EditRoutines.h"
#include "formats/DocOpen.h"
#include "formats/DocSave.h"
#include "foundation/runtime/Memory.h"
#include "print/DocPreviewer.h"

namespace {

// Out of its pages a field such as a page number reads "?": those are worked out again in the copy.
void UpdateUnknownResults(TDoc& doc) {
    const TEditRoutine update = EditRoutine(eoUpdateFields);
    if (!update) return;
    std::vector<TField*> unknown;
    for (int i = 0; i < doc.Fields.Count(); ++i) {
        auto* field = static_cast<TField*>(doc.Fields[i]);
        TDocRangeRec range;
        if (field->Kind != fkField || !doc.GetFieldRange(field, range)) continue;
        // Only a field that lies within one paragraph is examined, since its text is read from
        // that paragraph alone.
        if (range.StartPos.ParIndex != range.EndPos.ParIndex) continue;
        TPar* par = doc.GetPar(range.StartPos.ParIndex);
        par->UpdateWideText();
        const std::wstring& text = par->GetWideText();
        const int32_t from = range.StartPos.CharIndex, to = range.EndPos.CharIndex;
        std::wstring result;
        // Characters below the space are skipped, so control marks inside the field's range do not
        // spoil the comparison with "?".
        for (int32_t c = std::max(from, 0); c < to && c < static_cast<int32_t>(text.size()); ++c)
            if (text[static_cast<size_t>(c)] >= L' ') result += text[static_cast<size_t>(c)];
        if (result == L"?") unknown.push_back(field);
    }
    // Page results need finished pages, so the fields are collected first and updated only after
    // this.
    doc.PaginateToEnd();
    for (TField* field : unknown) {
        TDocRangeRec range;
        // The range is asked for again because an earlier update can have changed the text and
        // shifted positions.
        if (!doc.GetFieldRange(field, range)) continue;
        TFieldTypeSet types{field->Type};
        update(doc, TUpdateFieldsArgs{.range = &range, .types = &types}.Wire());
    }
}

}  // namespace

void PreviewHeaderFooterStory(TDoc& doc, const TSection& section, TField* story) {
    TDocRangeRec range;
    if (!story || !doc.GetFieldRange(story, range)) return;
    TMemory rtf;
    if (!SaveRangeToMemory(doc, range, ffRtf, rtf, doc.FileName)) return;
    TDocPreviewer previewer;
    previewer.Doc = std::make_unique<TDoc>(true);
    TDoc& copy = *previewer.Doc;
    TDocOpeningOptions open = RtfInMemory(rtf.Data(), rtf.Length());
    if (!copy.Open(open)) return;
    // The section's settings replace those that came with the RTF; the two calls after this mark
    // the layout built on the old ones as out of date.
    if (copy.Sections.Count() > 0) static_cast<TSection*>(copy.Sections[0])->Assign(section);
    copy.SetStateFlag(sfSectionFormatsStale, true);
    copy.InvalidateAllPars();
    UpdateUnknownResults(copy);
    // Updated results can differ in length from "?", so the layout is completed once more before
    // showing.
    copy.PaginateToEnd();
    ShowDocPreviewWindow(previewer);
}
