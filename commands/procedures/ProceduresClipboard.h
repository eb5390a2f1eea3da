// Copy and Cut: the clipboard service above the command system plugs in through TClipboardCommandServices;
// until it does, the two commands are not offered.
#pragma once
#include <cstddef>
#include <cstdint>

#include "foundation/Seam.h"

class TDoc;
struct TEditRun;

struct TClipboardCommandServices {
    // Opens the system clipboard, retrying for up to timeoutMs while another program holds it.
    bool (*open)(uint32_t timeoutMs) = nullptr;
    void (*close)() = nullptr;
    // Puts every format of a copy of the document's selection on the opened clipboard; may throw.
    void (*copySelection)(TDoc& doc) = nullptr;
    // The Derodi Zori collects what is copied (its own sound plays then). Fallback: it does not.
    bool (*derodiZoriCollects)() = nullptr;
    // The dispatcher's paste of the clipboard with the paste command (3360, 3380..3384) as its mode; without it
    // the paste commands are not offered.
    void (*paste)(TDoc& doc, int32_t command) = nullptr;
    // One character pasted in the typing format (a UTF-16 unit). Fallback: the character is typed.
    void (*pasteCharacter)(TDoc& doc, uint16_t code) = nullptr;
};
bool ClipboardCommandsAvailable();

// 3360, 3380..3384: the clipboard pasted with the identifier as the paste command.
bool PasteCommandAvailable(int32_t id);
void PasteCommand(TDoc& doc, int32_t id);
// An item of the clipboard history pasted by the Paste command in the clipboard's stead, then moved to the top
// of the history (also when the paste failed).
void PasteHistoryItem(size_t index);

// 3340: the selection onto the clipboard. False when copying failed.
bool CopyCommand(TDoc& doc);
// 3420: copied, then the selection deleted (whole table parts through their command).
void CutCommand(TDoc& doc, TEditRun& run);
