// How a data structure reports its stated invariants: a check answers the text of the first one that does not
// hold, or nullptr when they all hold.
//
// A structure with private fields has `const char* BrokenInvariant() const`; one whose fields are public gets a
// free `const char* Broken<Name>Invariant(const T&)` in a file of its own beside it. Checks are ordinary code in
// every build: they cost nothing until called, and the tests call them after each change.
#pragma once

// A test that breaks an invariant on purpose, to see its check fire, reaches private fields through an explicit
// specialisation of this, which the structure names as its friend. The libraries never define one.
template <class T>
struct TInvariantProbe;
