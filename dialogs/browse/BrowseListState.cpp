// The pop-up string list's state. A list taller than three quarters of the screen gives up two item rows to
// the scroll buttons; selecting keeps the selection in view; a typed prefix that matches nothing is dropped,
// so the next character starts a new search.
#include "dialogs/browse/BrowseListState.h"

#include <windows.h>

#include <algorithm>

#include "foundation/strings/CompareLocale.h"
#include "foundation/strings/StringList.h"

namespace {

// The length is tested first, so a string shorter than the prefix never matches.
bool BeginsWithText(const std::string& s, const std::string& prefix) {
    return s.size() >= prefix.size() &&
           StrLCompareTextLoc(s.c_str(), prefix.c_str(), static_cast<int>(prefix.size())) == 0;
}

}  // namespace

TBrowseListState::TBrowseListState(const TStringList& strings, int32_t itemHeight, int32_t screenHeight,
                                   const TBrowseListMemory& last)
    : strings_(std::make_unique<TStringList>()) {
    for (int i = 0; i < strings.Count(); ++i) strings_->Add(strings[i]);
    const int32_t count = Count();
    itemHeight = std::max(itemHeight, 1);
    const int32_t room = screenHeight * 3 / 4;
    // The 6 is the border, 3 pixels at the top and 3 at the bottom. On a 1080-pixel screen the
    // room is 810: with 20-pixel rows 40 items need 806 and fit, 41 need 826 and scroll.
    scrolling_ = room < count * itemHeight + 6;
    if (scrolling_) {
        // At least three rows, so that one is left for items after the two button rows. In the
        // example above 40 rows fit, the form is 806 high and 38 rows show items.
        const int32_t allRows = std::max((room - 6) / itemHeight, 3);
        formHeight_ = allRows * itemHeight + 6;
        rows_ = allRows - 2;
    } else {
        rows_ = count;
        formHeight_ = count * itemHeight + 6;
    }
    if (last.top >= 0 && last.top < count && last.top + rows_ <= count && (*strings_)[last.top] == last.topText)
        top_ = last.top;
    if (last.selected >= 0 && last.selected < count && (*strings_)[last.selected] == last.selectedText)
        selected_ = last.selected;
    else
        selected_ = top_;
}

TBrowseListState::~TBrowseListState() = default;

int32_t TBrowseListState::Count() const {
    return strings_->Count();
}

const std::string& TBrowseListState::Text(int32_t index) const {
    return (*strings_)[index];
}

TBrowseListMemory TBrowseListState::Memory() const {
    TBrowseListMemory m;
    // An empty list has no string to remember; the defaults, index 0 with empty texts, are
    // returned.
    if (Count() == 0) return m;
    m.top = top_;
    m.topText = (*strings_)[top_];
    m.selected = selected_;
    m.selectedText = (*strings_)[selected_];
    return m;
}

void TBrowseListState::Select(int32_t index) {
    if (Count() == 0) return;
    index = std::clamp(index, 0, Count() - 1);
    // Selecting the same item again does not move the top, so a view scrolled away from the
    // selection stays put.
    if (index == selected_) return;
    selected_ = index;
    if (selected_ < top_)
        top_ = selected_;
    else if (selected_ >= top_ + rows_)
        top_ = selected_ - rows_ + 1;
    CheckPrefix();
}

void TBrowseListState::Scroll(TBrowseButton button) {
    // The highest top that still fills the page, 0 when everything fits. Paging moves one row less
    // than a page, so a row stays in common: with 100 items and 38 rows, page down goes from 0 to
    // 37, then to 62.
    const int32_t last = std::max(0, Count() - rows_);
    switch (button) {
    case bbFirst: top_ = 0; break;
    case bbPageUp: top_ = std::max(0, top_ - rows_ + 1); break;
    case bbLineUp: top_ = std::max(0, top_ - 1); break;
    case bbLineDown: top_ = std::min(last, top_ + 1); break;
    case bbPageDown: top_ = std::min(last, top_ + rows_ - 1); break;
    case bbLast: top_ = last; break;
    default: break;
    }
}

bool TBrowseListState::ButtonEnabled(TBrowseButton button) const {
    // Relies on the order of the enum: the first three buttons move up, the next three down.
    if (button <= bbLineUp) return top_ > 0;
    if (button <= bbLast) return top_ + rows_ < Count();
    return false;
}

TBrowseKeyResult TBrowseListState::Key(uint16_t virtualKey) {
    const int32_t last = Count() - 1;
    switch (virtualKey) {
    case VK_RETURN: return bkChoose;
    case VK_ESCAPE: return bkClose;
    case VK_PRIOR: Select(std::max(0, selected_ - rows_ + 1)); return bkHandled;
    case VK_NEXT: Select(std::min(last, selected_ + rows_ - 1)); return bkHandled;
    case VK_END: Select(last); return bkHandled;
    case VK_HOME: Select(0); return bkHandled;
    case VK_UP: Select(std::max(0, selected_ - 1)); return bkHandled;
    case VK_DOWN: Select(std::min(last, selected_ + 1)); return bkHandled;
    default: return bkNone;
    }
}

bool TBrowseListState::Type(char c) {
    if (static_cast<unsigned char>(c) <= 31) return true;
    prefix_ += c;
    const int found = FindByPrefix(*strings_, prefix_, false);
    if (found < 0) {
        prefix_.clear();
        return false;
    }
    // The selection stays while it still matches the longer prefix, even if the search found
    // another string.
    if (!BeginsWithText((*strings_)[selected_], prefix_)) Select(found);
    return true;
}

void TBrowseListState::CheckPrefix() {
    if (Count() == 0 || !BeginsWithText((*strings_)[selected_], prefix_)) prefix_.clear();
}
