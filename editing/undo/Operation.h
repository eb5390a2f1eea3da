// One undoable user command: the records it produced, in order, with the selection and caret around it.
#pragma once
#include <cstdint>
#include <memory>

#include "document/DocPos.h"
#include "foundation/List.h"
#include "foundation/strings/StringList.h"

class TDoc;
class TField;
class TSubOperation;

// TOperation::Flags.
enum TOperationFlags : uint8_t {
    ofTypedChar = 1,    // a typing or key-deletion step of a character other than a space
    ofTypedSpace = 2,   // such a step of a space (32) or a no-break space (11)
    ofLinked = 4,       // undone and redone together with the operation before it
    ofBringCaret = 8,   // the caret is brought into view when undone or redone
};
// TOperation::Group.
enum TOperationGroup : uint8_t { ogTyping = 0, ogKeyDeletion = 1 };

constexpr int kProgressRecordCount = 50;  // operations of this many records show undo progress

// Items: TSubOperation records, owned, in the order they were performed.
class TOperation : public TList {
public:
    TOperation(TDoc* doc, uint8_t nameIndex);
    ~TOperation() override;

    TSubOperation* Record(int i) const { return static_cast<TSubOperation*>((*this)[i]); }
    bool ShowsProgress() const { return Count() >= kProgressRecordCount; }
    bool IsNavigationOnly() const;
    // Result texts of the updatable fields of the header/footer or note edited in place.
    void CollectFieldTexts(TWideStringList& list);
    void RestoreFieldTexts(const TWideStringList* list, TField* field);
    void SaveFieldTextsAfter();
    // Take the records back (last first) or apply them again (first first). On a failing record the records
    // already applied are applied back the other way and the exception goes on; when that fails too, Broken is
    // set: the document is then in no recorded state.
    void Undo();
    void Redo();
    // Breaks the link in both directions.
    void Unlink();

    std::unique_ptr<TWideStringList> TextsBefore, TextsAfter;
    TField* FieldBefore = nullptr;
    TField* FieldAfter = nullptr;
    uint32_t Sequence = 0;
    uint8_t Flags = 0;  // TOperationFlags
    uint8_t Group = ogTyping;
    uint8_t NameIndex = 0;
    TDoc* Doc;
    TCompoundFragment* SelectionBefore;  // owned, from the pool
    TCompoundFragment* SelectionAfter;   // owned, from the pool
    TDocPosRec CaretBefore{};
    TDocPosRec CaretAfter{};
    TOperation* Linked = nullptr;  // the operation of another document of the same user action
    TDoc* DocAfterUndo = nullptr;
    TDoc* DocAfterRedo = nullptr;
    bool Broken = false;  // a failed take-back left the document between recorded states

private:
    void Apply(bool undo);
    void TakeBack(bool undone);
};

// While an operation restores the field texts it saved: those texts (each with its field as object); else nil.
const TWideStringList* FieldTextsBeingRestored();

// The process-wide sequence counter: the number the last operation got.
uint32_t LastOperationSequence();
