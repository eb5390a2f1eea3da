// The argument array of an edit operation: the caller's elements A0 ... A[Last], each an address (of a record,
// an object or a value to read). The caller owns what they point to; the dispatcher neither copies nor frees it.
#pragma once
#include <cstdint>

struct TOperationArgs {
    void* const* Items = nullptr;
    int32_t Last = -1;  // index of the last element; -1 for none

    int32_t Count() const { return Last + 1; }
    // Elements past the last read as nil, so a short array is never read beyond its end.
    void* At(int i) const { return i >= 0 && i <= Last ? Items[i] : nullptr; }
    template <class T>
    T* Ref(int i) const {
        return static_cast<T*>(At(i));
    }
    // *Ai: the value the element points to; 0 for a nil element.
    int32_t Int(int i) const { return At(i) ? *Ref<const int32_t>(i) : 0; }
    uint8_t Byte(int i) const { return At(i) ? *Ref<const uint8_t>(i) : 0; }
    void* Pointer(int i) const { return At(i) ? *Ref<void* const>(i) : nullptr; }
};

// An argument array over a fixed C array of elements.
template <int N>
TOperationArgs MakeOperationArgs(void* const (&items)[N]) {
    return TOperationArgs{items, N - 1};
}
