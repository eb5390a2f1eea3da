// The content record: every insertion and deletion of a span of a story moves through it, between the
// document's paragraphs and a content fragment it holds, with the objects the span contains.
#pragma once
#include <cstdint>
#include <memory>

#include "editing/undo/UndoRecord.h"
#include "foundation/FormatRec.h"
#include "foundation/List.h"
#include "foundation/runtime/Memory.h"

class TPar;

// TInsDelOperation::Direction.
enum TInsDelDirection : uint8_t {
    idInsert = 0,  // the record holds the content; applying it inserts it
    idRemove = 1,  // the content stands in the document; applying it removes it into the record
};

class TInsDelOperation : public TSubOperation {
public:
    explicit TInsDelOperation(TDoc* doc) : TSubOperation(doc) {}
    // A record that owns objects and still holds its content frees them (shapes through the document).
    ~TInsDelOperation() override;
    // Both directions; the direction flips after every application.
    void Undo() override;

    std::unique_ptr<TList> KeptMarks;  // handles of the marks that stood at the insertion point; nil until needed
    uint8_t Story = 0;
    uint8_t Direction = idInsert;
    uint8_t OwnsObjects = 0;
    int32_t StartPar = 0, StartChar = 0;
    int32_t EndPar = 0, EndChar = 0;
    int32_t ParBreaks = 0;  // paragraph ends inside the span
    TMemory Content;        // the content fragment while the record holds it

private:
    void InsertInPar();
    void InsertAcrossPars();
    void RemoveInPar();
    void RemoveAcrossPars();
    void MoveObjects(bool in);
    void FollowInOtherPane(bool removal);
    bool IsKept(int32_t handle) const;
    // Mark records from offset on, while they follow directly, go to the kept-marks list.
    void CollectKeptMarks(const TPar& par, int32_t offset);
    // Deletes the mark records that follow offset and are not kept; returns how many bytes went.
    int32_t DeleteUnkeptMarks(TPar& par, int32_t offset);
    // Appends par's stream bytes [from, to) to the content, leading kept marks left out.
    void RecordStreamPart(const TPar& par, int32_t from, int32_t to);
    void AppendEdgeFormats(TMemory& out, bool startEdge) const;
    void RecordWholePar(const TPar& par, const TParFormatRec*& lastFormat);
};
