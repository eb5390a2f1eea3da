// The format criteria of a search or a replacement: a character format, a paragraph format and a style name.
#pragma once
#include <string>

#include "foundation/FormatRec.h"

struct TFindFormat {
    TCharFormatRec charFormat;
    TParFormatRec parFormat;
    std::string styleName;  // empty for none
};

// Every character property undefined, the all-undefined paragraph format and no style.
void ClearFindFormat(TFindFormat& format);
bool IsFindFormatEmpty(const TFindFormat& format);
// Paragraph properties or a style are set: an empty "Find what" then finds whole paragraphs.
bool HasParagraphCriteria(const TFindFormat& format);
