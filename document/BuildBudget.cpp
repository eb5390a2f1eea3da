// The budget of a document being built.
#include "document/BuildBudget.h"

#include <algorithm>

#include "foundation/runtime/Errors.h"

namespace {
TBuildBudgetScope* gBudget = nullptr;
}  // namespace

// A load inside a load counts on its own, but can never have more left than the load around it.
TBuildBudgetScope::TBuildBudgetScope(int64_t paragraphs, int64_t characters)
    : paragraphs_(paragraphs), characters_(characters), outer_(gBudget) {
    if (outer_) {
        paragraphs_ = std::min(paragraphs_, std::max<int64_t>(outer_->paragraphs_, 0));
        characters_ = std::min(characters_, std::max<int64_t>(outer_->characters_, 0));
    }
    gBudget = this;
}

TBuildBudgetScope::~TBuildBudgetScope() {
    gBudget = outer_;
}

void ChargeBuiltParagraph() {
    if (!gBudget) return;
    if (--gBudget->paragraphs_ < 0) {
        gBudget->exceeded_ = true;
        Abort();
    }
}

void ChargeBuiltCharacters(int64_t n) {
    if (!gBudget) return;
    gBudget->characters_ -= n;
    if (gBudget->characters_ < 0) {
        gBudget->exceeded_ = true;
        Abort();
    }
}
