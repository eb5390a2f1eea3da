// What the list commands ask of the lists dialog. Until installed the dialog counts as cancelled.
#pragma once
#include <cstdint>
#include <string>

class TAutoList;
class TDoc;

struct TListDialogResult {
    TAutoList* List = nullptr;  // the chosen list, nil for none
    int32_t Level = 0;
    bool IsNew = false;         // the dialog made the list; the document takes it
};

struct TListDialogServices {
    // Shows the lists dialog with the caption at the level, previews naming the style; may change the document's
    // list definitions in place. True on OK with the result filled.
    bool (*showListDialog)(TDoc& doc, const std::string& caption, const std::string& styleName, int32_t level,
                           TListDialogResult& result) = nullptr;
};
TListDialogServices SetListDialogServices(const TListDialogServices& services);  // returns the previous ones
const TListDialogServices& ListDialogServices();
