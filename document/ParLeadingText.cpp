// The leading text of the paragraph asked about last: walks to a character ask about one paragraph many times in a
// row. The model is used from one thread.
#include "document/ParLeadingText.h"

#include "document/paragraphs/ContentStream.h"
#include "document/paragraphs/Par.h"

namespace {

struct TLeadingText {
    const TPar* par = nullptr;
    int32_t bytes = 0;
};

TLeadingText gLeading;

}  // namespace

int32_t LeadingTextBytes(const TPar& par) {
    if (!(par.Flags & pfNormalized)) return 0;
    if (gLeading.par != &par) gLeading = {&par, TextRunLength(par.Content.Data(), par.Content.Length())};
    return gLeading.bytes;
}

void ForgetLeadingText(const TPar* par) {
    if (gLeading.par == par) gLeading = {};
}
