// The stated invariants of a whole document for the tests: the document object, then each paragraph's content
// and line chain, the broken one named with its paragraph. Empty when all hold.
#pragma once
#include <string>

#include "document/Doc.h"
#include "document/DocInvariants.h"
#include "document/paragraphs/Par.h"
#include "document/paragraphs/ParInvariants.h"

namespace doctest {

inline std::string BrokenDocumentInvariants(const TDoc& doc) {
    if (const char* broken = BrokenDocInvariant(doc)) return broken;
    for (int i = 0; i < doc.Pars.Count(); ++i) {
        const auto& par = *static_cast<const TPar*>(doc.Pars[i]);
        const char* broken = BrokenParInvariant(par);
        if (!broken) broken = BrokenLineChainInvariant(par);
        if (broken) return "paragraph " + std::to_string(i) + ": " + broken;
    }
    return {};
}

}  // namespace doctest
