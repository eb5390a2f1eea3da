// Symbols, page numbering, envelopes and hyphenation: document commands of the dispatcher and the queries that
// go with them.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/Seam.h"

class TDoc;
struct THyphenationOptions;
struct TPageNumberingRec;

// ---- symbols (Symbols.cpp): code 46, *A0 the UTF-16 code, *A1 a const char* font name as UTF-8, so that a
// name the ANSI code page cannot hold is the font of that exact name (nil or empty: the typing font), *A2 1 when typed
// through the keyboard layout.
void InsertSymbol(TDoc& doc, int32_t character, const std::string& fontName, uint8_t keyboard);

// ---- page numbering (PageNumbering.cpp): code 47, A0 -> the block, written into every section of the range.
void SetPageNumbering(TDoc& doc, const TPageNumberingRec& block);

// ---- envelopes (Envelope.cpp)
// Sizes in twips, positions as fractions of the page in 1/10000.
struct TEnvelopeSettings {
    int32_t Width = 13680, Height = 5940;   // a No. 10 envelope
    int32_t AddressLeft = 4500, AddressTop = 4500;
    int32_t ReturnLeft = 300, ReturnTop = 500;
};
// What the envelope asks of the options. Null entries: the defaults above, no stored template. Templates are
// read with the RTF reader the list gallery uses.
struct TEnvelopeServices {
    void (*settings)(TEnvelopeSettings& settings) = nullptr;
    std::string (*storedTemplate)() = nullptr;
    void (*storeTemplate)(const std::string& rtf) = nullptr;
};
// Code 48: *A0 and *A1 const char* address and return address (nil or empty: none), *A2 1 when the envelope
// may take the document's only section.
void MakeEnvelope(TDoc& doc, const std::string& address, const std::string& returnAddress, uint8_t takeOnlySection);
// The pages at the end of the document that show envelope text.
int32_t CountEnvelopePages(TDoc& doc);

// ---- hyphenation (Hyphenation.cpp): code 49, A0 -> the options.
void SetHyphenationOptions(TDoc& doc, const THyphenationOptions& options);
// The word at a line end that manual hyphenation offers, and where it may break.
struct THyphenationOffer {
    int32_t wordStart = 0, wordLength = 0;  // paragraph characters
    int32_t language = 0;
    // The break comes after at least head + 1 characters and leaves at least tail after it: tail is what does not
    // fit on the line with a hyphen.
    int32_t head = 0, tail = 0;
    std::vector<int32_t> points;  // the suggested breaks (characters before the hyphen)
};
// What manual hyphenation asks of the hyphenator and its dialog. Null entries: no word can be broken.
struct THyphenateServices {
    // The breakable word at the end of the line; false when there is none.
    bool (*breakableWord)(TDoc& doc, int32_t parIndex, int32_t lineIndex, THyphenationOffer& offer) = nullptr;
    // The manual hyphenation dialog: the chosen point within the word, -1 to skip it, -2 cancelled.
    int32_t (*ask)(const std::string& word, const THyphenationOffer& offer) = nullptr;
};
// Manual hyphenation of the selection (or the current story); reports the paragraphs passed over. False when
// cancelled.
bool Hyphenate(TDoc& doc, const THyphenationOptions& options);

// Registers codes 46 to 49.
void InstallDocumentCommands();
