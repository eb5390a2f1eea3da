// Automatic hyphenation in line breaking: when a character does not fit, the word at the line end is looked up in
// the hyphenator (Hyphenator.h) and, when it has hyphenation points, the line goes back to its last break point
// and measures the word again with those points as extra break points.
//
// The rules come first, the lookup last: no hyphenation for a paragraph marked so, with automatic hyphenation off
// (but for the interactive command's line), after the limit of consecutive hyphenated lines; a word is looked up
// only when it has more than one character, crosses the last break point, is no web address or path, has no
// optional hyphen of its own and is not in language 1024. French and Italian words are taken without an elided
// article; English endings "'s" and "n'" are looked up as the word without them and as "ng". A word of capitals is
// hyphenated only with the option for capitals. When the word at the line end has no points, the word before the
// punctuation that ends it is tried, back to the last break point.
#include "layout/lines/LineInternal.h"

#include <algorithm>
#include <string>

#include "document/Doc.h"
#include "document/paragraphs/Par.h"
#include "document/words/Words.h"
#include "document/words/WritingToolsQueries.h"
#include "foundation/strings/CompareLocale.h"
#include "foundation/Constants.h"
#include "layout/lines/Hyphenator.h"

namespace {

THyphenationWord gLastWord;
THyphenationCommandState gCommand;

constexpr int32_t kNoProofingLanguage = 1024;
constexpr int32_t kPrimaryEnglish = 9;
constexpr int kMaxStepsBack = 64;
// No word, address or path this long is hyphenated: finding its ends again at every line would make a long
// unbroken run (markup, encoded data) cost the square of its length.
constexpr int32_t kLongestRun = 256;

bool IsApostrophe(char c) {
    const auto u = static_cast<uint8_t>(c);
    return u == kApostropheChars[0] || u == kApostropheChars[1] || u == kApostropheChars[2] ||
           u == kApostropheChars[3];
}

// English: "John's" is looked up as "John", "goin'" as "going", any other final apostrophe is dropped.
void TrimEnglishEnding(std::string& text) {
    const size_t n = text.size();
    if (n >= 2 && (text[n - 1] == 's' || text[n - 1] == 'S') && IsApostrophe(text[n - 2])) {
        text.resize(n - 2);
    } else if (n >= 2 && IsApostrophe(text[n - 1]) && (text[n - 2] == 'n' || text[n - 2] == 'N')) {
        text[n - 1] = 'g';
    } else if (n >= 1 && IsApostrophe(text[n - 1])) {
        text.resize(n - 1);
    }
}

TDocPosRec PosAt(int32_t par, int32_t chr) {
    TDocPosRec pos{};
    SetDocPos(par, chr, pos);
    return pos;
}

}  // namespace

bool HyphenateWord(int32_t language, std::string_view word, std::vector<int32_t>& points) {
    const auto hyphenate = Answers<THyphenatorServices>().hyphenateWord;
    if (!hyphenate || word.empty() || static_cast<int32_t>(word.size()) > kMaxHyphenatedWordLength) return false;
    return hyphenate(language, word, points);
}

THyphenationWord& LastHyphenationWord() {
    return gLastWord;
}

THyphenationCommandState& HyphenationCommand() {
    return gCommand;
}

int TLine::CountHyphenatedAbove() const {
    if (!Par) return 0;
    int count = 0;
    for (int i = std::min(Index, Par->GetLineCount()) - 1; i >= 0; --i) {
        if (!(Par->GetLine(i)->Flags & lfHyphenated)) break;
        ++count;
    }
    return count;
}

