/*
 * Tells whether an index names a table paragraph; out-of-range indices give false.
 */
#include "commands/procedures/ParInTable.h"

#include "document/Doc.h"
#include "document/paragraphs/Par.h"

bool ParInTable(TDoc& doc, int32_t par) {
    return par >= 0 && par < doc.GetParCount() && doc.GetPar(par)->Format.InTable > 0;
}
