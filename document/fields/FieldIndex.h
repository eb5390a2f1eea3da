// The document's field index: the state it keeps, the state flags it reads and the type sets of the lookups.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <unordered_map>
#include <vector>

#include "document/DocPos.h"
#include "document/HandleTable.h"
#include "foundation/List.h"
#include "foundation/strings/StringList.h"

class TField;

// State flags of the field index.
constexpr uint8_t sfFieldMarksDirty = 92;       // the marks changed since the last re-index
constexpr uint8_t sfSelectionFieldsValid = 97;  // the selection field lists are current
constexpr uint8_t sfIndexEntriesValid = 98;     // the index-entry list is current; cleared by every re-index
constexpr uint8_t sfFieldEndsIncluded = 99;     // field lookups take a position at a field's end as inside it

// "Any" for the type code of the lookups and for GetFieldAt's kind; GetFieldsInRange takes -1 for any kind.
constexpr uint8_t kAnyFieldType = 255;
constexpr uint8_t kAnyFieldKind = 255;

// The dirty span's first paragraph for "the whole document".
constexpr int32_t kWholeDocumentSpan = static_cast<int32_t>(0x80000000u);

// A set of field-type codes 0 to 95; a code above 95 is never a member.
struct TFieldTypeSet {
    uint32_t Bits[3] = {0, 0, 0};

    TFieldTypeSet() = default;
    TFieldTypeSet(std::initializer_list<int> codes) {
        for (int code : codes) Add(code);
    }
    void Add(int code) {
        if (code >= 0 && code < 96) Bits[code >> 5] |= 1u << (code & 31);
    }
    bool Has(int code) const { return code >= 0 && code < 96 && (Bits[code >> 5] >> (code & 31)) & 1u; }
};

// One field of the index. The field pointer is used only while the handle still names it, so a field freed
// behind the index's back is skipped rather than read.
struct TFieldIndexEntry {
    TField* field;
    THandle handle;
    TDocRangeRec range;
    int32_t parentAtStart;  // entry index, -1 at top level
    int32_t parentAtEnd;    // entry index, -1 at top level
};

// The fields of the selection (or at the caret) that the command states and the field panel read; filled by
// TDoc::CollectSelectionFields, valid while state flag 97 is set.
struct TSelectionFieldLists {
    TList typed;       // fields of the type asked for
    TList hyperlinks;  // fields of type 88
    TList footnotes;   // note bodies, by the position of their reference
    TList endnotes;
    TList notes;     // the footnotes, then the endnotes
    TList tocs;      // the TOC field (13) around the selection's start
    TList indexes;   // the INDEX field (8) around the selection's start
    TList headings;  // paragraph indexes (TList::IntAt), not fields
    TList dropCaps;
    // Where the caret and the selection stood when the lists were filled: the lists are only current while they
    // still stand there (a caret move does not always pass through the selection-change handling).
    TDocPosRec caret{-1, -1, 0, 0};
    TDocRangeRec firstRange{};
    int rangeCount = -1;
};

// Owned by TDoc (FieldIndexData); everything here is derived from the marks and rebuilt by ReindexFields.
struct TFieldIndexState {
    TFieldIndexState();
    ~TFieldIndexState();
    TFieldIndexState(const TFieldIndexState&) = delete;
    TFieldIndexState& operator=(const TFieldIndexState&) = delete;

    std::vector<TFieldIndexEntry> entries;               // invariant: ordered by start position, each field once
    std::unordered_map<const TField*, int32_t> entryOf;  // invariant: entries[entryOf[f]].field == f
    bool built = false;
    // The paragraphs whose marks moved (but were not added, removed or reordered): a span re-index refreshes only
    // their positions. kWholeDocumentSpan / INT32_MAX: everything.
    int32_t dirtyFirst = kWholeDocumentSpan;
    int32_t dirtyLast = INT32_MAX;
    TStringList bookmarks;            // visible bookmark names, object the field, in document order
    TStringList sortedBookmarks;      // the same, sorted by name ignoring case
    TList lockedFields;               // the locked-range fields in document order
    TCompoundFragment* lockedRanges;  // one range per locked field, unsorted; owned, from the pool
    TSelectionFieldLists selection;
    // Scratch of a span re-index: the entries that may have marks in the span, and a byte each.
    std::vector<size_t> spanCandidates;
    std::vector<uint8_t> spanExpected, spanMet;
};

// The index's own invariants (foundation/runtime/Invariants.h): entries in start order, each range well-formed, the
// lookup map and the document's field list matching the entries. Checked by BrokenDocInvariant.
const char* BrokenFieldIndexInvariant(const TFieldIndexState& state, const TList& fieldList);

// The live field of an entry, or nil when its handle no longer names it.
TField* LiveField(const TFieldIndexEntry& entry);
