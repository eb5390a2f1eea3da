// The counting string list of hot-key lines.
#include "commands/hotkeys/HotKeyLines.h"

// Raises version_ before handing each change to TStringList, so code that kept an earlier number
// can tell that the lines may have changed since.
int THotKeyLines::Add(const std::string& s) {
    ++version_;
    return TStringList::Add(s);
}

void THotKeyLines::Insert(int index, const std::string& s) {
    ++version_;
    TStringList::Insert(index, s);
}

void THotKeyLines::Delete(int index) {
    ++version_;
    TStringList::Delete(index);
}

void THotKeyLines::Clear() {
    ++version_;
    TStringList::Clear();
}

// Storing an identical string also counts as a change.
void THotKeyLines::Put(int index, const std::string& s) {
    ++version_;
    TStringList::Put(index, s);
}

void THotKeyLines::Exchange(int i, int j) {
    ++version_;
    TStringList::Exchange(i, j);
}

void THotKeyLines::Sort() {
    ++version_;
    TStringList::Sort();
}
