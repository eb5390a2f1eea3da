// The style is imported on a copy of the document's list, so a list that cannot take it is left as it was, and
// the copy is installed through the style-list change of the style commands, which records the exchange.
#include "editing/sections/BuiltInStyleImport.h"

#include <memory>

#include "document/Doc.h"
#include "document/styles/Style.h"
#include "document/styles/StyleList.h"
#include "document/styles/StyleManager.h"
#include "editing/undo/StyleRecords.h"

int32_t EnsureBuiltInStyle(TDoc& doc, int32_t builtInId, TImportedStyleAdjust adjust) {
    TStyleList& styles = doc.GetStyles();
    const int present = styles.IndexOfId(builtInId);
    if (present >= 0) return present;
    // A template's style sheet would be asked first; no template document is opened yet, so the built-in
    // sheet answers.
    const TStyleList& sheet = StyleManager().DefaultStyleSheet();
    const int source = sheet.IndexOfId(builtInId);
    if (source < 0) return -1;
    auto working = std::make_unique<TStyleList>(&doc);
    working->AssignStyles(styles);
    TImportStylesInfo info(&sheet);
    info.Requested.Add(TList::FromInt(source));
    if (!working->ImportStyles(info, false)) return -1;
    const int added = working->IndexOfId(builtInId);
    if (added < 0) return -1;
    if (adjust) adjust(doc, *working->GetStyle(added));
    auto* change = new TFormatStyleListInfo;
    change->NewStyles = working.release();
    doc.ApplyStyleListChange(nullptr, nullptr, change);
    return doc.GetStyles().IndexOfId(builtInId);
}
