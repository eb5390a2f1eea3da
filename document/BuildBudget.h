// What a document built from a file may grow to: the readers' input is bounded in bytes, but a few bytes can
// stand for many paragraphs or characters (a repeat count, an empty line), so the model counts as it is built.
#pragma once
#include <cstdint>

// Held inside 1.5 GB by the model's cost: an empty paragraph takes about 660 bytes (the paragraph object and the
// smallest blocks of its content and class streams), a character of text about two.
constexpr int64_t kMaxBuiltParagraphs = 2 * 1024 * 1024;
constexpr int64_t kMaxBuiltCharacters = 64 * 1024 * 1024;

// One load's budget, from its start to its end (a load inside a load has its own, at most what is left of the
// outer one's). Past either limit every
// further paragraph or character raises the silent abort, and Exceeded() tells the frame why it stopped.
class TBuildBudgetScope {
public:
    TBuildBudgetScope(int64_t paragraphs = kMaxBuiltParagraphs, int64_t characters = kMaxBuiltCharacters);
    ~TBuildBudgetScope();
    TBuildBudgetScope(const TBuildBudgetScope&) = delete;
    TBuildBudgetScope& operator=(const TBuildBudgetScope&) = delete;
    bool Exceeded() const { return exceeded_; }

private:
    friend void ChargeBuiltParagraph();
    friend void ChargeBuiltCharacters(int64_t n);
    int64_t paragraphs_;
    int64_t characters_;
    bool exceeded_ = false;
    TBuildBudgetScope* outer_;
};

// The model's builders: a new paragraph, n more characters or records. Nothing while no load is counting.
void ChargeBuiltParagraph();
void ChargeBuiltCharacters(int64_t n);
