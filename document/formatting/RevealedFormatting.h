// Revealed formatting: every distinct formatting value of a selection with the places where it occurs, in three
// collections (character properties, paragraph properties, special objects), with the tables, fields,
// bookmarks and broken references met; the reveal panel shows them, similar-format selection reads them.
#pragma once
#include <cstdint>
#include <vector>

#include "foundation/List.h"
#include "foundation/Object.h"
#include "foundation/ParPropIndex.h"

class TCompoundFragment;
class TDoc;

// The reveal panel's two process-wide option bits.
enum TRevealOption : uint32_t {
    roAsIs = 0x20,              // the formats of the runs as they are (else the caret's format without a selection)
    roStyleDifferences = 0x40,  // only what differs from the paragraph's style
};
uint32_t& RevealOptions();

// The paragraph properties the formatting census counts: every one but ppAutoList to ppCollapsed (list and table
// membership, the collapsed state).
inline bool IsCensusParProp(int property) {
    return property < ppAutoList || property > ppCollapsed;
}

enum TRevealCollection { rcCharacter = 0, rcParagraph = 1, rcSpecial = 2 };
// The special-object code of a horizontal line (an anchored object is code 10).
constexpr int32_t kHorizontalLineCode = 232;

// (property, value) entries, each with the ranges where the value occurs.
class TRevealedFormatting : public TObject {
public:
    TRevealedFormatting() = default;
    ~TRevealedFormatting() override;
    TRevealedFormatting(const TRevealedFormatting&) = delete;
    TRevealedFormatting& operator=(const TRevealedFormatting&) = delete;

    int Count() const { return static_cast<int>(properties_.size()); }
    int32_t Property(int i) const { return properties_[static_cast<size_t>(i)]; }
    int32_t Value(int i) const { return values_[static_cast<size_t>(i)]; }
    // LeftIndent's FirstIndent and LineSpacing's LineSpacingMultiple (paragraph properties 1 and 2); else 0.
    int32_t Extra(int i) const { return extras_[static_cast<size_t>(i)]; }
    TCompoundFragment& Ranges(int i) const { return *ranges_[static_cast<size_t>(i)]; }
    // The first entry of the property and value (and extra, when given); -1 when none.
    int Find(int32_t property, int32_t value) const;
    int Find(int32_t property, int32_t value, int32_t extra) const;
    // A new entry whose ranges hold one range.
    int Add(int32_t property, int32_t value, int32_t extra, int32_t par, int32_t start, int32_t end);
    void Clear();

private:
    std::vector<int32_t> properties_, values_, extras_;
    std::vector<TCompoundFragment*> ranges_;  // owned, from the pool
};

// What a document keeps of the last collection.
class TRevealedState {
public:
    TRevealedState();
    ~TRevealedState();
    TRevealedState(const TRevealedState&) = delete;
    TRevealedState& operator=(const TRevealedState&) = delete;

    // The ranges last collected for are forgotten, so that the next collection runs.
    void ForgetRanges();
    void Clear();

    TRevealedFormatting Collections[3];            // TRevealCollection
    TCompoundFragment* CollectedRanges = nullptr;  // from the pool; nil when forgotten
    TCompoundFragment* Tables;                     // the range of each table met
    TList Fields;                                  // TField of kind 0 in the ranges
    TList Bookmarks;                               // TField of kind 1 in the ranges
    TList BrokenRefs;  // page references, note references and hyperlinks to a bookmark that does not exist
};

// Set while SelectSimilarlyFormatted works: its own selection change does not forget the collection.
bool SimilarFormatSelectionRunning();
// The document's selection changed: the next collection runs again.
void RevealedFormattingStale(TDoc& doc);
// The first registered font of the font's face group, which stands for the face in every character set.
int32_t FaceGroupFont(int32_t font);
