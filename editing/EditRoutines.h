// The routine table of the dispatcher: each command's module registers the routine of its code at start-up.
// A code without a routine runs nothing, so its operation records nothing and leaves no undo step.
#pragma once
#include <cstdint>

class TDoc;
struct TOperationArgs;

// The result is what the dispatcher remembers for the codes that report one: code 5 and 21 a boolean (0 or 1),
// code 37 the number of entries made, code 40 the new TField's address; other routines return 0. The routine of
// code 80 gets A0 and, as A1, the std::vector<TIndexEntryPlace> of the entries collected before it; the routine
// of code 35 runs after the dispatcher has removed the selection's hyperlinks.
using TEditRoutine = intptr_t (*)(TDoc& doc, const TOperationArgs& args);

// Returns the routine registered before (nil for none); codes outside the table are ignored.
TEditRoutine RegisterEditRoutine(uint8_t code, TEditRoutine routine);
TEditRoutine EditRoutine(uint8_t code);

// Registers a routine that takes its code's typed record (editing/EditOperationArgs.h) under that record's code,
// so a routine always reads the arguments of the code it runs for.
template <class Args, intptr_t (*Routine)(TDoc&, const Args&)>
TEditRoutine RegisterEditRoutine() {
    return RegisterEditRoutine(Args::kCode,
                               [](TDoc& doc, const TOperationArgs& args) { return Routine(doc, Args::Read(args)); });
}
