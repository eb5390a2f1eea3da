// Records of shapes: property lists, pictures and z-order.
#pragma once
#include <cstdint>
#include <memory>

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

// The other floating shapes close the gap a removed shape leaves in the z-order, and open it again when the
// removal is undone (the document's undoing flag tells the direction).
class TRemoveShapeFromZOrderOperation : public TSubOperation {
public:
    using TSubOperation::TSubOperation;
    void Undo() override;

    TShape* Shape = nullptr;
};

// Gives the shape another z-order number; the shapes of its group between the two numbers move up or down one.
class TChangeShapeZOrderOperation : public TSubOperation {
public:
    using TSubOperation::TSubOperation;
    void Undo() override;

    TShape* Shape = nullptr;
    int32_t ZOrder = 0;
};
