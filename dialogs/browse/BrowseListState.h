// What the pop-up string list does without its window: its rows and whether it scrolls, the top and
// selected items with the memory of the last list, the scroll buttons, the keys and the type-ahead search.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

class TStringList;

// The six scroll buttons, left to right over the two rows.
enum TBrowseButton : uint8_t { bbFirst, bbPageUp, bbLineUp, bbLineDown, bbPageDown, bbLast, bbNone };

// The top and selected items of the last list shown, with their strings.
struct TBrowseListMemory {
    int32_t top = 0;
    std::string topText;
    int32_t selected = 0;
    std::string selectedText;
};

enum TBrowseKeyResult : uint8_t { bkNone, bkHandled, bkChoose, bkClose };

class TBrowseListState {
public:
    // itemHeight is the tallest string's height + 6; the list scrolls when it is taller than three quarters
    // of the screen. The last list's top and selection are taken back where their strings are unchanged.
    TBrowseListState(const TStringList& strings, int32_t itemHeight, int32_t screenHeight,
                     const TBrowseListMemory& last);
    ~TBrowseListState();
    TBrowseListState(const TBrowseListState&) = delete;
    TBrowseListState& operator=(const TBrowseListState&) = delete;

    int32_t Count() const;
    bool Scrolling() const { return scrolling_; }
    int32_t Rows() const { return rows_; }  // visible item rows
    int32_t FormHeight() const { return formHeight_; }
    int32_t Top() const { return top_; }
    int32_t Selected() const { return selected_; }
    const std::string& Prefix() const { return prefix_; }
    const std::string& Text(int32_t index) const;

    void Select(int32_t index);
    void Scroll(TBrowseButton button);
    bool ButtonEnabled(TBrowseButton button) const;
    TBrowseKeyResult Key(uint16_t virtualKey);
    // A typed character: false when no string begins with the prefix (the caller beeps; the search starts afresh).
    bool Type(char c);
    // The typed prefix still begins the selected string, else it is dropped (before the caret is placed).
    void CheckPrefix();
    // What the next list takes back.
    TBrowseListMemory Memory() const;

private:
    std::unique_ptr<TStringList> strings_;
    bool scrolling_ = false;
    int32_t rows_ = 0;
    int32_t formHeight_ = 0;
    int32_t top_ = 0;
    int32_t selected_ = 0;
    std::string prefix_;
};
