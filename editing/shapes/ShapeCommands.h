// The shape commands: formatting, moving and stacking the selected shapes (code 85), and the recorded removal of
// shapes from the z-order when they are deleted. Call inside an open operation.
#pragma once
#include <cstdint>

class TDoc;
class TList;
class TShape;

// TFormatShapes kinds (the dispatcher's *A1).
enum TShapeFormatKind : uint8_t {
    sfkProperties = 0,  // data: TList of new TShapeProps, one per shape in list order
    sfkMove = 1,        // data: TShapeAnchorMove; the anchor moves and the position references are reset
    sfkFixPosition = 2,  // no data: the rectangle is taken from the laid-out position
    sfkMoveAnchor = 3,  // data: TShapeAnchorMove (PosH unused); the properties stay
    sfkStacking = 4,    // data: one byte, TShapeStacking
};

enum TShapeStacking : uint8_t { ssForward = 0, ssBackward = 1, ssToFront = 2, ssToBack = 3 };

// Where kinds 1 and 3 put a floating shape's anchor.
struct TShapeAnchorMove {
    int32_t PosH = 0;  // the horizontal position reference kind 1 sets (normal and web view)
    int32_t AnchorPar = 0;
    int32_t AnchorChar = 0;
    // New property lists, one per shape in list order, when the caller has placed the shapes itself (a drag in
    // page layout view); nil: kind 1 resets the position references and kind 3 keeps the lists.
    const TList* Props = nullptr;
};

// Code 85 on the shapes of the list; the selected shapes are recorded before and after, and kept.
void FormatShapes(TDoc& doc, const TList& shapes, uint8_t kind, const void* data);
// Records the shape's leaving the z-order (the others close the gap); nothing for an inline or removed shape.
void RemoveShapeFromZOrder(TDoc& doc, TShape* shape);
// A shape whose anchor is about to be deleted leaves the z-order, recorded; the anchor's deletion itself takes
// the shape out of the document.
void DeleteShapeRecorded(TDoc& doc, TShape* shape);

// Registers code 85 and installs the recorded shape deletion of the delete primitives.
void InstallShapeCommands();
