// List definitions: a single-level or nine-level list (TAutoList) of TListLevel levels, which paragraph
// formats refer to by handle (TParFormatRec::AutoList); their comparison and classification.
#pragma once
#include <cstdint>
#include <string>

#include "document/HandleTable.h"
#include "foundation/FormatRec.h"
#include "foundation/Object.h"
#include "foundation/Seam.h"

class TDoc;
class TList;
class TShape;

constexpr int kListLevelCount = 9;

// One level of a list definition.
struct TListLevel {
    int32_t StartNumber = 1;
    int32_t NumberFormat = 0;         // a TListNumberFormat; 23 and above but 255 are bullets, 255 no number
    TShape* PictureBullet = nullptr;  // a picture used as the bullet, or nil; owned by the document
    TCharFormatRec CharFormat;        // of the number or bullet; all undefined after construction
    TParFormatRec ParFormat;          // indents and tabs of the level; UndefinedParFormat after construction
    uint8_t Justification = 0;        // of the number: 0 left, 1 centre, 2 right
    uint8_t Follow = 0;               // after the number: 0 tab, 1 space, 2 nothing
    uint8_t NoRestart = 0;            // 1 = not restarted after a higher level
    uint8_t Legal = 0;                // 1 = numbers of higher levels shown in decimal
    std::wstring LevelText;           // characters 0 to 8 stand for the numbers of levels 0 to 8
    std::string TextBefore;           // kept for the readers and writers (Word 6 numbering)
    std::string TextAfter;

    TListLevel();
};

class TAutoList : public TObject {
public:
    // Nine default levels and two empty lists from the list pool.
    TAutoList();
    // Returns the two lists to the pool.
    ~TAutoList() override;
    THandle Handle() const { return slot_.Get(); }

    // Copies the simple flag and all nine levels.
    void Assign(const TAutoList& other);
    // Assign, then each used level's picture bullet becomes a copy made in doc; the unused levels do not keep
    // pictures of the other list's document.
    void AssignWithBullets(const TAutoList& other, TDoc* doc);

    // 1 for a single-level list, else 9: the levels that count.
    int UsedLevelCount() const { return Simple ? 1 : kListLevelCount; }
    // 2 a multi-level (outline) list, 0 a single-level bullet list, 1 a single-level numbered list.
    int GetListKind() const;
    // Of the level's number format; a simple list answers for level 0, a level outside 0..8 for the nearest.
    bool IsBulletLevel(int level) const;
    bool IsNumberingLevel(int level) const;
    // No used level is a numbering level.
    bool IsAllBullets() const;

    uint8_t Simple = 0;  // non-zero: a single-level list, only level 0 used
    TListLevel Levels[kListLevelCount];
    TList* LinkList;     // from the list pool, owned; the readers' list links
    TList* MemberList;   // from the list pool, owned; kept for renumbering
    int32_t MemberCount = 0;  // valid entries of MemberList in the current renumbering pass
    int32_t Used = 0;         // 1 = in use (the RTF writer collects picture bullets only from such lists)
    int32_t ListNumber = 0;   // written to RTF as the list id plus 65535

private:
    THandleSlot slot_;
};

// SameAutoLists flags.
enum TSameListFlags : uint32_t {
    slIgnoreStart = 1,       // start numbers do not count
    slOnlyFormats = 2,       // only the number formats count
};
// Same simple flag and, for each used level, the same number format and, unless slOnlyFormats, the same
// start number (unless slIgnoreStart), formats, justification, follow, flags, level text and picture bullet.
bool SameAutoLists(const TAutoList& a, const TAutoList& b, uint32_t flags);

// What list definitions ask of the shapes: picture bullets are shapes. Installed by the model's start-up
// (InitDocumentEngine); until then two different shapes count as different pictures and no picture can be copied
// (the copy is nil).
struct TPictureBulletServices {
    // True when both shapes show the same picture (their backing files hold the same bytes).
    bool (*samePicture)(const TShape* a, const TShape* b) = nullptr;
    // A copy of the shape made in the document.
    TShape* (*copyShape)(TDoc* doc, TShape* shape) = nullptr;
};
