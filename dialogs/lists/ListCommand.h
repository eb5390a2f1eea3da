// Format > List...: the bullets and numbering dialog on the selection's list, its result applied to the
// document as one undoable step named "Lists".
#pragma once
#include <cstdint>
#include <string>

class TDoc;
struct TListDialogResult;

void RunListCommand(TDoc& doc);
// The dialog on a style's list format (the style editor's "&List..." and the style-controlled list check): the
// style's list to start from, the result a new list the document takes.
bool ShowStyleListDialog(TDoc& doc, const std::string& caption, const std::string& styleName, int32_t level,
                         TListDialogResult& result);
