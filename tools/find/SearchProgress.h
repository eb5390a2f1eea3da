// The status bar's progress while Replace All or Find & Select All walks a scope of more than 100 paragraphs.
#pragma once
#include <cstdint>
#include <memory>

class TProgressScope;

extern const char* const kSearchProgressMessage;
// Spans of at most this many paragraphs are searched without progress.
constexpr int32_t kSearchProgressMinParagraphs = 100;

class TSearchProgress {
public:
    // The span firstPar..lastPar walked from startPar in the direction; nothing is shown for a short span.
    TSearchProgress(int32_t firstPar, int32_t lastPar, int32_t startPar, bool backward);
    ~TSearchProgress();
    TSearchProgress(const TSearchProgress&) = delete;
    TSearchProgress& operator=(const TSearchProgress&) = delete;

    bool Shown() const { return scope_ != nullptr; }
    // The walk entered paragraph par (for a walk's progress callback, context being this progress).
    void Reached(int32_t par);
    static void ReachedOf(void* context, int32_t par) { static_cast<TSearchProgress*>(context)->Reached(par); }

private:
    std::unique_ptr<TProgressScope> scope_;
    int32_t firstPar_, lastPar_, startPar_;
    bool backward_;
    int64_t maximum_ = 0;
    int64_t shown_ = -1;  // the last position reported: the bar moves in steps of a hundredth
};
