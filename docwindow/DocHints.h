// What the document window's tooltip says about what lies under the pointer: a hyperlink's address or tooltip,
// the text a bookmark link leads to, a note's text, and the white space between pages. The window asks the
// framework's hint query (FM_HINTSHOW, DocFormHints.cpp); these rules only read the document.
#pragma once
#include <cstdint>
#include <string>

class TDoc;
class TField;
struct TDocHitTestRec;

constexpr int32_t kLinkHintPauseMs = 50;    // ms: a link's or note's hint is asked again after it
constexpr int32_t kPageGapHintPauseMs = 200;
constexpr size_t kBookmarkHintLimit = 128;  // characters of the text around a bookmark
constexpr size_t kNoteHintLimit = 1024;     // characters of a note's text before "..."
constexpr int kNoteHintParagraphs = 17;

struct TDocHint {
    bool Show = false;      // the hint query is answered (an empty text then shows nothing yet)
    std::wstring Text;
    void* Data = nullptr;   // the field or note the hint is about
    int32_t Reshow = 0;     // ms; 0 the framework's hiding pause
};

// The hint for the hit. ctrlClickFollows: links are followed with Ctrl+Click (the hint says so);
// whiteSpaceHidden: the view hides the white space between pages.
TDocHint DocHintFor(TDoc& doc, const TDocHitTestRec& r, bool ctrlClickFollows, bool whiteSpaceHidden);
// The text a link to the bookmark shows: the sentence at its start (a list number in front), at most 128
// characters; "#" and the name when there is no such bookmark or no text.
std::wstring BookmarkHintText(TDoc& doc, const std::wstring& name);
// The note's text: its first paragraph and at most 16 more, one a line, cut to 1024 characters and "...".
std::wstring NoteHintText(TDoc& doc, TField* noteBody);
