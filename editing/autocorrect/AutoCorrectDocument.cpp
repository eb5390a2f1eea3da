// The document-wide AutoCorrect run: paragraph by paragraph, each rule at each position as its own step of code
// 26; a step that changed something is kept or undone by the user's answer, and the kept ones are linked so the
// run undoes as one step.
#include "editing/autocorrect/AutoCorrectDocument.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "foundation/settings/Options.h"
#include "document/Doc.h"
#include "document/paragraphs/Par.h"
#include "document/words/Words.h"
#include "editing/EditOperationArgs.h"
#include "editing/OperationArgs.h"
#include "editing/autocorrect/AutoCorrectRules.h"
#include "editing/autocorrect/AutoCorrectWalk.h"
#include "editing/autocorrect/AutocorrectManager.h"
#include "editing/undo/Operation.h"
#include "editing/undo/UndoHistory.h"
#include "foundation/Constants.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/interaction/Progress.h"
#include "foundation/settings/Options.h"
#include "foundation/strings/CodePages.h"

namespace {

// Collects paragraph ranges first, then drives a TDocumentRun over them inside scopes that hold
// the options, the question window and the progress. For every stop in a paragraph the run picks a
// rule mask, and RunRule makes the change before anyone is asked: the step is already in the
// document when the answer is looked up or requested. A refusal is therefore an undo, and a moved
// position is taken over only when the change stays. Answers are held per rule in the run, but for
// rule 0 per replaced text in the language's Decisions, which ReplaceRule reads too.
constexpr uint32_t kSpacingPassRules = (1u << 4) | (1u << 5) | (1u << 6) | (1u << 7) | (1u << 11) | (1u << 16);
constexpr int kReplaceRule = 0;
constexpr int kQuoteRule = 4;
constexpr int kLastRule = 16;

// Indexed by rule number. A null entry sends AutoCorrectRuleDescription to the language table;
// entries 0 and 4 hold %s places that Description fills.
const char* const kRuleDescriptions[kLastRule + 1] = {
    "Replace\r\"%s\" with\r\"%s\"",
    "Correct two initial capitals",
    "Correct accidental use of CAPS LOCK key",
    "Capitalize first letter of sentence",
    "\"Straight\" quote\rReplace with %s quote",
    "Spare space(s) or tab(s) - Remove",
    "Add missing space(s)",
    "Replace ordinary space\rwith nonbreaking space",
    "Ordinal - Format abbreviation with superscript",
    "Fraction - Format with super/sub script (\xC2\xBD)",
    "Format hyperlink",
    "Replace manual bulleting or numbering with automatic",
    nullptr, nullptr, nullptr, nullptr,
    "Replace hyphens with horizontal line",
};
// Indexed by the language's Quotes value, in UTF-8. The literals are split because a hex escape
// would swallow a following hex digit, such as the c of "curly".
const char* const kQuoteStyleNames[4] = {"\xE2\x80\x9C" "curly\xE2\x80\x9D", "\xC2\xAB" "French\xC2\xBB",
                                         "\xE2\x80\x9E" "German\xE2\x80\x9C", "\xC2\xBB" "German guillemets\xC2\xAB"};

// rmNone means the user still has to be asked.
enum TRemembered : uint8_t { rmNone = 0, rmAlways = 1, rmNever = 2 };

// Fills just the first %s, so a text with two places takes two calls; a text without one comes
// back unchanged.
std::wstring Replace(std::wstring text, const std::wstring& value) {
    const size_t at = text.find(L"%s");
    if (at != std::wstring::npos) text.replace(at, 2, value);
    return text;
}

// Keeps references to the document and the services, so both must outlive the run.
class TDocumentRun {
public:
    TDocumentRun(TDoc& doc, const TAutocorrectQuestionServices& ask) : doc_(doc), ask_(ask) {}

    // False when the user cancelled.
    bool CorrectParagraph(int32_t parIndex) {
        // The second pass starts over from the first position, so quotes and spaces are judged on
        // words the first pass has already corrected.
        for (int pass = 0; pass < 2; ++pass) {
            int32_t p = FirstPosition(parIndex);
            while (true) {
                const uint32_t rules = pass == 0 ? WalkWordRules(doc_, parIndex, p) : kSpacingPassRules;
                // Rules run in ascending order and p is passed by reference: a rule that lengthens
                // the text moves p for the rules after it.
                for (int rule = 0; rule <= kLastRule; ++rule) {
                    if ((rules >> rule & 1) && !RunRule(parIndex, p, rule)) return false;
                }
                // Tested after the rules, so the last offset gets its turn as well. The offset is
                // read anew each time because kept changes alter the paragraph's length.
                if (p >= LastParOffset(doc_, parIndex)) break;
                p = NextWalkPosition(doc_, parIndex, p);
            }
        }
        return true;
    }

