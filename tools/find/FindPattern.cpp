// The pattern compiler. Plain mode: characters and "^" sequences. Wildcard mode adds ? * @ {} [] () \n | < >.
// A refused construct stops the compilation with one message; a few constructs fail without one.
#include "tools/find/FindPattern.h"

#include <windows.h>

#include <algorithm>

#include "document/words/FindSymbols.h"
#include "foundation/Constants.h"
#include "foundation/strings/CodePages.h"
#include "tools/KeyboardLayouts.h"

namespace {

constexpr std::wstring_view kCaretAtEnd = L"\"^\" must be followed by a character to form a valid special character.";
constexpr std::wstring_view kBackslashAtEnd = L"\"\\\" must be followed by a character.";

std::wstring NotAllowed(std::wstring_view what) {
    return L"\"" + std::wstring(what) + L"\" is not allowed.";
}
std::wstring MissingClosing(std::wstring_view bracket) {
    return L"Missing closing bracket \"" + std::wstring(bracket) + L"\".";
}
std::wstring NoOpening(wchar_t bracket) {
    return L"Closing bracket \"" + std::wstring(1, bracket) + L"\" with no opening bracket.";
}
std::wstring MustBePreceded(std::wstring_view what) {
    return L"\"" + std::wstring(what) + L"\" must be preceded by a character.";
}
std::wstring BadGroupNumber(int n) {
    return L"\"\\" + std::to_wstring(n) + L"\" is not a valid group number.";
}

// Accepts the ASCII digits and no others, so that subtracting L'0' gives the value directly
// wherever a number is built up.
bool IsDigit(wchar_t c) {
    return c >= L'0' && c <= L'9';
}

// A typed character's element code: the special characters keep their codes; below 32 is invalid (0).
uint16_t CodeOfChar(wchar_t c) {
    const uint8_t special = UnicodeToSpecialCode(c);
    if (special != kNotSpecialChar) return special;
    return c < 32 ? 0 : static_cast<uint16_t>(c);
}

// A byte typed as "^0nnn" is read in the keyboard language's code page, "^nnn" in the OEM code page.
wchar_t ByteToUnicode(uint8_t byte, bool ansi) {
    UINT codePage = CP_OEMCP;
    if (ansi) {
        const auto layout = reinterpret_cast<uintptr_t>(TLayoutManager::GetCurrentLayout());
        codePage = GetLocaleAnsiCodePage(static_cast<LCID32>(layout & 0xFFFF));
        if (codePage == 0) codePage = CP_ACP;
    }
    const char in = static_cast<char>(byte);
    wchar_t out = 0;
    // When the conversion does not yield exactly one unit, the byte's own value serves as the
    // character, so the caller still gets a usable code.
    if (MultiByteToWideChar(codePage, 0, &in, 1, &out, 1) != 1) return byte;
    return out;
}

// The white-space class inside a set and as "^w": tab and the spaces, none exact.
void AddWhiteSpaceEntries(std::vector<TSetEntry>& entries) {
    for (uint16_t c : {uint16_t{scTab}, uint16_t{scNoBreakSpace}, uint16_t{scEnSpace}, uint16_t{scEmSpace},
                       uint16_t{scFourPerEmSpace}, uint16_t{32}})
        entries.push_back({c, c, false});
}

// Turns a parsed character into a pattern element. White space becomes a set with no upper limit
// that takes as many characters as it can, so one "^w" covers a whole run; any other code becomes
// a single-character element that keeps its exact flag.
TToken CharToken(TPatternChar c) {
    TToken t;
    if (c.code == pcWhiteSpace) {
        t.kind = ptSet;
        AddWhiteSpaceEntries(t.entries);
        t.maximum = kUnboundedRepeat;
        t.greedy = true;
        return t;
    }
    t.kind = ptChar;
    t.code = c.code;
    t.exact = c.exact;
    return t;
}

// True when the group can match without taking any text: its elements either accept zero
// occurrences or are anchors. "(a{0,1})" is such a group, and "@" and "{n,m}" refuse to repeat it,
// as a repetition could then go round without advancing.
bool AllOptional(const TToken& group) {
    return std::all_of(group.children.begin(), group.children.end(),
                       [](const TToken& t) { return t.minimum == 0 || t.IsAnchor(); });
}

bool IsAnyChar(const TToken& t) {
    return t.kind == ptChar && t.code == pcAnyChar;
}

// One left-to-right pass over one text, writing straight into the caller's pattern and message.
// The methods share the cursor pos_, which a group's nested call also moves, so parsing resumes
// after the ")" without handing a position back. Since the cursor and the flags are not reset, an
// instance serves a single compilation.
class TCompiler {
public:
    // The text is held as a view and the pattern and message as references, so all three must
    // outlive the compiler. Clearing the pattern and message beforehand is left to the caller.
    TCompiler(std::wstring_view text, TPattern& out, std::wstring& error, bool formatOnly)
        : text_(text), out_(out), error_(error), formatOnly_(formatOnly) {}

