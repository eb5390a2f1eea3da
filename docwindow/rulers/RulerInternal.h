// What the ruler's own files share.
#pragma once
#include <windows.h>

#include <cstdint>

// The scale font of the rulers of one orientation, made on first use and kept for the program's life.
HFONT RulerFont(bool vertical);
// A tab-stop marker of the kind with its hot pixel column at hotX, standing on bottom; colourChoice 0 normal,
// 1 grey, 2 the new-tab ghost.
void DrawTabMarker(HDC dc, int32_t hotX, int32_t bottom, int kind, int colourChoice);

class TRuler;
struct THintInfo;
// The ruler's answer to the framework's hint query; false for no hint.
bool AnswerRulerHint(TRuler& ruler, THintInfo& info);
// The dotted line's thickness (1 at 96 dpi).
void SetRulerFeedbackThickness(int32_t pixels);
