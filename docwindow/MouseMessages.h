// What a mouse message of the document window carries: the point and the keys held.
#pragma once
#include <cstdint>

#include "foundation/program/WinAdditions.h"

struct TMessage;

TPoint32 MessagePoint(const TMessage& m);
// The buttons and modifier keys of the message's flags.
uint32_t MessageKeys(const TMessage& m);
