// Section and note records; every one asks for the sections to be measured again and the section views to be
// refreshed.
#include "editing/undo/SectionRecords.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "document/paragraphs/ContentStream.h"
#include "document/Doc.h"
#include "document/fields/Field.h"
#include "document/paragraphs/Par.h"
#include "editing/undo/UndoFlags.h"
#include "editing/undo/UndoServices.h"

// TFormatSectOperation steps through its image bytes by these two sizes, so a struct of another
// size would misread images stored at the old one.
static_assert(sizeof(TSectionFormatRec) == 1300, "section images keep their stored size");
static_assert(sizeof(TPageNumberingRec) == 8, "page-number images are two 32-bit values");

using undo_internal::ResetParLayout;

namespace {

// The paragraph whose content holds the mark of the field; -1 when none does.
int32_t FindMarkPar(TDoc& doc, const TField* field) {
    const THandle handle = field->Handle();
    for (int32_t i = 0; i < doc.GetParCount(); ++i) {
        const TPar* par = doc.GetPar(i);
        const uint8_t* p = par->Content.Data();
        for (int32_t off = 0; off < par->Content.Length();) {
            // A zero byte opens a record of kRecordSize bytes. Anything else is text, skipped a
            // run at a time, so the kind and value are read only at the start of a record.
            if (p[off] != 0) {
                off += TextRunLength(p + off, par->Content.Length() - off);
                continue;
            }
            if (p[off + 1] == ckFieldStart && static_cast<THandle>(RecordValue(p + off)) == handle) return i;
            off += kRecordSize;
        }
    }
    return -1;
}

void SectionsChanged(TDoc& doc) {
    doc.SetStateFlag(ufSectionIndexStale, true);
    doc.SetStateFlag(ufSectionMetricsStale, true);
    RefreshSectionViews(doc);
}

}  // namespace

// Headers and footers are copied as pointers, so the image and the section refer to the same
// fields and the image owns none of them.
void GetSectionImage(const TSection& section, TSectionImage& image) {
    image.Format = section.Format;
    image.PageParams = section.PageParams;
    std::copy(std::begin(section.HeadersFooters), std::end(section.HeadersFooters), image.HeadersFooters);
    image.PageNumbering = section.PageNumbering;
    image.FootnoteOptions = section.FootnoteOptions;
    image.EndnoteOptions = section.EndnoteOptions;
}

// Must cover the same members as GetSectionImage, or an exchange would lose the one left out.
// Ordinal and FirstPar are not part of the image, so the section keeps its place in the document.
void SetSectionImage(TSection& section, const TSectionImage& image) {
    section.Format = image.Format;
    section.PageParams = image.PageParams;
    std::copy(std::begin(image.HeadersFooters), std::end(image.HeadersFooters), section.HeadersFooters);
    section.PageNumbering = image.PageNumbering;
    section.FootnoteOptions = image.FootnoteOptions;
    section.EndnoteOptions = image.EndnoteOptions;
}

void TChangeSectBreakOperation::Undo() {
    TSection* section = Doc->GetPar(ParIndex)->GetEndingSection();
    if (!section) return;
    // Worked out before the swap, while the old and new kinds are both at hand. Going from kind 2
    // to 1 marks from the break's paragraph; going from 2 to 0, or back, marks from the section's
    // first paragraph. The test is symmetric, so undo and redo mark alike.
    const bool neitherContinuous = section->Format.BreakKind != 0 && BreakKind != 0;
    std::swap(section->Format.BreakKind, BreakKind);
    Doc->SetStateFlag(ufSectionIndexStale, true);
    Doc->RebuildSectionIndex();
    Doc->MarkParDirty(neitherContinuous ? ParIndex : section->FirstPar);
    SectionsChanged(*Doc);
}

void TExchangeSectFormattingOperation::Undo() {
    Doc->MarkParDirty(0);
    TSectionImage a, b;
    // Both images are read before either section is written, since the first write would destroy
    // the values the other section needs.
    GetSectionImage(*A, a);
    GetSectionImage(*B, b);
    SetSectionImage(*A, b);
    SetSectionImage(*B, a);
    SectionsChanged(*Doc);
}

