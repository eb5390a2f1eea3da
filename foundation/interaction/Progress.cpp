// The installed progress display and the scope that reports to it.
#include "foundation/interaction/Progress.h"

std::string AbbreviateProgressPath(const std::string& path) {
    return Answers<TProgressServices>().abbreviatePath ? Answers<TProgressServices>().abbreviatePath(path) : path;
}

// The display is read at each step, not kept: the scope then never calls an entry removed meanwhile.
TProgressScope::TProgressScope(int64_t maximum, const std::string& message, bool show) : shown_(show) {
    if (shown_ && Answers<TProgressServices>().beginProgress)
        Answers<TProgressServices>().beginProgress(maximum, message);
}

TProgressScope::~TProgressScope() {
    if (shown_ && Answers<TProgressServices>().endProgress) Answers<TProgressServices>().endProgress();
}

void TProgressScope::Position(int64_t position) {
    if (shown_ && Answers<TProgressServices>().setProgressPosition)
        Answers<TProgressServices>().setProgressPosition(position);
}
