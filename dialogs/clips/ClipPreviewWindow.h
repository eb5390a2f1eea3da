// The picture preview window of clips: a picture clip at its own size, a document clip's first page at 100 per
// cent, shown in a sizeable window that fits it into the screen (never enlarging it) until Esc or closing.
#pragma once
#include <string>

class TBitmap;

// The clip drawn into the bitmap at its natural size; false (the bitmap untouched) when it cannot be read.
bool RenderClip(const std::string& path, TBitmap& bitmap);
// Shows the clip modally; false when it cannot be read, and then no window shows.
bool ShowClipPreview(const std::string& path);
