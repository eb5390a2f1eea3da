// Plugs the clipboard service and the open and save frames into the paste of the editing engine.
#pragma once

#include "editing/paste/Paste.h"

class TClipHistoryItem;

// Installs the paste's clipboard, open and save entries and the clipboard's locale for pasted text; the entries
// read the process-wide manager when it exists and fall back to "nothing on the clipboard" when it does not.
void InstallClipboardService();

// While it lives, the paste reads the history item instead of the clipboard (its data made once and freed with
// the scope), and the item is the one being pasted.
class TPasteFromHistoryScope {
public:
    explicit TPasteFromHistoryScope(TClipHistoryItem& item);
    ~TPasteFromHistoryScope();
    TPasteFromHistoryScope(const TPasteFromHistoryScope&) = delete;
    TPasteFromHistoryScope& operator=(const TPasteFromHistoryScope&) = delete;

private:
    TPasteServices saved_;
};