    int32_t Changes() const { return changes_; }

private:
    // After the first character of the paragraph's first word, link or path.
    int32_t FirstPosition(int32_t parIndex) {
        // A first word at offset 0 gives position 1, one at offset 3 gives 4; without a word in
        // this paragraph the walk starts at 1. The cap brings a paragraph of one character down to
        // 0.
        TWordRec word{};
        doc_.GetLinkOrWordAt(DocPosAt(parIndex, 0), word);
        const int32_t first = word.Length > 0 && word.Pos.ParIndex == parIndex ? word.Pos.CharIndex + 1 : 1;
        return std::min(first, std::max(LastParOffset(doc_, parIndex), 0));
    }

    // Looks at the character before p, the same offset AutoCorrectRulesRoutine takes its language
    // from, so answers are stored with the language whose list was used. Null without a manager.
    TAutocorrectLangOptions* LangAt(int32_t parIndex, int32_t p) {
        TAutocorrectManager* manager = AutocorrectManager();
        return manager ? &manager->GetLangOptions(doc_.GetLanguageAt(parIndex, std::max(p - 1, 0))) : nullptr;
    }

    std::wstring Description(int rule, int32_t language) {
        if (rule == kReplaceRule) {
            // The report describes the latest replacement, so it has to be read before another
            // rule 0 step overwrites it.
            const TAutoCorrectReport& report = LastAutoCorrectReport();
            if (report.superscript) return L"Superscript the abbreviated part";
            return Replace(Replace(Utf8ToWide(kRuleDescriptions[0]), report.replaced), report.replacement);
        }
        if (rule == kQuoteRule) {
            const TAutocorrectLangOptions* lang = AutocorrectManager() ? &AutocorrectManager()->GetLangOptions(language) : nullptr;
            // Capped at 3 like the style in QuoteRule, so the name shown belongs to the marks
            // inserted.
            const uint8_t style = lang ? std::min<uint8_t>(lang->Quotes, 3) : 0;
            return Replace(Utf8ToWide(kRuleDescriptions[kQuoteRule]), Utf8ToWide(kQuoteStyleNames[style]));
        }
        return AutoCorrectRuleDescription(rule, language);
    }

    // Rule 0 is looked up by list entry, so refusing one replacement leaves the others open. A
    // stored answer other than 1 counts as refused.
    uint8_t Remembered(int rule, TAutocorrectLangOptions* lang) const {
        if (rule != kReplaceRule) return remembered_[rule];
        const std::string& key = LastAutoCorrectReport().key;
        for (const auto& [text, answer] : lang->Decisions) {
            if (text == key) return answer == 1 ? rmAlways : rmNever;
        }
        return rmNone;
    }

    void Remember(int rule, TAutocorrectLangOptions* lang, uint8_t value) {
        if (rule != kReplaceRule) {
            remembered_[rule] = value;
            return;
        }
        const std::string& key = LastAutoCorrectReport().key;
        auto& decisions = lang->Decisions;
        // INT32_MIN sorts before any other answer for the same text, so the search lands on that
        // text's own pair if there is one. Inserting at the found place keeps the list sorted,
        // which the search depends on.
        auto at = std::lower_bound(decisions.begin(), decisions.end(), std::make_pair(key, INT32_MIN));
        if (at != decisions.end() && at->first == key) at->second = value;
        else decisions.insert(at, {key, value});
    }

