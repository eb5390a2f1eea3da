// Field instructions: the tokenizer, the readers and the builders.
#include "document/fields/FieldInstr.h"

#include <windows.h>

#include <algorithm>
#include <string_view>

#include "foundation/strings/CodePages.h"
#include "foundation/numbers/Format.h"
#include "foundation/strings/StrUtils.h"
#include "foundation/strings/StyleNames.h"

namespace {

using TTokens = std::vector<TFieldToken>;

bool IsSwitch(const TFieldToken& t, std::wstring_view name) {
    return !t.Quoted && t.Text == name;
}

// Any unquoted "\x": the short switches of every field type, none of which is an argument.
bool IsShortSwitch(const TFieldToken& t) {
    return !t.Quoted && t.Text.size() == 2 && t.Text[0] == L'\\';
}

bool BeginsWithBackslash(const TFieldToken& t) {
    return !t.Quoted && !t.Text.empty() && t.Text[0] == L'\\';
}

// The general switches of every field: format, date picture and number picture, each with an argument.
bool IsGeneralSwitch(const TFieldToken& t) {
    return IsSwitch(t, L"\\*") || IsSwitch(t, L"\\@") || IsSwitch(t, L"\\#");
}

TTokens Arguments(const std::wstring& instr) {
    TTokens tokens = TokenizeFieldInstr(instr);
    if (!tokens.empty()) tokens.erase(tokens.begin());
    return tokens;
}

// The arguments of every "\*" switch, written apart ("\* Upper") or joined ("\*Upper").
std::vector<std::wstring> FormatSwitchArguments(const std::wstring& instr) {
    const TTokens tokens = Arguments(instr);
    std::vector<std::wstring> args;
    for (size_t i = 0; i < tokens.size(); ++i) {
        if (IsSwitch(tokens[i], L"\\*")) {
            if (i + 1 < tokens.size()) args.push_back(tokens[++i].Text);
        } else if (!tokens[i].Quoted && tokens[i].Text.size() > 2 && tokens[i].Text.compare(0, 2, L"\\*") == 0) {
            args.push_back(tokens[i].Text.substr(2));
        }
    }
    return args;
}

// A whole decimal number with an optional sign; false for anything else or a value beyond 31 bits.
bool ParseWholeNumber(std::wstring_view s, int32_t& value) {
    size_t i = 0;
    const bool negative = !s.empty() && s[0] == L'-';
    if (negative || (!s.empty() && s[0] == L'+')) i = 1;
    if (i >= s.size()) return false;
    int64_t n = 0;
    for (; i < s.size(); ++i) {
        if (s[i] < L'0' || s[i] > L'9') return false;
        n = n * 10 + (s[i] - L'0');
        if (n > INT32_MAX) return false;
    }
    value = static_cast<int32_t>(negative ? -n : n);
    return true;
}

// The digit 1 to 9 at s[2] of a three-character switch such as "\r2" or "\y3", as 0-based; -1 otherwise.
int ThirdCharDigit(const TFieldToken& t, wchar_t letter) {
    if (t.Quoted || t.Text.size() != 3 || t.Text[0] != L'\\' || t.Text[1] != letter) return -1;
    return t.Text[2] >= L'1' && t.Text[2] <= L'9' ? t.Text[2] - L'1' : -1;
}

bool ContainsNoCase(const std::wstring& s, std::wstring_view part) {
    auto lower = [](wchar_t c) { return c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c + 32) : c; };
    return std::search(s.begin(), s.end(), part.begin(), part.end(),
                       [&](wchar_t a, wchar_t b) { return lower(a) == lower(b); }) != s.end();
}

std::string ToAnsi(const std::wstring& w) {
    return WideToCodePage(w, DefaultCodePage());
}

std::wstring FromAnsi(const std::string& s) {
    return CodePageToWide(s, DefaultCodePage());
}

// The first argument: the first word that is neither a switch nor the argument of a general switch.
const TFieldToken* FirstArgument(const TTokens& tokens) {
    for (size_t i = 0; i < tokens.size(); ++i) {
        if (IsGeneralSwitch(tokens[i])) {
            ++i;
        } else if (!BeginsWithBackslash(tokens[i])) {
            return &tokens[i];
        }
    }
    return nullptr;
}

}  // namespace

