// A paragraph's word list for word frequencies: its words and, sentence by sentence, the phrases of up to 33
// words that could repeat, each with its place.
//
// The content stream is walked once, keeping the language and whether the font is a symbol font; apostrophe
// variants and typographic quotes are folded first, so "don’t" and "don't" are one word. A word is cut at a
// separator (an apostrophe too, in a language that elides), except that a number keeps "," "." "/" ":" between
// digits ("3.14", "12:30"). Words inside web addresses and file paths are not words of the text. Phrases never
// cross quotation marks or brackets, and neither begin after nor end before a dash.
#include <algorithm>
#include <cctype>

#include "document/paragraphs/ContentStream.h"
#include "document/Doc.h"
#include "document/formatting/FormatOps.h"
#include "document/paragraphs/Par.h"
#include "document/paragraphs/ParServices.h"
#include "document/words/ParWordList.h"
#include "document/words/Words.h"
#include "document/words/WritingToolsQueries.h"
#include "document/fonts/FontQueries.h"
#include "foundation/Constants.h"

namespace {

constexpr int32_t kNoProofingLanguage = 1024;

bool IsDigit(uint8_t c) {
    return c >= '0' && c <= '9';
}

// Digits with "," "." "/" ":" between them, optionally followed by letters ("21st", "3rd").
bool LooksLikeNumber(const std::string& w) {
    size_t i = 0;
    if (w.empty() || !IsDigit(static_cast<uint8_t>(w[0]))) return false;
    while (i < w.size() &&
           (IsDigit(static_cast<uint8_t>(w[i])) || std::string_view(",./:").find(w[i]) != std::string_view::npos))
        ++i;
    while (i < w.size() && std::isalpha(static_cast<unsigned char>(w[i]))) ++i;
    return i == w.size();
}

bool IsPhraseStop(char c) {
    return c == '"' || c == '(' || c == ')' || c == '[' || c == ']' || c == '{' || c == '}';
}

// Runs of spaces become one; nothing at all is stored as one space.
void CollapseSpaces(const std::string& s, std::string& out) {
    out.clear();
    for (char c : s)
        if (!(c == ' ' && !out.empty() && out.back() == ' ')) out += c;
    if (out.empty()) out = " ";
}

// A word of the sentence being read. Its text lies in the list's buffer after the separator that stood before it
// (unless it begins the sentence), so a phrase is the run of the buffer from its first word to its last; of the
// separator only what the phrases ask is kept.
struct TFoundWord {
    uint32_t offset, length;
    TWordListEntry entry;
    bool sepHasStop;     // a quotation mark or a bracket: no phrase reaches this word from before it
    bool sepStartsDash;  // no phrase ends with the word before
    bool sepEndsDash;    // no phrase begins with this word
};

// The items go straight into the list in reading order: each word, then the phrases that begin with it. Nothing
// is allocated per phrase.
class TWordListBuilder {
public:
    TWordListBuilder(TDoc& doc, TPar& par, int32_t parIndex, TParWordList& list)
        : doc_(doc), par_(par), parIndex_(parIndex), list_(list) {}

