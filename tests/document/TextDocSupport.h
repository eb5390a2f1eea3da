// Documents built from paragraphs in the test notation (DocTestSupport.h), and the positions and texts that
// the word, sentence, text and format tests compare.
#pragma once
#include <initializer_list>
#include <memory>
#include <string>

#include "DocTestSupport.h"
#include "document/Doc.h"
#include "document/paragraphs/Par.h"
#include "document/words/Words.h"
#include "foundation/settings/Options.h"

namespace doctest {

// A headless document whose main story holds the paragraphs; the first one fills paragraph 0.
inline std::unique_ptr<TDoc> DocOf(std::initializer_list<std::string> pars) {
    auto doc = std::make_unique<TDoc>(true);
    bool first = true;
    for (const std::string& notation : pars) {
        TPar* par = first ? doc->GetPar(0) : new TPar(doc.get());
        Append(*par, notation);
        if (!first) doc->AppendPar(par);
        first = false;
    }
    return doc;
}

inline TDocPosRec At(int32_t par, int32_t chr) {
    TDocPosRec pos{};
    SetDocPos(par, chr, pos);
    return pos;
}

inline std::string TextOf(TDoc& doc, const TWordRec& word) {
    std::string text;
    doc.GetPlainText(word, text);
    return text;
}

inline std::string TextOf(TDoc& doc, const TDocRangeRec& range) {
    std::string text;
    doc.GetRangeTextInPar(range, text);
    return text;
}

// Sets the options' flags for a scope.
class TOptionFlagsScope {
public:
    explicit TOptionFlagsScope(uint32_t flags) : old_(Options().optionFlags) { Options().optionFlags = flags; }
    ~TOptionFlagsScope() { Options().optionFlags = old_; }
    TOptionFlagsScope(const TOptionFlagsScope&) = delete;
    TOptionFlagsScope& operator=(const TOptionFlagsScope&) = delete;

private:
    uint32_t old_;
};

}  // namespace doctest
