// The stated invariants of a laid-out document for the layout tests: the document and its paragraphs, each page's
// box tree and each paragraph's placed lines, the broken one named with its page or paragraph. Empty when all
// hold.
#pragma once
#include <string>

#include "document/InvariantTestSupport.h"
#include "layout/boxes/Box.h"
#include "layout/boxes/BoxInvariants.h"

namespace layouttest {

inline std::string BrokenLayoutInvariants(const TDoc& doc) {
    std::string broken = doctest::BrokenDocumentInvariants(doc);
    if (!broken.empty()) return broken;
    for (int i = 0; i < doc.Pars.Count(); ++i) {
        if (const char* b = BrokenLinePlacementInvariant(*static_cast<const TPar*>(doc.Pars[i])))
            return "paragraph " + std::to_string(i) + ": " + b;
    }
    for (int p = 0; p < doc.GetPageCount(); ++p) {
        const TPage* page = doc.GetPage(p);
        if (!page) return "page " + std::to_string(p) + ": nil";
        if (const char* b = BrokenBoxInvariant(*page)) return "page " + std::to_string(p) + ": " + b;
    }
    return {};
}

}  // namespace layouttest
