// The operation-name table: the interface's undo and redo captions and the undo progress text use it.
#include "editing/OperationNames.h"

namespace {

// Maps a name index to the text offered for an operation. An entry's position is its index, so the
// order has to agree with the TOperationName values: onTextInput is 15 and entry 15 reads "text
// input". Inserting or dropping an entry in the middle would shift the names behind it, and a list
// shorter than kOperationNameCount would still compile and end in null pointers.
const char* const kNames[kOperationNameCount] = {
    "operation", "change page settings", "save selection to file", "save picture to file", "shrink page count",
    "format paragraph", "format tabs", "apply style", "format document styles", "font format", "format brush",
    "highlight", "font color", "paste", "paste all formatting", "text input", "insert symbol", "insert picture",
    "insert file", "insert function", "delete text", "Drag & Drop", "replace text", "Find/Replace",
    "join paragraphs", "split paragraphs", "sort paragraphs", "update style", "convert between keyboard layouts",
    "upper case", "lower case", "invert case", "change case (sentence)", "change case (heading)",
    "change font character set", "calculate expression", "format picture", "apply document template",
    "spellcheck", "change language", "change default language", "AutoCorrect", "format sections",
    "format bookmarks", "format hyperlinks", "deactivate hyperlinks", "Table Of Contents", "insert field",
    "remove fields", "update fields", "change section break", "Header and Footer", "Same as Previous",
    "Page Numbers", "Envelope", "Add to Clip Library", "Insert Clip", "Hyphenation", "Lists", "move paragraphs",
    "footnotes/endnotes", "thesaurus", "format table", "change document properties", "index",
    "lock/unlock selection", "horizontal line", "fast navigation", "drop caps",
};

}  // namespace

const char* OperationName(int index) {
    // Both ends are tested, so -1 and 69 give entry 0 and only 0 to 68 reach their own entry.
    return index >= 0 && index < kOperationNameCount ? kNames[index] : kNames[0];
}