    bool FindWhat(bool wildcards) {
        if (!wildcards) return Plain(pmFindWhat);
        return Sequence(out_.root, 0);
    }
    bool ReplaceWith(bool wildcards, const TPattern& find);

private:
    // Sets the message and returns false in one expression, so a refusal reads as a single return
    // statement. An empty message refuses the pattern without an explanation, and it also
    // overwrites whatever message was there before.
    bool Fail(std::wstring message) {
        error_ = std::move(message);
        return false;
    }
    bool Plain(TPatternMode mode);
    bool Sequence(TToken& seq, int level);
    bool Repetition(TToken& seq);
    bool Set(TToken& seq);
    bool Anchors(TToken& seq);
    // ParseCaretSequence writes its own message through error_, so on code 0 the callers return
    // false directly; going through Fail would replace that message.
    TPatternChar ReadChar(TPatternMode mode) { return ParseCaretSequence(text_, pos_, mode, error_); }

    std::wstring_view text_;
    size_t pos_ = 0;
    TPattern& out_;
    std::wstring& error_;
    // Changes one decision, in Repetition: the open-ended "any character" of the built-in pattern
    // for an empty text stays greedy, whereas a typed one becomes lazy.
    bool formatOnly_;
    bool afterBar_ = false;     // the last construct read was "|"
    bool afterAnchor_ = false;  // ... an anchor
    bool afterWordEnd_ = false;
};

// Every element goes straight under the root, so plain mode creates no groups and no context
// marks, and characters such as "?" or "(" stand for themselves.
bool TCompiler::Plain(TPatternMode mode) {
    while (pos_ < text_.size()) {
        const TPatternChar c = ReadChar(mode);
        if (c.code == 0) return false;
        if (mode == pmFindWhat && text_.substr(0, pos_).ends_with(L"^-")) out_.skipOptionalHyphens = false;
        out_.root.children.push_back(CharToken(c));
    }
    return true;
}

// The root (level 0) or a group (level 1, returning at its ")").
bool TCompiler::Sequence(TToken& seq, int level) {
    while (pos_ < text_.size()) {
        const wchar_t c = text_[pos_];
        // The flag is read and cleared before the switch, so it affects just the construct
        // directly after the bar. "a|@" is refused, because "@" would otherwise repeat the "a" on
        // the far side of the bar; "a|b@" is accepted and repeats "b".
        const bool wasBar = afterBar_;
        afterBar_ = false;
        // Anything other than "<" or ">" ends a run of anchors, so the checks in Anchors look at
        // directly adjacent signs: "<a>" passes, "<>" does not.
        if (c != L'<' && c != L'>') afterAnchor_ = afterWordEnd_ = false;
        switch (c) {
            case L'?':
            case L'*': {
                TToken t;
                t.kind = ptChar;
                t.code = pcAnyChar;
                // "*" is the same element as "?" with its bounds opened to zero or more; "?"
                // leaves the element's default bounds alone.
                if (c == L'*') t.minimum = 0, t.maximum = kUnboundedRepeat;
                seq.children.push_back(t);
                ++pos_;
                continue;
            }
            case L'@': {
                if (wasBar) return Fail(NotAllowed(L"|@"));
                if (seq.children.empty()) return Fail(MustBePreceded(L"@"));
                TToken& prev = seq.children.back();
                ++pos_;
                // An anchor takes no text, so there is nothing to repeat; the "@" is consumed and
                // ignored. Repetition treats "{...}" after an anchor the same way, though it
                // checks the braces first.
                if (prev.IsAnchor()) continue;
                if (prev.kind == ptSequence && AllOptional(prev)) return Fail(L"");
                // Only the upper bound changes; the lower one stays as an earlier construct left
                // it. "a{2,3}@" first gets the bounds 2 and 3, then ends up as two or more, taking
                // as few as possible.
                prev.maximum = kUnboundedRepeat;
                prev.greedy = false;
                continue;
            }
            case L'{':
                if (wasBar) return Fail(NotAllowed(L"|{"));
                if (!Repetition(seq)) return false;
                continue;
            case L'[':
                if (!Set(seq)) return false;
                continue;
            case L'(': {
                // Groups do not nest. Level 1 is therefore the deepest call, and every group is a
                // direct child of the root, which the indexes stored in out_.groups depend on.
                if (level > 0) return Fail(NotAllowed(L"(...(...)...)"));
                ++pos_;
                TToken group;
                if (!Sequence(group, 1)) return false;
                // A group must hold something that takes text. An empty "()" is refused here too,
                // because the test is true for no children.
                if (std::all_of(group.children.begin(), group.children.end(),
                                [](const TToken& t) { return t.IsAnchor(); }))
                    return Fail(L"");
                seq.children.push_back(std::move(group));
                // Groups are numbered by their closing, and the stored value is the child's index
                // in the root. In "a(b)(c)" the list becomes 1, 2. As the entry is added after the
                // nested call returns, a group cannot refer to itself: "(a\1)" fails as a bad
                // group number.
                out_.groups.push_back(static_cast<int32_t>(seq.children.size()) - 1);
                continue;
            }
            case L')':
                if (level == 0) return Fail(NoOpening(c));
                ++pos_;
                return true;
            case L']':
            case L'}':
                return Fail(NoOpening(c));
            case L'|':
                if (level > 0) return Fail(NotAllowed(L"(...|...)"));
                if (wasBar) return Fail(NotAllowed(L"||"));
                if (out_.secondMark != kNoContextMark) return Fail(NotAllowed(L"...|...|...|..."));
                (out_.firstMark == kNoContextMark ? out_.firstMark : out_.secondMark) =
                    static_cast<int32_t>(seq.children.size());
                afterBar_ = true;
                ++pos_;
                continue;
            case L'<':
            case L'>':
                if (!Anchors(seq)) return false;
                continue;
            case L'\\': {
                if (pos_ + 1 >= text_.size()) return Fail(std::wstring(kBackslashAtEnd));
                const wchar_t d = text_[pos_ + 1];
                pos_ += 2;
                if (IsDigit(d)) {
                    const int n = d - L'0';
                    // Just the groups closed so far count, so a back-reference can point backward
                    // but not forward. The typed number is 1-based and the stored index 0-based,
                    // and one digit is read: "\12" is group 1 followed by the character "2".
                    if (n == 0 || n > static_cast<int>(out_.groups.size())) return Fail(BadGroupNumber(n));
                    TToken t;
                    t.kind = ptBackReference;
                    t.groupIndex = n - 1;
                    seq.children.push_back(t);
                    continue;
                }
                // The backslash makes any printable character literal, operators included, while a
                // control character is refused without a message.
                if (d < 32) return Fail(L"");
                seq.children.push_back(CharToken({CodeOfChar(d), false}));
                continue;
            }
            default: {
                const TPatternChar ch = ReadChar(pmFindWhat);
                if (ch.code == 0) return false;
                if (text_.substr(0, pos_).ends_with(L"^-")) out_.skipOptionalHyphens = false;
                seq.children.push_back(CharToken(ch));
                continue;
            }
        }
    }
    if (level > 0) return Fail(MissingClosing(L")"));
    return true;
}

// "<", "<<" and "<<<" (paragraph start, then word start), ">".
bool TCompiler::Anchors(TToken& seq) {
    TToken t;
    if (text_[pos_] == L'>') {
        if (afterAnchor_) return Fail(NotAllowed(L"<>"));
        t.kind = ptWordEnd;
        seq.children.push_back(t);
        ++pos_;
        afterAnchor_ = afterWordEnd_ = true;
        return true;
    }
    if (afterWordEnd_) return Fail(NotAllowed(L"><"));
    size_t run = 0;
    while (pos_ + run < text_.size() && text_[pos_ + run] == L'<') ++run;
    if (run >= 4) return Fail(NotAllowed(L"<<<<"));
    pos_ += run;
    // A run of one gives a word start, two a paragraph start, and three both, in that order. Each
    // is a separate element without text, placed at the same spot in the sequence.
    if (run >= 2) {
        t.kind = ptParStart;
        seq.children.push_back(t);
    }
    if (run != 2) {
        t.kind = ptWordStart;
        seq.children.push_back(t);
    }
    afterAnchor_ = true;
    afterWordEnd_ = false;
    return true;
}

// Returns false and leaves the position alone when there is no digit, which lets Repetition tell
// "{2,}" from "{2,0}". Large values stop at one below kUnboundedRepeat, so a typed number cannot
// be mistaken for the unbounded marker, and the 64-bit sum cannot overflow however many digits
// follow.
bool ReadNumber(std::wstring_view text, size_t& pos, int32_t& value) {
    const size_t start = pos;
    int64_t v = 0;
    while (pos < text.size() && IsDigit(text[pos])) {
        v = std::min<int64_t>(v * 10 + (text[pos] - L'0'), kUnboundedRepeat - 1);
        ++pos;
    }
    value = static_cast<int32_t>(v);
    return pos > start;
}

void SkipSpaces(std::wstring_view text, size_t& pos) {
    while (pos < text.size() && text[pos] == L' ') ++pos;
}

// The four fixed separators work under any regional setting; the user's list separator is accepted
// in addition, compared by its first character. If the setting cannot be read, the fixed ones
// remain.
bool IsRangeSeparator(wchar_t c) {
    if (c == L',' || c == L'-' || c == L':' || c == L';') return true;
    wchar_t list[8] = {};
    return GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SLIST, list, 8) > 0 && list[0] == c;
}

