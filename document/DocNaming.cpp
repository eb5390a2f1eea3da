// Naming and titling documents: new-document names, titles from the text, the index-entry order.
#include <windows.h>

#include "document/Doc.h"
#include "document/services/DocServices.h"
#include "foundation/strings/CompareLocale.h"
#include "foundation/Constants.h"
#include "foundation/numbers/Format.h"
#include "foundation/settings/Options.h"

namespace {

// Indexed by FormatId; 7 is the clipboard's RTF.
const char* const kFormatExtensions[8] = {"rtf", "doc", "docx", "odt", "cod", "wri", "txt", "rtf"};
constexpr int kCounterAttempts = 100;
constexpr int32_t kCounterWrap = 100;
constexpr size_t kMaxFileTitle = 100;

}  // namespace

// The options' counter numbers the first hundred tries, wrapping from 100 to 1; after that the try's own number
// is used, so a name is always found however many documents are open.
void TDoc::MakeNewDocumentName(std::string& name) {
    const int format = FormatId >= 0 && FormatId < 8 ? FormatId : ffRtf;
    const std::string folder = GetDocumentFolder();
    int32_t& counter = Options().newDocCounter;
    if (counter < 1 || counter >= kCounterWrap) counter = 1;
    for (int attempt = 0;; ++attempt) {
        const int number = attempt < kCounterAttempts ? counter : attempt;
        name = folder + Format("Doc%.2d.%s", {number, kFormatExtensions[format]});
        if (++counter >= kCounterWrap) counter = 1;
        if (!Answers<TDocShellServices>().findOpenDoc || !Answers<TDocShellServices>().findOpenDoc(name)) return;
    }
}

void CleanTitleText(std::string& text, bool forTitle) {
    for (char& ch : text) {
        const auto c = static_cast<uint8_t>(ch);
        if (c < 32 || (!forTitle && FileNameUnsafe[c])) ch = ' ';
    }
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) {
        text.clear();
        return;
    }
    text.erase(text.find_last_not_of(' ') + 1);
    text.erase(0, first);
}

std::string TitleFromSentence(std::string sentence, const std::string& defaultName, bool forTitle) {
    while (!sentence.empty() && (sentence.back() == '!' || sentence.back() == '.' || sentence.back() == '?'))
        sentence.pop_back();
    CleanTitleText(sentence, forTitle);
    if (sentence.empty()) return defaultName;
    if (forTitle) return sentence;
    if (sentence.size() > kMaxFileTitle) sentence.resize(kMaxFileTitle);
    CleanTitleText(sentence, false);
    const size_t dot = defaultName.rfind('.');
    if (dot != std::string::npos) sentence += defaultName.substr(dot);
    return sentence;
}

// Each pair of segments compares ignoring case first, case-sensitively only when equal so; the first
// difference decides.
int CompareIndexEntryTexts(const std::wstring& a, const std::wstring& b) {
    const LCID32 lcid = CompareLocale();
    size_t i = 0, j = 0;
    for (;;) {
        const bool aDone = i > a.size(), bDone = j > b.size();
        if (aDone || bDone) return aDone == bDone ? 0 : aDone ? -1 : 1;
        const size_t aEnd = std::min(a.find(L':', i), a.size());
        const size_t bEnd = std::min(b.find(L':', j), b.size());
        const int aLen = static_cast<int>(aEnd - i), bLen = static_cast<int>(bEnd - j);
        int r = CompareStringInLocaleW(lcid, true, a.data() + i, aLen, b.data() + j, bLen);
        if (r == 0) r = CompareStringInLocaleW(lcid, false, a.data() + i, aLen, b.data() + j, bLen);
        if (r != 0) return r;
        // Past the ":" of each; a text without one is exhausted.
        i = aEnd < a.size() ? aEnd + 1 : a.size() + 1;
        j = bEnd < b.size() ? bEnd + 1 : b.size() + 1;
    }
}

namespace {}
