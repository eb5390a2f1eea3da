// The formatting and style commands' registration with the dispatcher.
#pragma once

// Registers the routines of codes 0 to 8: 0 (A0 -> TPageParamsRec, A1 -> range), 1 (A0 range list or nil, A1 ->
// range or nil, A2 -> TParFormatRec), 2 (A0, A1 as code 1, A2 -> TCharFormatRec, *A3 options byte), 3 (*A0
// property, *A1 step, on the selection), 4, 5 (result: whether the page count dropped), 6 (A0 -> pair of int32:
// default tab width, tab set), 7 (A0, A1, *A2 byte kind) and 8 (A0, A1, *A2 byte kind, *A3 step).
void InstallFormatCommands();