// «{n}», «{n,m}», «{n,}» on the element before.
bool TCompiler::Repetition(TToken& seq) {
    if (seq.children.empty()) return Fail(MustBePreceded(L"{"));
    const size_t close = text_.find(L'}', pos_);
    const std::wstring kept(text_.substr(pos_, close == std::wstring_view::npos ? std::wstring_view::npos
                                                                                : close - pos_ + 1));
    // This check has to come before the scan below: with a "}" known to lie ahead, the digit and
    // blank loops stop there at the latest, so the unchecked reads of text_[p] stay inside the
    // text.
    if (close == std::wstring_view::npos) return Fail(MissingClosing(L"}"));
    size_t p = pos_ + 1;
    int32_t low = 0, high = 0;
    if (!ReadNumber(text_, p, low)) return Fail(NotAllowed(kept));
    SkipSpaces(text_, p);
    if (text_[p] == L'}') {
        // A repetition that can only be zero is refused in both spellings, here for "{0}" and
        // below for "{0,0}". A zero lower bound with a higher upper one, such as "{0,1}", is
        // allowed.
        if (low == 0) return Fail(NotAllowed(kept));
        high = low;
    } else {
        if (!IsRangeSeparator(text_[p])) return Fail(NotAllowed(kept));
        ++p;
        SkipSpaces(text_, p);
        if (ReadNumber(text_, p, high)) {
            if (high < low) return Fail(NotAllowed(kept));
            if (high == 0) return Fail(NotAllowed(L"{0,0}"));
            SkipSpaces(text_, p);
        } else {
            // No number after the separator means no upper limit, so "{2,}" becomes 2 to
            // kUnboundedRepeat.
            high = kUnboundedRepeat;
        }
        if (text_[p] != L'}') return Fail(MissingClosing(L"}"));
    }
    pos_ = p + 1;
    TToken& prev = seq.children.back();
    if (prev.IsAnchor()) return true;
    if (prev.kind == ptSequence && AllOptional(prev)) return Fail(L"");
    prev.minimum = low;
    prev.maximum = high;
    const bool lazyAny = IsAnyChar(prev) && high == kUnboundedRepeat && !formatOnly_;
    const bool lazyGroup = prev.kind == ptSequence &&
                           std::all_of(prev.children.begin(), prev.children.end(),
                                       [](const TToken& t) { return IsAnyChar(t) || t.IsAnchor(); });
    prev.greedy = !lazyAny && !lazyGroup;
    return true;
}

