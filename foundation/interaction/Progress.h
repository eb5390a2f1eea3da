// Progress of long work, shown on the status bar: the one seam the foundation's long operations report to.
#pragma once
#include <cstdint>
#include <string>

#include "foundation/Seam.h"

// What long work asks of the main window, which installs it. Until then no progress is shown and a path in a
// progress message stays whole.
struct TProgressServices {
    // The path shortened to fit a progress message.
    std::string (*abbreviatePath)(const std::string& path) = nullptr;
    void (*beginProgress)(int64_t maximum, const std::string& message) = nullptr;
    void (*setProgressPosition)(int64_t position) = nullptr;
    void (*endProgress)() = nullptr;
};

// The answer with its fallback.
std::string AbbreviateProgressPath(const std::string& path);

// Progress from construction to destruction, so that every begun progress ends on every way out; with show
// false, nothing is reported.
class TProgressScope {
public:
    TProgressScope(int64_t maximum, const std::string& message, bool show = true);
    ~TProgressScope();
    TProgressScope(const TProgressScope&) = delete;
    TProgressScope& operator=(const TProgressScope&) = delete;
    void Position(int64_t position);

private:
    bool shown_;
};
