// The printer end of a print job: the job and its pages on a device context, and each document page
// recorded as a metafile and played into its slot of the sheet side, scaled to fit.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "print/PaperForms.h"
#include "print/SheetOutput.h"
#include "print/TwoSidedPrinting.h"

class TDoc;
struct HDC__;

class TPrinterSink : public TPrintSink {
public:
    // columns x rows slots a side; shrink (at most 1) keeps the margins inside the printable area.
    TPrinterSink(HDC__* dc, TDoc& doc, std::wstring jobName, int32_t columns, int32_t rows, double shrink = 1.0);
    // The layout's sheet for several pages a side; a landscape page there is turned unless all pages are.
    bool sheetLandscape = false;
    bool allLandscape = true;
    // The layout's sheet (twips) for several pages a side.
    int32_t sheetWidth = 0, sheetHeight = 0;
    // The printer's device mode: each sheet side is set to the orientation and paper its page needs.
    std::vector<uint8_t> devMode;
    std::wstring printer;   // for its installed papers and forms
    // A paper chosen in the dialog (twips, portrait, and its printer code); 0 x 0: the document's own page size.
    int32_t paperWidth = 0, paperHeight = 0;
    int16_t paperCode = 0;
    // The printer's two-sided answers and whether the job prints both sides: a duplex printer is told how to
    // turn each sheet, and manual passes print one side at a time.
    TTwoSidedOptions twoSidedOptions;
    bool twoSided = false;
    // The forms the sheets needed, deleted when the sink goes; tests give a store of their own.
    TPaperFormStore* formStore = nullptr;
    bool StartJob() override;
    void EndJob() override;
    void PrepareSheet(int32_t page) override;
    void PrepareJob(int32_t page) override { PrepareSheet(page); }
    void AbortJob() override;
    bool StartPage() override;
    bool EndPage() override;
    void PaintPage(int32_t page, int32_t slot) override;
    void DrawCutLines() override;

    // The grid's area on the current side (device pixels from the printable area's corner), where cut lines run.
    struct TSlotArea {
        int32_t left = 0, top = 0, right = 0, bottom = 0;
    };
    const TSlotArea& SlotArea() const { return slotArea_; }

private:
    bool PaperChosen() const { return paperWidth > 0 && paperHeight > 0; }
    HDC__* dc_;
    TDoc& doc_;
    std::wstring jobName_;
    int32_t columns_, rows_;
    double shrink_;
    bool sheetSet_ = false;
    int32_t lastW_ = 0, lastH_ = 0;
    bool lastLandscape_ = false;
    TSlotArea slotArea_;
    std::unique_ptr<TPaperFormStore> spoolerForms_;
    std::unique_ptr<TPaperForms> forms_;
};

// The dotted cut lines of a side: between booklet spreads, between rows, and the grid's outline when the grid
// does not fill the sheet (a paper chosen, or output shrunk). Each line as x1, y1, x2, y2 (one of them a point).
struct TCutLine {
    int32_t x1, y1, x2, y2;
};
std::vector<TCutLine> SideCutLines(const TPrinterSink::TSlotArea& area, int32_t columns, int32_t rows, bool outline);

// Draws document page `page` into the rectangle (device units of dc) as the printer would.
void PlayPageInto(TDoc& doc, int32_t page, HDC__* dc, int32_t left, int32_t top, int32_t right, int32_t bottom);
// The same, the page turned by 90 degrees counter-clockwise (its top edge on the left) into the width x height
// box at (left, top); width and height are the turned page's.
void PlayTurnedPageInto(TDoc& doc, int32_t page, HDC__* dc, int32_t left, int32_t top, int32_t width,
                        int32_t height);
