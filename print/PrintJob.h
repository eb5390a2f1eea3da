// The print command on one document: preparation, the print dialog's answers, the page list, the sheet
// layout, the output, and the clean-up that puts the document and the window back however the job ends.
#pragma once
#include <cstdint>
#include <string>

#include "print/PageRanges.h"

class TDoc;
class TPrintSink;
struct HDC__;

// What the print dialog (or PrintTo) answered.
struct TPrintRequest {
    HDC__* dc = nullptr;  // the printer's context; the job deletes it
    std::wstring printer;
    int32_t copies = 1;
    bool collate = true;
    std::string pages;    // the typed pages; empty: every page but attached envelopes
    TPageFilter filter = TPageFilter::all;
    bool reverse = false;
    bool twoSided = false;
    bool booklet = false;
    int32_t bookletSize = 2147483647;
    int32_t layoutIndex = 0;
};

// Stand-ins for the system in tests; the program installs none.
struct TPrintTestHooks {
    // The dialog's answers; false: cancelled.
    bool (*runDialog)(TDoc& doc, TPrintRequest& request) = nullptr;
    // The output instead of the printer's context (the test keeps it).
    TPrintSink* (*sinkFor)(TDoc& doc, const TPrintRequest& request) = nullptr;
};

void PrintDocument(TDoc& doc);

// The texts the job shows.
extern const char kCannotInitPrinter[];
extern const char kPageRangeInvalid[];
extern const char kPrintingFailed[];
extern const char kLandscapeBooklet[];
