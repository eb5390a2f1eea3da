#include "BenchHelpers.h"

#include <windows.h>

#include "document/Doc.h"
#include "document/Par.h"

double Seconds() {
    static const double frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return static_cast<double>(f.QuadPart);
    }();
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return static_cast<double>(t.QuadPart) / frequency;
}

bool BenchClient(TDoc&, bool, int32_t& width, int32_t& height) {
    width = 840;
    height = 1000;
    return true;
}

double Megabytes(int64_t bytes) {
    return static_cast<double>(bytes) / (1024.0 * 1024.0);
}

long CountWords(const TDoc& doc) {
    long words = 0;
    for (int32_t i = 0; i < doc.GetParCount(); ++i) {
        const TPar* par = doc.GetPar(i);
        bool inWord = false;
        for (int32_t c = 0; c < par->GetCharCount(); ++c) {
            const bool letter = par->GetCharClass(c) > ' ';
            if (letter && !inWord) ++words;
            inWord = letter;
        }
    }
    return words;
}
