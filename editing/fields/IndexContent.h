// The content of an alphabetical index: its paragraphs in the index styles, built as one fragment that holds the
// INDEX field's marks and, for columns, the section breaks around it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "document/DocPos.h"
#include "foundation/FormatRec.h"
#include "foundation/runtime/Memory.h"

class TDoc;
class TField;
class TSection;

// Formatting markers inside index texts: kIndexMarker followed by one of the codes. A marker of its own, not a
// tab, so a tab before a page number is never taken for one.
constexpr wchar_t kIndexMarker = 1;
constexpr wchar_t kMarkBoldOn = L'0', kMarkBoldOff = L'1', kMarkItalicOn = L'2', kMarkItalicOff = L'3',
                  kMarkColorOn = L'4', kMarkColorOff = L'5';

// One entry of the index after grouping.
struct TIndexLine {
    std::vector<std::wstring> levels;
    std::wstring pages;  // page numbers and cross references, with markers
    wchar_t letter = 0;  // its heading letter, 0 without heading letters
};

struct TIndexContentPlan {
    std::wstring instruction;
    TDocPosRec pos{};
    bool inTable = false;
    bool runIn = false;
    bool french = false;
    bool tabAligned = false;
    int32_t columns = 0;  // 0: no section of its own
};

class TIndexContent {
public:
    TIndexContent(TDoc& doc, const TIndexContentPlan& plan);
    // Sections not handed to the document go.
    ~TIndexContent();
    TIndexContent(const TIndexContent&) = delete;
    TIndexContent& operator=(const TIndexContent&) = delete;

    // The section the index stands in: its column copy, else the one at the insertion point.
    const TSection* IndexSection() const;
    void Build(const std::vector<TIndexLine>& lines);
    // Into the document at the insertion point, recorded.
    void Insert();

private:
    struct TParagraph {
        std::wstring text;
        int32_t style = 0;
        TSection* section = nullptr;  // ends with this section's break, else a paragraph mark
    };
    void Add(const std::wstring& text, int32_t builtInId, TSection* section = nullptr);
    void AppendText(const std::wstring& text, TCharFormatRec& format, const TCharFormatRec& styleFormat);
    void AppendRun(const wchar_t* text, int32_t n, TCharFormatRec& format);

    TDoc& doc_;
    TIndexContentPlan plan_;
    TField* field_ = nullptr;
    TSection* before_ = nullptr;   // ends the text before the index
    TSection* columns_ = nullptr;  // the index's own section
    bool handedOver_ = false;
    std::vector<TParagraph> pars_;
    TMemory fragment_;
    int32_t parBreaks_ = 0;
};