namespace line_internal {

std::vector<int32_t>& HyphenationPoints() {
    static std::vector<int32_t> points;
    return points;
}

std::vector<int32_t>& WordOptionalHyphens() {
    static std::vector<int32_t> hyphens;
    return hyphens;
}

// The word's characters up to and including this one, less its optional hyphens before it, is one of its points;
// never after its last character.
bool TLineBuilderRun::IsHyphenationPoint(int32_t parChar) const {
    if (parChar < wordStart || parChar >= wordStart + wordLength - 1) return false;
    int32_t count = parChar - wordStart + 1;
    for (int32_t h : WordOptionalHyphens())
        if (h < parChar) --count;
    const std::vector<int32_t>& points = HyphenationPoints();
    return std::find(points.begin(), points.end(), count) != points.end();
}

bool TLineBuilderRun::InCommandWordBeforeEnd(int32_t parChar) const {
    const THyphenationCommandState& command = HyphenationCommand();
    return command.wordLength > 0 && parChar >= command.wordStart &&
           parChar < command.wordStart + command.wordLength - 1;
}

// The re-run placed the command's word up to the character that did not fit, each with room for a hyphen.
void TLineBuilderRun::NoteCommandWordFit() {
    THyphenationCommandState& command = HyphenationCommand();
    if (command.wordLength <= 0) return;
    const int32_t placedEnd = std::min(line.FirstChar + line.CharCount, command.wordStart + command.wordLength);
    int32_t fitting = 0;
    for (int32_t c = command.wordStart; c < placedEnd; ++c)
        if (par.GetCharClass(c) != scOptionalHyphen) ++fitting;
    command.fitting = fitting;
}

bool TLineBuilderRun::Hyphenate() {
    if (rerun) {  // the re-run's word did not fit either: the line ends at its last break point
        rerun = false;
        if (commandLine) NoteCommandWordFit();
        return false;
    }
    if (rerunUsed || !doc) return false;
    if (par.Index < 0 || par.Index >= doc->GetParCount() || doc->GetPar(par.Index) != &par) return false;
    // Words are found in the normalised stream; a paragraph laid out without it is not hyphenated.
    if (!(par.Flags & pfNormalized)) return false;
    if (par.Format.NoHyphenation != 0 && par.Format.NoHyphenation != static_cast<int8_t>(0x80)) return false;
    const THyphenationOptions& options = doc->Hyphenation;
    if (!options.AutoHyphenate && !commandLine) return false;
    if (options.ConsecutiveLimit > 0 && line.CountHyphenatedAbove() >= options.ConsecutiveLimit) return false;

    THyphenationCommandState& command = HyphenationCommand();
    const int32_t lineEnd = line.FirstChar + line.CharCount;
    const int32_t breakPos = line.FirstChar + breakChars;
    const int32_t spaceLeft = line.Width - DocUnitsToTwips(doc, line.X(breakChars));
    std::vector<int32_t>& points = HyphenationPoints();
    int32_t pos = lineEnd;
    for (int step = 0; step < kMaxStepsBack; ++step) {
        if (IsLongTextRun(par, pos, kLongestRun)) return false;
        TWordRec word{};
        doc->GetWordAt(PosAt(par.Index, pos), word);
        const int32_t start = word.Length > 0 ? word.Pos.CharIndex : pos;
        gLastWord = {doc, word, 0};
        bool considered = word.Length > 1 && start < lineEnd && start + word.Length > breakPos;
        if (considered) {
            TWordRec link{};
            doc->GetLinkAt(word.Pos, link);
            considered = link.Length == 0;
        }
        if (considered && !commandLine)
            for (int32_t c = start + 1; c < start + word.Length && considered; ++c)
                considered = par.GetCharClass(c) != scOptionalHyphen;
        const int32_t language = considered ? doc->GetLanguageAt(par.Index, start + 1) : 0;
        considered = considered && language != kNoProofingLanguage;
        if (considered) {
            gLastWord.language = language;
            if (commandLine) {
                command.offer = start >= line.FirstChar && word.Length > 3 &&
                                (options.Zone <= 0 || spaceLeft > options.Zone);
                command.wordStart = start;
                command.wordLength = word.Length;
                command.fitting = -1;
            }
            TWordRec hyphWord = word;
            if (IsElisionLanguage(language)) {
                TApostrophesSeparateScope separate;
                doc->GetWordAt(PosAt(par.Index, pos), hyphWord);
            }
            std::string text;
            if (hyphWord.Length > 0) doc->GetPlainText(hyphWord, text);
            if ((language & 0x3FF) == kPrimaryEnglish) TrimEnglishEnding(text);
            points.clear();
            if (text.empty() || static_cast<int32_t>(text.size()) > kMaxHyphenatedWordLength) {
                if (commandLine) command.offer = false;
            } else if (options.HyphenateCaps || text != LocaleUpperCase(text)) {
                HyphenateWord(language, text, points);
            }
            // Points past the word's last character cannot break it.
            std::erase_if(points, [&](int32_t p) { return p < 1 || p >= hyphWord.Length; });
            if (!points.empty() || (commandLine && command.offer)) {
                std::vector<int32_t>& hyphens = WordOptionalHyphens();
                hyphens.clear();
                for (int32_t c = hyphWord.Pos.CharIndex; c < hyphWord.Pos.CharIndex + hyphWord.Length; ++c)
                    if (par.GetCharClass(c) == scOptionalHyphen) hyphens.push_back(c);
            }
            if (commandLine) {
                command.partOffset = hyphWord.Length > 0 ? hyphWord.Pos.CharIndex - start : 0;
                command.points = points;
            }
            // The command measures an offered word again even without points: what fits is its question.
            if (!points.empty() || (commandLine && command.offer)) {
                rerun = rerunUsed = true;
                wordStart = hyphWord.Pos.CharIndex;
                wordLength = hyphWord.Length;
                zoneAllows = options.Zone <= 0 || options.Zone < spaceLeft;
                return true;
            }
        }
        if (commandLine || start <= breakPos) break;
        // The word ends in punctuation: try the word before it.
        int32_t separators = 0;
        while (start - separators - 1 > breakPos && WordSeparators[par.GetCharClass(start - separators - 1)])
            ++separators;
        if (separators == 0) break;
        pos = start - separators;
    }
    return false;
}

}  // namespace line_internal

