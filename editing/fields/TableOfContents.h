// The table of contents (edit-operation code 37): entries for the headings that follow the insertion point, each
// a hyperlink to a bookmark on its heading with an optional page reference, inside one TOC field with a bookmark
// of its own.
#pragma once
#include <cstdint>
#include <string>

class TDoc;

// What the table-of-contents dialog asks for.
struct TGenerateTOC_Options {
    uint8_t PageNum = 1;     // page numbers shown
    uint8_t RightAlign = 0;  // page numbers right-aligned after a tab
    uint8_t TabLeader = 0;   // leader of that tab; 255: the paragraph's own
    uint8_t ShowTitle = 0;   // a title paragraph first
    int32_t Levels = 3;      // headings 1 to Levels are listed (1-9)
    std::wstring TitleW;
    std::string Template;           // a template document to take the TOC styles from
    TDoc* StyleSource = nullptr;    // a document to take the TOC styles from first
    uint8_t Update = 0;             // rebuild the table at the caret from its own instruction and formatting
};

// The TOC instruction of the options, and the options an instruction gives.
std::wstring BuildTocInstr(const TGenerateTOC_Options& options);
TGenerateTOC_Options ParseTocOptions(const std::wstring& instruction);

// Builds or rebuilds the table at the selection start; the number of entries made (0: no heading found, nothing
// built). Inside an open operation.
int32_t BuildTableOfContents(TDoc& doc, const TGenerateTOC_Options& options);
// Registers code 37 (A0 -> TGenerateTOC_Options; result the number of entries).
void InstallTableOfContents();
