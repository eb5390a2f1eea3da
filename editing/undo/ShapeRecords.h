// Records of shapes: property lists, pictures and z-order.
#pragma once
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "editing/undo/UndoRecord.h"

class TShape;
class TShapeProps;
class TDocGraphic;

// Swaps the shape's property list.
class TFormatShapeOperation : public TSubOperation {
public:
    TFormatShapeOperation(TDoc* doc);
    ~TFormatShapeOperation() override;
    void Undo() override;

    TShape* Shape = nullptr;
    int32_t ParIndex = 0;
    std::unique_ptr<TShapeProps> Props;  // owned
};

// Swaps the shape's picture; the picture the record then holds is unloaded.
class TChangeShapeGraphicOperation : public TSubOperation {
public:
    TChangeShapeGraphicOperation(TDoc* doc);
    ~TChangeShapeGraphicOperation() override;
    void Undo() override;

    TShape* Shape = nullptr;
    std::unique_ptr<TDocGraphic> Picture;  // owned
    int32_t ParIndex = 0;
};

// The numbers a z-order record changed, each with the value to swap back in: computed on the first
// application, exchanged on every later one, so that undo and redo give back every number exactly even where
// the numbering has gaps (a shape deleted with its anchor inside a paragraph keeps its number).
using TZOrderSwaps = std::vector<std::pair<TShape*, int32_t>>;

// The other floating shapes close the gap a removed shape leaves in the z-order, and open it again when the
// removal is undone.
class TRemoveShapeFromZOrderOperation : public TSubOperation {
public:
    using TSubOperation::TSubOperation;
    void Undo() override;

    TShape* Shape = nullptr;

private:
    TZOrderSwaps swaps_;
    bool applied_ = false;
};

// Gives the shape another z-order number; the shapes of its group between the two numbers move up or down one.
class TChangeShapeZOrderOperation : public TSubOperation {
public:
    using TSubOperation::TSubOperation;
    void Undo() override;

    TShape* Shape = nullptr;
    int32_t ZOrder = 0;

private:
    TZOrderSwaps swaps_;
    bool applied_ = false;
};
