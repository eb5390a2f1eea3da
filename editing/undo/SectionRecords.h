// Records of sections and notes: section breaks, formats, page numbering, headers and footers, note options.
#pragma once
#include <cstdint>

#include "document/DocPos.h"
#include "document/sections/Section.h"
#include "editing/undo/UndoRecord.h"
#include "foundation/List.h"
#include "foundation/runtime/Memory.h"

// Swaps the break kind of the section the paragraph's section break ends.
class TChangeSectBreakOperation : public TSubOperation {
public:
    using TSubOperation::TSubOperation;
    void Undo() override;

    int32_t ParIndex = 0;
    uint8_t BreakKind = 0;
};

// Exchanges everything but the paragraphs between two sections.
class TExchangeSectFormattingOperation : public TSubOperation {
public:
    using TSubOperation::TSubOperation;
    void Undo() override;

    TSection* A = nullptr;
    TSection* B = nullptr;
};

class TNoteSeparatorOperation : public TSubOperation {
public:
    using TSubOperation::TSubOperation;
    void Undo() override;

    uint8_t Separator = 0;
};

// Inverts the footnote/endnote flag of each note.
class TConvertNotesOperation : public TSubOperation {
public:
    using TSubOperation::TSubOperation;
    void Undo() override;

    TList Notes;  // of TField note marks, not owned
};

class TChangeSectHeadersOperation : public TSubOperation {
public:
    using TSubOperation::TSubOperation;
    void Undo() override;

    TSection* Section = nullptr;
    TField* Anchors[kHeaderFooterSlots] = {};
};

// What a section assignment copies.
struct TSectionImage {
    TSectionFormatRec Format{};
    TPageParamsRec PageParams{};
    TField* HeadersFooters[kHeaderFooterSlots] = {};
    TPageNumberingRec PageNumbering{};
    TNoteOptionsRec FootnoteOptions{}, EndnoteOptions{};
};

// Gives the target the source's image (Redo) and takes it back (Undo): not symmetric.
class TAssignSectOperation : public TSubOperation {
public:
    using TSubOperation::TSubOperation;
    void Undo() override;
    void Redo() override;

    TSectionImage Saved{};
    TSection* Target = nullptr;
    TSection* Source = nullptr;

private:
    void MarkDirty();
};

// Swaps the section formats (or, with PageNumbering set, the page-number blocks) of the sections of a range,
// one image per section in order.
class TFormatSectOperation : public TSubOperation {
public:
    using TSubOperation::TSubOperation;
    void Undo() override;

    TMemory Images;
    uint8_t PageNumbering = 0;
    TDocRangeRec Range{};
};

void GetSectionImage(const TSection& section, TSectionImage& image);
void SetSectionImage(TSection& section, const TSectionImage& image);
