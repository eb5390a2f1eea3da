// The printer end of a print job: the job and its pages on a device context, and each document page
// recorded as a metafile and played into its slot of the sheet side, scaled to fit.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "print/SheetOutput.h"

class TDoc;
struct HDC__;

class TPrinterSink : public TPrintSink {
public:
    // columns x rows slots a side; shrink (at most 1) keeps the margins inside the printable area.
    TPrinterSink(HDC__* dc, TDoc& doc, std::wstring jobName, int32_t columns, int32_t rows, double shrink = 1.0);
    // The layout's sheet for several pages a side; a landscape page there is turned unless all pages are.
    bool sheetLandscape = false;
    bool allLandscape = true;
    // The printer's device mode: each sheet side is set to the orientation and paper its page needs.
    std::vector<uint8_t> devMode;
    int32_t paperCode = 0;  // a paper chosen in the dialog; 0: the document's own page size
    bool StartJob() override;
    void EndJob() override;
    void PrepareSheet(int32_t page) override;
    void AbortJob() override;
    bool StartPage() override;
    bool EndPage() override;
    void PaintPage(int32_t page, int32_t slot) override;
    void DrawCutLines() override;

private:
    HDC__* dc_;
    TDoc& doc_;
    std::wstring jobName_;
    int32_t columns_, rows_;
    double shrink_;
    bool sheetSet_ = false;
};

// Draws document page `page` into the rectangle (device units of dc) as the printer would.
void PlayPageInto(TDoc& doc, int32_t page, HDC__* dc, int32_t left, int32_t top, int32_t right, int32_t bottom);
// The same, the page turned by 90 degrees counter-clockwise (its top edge on the left) into the width x height
// box at (left, top); width and height are the turned page's.
void PlayTurnedPageInto(TDoc& doc, int32_t page, HDC__* dc, int32_t left, int32_t top, int32_t width,
                        int32_t height);
