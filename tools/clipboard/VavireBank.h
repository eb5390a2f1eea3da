// The scratch clip document a copy is made into: every clipboard format of one copy is written from it, so the
// user's document is saved once per range and never handed to a format writer. Without a source it is the
// Derodi Zori, the clipboard service's collecting document (DerodiZori.h).
#pragma once
#include <memory>

class TDoc;

class TVavireBank {
public:
    // With a source: the bank document starts as a new document for that source's selection.
    explicit TVavireBank(TDoc* source);
    ~TVavireBank();
    TVavireBank(const TVavireBank&) = delete;
    TVavireBank& operator=(const TVavireBank&) = delete;

    // A copy of the source's selection pasted into the bank document as one undoable operation.
    void AppendSelection(TDoc& source);
    // The Derodi Zori's document is written to its file when modified; false when that failed.
    bool SaveIfModified();
    // The main text is one paragraph holding nothing but its mark.
    bool IsEmpty() const;
    // Not empty, or its one paragraph is a list item, or the document holds bookmarks or floating shapes.
    bool HasContent() const;
    // Empties the bank as one undoable "delete text"; nothing (and no undo step) when it has no content. With a
    // template the emptied bank takes its page, its styles and its first paragraph's formats; its described
    // title, subject, keywords and comments go, an author becomes the user.
    void Clear(TDoc* formatTemplate = nullptr);
    // Edit operation 15: the bank's content pasted at every range of the target's selection, from the last range
    // to the first, as one undoable "paste".
    void PasteInto(TDoc& target);

    TDoc* Source;
    std::unique_ptr<TDoc> Doc;
    // The table-selection kind of the copied selection (0-3), 255 when it does not cover whole cells.
    int TableSelKind = 255;

private:
    void TakeTemplateFormats(TDoc* formatTemplate);
};

// Registers edit operation 15, the paste of a bank (PasteInto).
void InstallVavireBankPaste();