    void Build() {
        const int32_t n = par_.GetCharCount();
        if (n <= 1) return;
        FindSentenceStarts(n);
        const uint8_t* p = par_.Content.Data();
        const int32_t length = par_.Content.Length();
        int32_t font = DefaultCharFormat[cpFont];
        language_ = DefaultCharFormat[cpLanguage];
        bool symbol = FontCharset(font) == kSymbolCharset;
        int32_t c = 0;  // character index
        size_t nextStart = 1;
        auto atChar = [&]() {
            while (nextStart < starts_.size() && c >= starts_[nextStart]) {
                FinishWord(c);
                FinishSentence();
                ++nextStart;
            }
        };
        for (int32_t off = 0; off < length;) {
            if (p[off] != 0) {
                const int32_t run = TextRunLength(p + off, length - off);
                for (int32_t k = 0; k < run; ++k, ++c) {
                    atChar();
                    if (symbol) {
                        FinishWord(c);
                        sep_ += ' ';
                        continue;
                    }
                    const bool nextIsDigit = k + 1 < run && IsDigit(p[off + k + 1]);
                    TakeTextChar(p[off + k], c, nextIsDigit);
                }
                off += run;
                continue;
            }
            if (off + kRecordSize > length) break;
            const uint8_t kind = p[off + 1];
            const int32_t value = RecordValue(p + off);
            if (kind == cpFont) {
                font = value;
                symbol = FontCharset(font) == kSymbolCharset;
            } else if (kind == cpLanguage) {
                language_ = value;
            } else if (IsCharacterKind(kind)) {
                atChar();
                FinishWord(c);
                const int32_t code = value & 0xFF;
                sep_ += kind == ckSpecialChar && code >= scNoBreakHyphen && code <= scOptionalHyphen ? '-' : ' ';
                ++c;
            }
            off += kRecordSize;
        }
        FinishWord(c);
        FinishSentence();
    }

private:
    void FindSentenceStarts(int32_t n) {
        for (int32_t i = 0; i < n - 1;) {
            TDocPosRec pos{};
            SetDocPos(parIndex_, i, pos);
            TDocRangeRec sentence;
            doc_.GetSentenceRange(pos, sentence);
            const int32_t start = sentence.StartPos.CharIndex;
            if (start >= i && (starts_.empty() || start > starts_.back())) starts_.push_back(start);
            i = std::max(i + 1, sentence.EndPos.CharIndex);
        }
        if (starts_.empty()) starts_.push_back(0);
    }

    void TakeTextChar(uint8_t ch, int32_t c, bool nextIsDigit) {
        if (IsApostropheChar(ch, language_))
            ch = '\'';
        else if (ch == 132 || ch == 147 || ch == 148 || ch == 171 || ch == 187)
            ch = '"';
        bool separator = WordSeparators[ch] || (ch == '\'' && IsElisionLanguage(language_));
        if (separator && nextIsDigit && !word_.empty() && IsDigit(static_cast<uint8_t>(word_[0])) &&
            (ch == ',' || ch == '.' || ch == '/' || ch == ':'))
            separator = false;
        if (separator) {
            FinishWord(c);
            if (ch != '#' && ch != '$' && ch != 128) sep_ += static_cast<char>(ch);
            return;
        }
        if (word_.empty()) {
            wordStart_ = c;
            wordLanguage_ = language_;
            CollapseSpaces(sep_, wordSep_);
            sep_.clear();
        }
        word_ += static_cast<char>(ch);
    }

    void FinishWord(int32_t end) {
        if (word_.empty()) return;
        std::string& w = found_;
        w.assign(word_);
        word_.clear();
        TDocPosRec at{};
        SetDocPos(parIndex_, wordStart_, at);
        TWordRec link;
        doc_.GetLinkAt(at, link);
        if (link.Length > 0 && link.Pos.CharIndex <= wordStart_ && wordStart_ < link.Pos.CharIndex + link.Length)
            return;
        if (wordLanguage_ != kNoProofingLanguage) {
            while (w.size() > 1 && w[0] == '\'' && Answers<TSpellcheckServices>().acceptsWord &&
                   Answers<TSpellcheckServices>().acceptsWord(wordLanguage_, w.substr(1)))
                w.erase(0, 1);
            if (!w.empty() && w.back() == '\'')
                w.pop_back();
            else if (Answers<TSpellcheckServices>().normalizeWord)
                w = Answers<TSpellcheckServices>().normalizeWord(w, wordLanguage_);
        }
        std::erase(w, '&');
        if (w.empty()) return;
        TFoundWord found;
        found.entry = TWordListEntry{parIndex_, wordStart_, end, 0, 0, 0, 0};
        found.entry.Number = (Answers<TSpellcheckServices>().isNumberWord ? Answers<TSpellcheckServices>().isNumberWord(w)
                                                                        : LooksLikeNumber(w))
                                 ? 1
                                 : 0;
        if (Answers<TSpellcheckServices>().dictionaryForm)
            w = Answers<TSpellcheckServices>().dictionaryForm(w, wordLanguage_);
        if (w.empty()) return;
        std::string& text = list_.Items.MutableText();
        if (!sentence_.empty()) text += wordSep_;
        found.offset = static_cast<uint32_t>(text.size());
        found.length = static_cast<uint32_t>(w.size());
        text += w;
        found.sepHasStop = std::any_of(wordSep_.begin(), wordSep_.end(), IsPhraseStop);
        found.sepStartsDash = wordSep_.front() == '-';
        found.sepEndsDash = wordSep_.back() == '-';
        sentence_.push_back(found);
    }

