// The picture, drop cap, section and Format Palette commands, and the picture-layout rule.
#pragma once
#include <cstdint>

class TShapeProps;

// Gives a copy of a picture's properties the wrapping, wrap points or position of a layout command
// (15081..15089, 15097..15105); trace: the copy wants its outline traced into a wrap polygon. False for other
// identifiers.
bool ApplyPictureLayout(int32_t id, TShapeProps& props, bool& trace);
// Whether 15095 (move with text) or 15096 (fix on the page) would change a vertical reference of that kind.
bool AnchorChangeNeeded(int32_t id, int32_t verticalReference);

// Registers the executor of the picture, drop cap, section and palette identifiers.
void InstallObjectCommands();
