// What the flow of paragraphs into boxes shares with the table layout, and what it asks of the parts of the
// engine built elsewhere (table layout, list membership, the normal-view width, header and footer fields).
// Each of those installs its answers when built; until then the fallbacks named below hold.
#pragma once
#include <cstdint>

#include "document/DocPos.h"
#include "foundation/Seam.h"

class TBox;
class TDoc;
class TField;
class TMemory;
class TPage;
class TPar;

// Tags of the layout marks of one TBox::LayoutRange call.
enum TLayoutMarkTag : uint8_t { mtLineBox = 0, mtTable = 1, mtRow = 2, mtKeepChain = 3 };

// A small stack of (page checkpoint, tag, saved result) entries; each push pushes a page checkpoint.
// invariant: the entries' checkpoints are the page's last Count() checkpoints pushed by this stack, in order.
class TLayoutMarks {
public:
    explicit TLayoutMarks(TPage* page) : page_(page) {}
    // Drops the marks still held (their checkpoints), newest first.
    ~TLayoutMarks();
    TLayoutMarks(const TLayoutMarks&) = delete;
    TLayoutMarks& operator=(const TLayoutMarks&) = delete;

    void Push(uint8_t tag, uint8_t result);
    bool Has(uint8_t tag) const { return Find(tag) >= 0; }
    // Restores the page to the tag's checkpoint and drops it with every mark pushed after it; the result saved
    // with it is returned. Nothing (the given result) when there is no such mark. keepShapes: the page's floating
    // shapes placed since stay (a restart must find them placed).
    uint8_t RestoreTo(uint8_t tag, uint8_t result, bool keepShapes = false);
    // Forgets the tag's checkpoint only (marks pushed after it stay).
    void Drop(uint8_t tag);
    int Count() const { return count_; }

private:
    int Find(uint8_t tag) const;
    static constexpr int kMaxMarks = 8;
    struct TMark {
        TMemory* checkpoint;
        uint8_t tag;
        uint8_t result;
    };
    TPage* page_;
    TMark marks_[kMaxMarks] = {};
    int count_ = 0;
};

// The state of one TBox::LayoutRange call, handed to the table branch.
struct TRangeLayout {
    TBox* box;
    TDocRangeRec* range;
    TLayoutMarks* marks;
    uint8_t result;            // TFlowResult bits so far
    bool chainAtPageTop;       // the keep-with-next chain started at the page top
    int32_t chainLastPar;      // the chain's last paragraph
    TDocPosRec chainStart{};   // the range start when the chain began: where a restored chain starts again
};

// Keep-with-next of a paragraph as LayoutRange reads it (tables included); tableBoxStart: the table box being
// built began at the table's first row.
bool KeepsWithNext(TDoc& doc, int32_t parIndex, bool tableBoxStart);
// Starts a keep-with-next chain at the paragraph (step 1 of the range loop) when the rules allow: no chain yet,
// the range starts at the paragraph's first character, the box's kind is below 3 and the paragraph keeps with
// the next one. True when mark 3 was pushed (layout.chainStart then holds the range start).
bool StartKeepChain(TRangeLayout& layout, int32_t parIndex, bool tableBoxStart);

struct TFlowServices {
    // The table branch of LayoutRange at a table paragraph in a box that is not a cell box; sets layout.result
    // and advances the range; returns true when the range loop goes on after the table. Fallback: nil, the
    // table's paragraphs flow as ordinary paragraphs.
    bool (*layoutTable)(TRangeLayout& layout) = nullptr;
    // Both paragraphs belong to the same list. Fallback: the same non-zero list reference.
    bool (*sameList)(TDoc& doc, int32_t a, int32_t b) = nullptr;
    // The normal-view text width (twips). Fallback: the text width of the first section's page parameters.
    int32_t (*normalViewWidth)(TDoc& doc) = nullptr;
    // Updates a header or footer's page-dependent fields for the page and yields its range. Fallback: the range
    // of the field's marks, nothing updated.
    bool (*updateHeaderFooterFields)(TDoc& doc, TField* field, int32_t pageIndex, TDocRangeRec& range) = nullptr;
    // The paragraph is a collapsed heading's hidden paragraph or otherwise not shown. Fallback: the document
    // window's collapsed spans.
    bool (*isParHidden)(TDoc& doc, int32_t parIndex) = nullptr;
    // White space between pages is hidden in the view. Fallback: false.
    bool (*whiteSpaceHidden)(TDoc& doc) = nullptr;
};

// The answers with their fallbacks.
bool AreParsInSameList(TDoc& doc, int32_t a, int32_t b);
int32_t NormalViewTextWidth(TDoc& doc);
bool IsParHiddenForFlow(TDoc& doc, int32_t parIndex);
bool IsWhiteSpaceHidden(TDoc& doc);

// Installs the boxes' answers to line breaking's queries (effective spacing, box lines, columns).
void InstallFlowQueries();
