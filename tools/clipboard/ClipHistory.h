// The clipboard history: the latest clipboard contents, each captured into a temporary file with a one-line
// caption for the Paste button's menu; and the test of whether the clipboard holds something new.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TClipboardManager;

constexpr uint32_t kNothingCaptured = 0x80000000u;
// "Clipboard &History": the bit of the options' flags word (the "Edit" flags) that keeps the history.
constexpr uint32_t kClipboardHistoryOn = 0x800;

class TClipHistoryItem {
public:
    // Captures the format (or its fallback) from the open clipboard; Format is kNothingCaptured when it had none.
    TClipHistoryItem(TClipboardManager& clipboard, uint32_t format);
    ~TClipHistoryItem();  // the temporary file goes
    TClipHistoryItem(const TClipHistoryItem&) = delete;
    TClipHistoryItem& operator=(const TClipHistoryItem&) = delete;

    // The captured bytes: text cut at its first zero, a checked packed DIB, an enhanced metafile's bytes.
    std::string LoadData() const;

    std::string TempFile;
    uint32_t Format = kNothingCaptured;
    std::wstring Caption;
    std::string HtmlText;
    std::string HtmlSourceUrl;
};

// The first line of a clipboard text, trimmed, in double quotes, with "..." when the text is longer than fits;
// empty when the line is.
std::wstring ClipTextCaption(std::wstring text, bool longer);

class TClipHistory {
public:
    // Nothing when the size is 0 or the Derodi Zori collects; otherwise the newest item on top, the oldest
    // dropped beyond the size.
    void Add(TClipboardManager& clipboard, size_t size, bool derodiZoriCollects);
    void Trim(size_t size);
    void Clear() { items.clear(); }
    void MoveToTop(size_t index);

    std::vector<std::unique_ptr<TClipHistoryItem>> items;  // newest first
};

TClipHistory& ClipHistory();

// The history item a paste takes its data from instead of the clipboard, for the duration of one paste; nil
// otherwise. Clearing it frees the handle made for the paste.
TClipHistoryItem* PastingItem();
void SetPastingItem(TClipHistoryItem* item);
// The item's data as the clipboard would hand it over (a global block; an enhanced metafile for that format),
// made on first asking and kept until the paste ends; nil for another format or without data.
void* PastingItemHandle(uint32_t format);

// Reads the best format of the open clipboard and keeps it as the last content seen; true when it differs from
// the content seen before (a dropped file list always counts as new).
bool ClipboardContentChanged(TClipboardManager& clipboard);
