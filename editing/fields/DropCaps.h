// Drop caps: made over a paragraph's first characters and sized by the glyphs to span the lines asked for,
// removed, taken off and put back around range replacements, and dropped where they no longer qualify.
#pragma once
#include <cstdint>
#include <string>

#include "document/DocPos.h"

class TDoc;
class TList;

// Each value at its undefined marker (0x80, 0x8000) keeps the existing setting.
struct TDropCapParams {
    uint8_t Position = 0x80;
    uint8_t Lines = 0x80;
    int16_t Distance = static_cast<int16_t>(0x8000);
};

// Code 86: without parameters every drop cap of the selection goes; with them each listed drop cap's paragraph
// (else the first paragraph of each selected range, else the caret's) gets a drop cap, in the font named when one
// is.
void FormatDropCaps(TDoc& doc, const TList* dropCaps, const TDropCapParams* params, const std::string& fontName);
// A drop cap at a position before its end is taken off and remembered; ResumeDropCap makes it again over the text
// that then starts the paragraph.
void SuspendDropCap(TDoc& doc, const TDocPosRec& pos);
void ResumeDropCap(TDoc& doc);
// The drop caps around the paragraph that no longer qualify go.
void RemoveInvalidDropCaps(TDoc& doc, int32_t parIndex);
// The size (half-points) at which the characters, in the font, reach the height of lines lines of the paragraph,
// and the offset (property 20) that lowers them onto the last line.
void MeasureDropCap(TDoc& doc, int32_t parIndex, const std::wstring& chars, int32_t font, int32_t lines,
                    int32_t& size, int32_t& offset);

// Registers code 86 (A0 -> TList of drop-cap fields or nil, A1 -> TDropCapParams or nil, A2 -> std::string font
// name or nil) and installs the suspension and the validity check in the editing core's seams.
void InstallDropCaps();
