// TStyleManager: the process-wide instance and copying the default styles into a list.
#include "document/styles/StyleManager.h"

#include <memory>

#include "document/styles/Style.h"

namespace {

std::unique_ptr<TStyleManager> gStyleManager;

}  // namespace

TStyleManager& StyleManager() {
    if (!gStyleManager) gStyleManager = std::make_unique<TStyleManager>();
    return *gStyleManager;
}

void FreeStyleManager() {
    gStyleManager.reset();
}

// Replace is off, so the question can never come; a list that has Normal keeps its own.
void TStyleManager::CopyStylesTo(TStyleList& list) const {
    TImportStylesInfo info(&defaultSheet_);
    info.Requested.AddInt(bsNormal);
    list.ImportStyles(info, true);
}