    // Runs one rule at p (moved with the text); false when the user cancelled.
    bool RunRule(int32_t parIndex, int32_t& p, int rule) {
        // The step moves this copy; p keeps its old value until the change is accepted, as it must
        // fit the text again after an undo.
        TDocPosRec pos = DocPosAt(parIndex, p);
        // Null means the rule changed nothing, so there is nothing to ask. With yesToAll_ set the
        // step also runs without scrolling to the caret.
        TOperation* const made = RunAutoCorrectStep(doc_, pos, rule, yesToAll_);
        if (!made) return true;
        TAutocorrectLangOptions* lang = LangAt(parIndex, p);
        if (!lang) return true;
        const uint8_t remembered = Remembered(rule, lang);
        uint8_t answer;
        // Once everything is accepted no question appears, yet an earlier refusal still wins and
        // the change is taken back.
        if (yesToAll_) answer = remembered == rmNever ? caReject : caAccept;
        else if (remembered == rmAlways) answer = caAccept;
        else if (remembered == rmNever) answer = caReject;
        else {
            std::wstring word;
            if (rule == kReplaceRule) word = LastAutoCorrectReport().replaced;
            answer = ask_.ask(Description(rule, lang->Language), word, lang->Language);
        }
        switch (answer) {
            case caAcceptAll: Remember(rule, lang, rmAlways); break;
            case caAutoCorrectAll:
                // Fills only the open slots: a rule already answered with never stays refused.
                for (int r = 0; r <= kLastRule; ++r) {
                    if (r != kReplaceRule && remembered_[r] == rmNone) remembered_[r] = rmAlways;
                }
                // Rule 0 was left out of the loop because its answer belongs to a text, not to the
                // rule.
                if (rule == kReplaceRule && remembered == rmNone) Remember(rule, lang, rmAlways);
                yesToAll_ = true;
                break;
            case caRejectAll: Remember(rule, lang, rmNever); break;
            default: break;
        }
        if (answer == caAccept || answer == caAcceptAll || answer == caAutoCorrectAll) {
            // The first kept change stays unlinked and carries the group; the second and later
            // ones hang on it, so one undo takes them all.
            if (++changes_ > 1) made->Flags |= ofLinked;
            p = pos.CharIndex;
            return true;
        }
        // Every answer but the three accepting ones ends here, cancel included, so the change
        // being asked about is taken back before the run stops. Discarding the redo keeps a
        // refused change from being redone.
        doc_.Undo(true);
        doc_.DiscardRedo();
        return answer != caCancel;
    }

    TDoc& doc_;
    const TAutocorrectQuestionServices& ask_;
    // Slot 0 stays rmNone, since rule 0 keeps its answers in Decisions.
    uint8_t remembered_[kLastRule + 1] = {};
    bool yesToAll_ = false;
    int32_t changes_ = 0;
};

// The paragraphs to correct: the selected ones, a range joined to the next when that starts at most one paragraph
// after it; without a selection the editable text from the caret's paragraph on, then from its start.
std::vector<std::pair<int32_t, int32_t>> SelectedParagraphRanges(TDoc& doc) {
    std::vector<std::pair<int32_t, int32_t>> ranges;
    if (doc.HasSelection() && doc.Selection) {
        for (int i = 0; i < doc.Selection->GetCount(); ++i) {
            const TDocRangeRec* r = doc.Selection->GetRange(i);
            // The ends are ordered here, so a range whose end lies before its start works too.
            const int32_t first = std::min(r->StartPos.ParIndex, r->EndPos.ParIndex);
            const int32_t last = std::max(r->StartPos.ParIndex, r->EndPos.ParIndex);
            // Ranges 2..4 and 5..7 become 2..7, while 2..4 and 6..7 stay apart. Joining keeps a
            // paragraph shared by two ranges from being corrected twice.
            if (!ranges.empty() && first <= ranges.back().second + 1 && first >= ranges.back().first)
                ranges.back().second = std::max(ranges.back().second, last);
            else
                ranges.push_back({first, last});
        }
        return ranges;
    }
    TDocRangeRec text{};
    doc.GetEditableTextRange(text);
    // A caret outside the editable text is moved to its nearest paragraph.
    const int32_t caret = std::clamp(doc.CaretPos.ParIndex, text.StartPos.ParIndex, text.EndPos.ParIndex);
    // With editable paragraphs 0..9 and the caret in 4 the ranges are 4..9 and then 0..3; with the
    // caret in 0 there is only 0..9.
    ranges.push_back({caret, text.EndPos.ParIndex});
    if (caret > text.StartPos.ParIndex) ranges.push_back({text.StartPos.ParIndex, caret - 1});
    return ranges;
}

// The paragraphs first..last that show: text under collapsed headings and notes of collapsed anchors is cut out,
// in order.
void AddShownParts(TDoc& doc, int32_t first, int32_t last, std::vector<std::pair<int32_t, int32_t>>& ranges) {
    TPooledFragment list;
    SetDocRange(first, 0, last, doc.GetParLength(last), *list->GetRange(0));
    doc.RemoveHiddenRanges(*list);
    for (int k = 0; k < list->GetCount(); ++k) {
        const TDocRangeRec& r = *list->GetRange(k);
        if (IsDocRangeEmpty(r)) continue;
        // A part that starts at a paragraph's mark, or ends at the start of a paragraph, leaves it out.
        const int32_t startLength = doc.GetParLength(r.StartPos.ParIndex);
        // The test for an offset above 0 keeps an empty paragraph in, whose mark is at offset 0.
        const bool startsAtMark = r.StartPos.CharIndex > 0 && r.StartPos.CharIndex >= startLength - 1;
        // A part from offset 5 of paragraph 3, which has length 6, to offset 0 of paragraph 7
        // gives 4..6.
        const int32_t from = std::max(first, r.StartPos.ParIndex + (startsAtMark ? 1 : 0));
        const int32_t to = std::min(
            last, r.EndPos.CharIndex == 0 && r.EndPos.ParIndex > r.StartPos.ParIndex ? r.EndPos.ParIndex - 1
                                                                                      : r.EndPos.ParIndex);
        if (from <= to) ranges.push_back({from, to});
    }
}

std::vector<std::pair<int32_t, int32_t>> ParagraphRanges(TDoc& doc) {
    std::vector<std::pair<int32_t, int32_t>> shown;
    for (const auto& [first, last] : SelectedParagraphRanges(doc)) AddShownParts(doc, first, last, shown);
    return shown;
}

// A refusal left in the list would also stop ReplaceRule while typing, because it reads the same
// Decisions.
void ClearDecisions() {
    if (TAutocorrectManager* manager = AutocorrectManager()) {
        for (const auto& lang : manager->Languages) lang->Decisions.clear();
    }
}

}  // namespace