// «[...]» and «[!...]».
bool TCompiler::Set(TToken& seq) {
    TToken set;
    set.kind = ptSet;
    ++pos_;
    if (pos_ < text_.size() && text_[pos_] == L'!') {
        set.kind = ptNegatedSet;
        ++pos_;
    }
    auto& entries = set.entries;
    for (;;) {
        if (pos_ >= text_.size()) return Fail(MissingClosing(L"]"));
        const wchar_t c = text_[pos_];
        if (c == L']') {
            // Also refuses "[!]". A literal "]" must be written "\]", even as the first member.
            if (entries.empty()) return Fail(NotAllowed(L"[]"));
            ++pos_;
            break;
        }
        if (c == L'-') {
            // The hyphen is purely a range operator here and needs a member on both sides; a
            // literal one is written "\-".
            if (entries.empty()) return Fail(NotAllowed(L"[-"));
            if (pos_ + 1 < text_.size() && text_[pos_ + 1] == L']') return Fail(NotAllowed(L"...-]"));
            if (pos_ + 1 < text_.size() && text_[pos_ + 1] == L'-') return Fail(NotAllowed(L"[...--"));
            // This is a copy, not a reference, because the push_back calls below may reallocate
            // the entries while its values are still needed.
            const TSetEntry first = entries.back();
            // Codes below 32 are special characters without a place in the alphabet, so they can
            // be neither end of a range; the upper end is checked below.
            if (first.high < 32) return Fail(NotAllowed(L"[^...-"));
            ++pos_;
            if (pos_ >= text_.size()) return Fail(MissingClosing(L"]"));
            TPatternChar last;
            if (text_[pos_] == L'\\') {
                if (pos_ + 1 >= text_.size()) return Fail(std::wstring(kBackslashAtEnd));
                last = {CodeOfChar(text_[pos_ + 1]), false};
                pos_ += 2;
                if (last.code == 0) return Fail(L"");
            } else {
                last = ReadChar(pmFindWhat);
                if (last.code == 0) return false;
            }
            if (last.code < 32) return Fail(NotAllowed(L"[...-^..."));
            // Both ends may be equal: "[a-a]" is accepted, "[b-a]" is not.
            if (last.code < first.high) return Fail(NotAllowed(L"[...z-a..."));
            // A range after a range starts at the first one's end and keeps both («[a-c-e]» is a to e).
            entries.push_back({first.high, last.code, first.exact});
            // The Latin ligatures sort as letters of the alphabet.
            if (first.high == L'a' && last.code == L'z') {
                entries.push_back({230, 230, first.exact});
                entries.push_back({339, 339, first.exact});
            } else if (first.high == L'A' && last.code == L'Z') {
                entries.push_back({198, 198, first.exact});
                entries.push_back({338, 338, first.exact});
            }
            continue;
        }
        if (c == L'\\') {
            if (pos_ + 1 >= text_.size()) return Fail(std::wstring(kBackslashAtEnd));
            const uint16_t code = CodeOfChar(text_[pos_ + 1]);
            pos_ += 2;
            if (code == 0) return Fail(L"");
            entries.push_back({code, code, false});
            continue;
        }
        const TPatternChar ch = ReadChar(pmFindWhat);
        if (ch.code == 0) return false;
        if (ch.code == pcAnyChar) return Fail(NotAllowed(L"[...^?...]"));
        if (ch.code == pcWhiteSpace) {
            // White space joins as separate members, so in "[^wx]" it matches one character like
            // its neighbours; the repeating element that CharToken builds is not involved.
            AddWhiteSpaceEntries(entries);
            continue;
        }
        entries.push_back({ch.code, ch.code, ch.exact});
    }
    seq.children.push_back(std::move(set));
    return true;
}

