// The clipboard HTML reader (format id 0xF000): the "HTML Format" of the clipboard, read into the document.
#pragma once

struct TDocOpenContext;

bool ReadHtml(TDocOpenContext& ctx);
// Registers the reader at id 0xF000 in the open frame's table (InitFormatsEngine).
void InstallHtmlReader();
