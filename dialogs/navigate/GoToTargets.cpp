/*
 * Turns the number box's text and the caret's place among the counted objects into a destination
 * and into button states, without touching a document. Indexes are 0-based and typed numbers
 * 1-based; current is -1 when no object goes with the caret. GoToTargetOf decides one move or its
 * refusal, and GoToButtonStates shares its reading of an empty box as a step to the next object.
 */
#include "dialogs/navigate/GoToTargets.h"

#include <algorithm>

#include "document/Doc.h"
#include "foundation/interaction/InterfaceText.h"
#include "foundation/numbers/Format.h"

namespace {

struct TKindTexts {
    const char* item;
    const char* prompt;
};

// Indexed by kind, so the rows must stay in the order of the gk constants.
constexpr TKindTexts kKinds[kGoToKindCount] = {
    {"Page", "&Enter page number:"},         {"Section", "&Enter section number:"},
    {"Paragraph", "&Enter paragraph number:"}, {"Line", "&Enter line number:"},
    {"Bookmark", "&Choose bookmark:"},       {"Footnote", "&Enter footnote number:"},
    {"Endnote", "&Enter endnote number:"},   {"Table", "&Enter table number:"},
};

// A whole number of digits only, at most nine of them (larger is no page, line or note anyone has); -1 otherwise.
int64_t DigitsValue(const std::string& text) {
    if (text.empty() || text.size() > 9) return -1;
    int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

}  // namespace

const char* GoToKindItem(int32_t kind) {
    return kind >= 0 && kind < kGoToKindCount ? kKinds[kind].item : "";
}

const char* GoToKindPrompt(int32_t kind) {
    return kind >= 0 && kind < kGoToKindCount ? kKinds[kind].prompt : "";
}

std::vector<int32_t> GoToKindsIn(uint8_t viewMode) {
    std::vector<int32_t> kinds;
    for (int32_t kind = 0; kind < kGoToKindCount; ++kind)
        if (kind != gkPage || viewMode == vmPageLayout) kinds.push_back(kind);
    return kinds;
}

// A relative number is only kept within the objects, so "+20" on page 3 of 10 is page 10, not a refusal; an
// absolute one names an object that must exist.
TGoToTarget GoToTargetOf(const std::string& typed, int32_t current, int32_t count) {
    TGoToTarget target;
    // Only one sign is taken off: a lone "+" or "+-5" leaves text that DigitsValue refuses.
    const char sign = !typed.empty() && (typed[0] == '+' || typed[0] == '-') ? typed[0] : 0;
    const int64_t n = typed.empty() ? 0 : DigitsValue(sign ? typed.substr(1) : typed);
    if (n < 0) {
        target.refusal = txt::kNumberInvalid;
        return target;
    }
    int64_t index = n - 1;
    if (typed.empty()) {
        index = static_cast<int64_t>(current) + 1;
    } else if (sign == '-') {
        // From index 2, "-1" gives max(1, 2) - 1 = 1, and "-9" stops at index 0.
        index = std::max<int64_t>(1, current - n + 1) - 1;
    } else if (sign == '+') {
        // From -1, "+1" gives 0, the first object; with a count of 0 the result is -1, which is
        // refused.
        index = std::min<int64_t>(count, current + n + 1) - 1;
    }
    // Refuses "0", an absolute number above count, and an empty box at the last object.
    target.valid = index >= 0 && index < count;
    if (target.valid) {
        target.index = static_cast<int32_t>(index);
    } else {
        const std::string least = "1", greatest = std::to_string(std::max(count, 1));
        target.refusal = Format(txt::kNumberRange, {least, greatest});
    }
    return target;
}

TGoToButtons GoToButtonStates(int32_t kind, const std::string& typed, int32_t current, int32_t count) {
    TGoToButtons buttons;
    if (kind == gkBookmark) {
        buttons.goCaption = "&Go";
        buttons.goEnabled = count > 0;
        return buttons;
    }
    // PrevBtnClick ignores the typed number, so Previous is offered only while the box is empty.
    buttons.previousEnabled = current >= 1 && typed.empty();
    const bool noneOfThem = (kind == gkFootnote || kind == gkEndnote || kind == gkTable) && count == 0;
    if (!typed.empty() && !noneOfThem) {
        buttons.goCaption = "&Go";
        buttons.goEnabled = true;
    } else {
        buttons.goCaption = "&Next";
        // With three notes and the caret in none, -1 < 2 leaves Next enabled and leads to the
        // first note; at index 2 it is off.
        buttons.goEnabled = !noneOfThem && current < count - 1;
    }
    return buttons;
}