    void FinishSentence() {
        const bool trailingDash = !sep_.empty() && sep_[0] == '-';
        sep_.clear();
        const size_t m = sentence_.size();
        TWordListItems& items = list_.Items;
        for (size_t i = 0; i < m; ++i) {
            const TFoundWord& first = sentence_[i];
            list_.WordItems.push_back(items.Count());
            items.Add(first.offset, first.length, sentenceNumber_);
            list_.Entries.push_back(first.entry);
            if (first.sepEndsDash) continue;
            for (size_t j = i + 1; j < m && j <= i + kMaxPhraseWords; ++j) {
                const TFoundWord& last = sentence_[j];
                if (last.sepHasStop) break;
                if (j + 1 < m ? sentence_[j + 1].sepStartsDash : trailingDash) continue;
                TWordListEntry entry = first.entry;
                entry.End = last.entry.End;
                entry.Phrase = 1;
                entry.Number = first.entry.Number || last.entry.Number ? 1 : 0;
                items.Add(first.offset, last.offset + last.length - first.offset, sentenceNumber_);
                list_.Entries.push_back(entry);
            }
        }
        sentence_.clear();
        ++sentenceNumber_;
    }

    TDoc& doc_;
    TPar& par_;
    int32_t parIndex_;
    TParWordList& list_;
    std::vector<int32_t> starts_;
    std::vector<TFoundWord> sentence_;
    int32_t sentenceNumber_ = 0;
    int32_t language_ = 0;
    std::string word_, sep_, wordSep_;
    std::string found_;  // the word being finished
    int32_t wordStart_ = 0;
    int32_t wordLanguage_ = 0;
};

}  // namespace

int32_t TParWordList::WordCount() const {
    return static_cast<int32_t>(WordItems.size());
}

void TWordListItems::Clear() {
    text_.clear();
    slices_.clear();
}

const TStringList& TParWordList::Sorted() {
    if (!SortedValid) {
        SortedItems.Clear();
        for (int i = 0; i < Items.Count(); ++i) SortedItems.AddObject(Items[i], TList::FromInt(i));
        SortedItems.Sort();
        SortedValid = true;
    }
    return SortedItems;
}

void TParWordListDeleter::operator()(TParWordList* list) const {
    delete list;
}

// The paragraph must stand at parIndex of its document; the list is kept until the content changes, and only
// the paragraph index is written again.
void TPar::BuildWordList(int32_t parIndex) {
    NormalizeContent();
    if (!WordList || !(Flags & pfWordListValid)) {
        if (!WordList) WordList.reset(new TParWordList);
        WordList->Items.Clear();
        WordList->Entries.clear();
        WordList->WordItems.clear();
        WordList->SortedValid = false;
        if (Doc) TWordListBuilder(*Doc, *this, parIndex, *WordList).Build();
        Flags |= pfWordListValid;
    }
    // Every entry holds the same paragraph: a long list already numbered for this place is not walked again.
    if (!WordList->Entries.empty() && WordList->Entries.front().Par == parIndex) return;
    for (TWordListEntry& entry : WordList->Entries) entry.Par = parIndex;
}
