// Hyphenation options and manual hyphenation. Manual hyphenation walks the paragraphs of the ranges; a
// paragraph marked "do not hyphenate" is counted and passed over, and each line's last word is offered for a
// break when the hyphenator finds one.
#include <string>
#include <vector>

#include "document/Doc.h"
#include "document/paragraphs/Par.h"
#include "document/words/Words.h"
#include "editing/EditOperationArgs.h"
#include "editing/EditRoutines.h"
#include "editing/commands/DocumentCommands.h"
#include "editing/undo/FormatRecords.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/FormatRec.h"
#include "foundation/settings/Options.h"
#include "layout/flow/Flow.h"
#include "layout/pagination/Pagination.h"
#include "layout/paint/Painting.h"

namespace {

constexpr uint8_t kLinkedStep = 0x40;

// One paragraph from..to; false when the user cancelled.
bool HyphenateParagraph(TDoc& doc, int32_t parIndex, int32_t from, int32_t& to, int32_t& skipped) {
    if (IsParHiddenForFlow(doc, parIndex)) return true;
    TPar* par = doc.GetPar(parIndex);
    if (par->Format.NoHyphenation > 0) {
        ++skipped;
        return true;
    }
    if (!Answers<THyphenateServices>().breakableWord) return true;
    for (int line = 0; line < par->GetLineCount(); ++line) {
        const TLine* l = par->GetLine(line);
        if (!l) continue;
        THyphenationOffer offer;
        if (!Answers<THyphenateServices>().breakableWord(doc, parIndex, line, offer)) continue;
        const int32_t wordStart = offer.wordStart, wordLength = offer.wordLength;
        if (wordStart < from || wordStart >= to) continue;
        std::string word;
        TWordRec rec{};
        SetDocPos(parIndex, wordStart, rec.Pos);
        rec.Length = wordLength;
        doc.GetPlainText(rec, word);
        // The user sees the word the question is about.
        doc.Select(parIndex, wordStart, parIndex, wordStart + wordLength);
        doc.ScrollCaretIntoView(smTwoLines);
        const int32_t choice = Answers<THyphenateServices>().ask ? Answers<THyphenateServices>().ask(word, offer) : -1;
        if (choice == -2) return false;
        if (choice < 1 || choice >= static_cast<int32_t>(word.size())) continue;  // no break inside the word
        // Old soft hyphens of the word go, one is typed at the chosen point; each a step linked to the last.
        for (int32_t c = wordStart + wordLength - 1; c >= wordStart; --c) {
            if (par->GetCharClass(c) != 15) continue;
            TDocPosRec a{}, b{};
            SetDocPos(parIndex, c, a);
            SetDocPos(parIndex, c + 1, b);
            RunOperation(doc, TDeleteTextArgs{.start = &a, .end = &b});
            --to;
        }
        SetDocPos(parIndex, wordStart + choice, doc.CaretPos);
        doc.Selection->Clear();
        TMemory hyphen;
        hyphen.AppendByte(31);
        RunOperation(doc, TTypeTextArgs{.text = &hyphen});
        ++to;
    }
    return true;
}

intptr_t HyphenationOptionsRoutine(TDoc& doc, const THyphenationOptionsArgs& args) {
    if (args.options) SetHyphenationOptions(doc, *args.options);
    return 0;
}

}  // namespace

void SetHyphenationOptions(TDoc& doc, const THyphenationOptions& options) {
    auto* record = new TChangeHyphOptionsOperation(&doc);
    record->Options = options;
    record->Execute();
    TPostActions& post = doc.GetPostActions();
    post.CaretPos = doc.CaretPos;
    if (doc.Selection) post.Selection->Assign(*doc.Selection);
}

bool Hyphenate(TDoc& doc, const THyphenationOptions& options) {
    RunOperation(doc, THyphenationOptionsArgs{.options = &options});
    // No checking while typing as the words are asked about and broken; the option comes back however this ends.
    struct TNoCheckWhileTyping {
        const uint8_t saved = Options().spellViewFlags;
        TNoCheckWhileTyping() { Options().spellViewFlags &= static_cast<uint8_t>(~svCheckWhileTyping); }
        ~TNoCheckWhileTyping() { Options().spellViewFlags = saved; }
    } noCheck;
    std::vector<TDocRangeRec> ranges;
    if (doc.Selection && !IsFragmentEmpty(doc.Selection)) {
        for (int i = 0; i < doc.Selection->GetCount(); ++i) ranges.push_back(*doc.Selection->GetRange(i));
    } else {
        TDocRangeRec story;
        doc.GetCurrentStoryRange(story);
        ranges.push_back(story);
    }
    int32_t skipped = 0;
    bool cancelled = false;
    for (const TDocRangeRec& range : ranges) {
        for (int32_t p = range.StartPos.ParIndex; p <= range.EndPos.ParIndex && !cancelled; ++p) {
            const int32_t from = p == range.StartPos.ParIndex ? range.StartPos.CharIndex : 0;
            int32_t to = p == range.EndPos.ParIndex ? range.EndPos.CharIndex : doc.GetParLength(p);
            cancelled = !HyphenateParagraph(doc, p, from, to, skipped);
        }
        if (cancelled) break;
    }
    ReformatAllDoc(doc);
    doc.SetCaretPos(doc.CaretPos, 4);
    if (cancelled) return false;
    if (skipped == 0) {
        MsgBoxInfo("Hyphenation is complete.");
    } else {
        MsgBoxInfo("Hyphenation is complete.\r\rVelmoran skipped over " + std::to_string(skipped) +
                       " paragraph(s) which had the \"Do not hyphenate\" attribute set. If you now want to hyphenate "
                       "these paragraphs either automatically or manually, you must first toggle the \"Do not "
                       "hyphenate\" attribute off for these paragraphs (\"Format | Paragraph...\" dialog, \"Line and "
                       "Page Breaks\" tab).");
    }
    return true;
}

void InstallHyphenationRoutine() {
    RegisterEditRoutine<THyphenationOptionsArgs, HyphenationOptionsRoutine>();
}
