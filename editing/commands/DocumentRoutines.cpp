// The dispatcher routines of symbols, page numbering, envelopes and hyphenation options.
#include <string>

#include "document/Doc.h"
#include "document/sections/Section.h"
#include "editing/EditOperationArgs.h"
#include "editing/EditRoutines.h"
#include "editing/commands/DocumentCommands.h"

namespace {

std::string Text(const char* text) {
    return text ? std::string(text) : std::string();
}

intptr_t InsertSymbolRoutine(TDoc& doc, const TInsertSymbolArgs& args) {
    InsertSymbol(doc, args.character, Text(args.fontName), args.keyboard);
    return 0;
}

intptr_t PageNumbersRoutine(TDoc& doc, const TPageNumbersArgs& args) {
    if (args.numbering) SetPageNumbering(doc, *args.numbering);
    return 0;
}

intptr_t EnvelopeRoutine(TDoc& doc, const TEnvelopeArgs& args) {
    MakeEnvelope(doc, Text(args.address), Text(args.returnAddress), args.takeOnlySection);
    return 0;
}

}  // namespace

void InstallHyphenationRoutine();

void InstallDocumentCommands() {
    RegisterEditRoutine<TInsertSymbolArgs, InsertSymbolRoutine>();
    RegisterEditRoutine<TPageNumbersArgs, PageNumbersRoutine>();
    RegisterEditRoutine<TEnvelopeArgs, EnvelopeRoutine>();
    InstallHyphenationRoutine();
}