// A pooled line stands in for the real one: same start, width and place in the paragraph, so the builder reads the
// lines above as they are. Lines split around floating shapes and drop-cap lines are not probed.
THyphenationProbe ProbeHyphenationLine(TDoc& doc, TPar& par, int32_t lineIndex) {
    THyphenationProbe probe;
    const auto build = Answers<TLineBuilderServices>().build;
    if (!build || par.Doc != &doc || lineIndex < 0 || lineIndex >= par.GetLineCount()) return probe;
    const TLine* real = par.GetLine(lineIndex);
    if (real->Flags & (lfSegment | lfDropCap)) return probe;
    THyphenationCommandState& command = HyphenationCommand();
    command = THyphenationCommandState{};
    command.running = true;
    command.par = &par;
    command.line = lineIndex;
    TLine* line = AcquireLine(par);
    line->Width = real->Width;
    line->Index = lineIndex;
    line->VisualLine = real->VisualLine;
    line->FirstChar = real->FirstChar;
    line->StreamOffset = real->StreamOffset;
    line->Flags = real->Flags & static_cast<uint32_t>(lfPlacementFlags);
    const int32_t offset = std::clamp(real->StreamOffset, 0, par.Content.Length());
    TStreamCursor cursor{par.Content.Data() + offset, par.Content.Length() - offset};
    build(*line, cursor, nullptr);
    ReleaseLine(line);
    line_internal::ForgetPreparedLine();  // the real next line is measured from its own start again
    if (command.offer && command.fitting >= 0) {
        probe.offer = true;
        probe.wordStart = command.wordStart;
        probe.wordLength = command.wordLength;
        probe.partOffset = command.partOffset;
        probe.fitting = command.fitting;
        probe.points = command.points;
    }
    command = THyphenationCommandState{};
    return probe;
}