// Fills the root with characters and back-references, which are read against the groups of the
// already compiled search pattern. Without wildcards a backslash is an ordinary character, and
// "?", "*" or brackets are literal in either mode.
bool TCompiler::ReplaceWith(bool wildcards, const TPattern& find) {
    int32_t firstReference = 0;  // the first back-reference read, for the "^&" clash
    while (pos_ < text_.size()) {
        const size_t start = pos_;
        if (wildcards && text_[pos_] == L'\\') {
            if (pos_ + 1 >= text_.size()) return Fail(std::wstring(kBackslashAtEnd));
            const wchar_t d = text_[pos_ + 1];
            pos_ += 2;
            if (IsDigit(d)) {
                const int n = d - L'0';
                if (n == 0 || n > static_cast<int>(find.groups.size())) return Fail(BadGroupNumber(n));
                const int32_t child = find.groups[static_cast<size_t>(n - 1)];
                // A replacement can use just those groups that lie between the context marks. The
                // group's root index is compared with the target's half-open range, so a group in
                // the leading or trailing context is refused even though its number is valid.
                if (child < find.TargetFirst() || child >= find.TargetEnd())
                    return Fail(NotAllowed(text_.substr(start, 2)));
                if (out_.usesFoundText) return Fail(NotAllowed(L"^&...\\n"));
                if (firstReference == 0) firstReference = n;
                TToken t;
                t.kind = ptBackReference;
                t.groupIndex = n - 1;
                out_.root.children.push_back(t);
                continue;
            }
            if (d < 32) return Fail(L"");
            out_.root.children.push_back(CharToken({CodeOfChar(d), false}));
            continue;
        }
        const TPatternChar c = ReadChar(pmReplaceWith);
        if (c.code == 0) return false;
        if (c.code == pcFoundText) {
            if (firstReference != 0) return Fail(NotAllowed(L"^&...\\n"));
            out_.usesFoundText = true;
            TToken t;
            t.kind = ptBackReference;
            // The index -1 stands for the entire found text, as opposed to a numbered group.
            // CompileReplaceWith has to skip it before indexing the group list.
            t.groupIndex = -1;
            out_.root.children.push_back(t);
            continue;
        }
        if (c.code == pcClipboard) out_.usesClipboard = true;
        out_.root.children.push_back(CharToken(c));
    }
    return true;
}

