// The installed progress display and the scope that reports to it.
#include "foundation/Progress.h"

namespace {

TProgressServices gServices;

}  // namespace

TProgressServices SetProgressServices(const TProgressServices& services) {
    const TProgressServices old = gServices;
    gServices = services;
    return old;
}

const TProgressServices& ProgressServices() {
    return gServices;
}

std::string AbbreviateProgressPath(const std::string& path) {
    return gServices.abbreviatePath ? gServices.abbreviatePath(path) : path;
}

// The display is read at each step, not kept: the scope then never calls an entry removed meanwhile.
TProgressScope::TProgressScope(int64_t maximum, const std::string& message, bool show) : shown_(show) {
    if (shown_ && gServices.beginProgress) gServices.beginProgress(maximum, message);
}

TProgressScope::~TProgressScope() {
    if (shown_ && gServices.endProgress) gServices.endProgress();
}

void TProgressScope::Position(int64_t position) {
    if (shown_ && gServices.setProgressPosition) gServices.setProgressPosition(position);
}
