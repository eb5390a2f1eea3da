// The style commands' registration with the dispatcher.
#pragma once

// Registers the routines of codes 9 (*A0 style index, *A1 byte: 1 with the style's formats), 10 (A0 ->
// TFormatStyleListInfo, which the routine takes over) and 11 (*A0 style index, -1 the typing paragraph format's
// style), each on the selection.
void InstallStyleCommands();
