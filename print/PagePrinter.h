// The printer end of a print job: the job and its pages on a device context, and each document page
// recorded as a metafile and played into its slot of the sheet side, scaled to fit.
#pragma once
#include <cstdint>
#include <string>

#include "print/SheetOutput.h"

class TDoc;
struct HDC__;

class TPrinterSink : public TPrintSink {
public:
    // columns x rows slots a side; shrink (at most 1) keeps the margins inside the printable area.
    TPrinterSink(HDC__* dc, TDoc& doc, std::wstring jobName, int32_t columns, int32_t rows, double shrink = 1.0);
    bool StartJob() override;
    void EndJob() override;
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
};

// Draws document page `page` into the rectangle (device units of dc) as the printer would.
void PlayPageInto(TDoc& doc, int32_t page, HDC__* dc, int32_t left, int32_t top, int32_t right, int32_t bottom);
