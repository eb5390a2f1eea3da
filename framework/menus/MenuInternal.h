// What the menu files share: the menu font and the text an item shows.
#pragma once
#include <string>

#include "graphics/GdiHandles.h"

class TMenuItem;

// The system's menu font (non-client metrics), bold for a default item; the caller deletes it.
HFONT CreateMenuFont(bool bold);
// WideCaption, or Caption in the system code page when it is empty.
std::wstring MenuItemText(const TMenuItem& item);
