// The RTF reader: reads the open frame's input into the document (format ids 0 and 4).
#pragma once

struct TDocOpenContext;

bool ReadRtf(TDocOpenContext& ctx);
// Registers the reader at id 0 in the frame's table and as the list gallery's reader (InitFormatsEngine).
void InstallRtfReader();
