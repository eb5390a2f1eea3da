// Progress of a long search: the paragraphs walked since the start, in the walk's direction.
#include "tools/find/SearchProgress.h"

#include <algorithm>
#include <cstdlib>

#include "foundation/interaction/Progress.h"

const char* const kSearchProgressMessage = "Searching... Press Esc to cancel.";

TSearchProgress::TSearchProgress(int32_t firstPar, int32_t lastPar, int32_t startPar, bool backward)
    : firstPar_(firstPar), lastPar_(lastPar), startPar_(startPar), backward_(backward) {
    const int64_t paragraphs = static_cast<int64_t>(lastPar) - firstPar + 1;
    if (paragraphs <= kSearchProgressMinParagraphs) return;
    maximum_ = paragraphs + 1;
    scope_ = std::make_unique<TProgressScope>(maximum_, kSearchProgressMessage);
}

TSearchProgress::~TSearchProgress() = default;

void TSearchProgress::Reached(int32_t par) {
    if (!scope_) return;
    const int32_t at = std::clamp(par, firstPar_, lastPar_);
    // A pass that began mid-span and went on from the other end counts on from where it began.
    const int64_t span = static_cast<int64_t>(lastPar_) - firstPar_ + 1;
    int64_t walked = backward_ ? static_cast<int64_t>(startPar_) - at : static_cast<int64_t>(at) - startPar_;
    if (walked < 0) walked += span;
    const int64_t step = std::max<int64_t>(1, maximum_ / 100);
    if (shown_ >= 0 && std::llabs(walked - shown_) < step) return;
    shown_ = walked;
    scope_->Position(walked);
}
