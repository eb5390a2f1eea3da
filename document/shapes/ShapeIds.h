// The numbers a writer gives the shapes of one file: a shape keeps the number it has while no other shape of the
// same file took it, else it gets the next free one. The number goes back into the shape, which keeps it until
// the next write, so a document read and saved keeps its shapes' numbers.
#pragma once
#include <cstdint>
#include <set>

class TShapeProps;

class TShapeIdNumbering {
public:
    // Numbers handed out start at first.
    explicit TShapeIdNumbering(uint32_t first) : next_(first) {}
    // The shape's number in this file, stored in props.ShapeId.
    uint32_t Take(TShapeProps& props);
    // The number is the file's own (a fixed id such as a drawing's group shape): no shape gets it.
    void Reserve(uint32_t id) { used_.insert(id); }

private:
    std::set<uint32_t> used_;
    uint32_t next_;
};
