// 32-bit handles for objects that byte-level records refer to (sections, table rows, shapes,
// fields, lists): a pointer does not fit in those records' 32-bit fields on Win64.
//
// A handle is a slot index (low 22 bits) and the slot's generation (high 10 bits, from 1), so 0 is
// never a handle. A freed slot is reused last (first in, first out), with the next generation; a
// slot whose generation is spent is retired for good. A freed handle therefore never leads to a
// live object.
#pragma once
#include <cstdint>

#include "foundation/Object.h"

using THandle = uint32_t;
constexpr THandle kNoHandle = 0;

// Issued when a referable object is made, given back when it is freed.
THandle AcquireHandle(TObject* obj);
void ReleaseHandle(THandle h);
// The object of a live handle; nil for 0, a freed or never-issued handle.
TObject* ObjectOfHandle(THandle h);
// Live handles, for tests and diagnostics.
int LiveHandleCount();

// The object of a handle as T; nil when the handle is dead or names an object of another class.
template <class T>
T* ObjectOf(THandle h) {
    return dynamic_cast<T*>(ObjectOfHandle(h));
}

// A referable object's handle, held as a member: taken in the constructor, given back in the destructor.
class THandleSlot {
public:
    explicit THandleSlot(TObject* owner) : handle_(AcquireHandle(owner)) {}
    ~THandleSlot() { ReleaseHandle(handle_); }
    THandleSlot(const THandleSlot&) = delete;
    THandleSlot& operator=(const THandleSlot&) = delete;
    THandle Get() const { return handle_; }

private:
    THandle handle_;
};

// HandleOf(obj): the handle of a referable object (its Handle()), 0 for nil.
template <class T>
THandle HandleOf(const T* obj) {
    return obj ? obj->Handle() : kNoHandle;
}
