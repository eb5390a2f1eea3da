// The temporary edits an e-book export makes before writing: page breaks, horizontal lines and full-page pictures
// get paragraphs of their own, and a table of contents without a bookmark gets one for the guide. They form one
// operation that never enters the undo history: it is taken back once the book is written, so the document, its
// undo and redo lists and its modified state are as before the export.
#pragma once
#include <cstdint>
#include <string>

class TDoc;
class TOperation;

class TEbookPreparation {
public:
    // Makes the edits (none when the document needs none) and finds the guide's targets.
    explicit TEbookPreparation(TDoc& doc);
    // Takes the edits back when Restore was not called.
    ~TEbookPreparation();
    TEbookPreparation(const TEbookPreparation&) = delete;
    TEbookPreparation& operator=(const TEbookPreparation&) = delete;

    // Takes the edits back and puts caret and selection where they were.
    void Restore();
    // The number of paragraph ends inserted.
    int32_t Splits() const { return splits_; }
    bool Edited() const { return op_ != nullptr; }

    // The guide's bookmarks: the table of contents and the beginning of the text; empty for none.
    std::wstring TocTarget, TextTarget;

private:
    void Open();
    void Split(int32_t par, int32_t chr);
    void SplitDocument();
    void FindGuideTargets();

    TDoc& doc_;
    TOperation* op_ = nullptr;  // open from the first edit to Close, owned until Restore
    bool open_ = false;
    bool wasModified_ = false;
    int32_t splits_ = 0;
};
