// Page parameters and note options swapped section by section; the page arrangement follows a change of the
// page parameters.
#include "editing/undo/PageRecords.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "document/Doc.h"
#include "document/sections/PageParams.h"
#include "document/sections/Section.h"
#include "editing/undo/UndoFlags.h"
#include "editing/undo/UndoServices.h"
#include "foundation/List.h"

// Exchanges saved section records with the live ones, so the same routine works in both
// directions: after each run the buffer holds what the sections held before it. Both operations
// first collect the sections of their range, then pair them by position with the fixed-size images
// in their byte buffers. Turning a page is the exception, since its forward direction computes the
// new record instead of reading it. After the exchange, settings shared by the whole document are
// spread to sections outside the range too, and layout state is marked stale.
static_assert(sizeof(TPageParamsRec) == 112, "page-parameter images keep their stored size");
static_assert(sizeof(TNoteOptionsRec) == 16, "note-option images keep their stored size");

namespace {

// The default branch answers for every other kind, so callers must first check that the kind is a
// single margin or distance.
int32_t* MarginField(TPageParamsRec& p, uint8_t kind) {
    switch (kind) {
    case ppLeftMargin: return &p.LeftMargin;
    case ppRightMargin: return &p.RightMargin;
    case ppTopMargin: return &p.TopMargin;
    case ppBottomMargin: return &p.BottomMargin;
    case ppHeaderDistance: return &p.HeaderDistance;
    default: return &p.FooterDistance;
    }
}

}  // namespace

void TChangePageParamsOperation::Undo() {
    TPooledList sections;
    {
        TList* list = Doc->GetSectionsOfRange(Range);
        sections->Assign(*list);
        ReleaseList(list);
    }
    // Only an orientation change needs the direction: forward it computes the turned page, back it
    // swaps in the saved record.
    const bool undoing = Doc->GetStateFlag(ufUndoing);
    auto* images = reinterpret_cast<TPageParamsRec*>(Images.Data());
    // A section without an image, or an image without a section, is left alone.
    const int n = std::min(sections->Count(), Images.Length() / static_cast<int>(sizeof(TPageParamsRec)));
    for (int i = 0; i < n; ++i) {
        TPageParamsRec& params = static_cast<TSection*>((*sections)[i])->PageParams;
        TPageParamsRec& image = images[i];
        if (Kind <= ppFooterDistance) {
            std::swap(*MarginField(params, Kind), *MarginField(image, Kind));
        } else if (Kind == ppWhole || (Kind == ppOrientation && undoing)) {
            std::swap(params, image);
        } else {
            // Saved before the turn, so that undoing restores the exact margins, which clamping
            // may have cut.
            image = params;
            params.Orientation = params.Orientation == 1 ? 0 : 1;
            // Sides are exchanged only when they contradict the new orientation: 600 x 800 turned
            // to 1 becomes 800 x 600, while a page already wider than high keeps its sides.
            if ((params.Orientation == 1) != (params.PageWidth > params.PageHeight))
                std::swap(params.PageWidth, params.PageHeight);
            ClampPageParams(params);  // margins that fitted across the page may not fit along it
        }
    }
    // Mirrored margins and different odd and even pages hold for the whole document: every section takes them
    // from the first section's record as it now stands (the buffer holds what was swapped out).
    if (Kind == ppWhole && n > 0) {
        const TPageParamsRec& first = static_cast<TSection*>((*sections)[0])->PageParams;
        for (int i = 0; i < Doc->Sections.Count(); ++i) {
            TPageParamsRec& params = static_cast<TSection*>(Doc->Sections[i])->PageParams;
            params.MirrorMargins = first.MirrorMargins;
            params.DifferentOddEven = first.DifferentOddEven;
        }
    }
    Doc->PageParamsChanged();
    undo_internal::RebuildPageArrangement(*Doc);
    Doc->SetStateFlag(ufSectionIndexStale, true);
    Doc->SetStateFlag(ufSectionMetricsStale, true);
    TPostActions& post = Doc->GetPostActions();
    post.FirstDirtyPage = 0;
    // When run from TOperation, this selection is replaced afterwards by the one the operation
    // saved.
    post.Selection->Assign(*Doc->Selection);
}

void TFormatNotesOperation::Undo() {
    TPooledList sections;
    {
        TList* list = Doc->GetSectionsOfRange(Range);
        sections->Assign(*list);
        ReleaseList(list);
    }
    auto* foot = reinterpret_cast<TNoteOptionsRec*>(Footnotes.Data());
    auto* end = reinterpret_cast<TNoteOptionsRec*>(Endnotes.Data());
    const int count = std::min({sections->Count(), Footnotes.Length() / 16, Endnotes.Length() / 16});
    TSection* lastSwapped = nullptr;
    for (int i = 0; i < count; ++i) {
        auto* section = static_cast<TSection*>((*sections)[i]);
        // Equal options are skipped so that lastSwapped stays null and nothing is marked dirty
        // when no section changes.
        if (std::memcmp(&section->FootnoteOptions, &foot[i], 16) == 0 &&
            std::memcmp(&section->EndnoteOptions, &end[i], 16) == 0)
            continue;
        std::swap(section->FootnoteOptions, foot[i]);
        std::swap(section->EndnoteOptions, end[i]);
        lastSwapped = section;
    }
    // The endnote position is one for the whole document: the last section swapped gives it to
    // all, including those outside the range.
    if (lastSwapped) {
        Doc->MarkParDirty(0);
        for (int i = 0; i < Doc->Sections.Count(); ++i)
            static_cast<TSection*>(Doc->Sections[i])->EndnoteOptions.Position = lastSwapped->EndnoteOptions.Position;
    }
    if (std::memcmp(&Doc->FootnoteRefFormat, &FootnoteRefFormat, sizeof(TCharFormatRec)) != 0)
        std::swap(Doc->FootnoteRefFormat, FootnoteRefFormat);
    if (std::memcmp(&Doc->EndnoteRefFormat, &EndnoteRefFormat, sizeof(TCharFormatRec)) != 0)
        std::swap(Doc->EndnoteRefFormat, EndnoteRefFormat);
    RefreshSectionViews(*Doc);
}
