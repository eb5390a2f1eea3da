// What a document's selection, sections and zoom ask of the document window, the main window, styles, note
// commands and printing (the layout engine's answers are in ModelLayoutServices.h). Each of those installs its
// answers when it is built; until then the fallbacks hold: nothing is shown, no style is a heading, and a
// document has no window.
#pragma once
#include <cstdint>

#include "foundation/Seam.h"

class TCompoundFragment;
class TDoc;
class TObject;
class TSection;
struct TCharFormatRec;
struct TDocPosRec;
struct TDocRangeRec;
struct tagRECT;

struct TDocViewServices {
    // ---- the main window and the dispatcher
    bool (*isOpenDoc)(TDoc& doc) = nullptr;  // one of the dispatcher's open documents
    // The main window's current (active) document: the one that scrolls its partner and owns the shared caret.
    bool (*isCurrentDoc)(TDoc& doc) = nullptr;
    // With side-by-side scrolling on and the document one of the two scrolled together: the other one.
    TDoc* (*syncScrollPartner)(TDoc& doc) = nullptr;
    // Entering print preview: the fields of the main text (when asked) and the automatic fields.
    void (*updateFieldsForPreview)(TDoc& doc, bool mainText) = nullptr;

    // ---- styles, notes, printing
    bool (*isHeadingStyle)(TDoc& doc, int32_t styleIndex) = nullptr;
    // Note options and note reference formats applied to the sections of the ranges (as a recorded command):
    // format -> the footnote and the endnote TNoteOptionsRec; noteFormats -> the footnote and the endnote mark
    // formats, or nil to keep the document's; noteFlags is not read.
    void (*formatNotes)(TDoc& doc, const TCompoundFragment& ranges, const void* format, int32_t noteFlags,
                        const TCharFormatRec* noteFormats) = nullptr;
    // The default printer's minimum margins for a paper size, in twips; false when unknown.
    bool (*printerMinMargins)(int32_t paperSize, tagRECT& margins) = nullptr;
};

// The default printer's minimum margins for a paper size (twips); all zero when the printing code is not there.
void GetPrinterMinMargins(int32_t paperSize, tagRECT& margins);
