// Records of fields: their start and end marks put in or taken out, their instruction and type changed.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "editing/undo/UndoRecord.h"

class TField;

// TInsDelFieldOperation::Marks and ::Options bits.
enum : uint8_t {
    fmStart = 1,
    fmEnd = 2,
    foNeverFree = 1,   // the record never frees the field
    foHidesShape = 2,  // the field's picture shape is hidden with it
};
constexpr int32_t kMarkOrderFirst = 0;
constexpr int32_t kMarkOrderLast = 0x7FFFFFFF;

class TInsDelFieldOperation : public TSubOperation {
public:
    // present: 1 the marks stand in the document (applying removes them), 0 the record holds them.
    TInsDelFieldOperation(TDoc* doc, TField* field, uint8_t present)
        : TSubOperation(doc), Present(present), Field(field) {}
    // Frees the field when it is out of the document with both its marks, unless told otherwise.
    ~TInsDelFieldOperation() override;
    void Undo() override;

    uint8_t Present;
    uint8_t Marks = fmStart | fmEnd;
    uint8_t Options = 0;
    TField* Field;
    int32_t StartPar = 0, StartChar = 0, StartOrder = kMarkOrderFirst;
    int32_t EndPar = 0, EndChar = 0, EndOrder = kMarkOrderLast;

private:
    int32_t RemoveMark(uint8_t kind, int32_t parIndex, int32_t charIndex, std::vector<uint64_t>& run);
    void InsertMark(uint8_t kind, int32_t parIndex, int32_t charIndex, int32_t order,
                    const std::vector<uint64_t>& run);

    // The field marks of the run each removed mark stood in, in their order then (kind << 32 | handle).
    // Normalisation may reorder a run once a mark has left it, since its rules look at neighbours; putting the
    // mark back puts the run's marks back in that order too.
    std::vector<uint64_t> StartRun, EndRun;
};

class TEditFieldOperation : public TSubOperation {
public:
    using TSubOperation::TSubOperation;
    void Undo() override;

    TField* Field = nullptr;
    std::wstring Instruction;
};

class TChangeFieldPropsOperation : public TSubOperation {
public:
    using TSubOperation::TSubOperation;
    void Undo() override;

    TField* Field = nullptr;
    uint8_t Type = 0;
    std::wstring Instruction;
};
