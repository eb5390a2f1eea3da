// The envelope address fonts: the styles of the delivery and the return address live in a small RTF template
// kept in the envelope options; the Font buttons edit one style of it through the font dialog.
#pragma once
#include <cstdint>

struct TCharFormatRec;

// The font dialog as the Font buttons run it; tests answer it themselves.
using TAddressFontDialog = bool (*)(TCharFormatRec& format, uint8_t options, int32_t helpContext);

// Edits the character format of the template's style builtInId (the delivery or the return address) and keeps
// the template in the options on OK. A missing or unreadable template is replaced by the program's own first,
// whatever the dialog answers. True on OK.
bool EditAddressFont(int32_t builtInId, TAddressFontDialog dialog);