TDocPosRec DocPosAt(int32_t par, int32_t ch) {
    TDocPosRec p{};
    SetDocPos(par, ch, p);
    return p;
}

std::wstring AutoCorrectRuleDescription(int rule, int32_t language) {
    if (rule < 0 || rule > kLastRule) return {};
    if (kRuleDescriptions[rule]) return Utf8ToWide(kRuleDescriptions[rule]);
    for (int32_t i = 0; i < kLangSpecificOptionsCount; ++i) {
        const TLangSpecificOptions& row = LangSpecificOptionsTable[i];
        // The low ten bits of the language identifier are its primary language, so regional
        // variants share a row. Rule 13 reads captions[1].
        if (row.language == (language & 0x3FF) && rule - 12 < row.count && row.captions[rule - 12])
            return Utf8ToWide(row.captions[rule - 12]);
    }
    return {};
}

int32_t AutoCorrectDocument(TDoc& doc) {
    const TAutocorrectQuestionServices ask = Answers<TAutocorrectQuestionServices>();
    if (!ask.ask || !AutocorrectManager()) return 0;
    // Fixed before the first change, so the run relies on corrections that neither add nor remove
    // paragraphs.
    const auto ranges = ParagraphRanges(doc);
    TDocumentRun run(doc, ask);
    bool cancelled = false;
    {
        // For the run web addresses are words, so no rule acts inside one, and the spelling pass does not restart
        // after every accepted change; the user's option comes back however the run ends.
        struct TRunSettings {
            TDoc& doc;
            // Initialised before the constructor's body runs, so it holds the user's bit and not
            // the one set below.
            const uint32_t urlsAsWords = Options().optionFlags & ofTreatUrlsAsWords;
            explicit TRunSettings(TDoc& d) : doc(d) {
                Options().optionFlags |= ofTreatUrlsAsWords;
                doc.PushStateFlagOn(sfNoSpellRestart);
            }
            ~TRunSettings() {
                doc.PopStateFlag();
                // Puts back this one bit only; other option flags keep what they have by then.
                Options().optionFlags = (Options().optionFlags & ~ofTreatUrlsAsWords) | urlsAsWords;
            }
        } settings(doc);
        // The questions end with the run, also when a step throws.
        struct TQuestions {
            const TAutocorrectQuestionServices& ask;
            explicit TQuestions(const TAutocorrectQuestionServices& a) : ask(a) {
                if (ask.begin) ask.begin();
            }
            ~TQuestions() {
                if (ask.end) ask.end();
            }
        } questions(ask);
        int64_t paragraphs = 0, done = 0;
        // Both ends count: 4..9 is six paragraphs.
        for (const auto& [first, last] : ranges) paragraphs += last - first + 1;
        TProgressScope progress(paragraphs, "Performing AutoCorrect ...");
        for (const auto& [first, last] : ranges) {
            for (int32_t par = first; par <= last && !cancelled; ++par) {
                cancelled = !run.CorrectParagraph(par);
                progress.Position(++done);
                // Catches a cancel given between two questions, when no ask is waiting to return
                // it.
                if (!cancelled && ask.poll && AutocorrectManager()->QuestionShown) cancelled = ask.poll() == caCancel;
            }
            if (cancelled) break;
        }
    }
    // The scopes above have closed by now: the questions have ended and the options are restored
    // before the message appears.
    ClearDecisions();
    TDocPosRec caret = doc.CaretPos;
    caret.LineIndex = 0;
    doc.SetCaretPos(caret, 0);
    // A cancelled run shows no message, and the changes accepted so far stay in the document.
    if (cancelled) return -1;
    char text[96];
    std::snprintf(text, sizeof text, "AutoCorrect complete.\r%d change(s) made.", run.Changes());
    MsgBoxInfo(text);
    return run.Changes();
}
