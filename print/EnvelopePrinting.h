// Envelopes on paper: the sizes the envelope dialog offers, where a feed method puts the envelope on the
// printer's page, the order of the copies, and the envelope print job, which has a dialog and a job of its own
// (the document's print job prints sheets; this one prints envelope pages as they stand).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

class TDoc;

// The envelope sizes of the size list: entries 13 to 34 of the paper table; item 22 is "custom".
constexpr int kEnvelopeSizeItems = 22;
// The list item of a width and height (twips): an envelope within 20 twips either way, else kEnvelopeSizeItems.
int EnvelopeSizeItem(int32_t width, int32_t height);
// An item's width (the long side) and height (the short side); false for "custom" and out of range.
bool EnvelopeSizeOfItem(int item, int32_t& width, int32_t& height);
// The item's text: the table's name with the long side first.
std::string EnvelopeSizeName(int item);

// How the printer takes envelopes, 0 to 5 (long edge first at the left, centre, right; short edge first at
// the left, centre, right), and where the envelope page then lies on the printer's page (device pixels).
struct TEnvelopePlacement {
    bool landscape = false;
    int32_t x = 0, y = 0;
};
// pageW and pageH: the printer's physical page; w and h: the envelope page. Halves are truncated toward zero.
TEnvelopePlacement PlaceEnvelope(int method, bool faceUp, int32_t pageW, int32_t pageH, int32_t w, int32_t h);

// Whether the envelope's sheet is turned: always for the short-edge methods (3 to 5); for the others when the
// envelope page (its width in tenths of a millimetre) is wider than the paper's short side, which would cut it.
bool EnvelopeSheetLandscape(int method, int32_t envelopeWidth, int32_t paperShortSide);

// Page indexes in print order: collated, every round over the pages; otherwise each page `copies` times.
std::vector<int32_t> EnvelopeCopyOrder(int32_t firstPage, int32_t lastPage, int32_t copies, bool collate);

// The envelope pages the caret stands among: a page of the caret's paragraph (or of the selection's
// paragraphs) that holds paragraphs in the envelope styles. -1 when the caret is not in the main text or the
// page has no envelope text.
int32_t EnvelopePageAtCaret(TDoc& doc);
// The pages "Print envelope(s) selected in the document" prints: with one selected range, from the page of its
// first paragraph's first line to that of its last paragraph's last line; otherwise the caret's page. False when
// they are not known.
bool SelectedEnvelopePages(TDoc& doc, int32_t& firstPage, int32_t& lastPage);

// The envelope print job over pages first to last of the document: its print dialog, copies and collation,
// each page on a sheet set up for its size and placed by the feed method. A cancelled dialog prints nothing;
// a dialog without a printer context says kCannotInitPrinter. False when nothing was printed.
struct TEnvelopeFeed {
    int method = 5;
    bool faceUp = false;
};
bool PrintEnvelopes(TDoc& doc, int32_t firstPage, int32_t lastPage, const TEnvelopeFeed& feed);

// The print job's document name.
extern const char kEnvelopeJobName[];

struct HWND__;
// The hook of the envelope job's print dialog ("PRINTENVDLG"): copies start at 1, and OK takes the printer list's
// text into the std::wstring that the dialog record's lCustData points to.
uintptr_t __stdcall EnvelopePrintDialogHook(HWND__* dialog, unsigned message, uintptr_t wParam, intptr_t lParam);
