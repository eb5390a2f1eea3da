// The argument array of an edit operation: the caller's elements A0 ... A[Last], each an address (of a record,
// an object or a value to read). The caller owns what they point to; the dispatcher neither copies nor frees it.
// Callers and routines use the typed records of editing/EditOperationArgs.h, which build and read this array.
#pragma once
#include <cstdint>

class TDoc;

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

// The elements a typed record's Wire() builds. They point into that record, so the array is good for as long as
// the record lives: build both in the statement that runs the operation.
template <int N>
struct TOperationWire {
    void* Items[N];
    operator TOperationArgs() const { return TOperationArgs{Items, N - 1}; }
};
template <>
struct TOperationWire<0> {
    operator TOperationArgs() const { return TOperationArgs{}; }
};

// The first member of every record with two or more arguments: a positional initialiser would land on it and
// cannot, so those records are initialised by name and a swapped pair of arguments does not compile.
struct TInitByName {
    explicit TInitByName() = default;
    bool operator==(const TInitByName&) const = default;
};

// doc.ExecuteOperation, for the headers that do not see TDoc.
void RunOperation(TDoc& doc, uint8_t code, const TOperationArgs& args);
// Runs the operation of a typed record: the code comes with the record, so the two cannot disagree.
template <class Args>
void RunOperation(TDoc& doc, const Args& args) {
    RunOperation(doc, Args::kCode, args.Wire());
}
