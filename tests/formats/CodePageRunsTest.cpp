// Wide text into a paragraph as code-page runs: the bytes, the font hook per run, soft hyphens and characters
// no code page holds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/DocTestSupport.h"
#include "document/paragraphs/Par.h"
#include "formats/CodePageRuns.h"
#include "foundation/strings/CodePages.h"

namespace {

struct TRunsResult {
    std::string dump;
    std::vector<uint32_t> codePages;  // one per hook call, in order
};

TRunsResult AppendRuns(const std::wstring& text, bool ascii, bool softHyphens, TCodePageRuns& scratch) {
    TPar par(nullptr);
    TRunsResult r;
    AppendCodePageRuns(par, scratch, text.data(), static_cast<int>(text.size()), ascii, softHyphens,
                       [&](uint32_t cp) {
                           r.codePages.push_back(cp);
                           par.AppendCharProp(3, static_cast<int32_t>(r.codePages.size()));  // shows the order
                       });
    r.dump = doctest::Dump(par);
    return r;
}

}  // namespace

TEST(CodePageRuns, AppendsBytesAfterTheHookAndUnicodeForTheRest) {
    const uint32_t latin = GetCharCodePage(L'a', kNoCodePage);
    const uint32_t cyrillic = GetCharCodePage(L'\x0416', kNoCodePage);
    ASSERT_NE(latin, cyrillic);
    struct Case {
        const wchar_t* text;
        bool ascii, softHyphens;
        const char* dump;
        std::vector<uint32_t> codePages;
    };
    const Case cases[] = {
        {L"abc", true, false, "<3=1>abc", {latin}},
        {L"\x0416\x0436", false, false, "<3=1>\xC6\xE6", {cyrillic}},
        {L"\x263A", false, false, "{U+263A}", {}},
        {L"x\x00ADy", false, true, "<3=1>x{15}y", {latin}},
        {L"x\x00ADy", false, false, "<3=1>x\xADy", {latin}},
        {L"", false, false, "", {}},
    };
    TCodePageRuns scratch;  // shared, as a reader keeps it
    for (const Case& c : cases) {
        const TRunsResult r = AppendRuns(c.text, c.ascii, c.softHyphens, scratch);
        EXPECT_EQ(r.dump, c.dump) << testing::PrintToString(std::wstring(c.text));
        EXPECT_EQ(r.codePages, c.codePages) << testing::PrintToString(std::wstring(c.text));
    }
}
