// The global options record: only the options the foundation reads so far.
#pragma once
#include <cstdint>

struct TOptions {
    bool showFullPaths = false;     // path displays show whole paths, not only file names
    int32_t recentFilesCount = 10;  // the length of the recent-documents list
};

TOptions& Options();
