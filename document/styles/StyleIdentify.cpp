// Identifying built-in styles by name against the built-in name tables.
#include <string>

#include "document/styles/Style.h"
#include "document/styles/StyleManager.h"
#include "foundation/strings/CompareLocale.h"

namespace {

// The first entry of a table equal to the name, ignoring case; -1.
int FindInTable(const std::string& name, const char* (*table)(int32_t)) {
    for (int32_t id = 0; id < kBuiltInStyleCount; ++id)
        if (SameTextLoc(table(id), name)) return id;
    return -1;
}

}  // namespace

// Names are matched without regard to case, so "heading 1" as written by other word processors is Heading 1;
// the style then carries the table's spelling.
void TStyleManager::IdentifyBuiltInStyles(TStyleList& list) const {
    if (Suspended()) return;
    for (int i = 0; i < list.Count(); ++i) {
        TStyle& style = *list.GetStyle(i);
        style.BuiltInId = FindInTable(style.Name, BuiltInStyleDisplayName);
        if (style.BuiltInId < 0) style.BuiltInId = FindInTable(style.Name, BuiltInStyleName);
        if (style.BuiltInId < 0) {
            style.DisplayName = style.Name;
            continue;
        }
        style.NameCodePage = kNoCodePage;
        style.Name = BuiltInStyleName(style.BuiltInId);
        style.DisplayName = BuiltInStyleDisplayName(style.BuiltInId);
        if (style.IsHeading()) style.ParFormat.OutlineLevel = static_cast<int8_t>(style.BuiltInId - bsHeading1);
    }
}