// One pass from left to right. Undoing "\\" and "\"" as they are met, and never again, keeps a run of
// backslashes as it was written (a UNC path), and a quote after an escaped backslash still closes its
// argument.
std::vector<TFieldToken> TokenizeFieldInstr(const std::wstring& instr) {
    TTokens tokens;
    std::wstring word;
    bool inWord = false, quoted = false, inQuotes = false;
    auto flush = [&] {
        if (!word.empty() || quoted) tokens.push_back({word, quoted});
        word.clear();
        inWord = quoted = false;
    };
    const size_t n = instr.size();
    for (size_t i = 0; i < n; ++i) {
        const wchar_t c = instr[i];
        if (c == L'\\' && i + 1 < n && (instr[i + 1] == L'\\' || instr[i + 1] == L'"')) {
            word += instr[++i];
            inWord = true;
        } else if (c == L'"') {
            if (inQuotes) {
                inQuotes = false;
                flush();
            } else {
                if (inWord) flush();
                inQuotes = quoted = inWord = true;
            }
        } else if (c == L' ' && !inQuotes) {
            if (inWord) flush();
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord) flush();
    return tokens;
}

std::vector<std::wstring> SplitFieldInstr(const std::wstring& instr) {
    std::vector<std::wstring> words;
    for (TFieldToken& t : Arguments(instr)) words.push_back(std::move(t.Text));
    return words;
}

std::wstring EscapeFieldText(const std::wstring& text) {
    std::wstring escaped;
    escaped.reserve(text.size());
    for (wchar_t c : text) {
        if (c == L'"' || c == L'\\') escaped += L'\\';
        escaped += c;
    }
    return escaped;
}

std::wstring QuoteFieldText(const std::wstring& text) {
    return L"\"" + EscapeFieldText(text) + L"\"";
}

// "\l" and "\o" take the next word even when it is missing; "\t" (the target frame) takes its argument
// too, and the other short switches ("\m", "\n") never become the address.
THyperlinkInstr ParseHyperlinkInstr(const std::wstring& instr) {
    THyperlinkInstr result;
    const TTokens tokens = Arguments(instr);
    bool haveAddress = false;
    for (size_t i = 0; i < tokens.size(); ++i) {
        const TFieldToken& t = tokens[i];
        if (IsSwitch(t, L"\\l") || IsSwitch(t, L"\\o") || IsSwitch(t, L"\\t")) {
            if (i + 1 < tokens.size()) {
                if (IsSwitch(t, L"\\l")) result.Bookmark = tokens[i + 1].Text;
                if (IsSwitch(t, L"\\o")) result.Tooltip = tokens[i + 1].Text;
            }
            ++i;
        } else if (!IsShortSwitch(t) && !haveAddress) {
            result.Address = t.Text;
            haveAddress = true;
        }
    }
    if (result.Bookmark.empty() && !result.Address.empty() && result.Address[0] == L'#') {
        result.Bookmark = result.Address.substr(1);
        result.Address.clear();
    }
    return result;
}

std::wstring BuildHyperlinkInstr(const std::wstring& address, const std::wstring& bookmark,
                                 const std::wstring& tooltip) {
    std::wstring target = address;
    if (target.find(L'@') != std::wstring::npos && target.find(L"//") == std::wstring::npos &&
        !ContainsNoCase(target, L"mailto:"))
        target = L"mailto:" + target;
    std::wstring instr = L"HYPERLINK ";
    if (!bookmark.empty()) {
        if (!target.empty()) instr += L"\"" + EscapeFieldText(target) + L"\" ";
        instr += L"\\l \"" + EscapeFieldText(bookmark) + L"\"";
    } else {
        instr += L"\"" + EscapeFieldText(target) + L"\"";
    }
    if (!tooltip.empty()) instr += L" \\o \"" + EscapeFieldText(tooltip) + L"\"";
    return instr;
}

// "\o" takes a range that must begin with 1; its upper end (after the dash) is the number of levels,
// read as a whole number so that "1-10" means all nine levels, not the level of its last digit.
TTocInstrOptions ParseTocInstr(const std::wstring& instr) {
    TTocInstrOptions options;
    const TTokens tokens = Arguments(instr);
    for (size_t i = 0; i < tokens.size(); ++i) {
        const TFieldToken& t = tokens[i];
        const bool hasNext = i + 1 < tokens.size();
        if (IsSwitch(t, L"\\e")) {
            if (hasNext) {
                options.HasSeparator = 1;
                options.Separator = tokens[++i].Text;
            }
        } else if (IsSwitch(t, L"\\n")) {
            options.PageNumbers = 0;
        } else if (IsSwitch(t, L"\\o")) {
            if (hasNext && !tokens[i + 1].Text.empty() && tokens[i + 1].Text[0] == L'1') {
                const std::wstring& range = tokens[++i].Text;
                const size_t dash = range.find(L'-');
                int32_t upper;
                if (ParseWholeNumber(dash == std::wstring::npos ? std::wstring_view(range)
                                                                : std::wstring_view(range).substr(dash + 1),
                                     upper))
                    options.Levels = std::clamp(upper, 1, 9);
            }
        } else if (IsSwitch(t, L"\\p")) {
            ++i;
        } else if (const int leader = ThirdCharDigit(t, L'r'); leader >= 0) {
            options.RightAligned = 1;
            options.Leader = static_cast<uint8_t>(leader);
        }
    }
    return options;
}

std::wstring BuildTocInstr(const TTocInstrOptions& options) {
    std::wstring instr = L"TOC \\h \\o \"1-" + std::to_wstring(std::clamp(options.Levels, 1, 9)) + L"\"";
    if (options.PageNumbers) {
        if (options.RightAligned)
            instr += L" \\r" + std::wstring(1, static_cast<wchar_t>(L'1' + std::min<int>(options.Leader, 8)));
        else
            instr += L" \\p \" \"";
    } else {
        instr += L" \\n";
    }
    if (options.HasSeparator) instr += L" \\e \"" + EscapeFieldText(options.Separator) + L"\"";
    return instr;
}

TIndexInstrOptions ParseIndexInstr(const std::wstring& instr) {
    TIndexInstrOptions options;
    const TTokens tokens = Arguments(instr);
    auto next = [&](size_t& i) -> const std::wstring* { return ++i < tokens.size() ? &tokens[i].Text : nullptr; };
    for (size_t i = 0; i < tokens.size(); ++i) {
        const TFieldToken& t = tokens[i];
        if (IsSwitch(t, L"\\c")) {
            const std::wstring* arg = next(i);
            int32_t columns = 0;
            if (!arg || !ParseWholeNumber(*arg, columns)) columns = 0;
            options.Columns = std::clamp(columns, 0, 4);
        } else if (IsSwitch(t, L"\\e")) {
            const std::wstring* arg = next(i);
            options.TabSeparator = arg && *arg == L"\t";
        } else if (IsSwitch(t, L"\\h")) {
            options.Headings = 1;
            next(i);
        } else if (IsSwitch(t, L"\\r")) {
            options.RunIn = 1;
        } else if (IsSwitch(t, L"\\z")) {
            const std::wstring* arg = next(i);
            int32_t language = 0;
            if (!arg || !ParseWholeNumber(*arg, language)) language = 0;
            options.Language = language;
        } else if (const int digit = ThirdCharDigit(t, L'y'); digit >= 0) {
            options.YDigit = static_cast<uint8_t>(digit);
        }
    }
    if (options.Language == 0) options.Language = GetUserDefaultLangID();
    return options;
}

// Unknown short switches are skipped rather than taken for the entry, and "\f" (the entry type) takes
// its argument, so "XE "Term" \f "x"" names the entry Term.
TXEOptions ParseIndexEntryInstr(const std::wstring& instr) {
    TXEOptions options;
    const TTokens tokens = Arguments(instr);
    for (size_t i = 0; i < tokens.size(); ++i) {
        const TFieldToken& t = tokens[i];
        const bool hasNext = i + 1 < tokens.size();
        if (IsSwitch(t, L"\\t")) {
            if (hasNext) options.SeeText = tokens[i + 1].Text;
            ++i;
        } else if (IsSwitch(t, L"\\r")) {
            if (hasNext) options.Bookmark = ToAnsi(tokens[i + 1].Text);
            ++i;
        } else if (IsSwitch(t, L"\\b")) {
            options.Bold = 1;
        } else if (IsSwitch(t, L"\\i")) {
            options.Italic = 1;
        } else if (IsSwitch(t, L"\\y") || IsSwitch(t, L"\\f") || IsGeneralSwitch(t)) {
            ++i;
        } else if (!IsShortSwitch(t)) {
            options.Entry = t.Text;
        }
    }
    TrimSpacesW(options.Entry);
    TrimSpaces(options.Bookmark);
    return options;
}

// The styles are read from the "\*" arguments, not searched for in the whole instruction: a
// bookmark, a file name or a style name that contains "roman" names no style.
int32_t ParseNumberFormatSwitch(const std::wstring& instr, int32_t defaultStyle) {
    static const wchar_t* const kNames[5] = {L"alphabetic", L"ALPHABETIC", L"roman", L"ROMAN", L"Arabic"};
    static const int32_t kStyles[5] = {1, 2, 3, 4, 0};
    const std::vector<std::wstring> args = FormatSwitchArguments(instr);
    for (int k = 0; k < 5; ++k)
        if (std::find(args.begin(), args.end(), kNames[k]) != args.end()) return kStyles[k];
    return defaultStyle == 255 ? 0 : defaultStyle;
}

TCaseSwitch ParseCaseSwitch(const std::wstring& instr) {
    static const wchar_t* const kNames[4] = {L"Upper", L"Lower", L"FirstCap", L"Caps"};
    static const TCaseSwitch kCases[4] = {csUpper, csLower, csFirstCap, csCaps};
    const std::vector<std::wstring> args = FormatSwitchArguments(instr);
    for (int k = 0; k < 4; ++k)
        if (std::find(args.begin(), args.end(), kNames[k]) != args.end()) return kCases[k];
    return csNone;
}

std::wstring ParseDatePicture(const std::wstring& instr) {
    const TTokens tokens = Arguments(instr);
    for (size_t i = tokens.size(); i-- > 0;) {
        const TFieldToken& t = tokens[i];
        if (IsSwitch(t, L"\\@") && i + 1 < tokens.size()) return tokens[i + 1].Text;
        if (!t.Quoted && t.Text.size() > 2 && t.Text.compare(0, 2, L"\\@") == 0) return t.Text.substr(2);
    }
    return {};
}

// Instructions from files often begin with a space, and Word writes codes in hexadecimal too; the
// words are read after the field name rather than after the instruction's first space. A code that
// no character has reads as "?".
TSymbolInstr ParseSymbolInstr(const std::wstring& instr) {
    TSymbolInstr result;
    const TTokens tokens = Arguments(instr);
    if (!tokens.empty() && !BeginsWithBackslash(tokens[0])) {
        const std::wstring& text = tokens[0].Text;
        const bool hex = text.size() > 2 && text[0] == L'0' && (text[1] == L'x' || text[1] == L'X');
        int64_t code = 0;
        size_t digits = 0;
        for (size_t i = hex ? 2 : 0; i < text.size() && code <= 0xFFFF; ++i, ++digits) {
            const wchar_t c = text[i];
            int v;
            if (c >= L'0' && c <= L'9') v = c - L'0';
            else if (hex && c >= L'a' && c <= L'f') v = c - L'a' + 10;
            else if (hex && c >= L'A' && c <= L'F') v = c - L'A' + 10;
            else break;
            code = code * (hex ? 16 : 10) + v;
        }
        if (digits > 0 && code > 0 && code <= 0xFFFF) result.Code = static_cast<int32_t>(code);
    }
    for (size_t i = 0; i + 1 < tokens.size(); ++i)
        if (IsSwitch(tokens[i], L"\\f")) {
            result.Font = tokens[i + 1].Text;
            break;
        }
    return result;
}

// The font name goes in whatever script it is written in, the field being the only place that names it; a quote or
// backslash in it is escaped, or the name would end early or swallow the closing quote.
std::wstring BuildSymbolInstr(int32_t code, const std::wstring& font) {
    std::wstring instr = L"SYMBOL " + std::to_wstring(code) + L" \\f " + QuoteFieldText(font);
    if (code >= 256) instr += L" \\u";
    return instr;
}

TStyleRefInstr ParseStyleRefInstr(const TStyleNameLookup& styles, const std::wstring& instr) {
    TStyleRefInstr result;
    const TTokens tokens = Arguments(instr);
    bool haveName = false;
    for (size_t i = 0; i < tokens.size(); ++i) {
        const TFieldToken& t = tokens[i];
        if (IsSwitch(t, L"\\l")) {
            result.FromBottom = true;
        } else if (IsSwitch(t, L"\\n")) {
            result.ParagraphNumber = true;
        } else if (IsGeneralSwitch(t)) {
            ++i;
        } else if (!haveName && !BeginsWithBackslash(t)) {
            result.Name = ToAnsi(t.Text.substr(0, t.Text.find(L',')));
            haveName = true;
        }
    }
    if (!haveName) return result;
    int index = styles.IndexOfName(result.Name);
    if (index < 0) index = styles.IndexOfDisplayName(result.Name);
    if (index < 0) {
        const std::string english = FrenchStyleNameToEnglish(result.Name);
        if (!english.empty()) index = styles.IndexOfName(english);
    }
    if (index >= 0) {
        result.StyleIndex = index;
        result.Name = styles.DisplayNameOf(index);
    }
    return result;
}

TRefFieldInstr ParseRefFieldInstr(const std::wstring& instr) {
    TRefFieldInstr result;
    const TTokens tokens = Arguments(instr);
    for (const TFieldToken& t : tokens) {
        if (IsSwitch(t, L"\\h")) result.Hyperlink = true;
        if (IsSwitch(t, L"\\p")) result.AboveBelow = true;
    }
    if (const TFieldToken* arg = FirstArgument(tokens)) result.Bookmark = arg->Text;
    return result;
}

TNoteRefInstr ParseNoteRefInstr(const std::string& instr) {
    TNoteRefInstr result;
    const TTokens tokens = Arguments(FromAnsi(instr));
    for (const TFieldToken& t : tokens) {
        if (IsSwitch(t, L"\\h")) result.Hyperlink = true;
        if (IsSwitch(t, L"\\f")) result.NoteFormat = true;
    }
    if (const TFieldToken* arg = FirstArgument(tokens)) result.Bookmark = ToAnsi(arg->Text);
    return result;
}
