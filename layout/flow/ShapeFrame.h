// The placement frame of a floating shape as the flow last placed it, for code above the layout that turns a
// page rectangle back into offsets (the picture dialog's absolute positions).
#pragma once

class TLine;
class TShape;
struct TPlacementFrame;

// The frame of the box holding the shape's anchor line (paginating until it is placed); false when the anchor
// has no laid-out line or the line stands on no page.
bool PlacedShapeFrame(TShape& shape, TPlacementFrame& frame);
// The frame a shape anchored in the laid-out line would be placed in; false when the line stands on no page.
bool LineShapeFrame(TLine& line, TPlacementFrame& frame);
