// The sound of a program event, played by the commands and procedures.
#pragma once
#include <cstdint>

void Play(int32_t event);