void TNoteSeparatorOperation::Undo() {
    // The separator setting belongs to the whole document, so pagination starts again from the
    // first paragraph.
    Doc->MarkParDirty(0);
    std::swap(Doc->NoteSeparators, Separator);
}

void TConvertNotesOperation::Undo() {
    Doc->MarkParDirty(0);
    for (int i = 0; i < Notes.Count(); ++i) {
        auto* note = static_cast<TField*>(Notes[i]);
        // Flipping the lowest bit makes a second run restore the flag, so the record needs no
        // saved values.
        note->Endnote ^= 1;
        // For a note with a partner, the paragraph to lay out again is the one holding the
        // partner's mark, not the note's own.
        const TField* reference = note->Partner ? note->Partner : note;
        ResetParLayout(*Doc, FindMarkPar(*Doc, reference));
    }
}

void TChangeSectHeadersOperation::Undo() {
    for (int i = 0; i < kHeaderFooterSlots; ++i) std::swap(Section->HeadersFooters[i], Anchors[i]);
    Doc->SetStateFlag(ufSectionIndexStale, true);
    // The rebuild has to precede the reading of FirstPar below.
    Doc->RebuildSectionIndex();
    Doc->MarkParDirty(Section->FirstPar);
    SectionsChanged(*Doc);
}

void TAssignSectOperation::MarkDirty() {
    Doc->RebuildSectionIndex();
    // Starting at the earlier of the two sections covers both, whichever order they stand in.
    Doc->MarkParDirty(std::min(Target->FirstPar, Source->FirstPar));
}

void TAssignSectOperation::Redo() {
    MarkDirty();
    // Saved is taken afresh on each Redo, before the target is overwritten. Undo relies on it:
    // without a Redo first it would write the default image into the target.
    GetSectionImage(*Target, Saved);
    TSectionImage source;
    GetSectionImage(*Source, source);
    SetSectionImage(*Target, source);
    SectionsChanged(*Doc);
}

void TAssignSectOperation::Undo() {
    MarkDirty();
    SetSectionImage(*Target, Saved);
    SectionsChanged(*Doc);
}

void TFormatSectOperation::Undo() {
    // The section lookups and ordinals below depend on the index, so it is rebuilt first. If
    // either end of the range has no section, nothing is exchanged.
    Doc->RebuildSectionIndex();
    TSection* first = Doc->GetSectionOfPar(Range.StartPos.ParIndex);
    TSection* last = Doc->GetSectionOfPar(Range.EndPos.ParIndex);
    if (!first || !last) return;
    Doc->MarkParDirty(first->FirstPar);
    // The size is also the step between images: for sections with ordinals 2 to 4, formats take 3
    // * 1300 = 3900 bytes and page numbering 3 * 8 = 24, the image of ordinal 3 starting at byte
    // 1300 or 8.
    const int32_t size = PageNumbering ? static_cast<int32_t>(sizeof(TPageNumberingRec))
                                       : static_cast<int32_t>(sizeof(TSectionFormatRec));
    uint8_t* image = Images.Data();
    const uint8_t* end = Images.Data() + Images.Length();
    // Stops when no whole image is left, leaving the remaining sections as they are.
    for (int32_t ordinal = first->Ordinal; ordinal <= last->Ordinal && image + size <= end; ++ordinal, image += size) {
        TSection* section = nullptr;
        // The section is searched for by its Ordinal, which is not assumed to equal its position
        // in the list.
        for (int i = 0; i < Doc->SectionIndex.Count() && !section; ++i)
            if (static_cast<TSection*>(Doc->SectionIndex[i])->Ordinal == ordinal)
                section = static_cast<TSection*>(Doc->SectionIndex[i]);
        if (!section) break;
        void* field = PageNumbering ? static_cast<void*>(&section->PageNumbering)
                                    : static_cast<void*>(&section->Format);
        // Sized for the larger of the two kinds, so it holds a page-number block as well. The old
        // value ends up in the image, which makes the next call the reverse.
        uint8_t temp[sizeof(TSectionFormatRec)];
        std::memcpy(temp, field, static_cast<size_t>(size));
        std::memcpy(field, image, static_cast<size_t>(size));
        std::memcpy(image, temp, static_cast<size_t>(size));
    }
    SectionsChanged(*Doc);
}
