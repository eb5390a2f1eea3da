#include "app/TableTemplateSeams.h"

#include <string>

#include "document/Doc.h"
#include "document/tables/QuickTables.h"
#include "formats/DocFormat.h"
#include "formats/DocOpen.h"
#include "foundation/Seam.h"

namespace {

// The file written by the table properties' "Default..." is read as any document is, its format detected.
bool OpenTableTemplate(TDoc& doc, const std::string& path) {
    TDocOpeningOptions options;
    options.FormatId = kFormatDetect;
    options.FileName = path;
    return doc.Open(options);
}

}  // namespace

void InstallTableTemplateSeams() {
    Install<TQuickTableServices>({OpenTableTemplate});
}

void RemoveTableTemplateSeams() {
    if (Answers<TQuickTableServices>().openDocument == OpenTableTemplate) Install<TQuickTableServices>({});
}
