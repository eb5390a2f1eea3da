// Names compare as the user reads them (the comparison locale, no case); the internal name is checked too
// because documents store styles by it, and two styles of one internal name could not be told apart there.
#include "dialogs/styles/StyleEditorChecks.h"

#include "document/styles/Style.h"
#include "document/styles/StyleList.h"
#include "foundation/List.h"
#include "foundation/numbers/Format.h"
#include "foundation/strings/CompareLocale.h"

// Both names are tested at each n because a style's internal name can differ from the one shown.
// With "Style 1" taken as a display name and "Style 2" only as an internal name, the result is
// "Style 3".
std::string NewStyleName(const TStyleList& styles) {
    for (int n = 1;; ++n) {
        const std::string name = "Style " + std::to_string(n);
        if (styles.IndexOfName(name) < 0 && styles.IndexOfDisplayName(name) < 0) return name;
    }
}

// The checks run in a fixed order, so the user sees one message at a time: blank, too long,
// display name taken, internal name taken. A name of size 255 passes and 256 is refused.
std::string CheckStyleName(const TStyleList& styles, int32_t index, const TStyle& edited) {
    const std::string& name = edited.DisplayName;
    if (name.empty()) return "Style name cannot be blank.";
    if (name.size() > static_cast<size_t>(kMaxStyleNameLength))
        return Format("Style name cannot be longer than %d characters.", {kMaxStyleNameLength});
    // Skipping index keeps a style from clashing with itself when its name is unchanged; -1
    // matches no place, so a new style is compared with every one.
    for (int i = 0; i < styles.Count(); ++i)
        if (i != index && SameTextLoc(styles.GetStyle(i)->DisplayName, name))
            return Format("Style \"%s\" is already present in the style list.", {name});
    // Reached only when no other display name matches, so the message adds the other style's
    // display name in brackets to point at it, as in "Body(Text)".
    for (int i = 0; i < styles.Count(); ++i)
        if (i != index && SameTextLoc(styles.GetStyle(i)->Name, edited.Name))
            return Format("Style \"%s\" is already present in the style list.",
                          {name + "(" + styles.GetStyle(i)->DisplayName + ")"});
    return {};
}

// A base that is the style itself or one of its descendants would close a loop. If 1 is based on 0
// and 2 on 1, giving style 1 the base 2 is refused. A style not yet in the list has no
// descendants, so a negative index accepts any base.
std::string CheckBaseStyle(const TStyleList& styles, int32_t index, const TStyle& edited, int32_t base) {
    if (base < 0 || index < 0) return {};
    bool derived = base == index;
    if (!derived) {
        TList descendants;
        styles.GetDerivedStyles(index, descendants, true);
        for (int i = 0; i < descendants.Count() && !derived; ++i) derived = descendants.IntAt(i) == base;
    }
    if (!derived) return {};
    return Format("Style \"%s\" is derived from style \"%s\" and cannot be specified as base style for style \"%s\".",
                  {styles.DisplayNameOf(base), edited.DisplayName, edited.DisplayName});
}

std::string CheckChosenStyleName(const TStyleList& styles, const std::string& name) {
    if (name.empty() || styles.IndexOfDisplayName(name) >= 0) return {};
    return Format("The \"%s\" style is not present in the active document.\r\rPlease choose a style from the list, "
                  "or clear the \"Style\" box.",
                  {name});
}
