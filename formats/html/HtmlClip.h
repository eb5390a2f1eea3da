// The HTML clip of a clipboard copy: the copied range written silently as a page into the clipboard service's
// own folder, its pictures beside it.
#pragma once
#include <string>

class TDoc;
struct TDocRangeRec;

// Deletes the folder with its content, makes it again and writes the range there as "clip.htm" with the
// fragment markers; false when nothing was written.
bool WriteHtmlClipPage(TDoc& doc, const TDocRangeRec& range, const std::string& folder);
