// The parameter records of the data commands built here, and the hooks they reach the window level through.
#pragma once
#include <cstdint>
#include <string>

#include "foundation/FormatRec.h"
#include "foundation/Seam.h"

class TDoc;
struct TZoomAnchor;

struct TZoomParam {        // 206100 "Zoom"
    uint16_t percent = 100;
    uint8_t fitMode = 0;   // 0 none, 1 page width, 2 text width, 3 whole page, 4 two pages
};
struct TZoomStepParam {    // 206200
    bool zoomIn = true;
    const TZoomAnchor* anchor = nullptr;  // the window point to keep still; nil: what is in view stays
    int32_t step = 10;
};
struct TStyleParam {       // 209050 "Style": a display name or a name
    std::string name;
    std::wstring exactName;  // the name as typed into a box that holds any name; empty: name
};
struct TFontParam {        // 212100 "Font"
    std::string name;
    std::wstring exactName;  // the name as typed into a box that holds any name; empty: name
};
struct TLayoutPairParam {  // 204000: the places of two keyboard layouts in the layout list
    int32_t mode = 2;       // the conversion's mode that takes both layouts as given
    int32_t source = 0;
    int32_t target = 0;
};
// 209150 "Outline level" (0..8 heading levels, 9 body text), 212200 "Font size" (half points), 212300 colour, 212400 underline kind and 212500
// underline colour (-1 undefined) take an int32_t.

// What the data commands ask of the main window and the dispatcher; nil entries do nothing.
struct TDataCommandHooks {
    void (*rememberPreviewZoom)(int32_t percent, uint8_t fitMode) = nullptr;
    // The other document of a synchronised side-by-side pair while mirroring is on, else nil.
    TDoc* (*sideBySidePartner)(TDoc& doc) = nullptr;
    void (*setSideBySideMirroring)(bool on) = nullptr;
    void (*storeSideBySideZoom)(TDoc& doc, int32_t percent, uint8_t fitMode) = nullptr;
    // The Format Brush takes the style (-1 none) chosen in the Style box.
    void (*setBrushStyle)(int32_t styleIndex) = nullptr;
};

// Registers the executors of 204000, 206000.., 209000.. and 212000.. for the identifiers built here.
void InstallDataCommands();
