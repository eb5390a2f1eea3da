// The default style sheet: Normal, the headings, header and footer, the table-of-contents and index styles
// and the note texts, as new documents receive them.
#include "document/fonts/FontManager.h"
#include "document/styles/Style.h"
#include "document/styles/StyleManager.h"

namespace {

constexpr int32_t kSelf = -2;  // next style: the style's own index

// Appends a style of a built-in name; base and next as given (kSelf: its own index).
TStyle& AddBuiltIn(TStyleList& list, int32_t id, int32_t base, int32_t next) {
    auto* style = new TStyle(&list);
    style->Name = BuiltInStyleName(id);
    style->Base = base;
    const int index = list.AddStyle(style);
    style->Next = next == kSelf ? index : next;
    return *style;
}

}  // namespace

// The order is that of the sheet as documents receive it: a document's style 0 is always Normal.
TStyleManager::TStyleManager() {
    TStyleList& sheet = defaultSheet_;
    TStyle& normal = AddBuiltIn(sheet, bsNormal, -1, bsNormal);
    normal.CharFormat[cpFont] = FontManager().ArialFont();
    normal.CharFormat[cpSize] = 20;

    for (int level = 0; level < 9; ++level) {
        TStyle& heading = AddBuiltIn(sheet, bsHeading1 + level, bsNormal, bsNormal);
        heading.ParFormat.OutlineLevel = static_cast<int8_t>(level);
        heading.ParFormat.ListLevel = static_cast<int8_t>(level);
    }
    AddBuiltIn(sheet, bsHeader, bsNormal, kSelf);
    AddBuiltIn(sheet, bsFooter, bsNormal, kSelf);

    TStyle& tocTitle = AddBuiltIn(sheet, bsTocTitle, -1, -1);
    tocTitle.CharFormat[cpSize] = 24;
    tocTitle.CharFormat[cpBold] = 1;
    tocTitle.ParFormat.Alignment = 1;
    tocTitle.ParFormat.KeepWithNext = 1;
    tocTitle.ParFormat.SpaceBefore = 120;

    for (int level = 0; level < 9; ++level) {
        TStyle& toc = AddBuiltIn(sheet, bsToc1 + level, -1, -1);
        toc.ParFormat.LeftIndent = static_cast<int16_t>(240 * level);
    }
    for (int level = 0; level < 9; ++level) {
        TStyle& index = AddBuiltIn(sheet, bsIndex1 + level, bsNormal, kSelf);
        index.ParFormat.FirstIndent = -240;
        index.ParFormat.LeftIndent = static_cast<int16_t>(480 + 240 * level);
        index.ParFormat.WidowControl = 1;
    }
    TStyle& indexHeading = AddBuiltIn(sheet, bsIndexHeading, bsNormal, kSelf);
    indexHeading.ParFormat.Alignment = 1;
    indexHeading.ParFormat.KeepWithNext = 1;
    indexHeading.ParFormat.SpaceBefore = 144;
    indexHeading.ParFormat.SpaceAfter = 72;
    indexHeading.CharFormat[cpBold] = 1;

    for (int32_t id : {bsFootnoteText, bsEndnoteText}) AddBuiltIn(sheet, id, bsNormal, kSelf).CharFormat[cpSize] = 20;

    IdentifyBuiltInStyles(sheet);
}
