// The Word Open XML writer: writes the save frame's range as a package (format id 2).
#pragma once
#include <cstdint>

struct TDocSaveContext;

// 0 written, 2 failed (the old file, when there was one, left as it was).
uint8_t WriteDocx(TDocSaveContext& ctx);
// Registers the writer at id 2 in the save frame's table.
void InstallDocxWriter();

// The phases of the last package written, in seconds, and its size: for the benchmark.
struct TDocxWriteTimes {
    double Build = 0;      // the parts as XML trees, and the body's paragraphs of text straight as markup
    double Serialize = 0;  // the trees as UTF-8 text
    double Zip = 0;        // deflating and writing the archive, the replacement of the file included
    double Release = 0;    // the trees given back
    int64_t Bytes = 0;     // of the package
};
const TDocxWriteTimes& LastDocxWriteTimes();
