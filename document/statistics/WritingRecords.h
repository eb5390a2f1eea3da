// The per-file writing records the document dispatcher keeps: editing seconds, the writing counter and the day
// they were stored, keyed by file name.
#pragma once
#include <cstdint>
#include <string>

#include "foundation/Seam.h"

struct TWritingRecord {
    int32_t Seconds = 0;
    int32_t Counter = 0;
    int32_t DayKey = 0;  // DateToDayKey of the day it was stored
};

// Installed by the document dispatcher, which owns the records; until then the model keeps them for the
// process in a list of its own.
struct TWritingRecordServices {
    // The record of a file name; made when asked to and missing, else nil when missing.
    TWritingRecord* (*recordOf)(const std::string& fileName, bool make) = nullptr;
};

TWritingRecord* WritingRecordOf(const std::string& fileName, bool make);
