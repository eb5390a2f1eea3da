// The border styles of forms and of the bordered controls (scroll boxes and the controls after them):
// one enumeration, so that bsNone and bsSingle mean the same for both.
#pragma once
#include <cstdint>

struct TTypeInfo;

enum TFormBorderStyle : uint8_t { bsNone = 0, bsSingle = 1, bsSizeable = 2, bsDialog = 3, bsToolWindow = 4, bsSizeToolWin = 5 };
// A control's border: only bsNone and bsSingle.
using TBorderStyle = TFormBorderStyle;

// The published types: "TFormBorderStyle" with all six names, "TBorderStyle" with bsNone and bsSingle.
const TTypeInfo* FormBorderStyleType();
const TTypeInfo* BorderStyleType();
