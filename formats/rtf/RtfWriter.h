// The RTF writer: writes the save frame's range as RTF (format ids 0, 3, 4 and 5).
#pragma once
#include <cstdint>

struct TDocSaveContext;

// 0 written, 2 failed (the error caught, the output incomplete).
uint8_t WriteRtf(TDocSaveContext& ctx);
// Registers the writer at id 0 in the save frame's table.
void InstallRtfWriter();