// Decides whether whole-word anchors make sense next to a code. The lower limit of 32 keeps the
// special codes away from the Windows character test, where they would be taken for ordinary
// characters.
bool IsWordCode(uint16_t code) {
    return (code >= pcAnyChar && code <= pcAnyLower) || (code >= 32 && IsCharAlphaNumericW(static_cast<wchar_t>(code)));
}

}  // namespace

// Returns 0 both for an unknown letter and for one that exists but is not offered in the given
// box, so the parser gives the same message for either.
uint16_t SpecialSymbolCode(wchar_t letter, TPatternMode mode) {
    const TFindSymbol* s = FindSymbolOfLetter(letter);
    if (!s) return 0;
    return (s->boxes & (mode == pmFindWhat ? fbFindWhat : fbReplaceWith)) ? s->code : 0;
}

// Expects pos inside the text and always moves it forward, even on failure. Code 0 signals a
// refusal, with the message possibly left empty for a plain control character. Characters typed
// directly come back as not exact, caret sequences as exact.
TPatternChar ParseCaretSequence(std::wstring_view text, size_t& pos, TPatternMode mode, std::wstring& error) {
    const wchar_t c = text[pos];
    if (c != L'^') {
        ++pos;
        return {CodeOfChar(c), false};
    }
    if (pos + 1 >= text.size()) {
        error = kCaretAtEnd;
        ++pos;
        return {};
    }
    const size_t start = pos;
    wchar_t next = text[pos + 1];
    const bool unicode = next == L'u';
    if (unicode || IsDigit(next)) {
        pos += unicode ? 2 : 1;
        const bool leadingZero = pos < text.size() && text[pos] == L'0';
        int64_t value = 0;
        // All following digits belong to the number, so "^01505" is the value 1505 and not
        // character 150 followed by "5". The cap keeps long input from overflowing and still lands
        // above 0xFFFF, where it is refused. "^u" without digits gives 0 and is refused below.
        while (pos < text.size() && IsDigit(text[pos])) {
            value = std::min<int64_t>(value * 10 + (text[pos] - L'0'), 1LL << 32);
            ++pos;
        }
        const std::wstring_view typed = text.substr(start, pos - start);
        if (value > 0xFFFF) {  // no UTF-16 unit has that code
            error = NotAllowed(typed);
            return {};
        }
        if (value < 32) {
            uint16_t code = 0;
            switch (value) {
                case 1: code = mode == pmFindWhat ? scAnchoredObject : 0; break;
                case 2: code = mode == pmFindWhat ? scNoteReference : 0; break;
                case 9: code = scTab; break;
                case 11: code = scLineBreak; break;
                case 12: code = scPageBreak; break;
                case 13: code = scParEnd; break;
                case 14: code = scColumnBreak; break;
                default: break;
            }
            if (code == 0) error = NotAllowed(typed);
            return {code, true};
        }
        wchar_t ch = static_cast<wchar_t>(value);
        // The code pages apply to byte values typed without "u". "^u150" and "^1505" are both
        // taken directly as UTF-16 units.
        if (!unicode && value <= 255) ch = ByteToUnicode(static_cast<uint8_t>(value), leadingZero);
        return {CodeOfChar(ch), true};
    }
    pos += 2;
    const uint16_t code = SpecialSymbolCode(next, mode);
    if (code == 0) error = NotAllowed(text.substr(start, 2));
    return {code, true};
}

