#include "document/shapes/ShapeIds.h"

#include "document/shapes/Shape.h"

namespace {

// Formats write the number as a signed 32-bit value.
constexpr uint32_t kMaxShapeId = 0x7FFFFFFF;

}  // namespace

uint32_t TShapeIdNumbering::Take(TShapeProps& props) {
    uint32_t id = props.ShapeId;
    if (id == 0 || id > kMaxShapeId || used_.count(id) != 0) {
        while (used_.count(next_) != 0) ++next_;
        id = next_++;
    }
    used_.insert(id);
    props.ShapeId = id;
    return id;
}
