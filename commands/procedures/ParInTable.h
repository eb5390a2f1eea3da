// A paragraph index of the document that names a paragraph in a table.
#pragma once
#include <cstdint>

class TDoc;

bool ParInTable(TDoc& doc, int32_t par);