// Discards any earlier content of the pattern and message before compiling. On false the pattern
// may be half filled and must not be used, and the message may be empty.
bool CompileFindWhat(std::wstring_view text, const TFindWhatOptions& options, TPattern& out, std::wstring& error) {
    out = TPattern{};
    error.clear();
    bool wildcards = options.wildcards;
    std::wstring_view source = text;
    if (source.empty()) {
        // An empty text searches by format alone, through a built-in wildcard pattern. With
        // paragraph criteria it takes a run without "^p" or "^b" plus at most one of those;
        // otherwise it takes one or more of any character.
        source = options.paragraphCriteria ? L"[!^p^b]{0,}[^p^b]{0,1}" : L"?{1,}";
        wildcards = true;
        out.formatOnly = true;
    }
    TCompiler compiler(source, out, error, out.formatOnly);
    if (!compiler.FindWhat(wildcards)) return false;
    auto& items = out.root.children;
    // At least one element must take text. A lone "|" leaves no elements and is refused here as
    // well, which also makes the front() and back() calls below valid.
    if (std::all_of(items.begin(), items.end(), [](const TToken& t) { return t.IsAnchor(); })) {
        error.clear();
        return false;
    }
    if (options.wholeWords && (!options.wildcards || out.formatOnly)) {
        TToken anchor;
        const bool both = out.formatOnly;
        // Each end is judged by itself: "cat" is anchored on both sides, "cat." at its start
        // alone, since a word end after a full stop would not fit. The format-only pattern gets
        // both anchors unconditionally.
        if (both || (items.back().kind == ptChar && IsWordCode(items.back().code))) {
            anchor.kind = ptWordEnd;
            items.push_back(anchor);
        }
        if (both || (items.front().kind == ptChar && IsWordCode(items.front().code))) {
            anchor.kind = ptWordStart;
            items.insert(items.begin(), anchor);
            for (int32_t& g : out.groups) ++g;
        }
    }
    return true;
}

// The search pattern must be compiled first, and it is changed here: its elements are flagged
// according to what this replacement uses. If the replacement is refused, the earlier flags stay
// as they were.
bool CompileReplaceWith(std::wstring_view text, bool wildcards, TPattern& find, TPattern& out, std::wstring& error) {
    out = TPattern{};
    error.clear();
    TCompiler compiler(text, out, error, false);
    if (!compiler.ReplaceWith(wildcards, find)) return false;
    // Flags from a previous replacement are cleared first. For "\2" the loop below then takes
    // groups[1] as the root index and flags that child; "^&" flags the root itself.
    for (TToken& t : find.root.children) t.referenced = false;
    for (const TToken& t : out.root.children)
        if (t.kind == ptBackReference && t.groupIndex >= 0)
            find.root.children[static_cast<size_t>(find.groups[static_cast<size_t>(t.groupIndex)])].referenced = true;
    find.root.referenced = out.usesFoundText;
    return true;
}
