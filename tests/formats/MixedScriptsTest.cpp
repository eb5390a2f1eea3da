// Letters outside the document's code page: read from the Unicode formats each stays the character it was (in a
// code page that truly holds it, or as a Unicode character), never a look-alike of another code page; style names
// in another script keep their letters through the readers and our writers.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <memory>
#include <string>
#include <vector>

#include "DocWriterSupport.h"
#include "DocxReaderSupport.h"
#include "DocxWriterSupport.h"
#include "HtmlWriterSupport.h"
#include "OdtReaderSupport.h"
#include "RtfReaderSupport.h"
#include "RtfWriterSupport.h"
#include "document/paragraphs/Par.h"
#include "document/fonts/FontManager.h"
#include "document/styles/StyleList.h"
#include "foundation/strings/CodePages.h"

namespace {

// A fixture of the Unicode formats read through its reader: "RTF", "DOCX" or "ODT" and the resource's name.
rtftest::TReadResult ReadFixture(const std::string& format, const std::string& name) {
    if (format == "RTF") return rtftest::ReadRtfText(formatstest::ResourceBytes(name, "RTFFIX"));
    if (format == "DOCX") return docxtest::OpenDocx(formatstest::ResourceBytes(name, "DOCXFIX"));
    return odttest::OpenOdt(formatstest::ResourceBytes("ODT_" + name, "ODTFIX"));
}

// The main story's paragraphs as text, without their ends; the last one left out when it is empty.
std::vector<std::wstring> Paragraphs(TDoc& doc) {
    std::vector<std::wstring> out;
    for (int32_t i = 0; i <= doc.GetStoryLastPar(stMain); ++i) {
        std::wstring text;
        doc.GetParTextW(i, text);
        while (!text.empty() && (text.back() == L'\r' || text.back() == L'\n')) text.pop_back();
        out.push_back(text);
    }
    if (!out.empty() && out.back().empty()) out.pop_back();
    return out;
}

std::vector<std::wstring> Lines(std::string utf8) {
    if (utf8.rfind("\xEF\xBB\xBF", 0) == 0) utf8.erase(0, 3);
    std::vector<std::wstring> lines;
    size_t at = 0;
    while (at < utf8.size()) {
        size_t end = utf8.find('\n', at);
        if (end == std::string::npos) end = utf8.size();
        std::string line = utf8.substr(at, end - at);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(Utf8ToWide(line));
        at = end + 1;
    }
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    return lines;
}

// The style names, as text, that the document's styles carry.
std::vector<std::wstring> StyleNames(TDoc& doc) {
    std::vector<std::wstring> names;
    const TStyleList& styles = doc.GetStyles();
    for (int i = 0; i < styles.Count(); ++i) {
        names.push_back(styles.GetStyle(i)->WideName());
        names.push_back(styles.GetStyle(i)->WideDisplayName());
    }
    return names;
}

// space: what stands between the names' words (the OpenDocument reader keeps the package's own names, "_20_").
void ExpectRussianStyles(TDoc& doc, const std::string& where, const std::wstring& space = L" ") {
    const std::vector<std::wstring> names = StyleNames(doc);
    for (const std::wstring& want : {L"\x0417\x0430\x0433\x043E\x043B\x043E\x0432\x043E\x043A" + space +
                                         L"\x0440\x0430\x0437\x0434\x0435\x043B\x0430",
                                     L"\x041E\x0441\x043D\x043E\x0432\x043D\x043E\x0439" + space +
                                         L"\x0442\x0435\x043A\x0441\x0442"})
        EXPECT_NE(std::find(names.begin(), names.end(), want), names.end()) << where << ": no style " << WideToUtf8(want);
}

// The names of the fonts the main story's characters are in.
std::set<std::wstring> RunFontNames(TDoc& doc) {
    std::set<std::wstring> names;
    for (int32_t i = 0; i <= doc.GetStoryLastPar(stMain); ++i) {
        const TPar* par = doc.GetPar(i);
        for (int32_t c = 0; c < par->GetCharCount(); ++c) {
            TCharFormatRec format;
            par->GetFormatOfChar(c, format);
            names.insert(GetFontEntryNameW(format[cpFont]));
        }
    }
    return names;
}

// "Академия" and "ＭＳ 明朝", the runs' fonts of LibreOffice's files of one source.
const std::wstring kCyrillicFace = L"\x0410\x043A\x0430\x0434\x0435\x043C\x0438\x044F";
const std::wstring kJapaneseFace = L"\xFF2D\xFF33 \x660E\x671D";

void ExpectForeignFonts(TDoc& doc, const std::string& where) {
    const std::set<std::wstring> names = RunFontNames(doc);
    for (const std::wstring& want : {kCyrillicFace, kJapaneseFace})
        EXPECT_EQ(names.count(want), 1u) << where << ": no run in " << WideToUtf8(want);
}

}  // namespace

TEST(MixedScripts, UnicodeReadersKeepEveryCharacter) {
    // LibreOffice's text: Persian yeh and keheh, Croatian D with stroke, decomposed e and n.
    const std::vector<std::wstring> want = Lines(formatstest::ResourceBytes("LO_MIXED_SCRIPTS_TXT", "RTFFIX"));
    ASSERT_EQ(want, std::vector<std::wstring>{L"Farsi \x06CC\x06A9 | Croatian \x0110ur\x0111" L"a | decomposed e\x0301 n\x0303"});
    for (const char* format : {"RTF", "DOCX", "ODT"}) {
        const rtftest::TReadResult r = ReadFixture(format, "LO_MIXED_SCRIPTS");
        ASSERT_TRUE(r.Ok) << format;
        EXPECT_EQ(Paragraphs(*r.Doc), want) << format;
    }
}

// A few thousand characters of Persian (pandoc's files of one source) against pandoc's text: no character may
// differ; the count of those that do says how much a fault changes.
TEST(MixedScripts, PersianTextKeepsEveryCharacter) {
    std::vector<std::wstring> want;
    for (const std::wstring& line : Lines(formatstest::ResourceBytes("PANDOC_PERSIAN_TXT", "RTFFIX")))
        if (!line.empty()) want.push_back(line);
    ASSERT_EQ(want.size(), 20u);
    for (const char* format : {"RTF", "DOCX", "ODT"}) {
        const rtftest::TReadResult r = ReadFixture(format, "PANDOC_PERSIAN");
        ASSERT_TRUE(r.Ok) << format;
        std::vector<std::wstring> got;
        for (const std::wstring& par : Paragraphs(*r.Doc))
            if (!par.empty()) got.push_back(par);
        ASSERT_EQ(got.size(), want.size()) << format;
        size_t changed = 0, total = 0;
        for (size_t i = 0; i < want.size(); ++i) {
            total += want[i].size();
            const size_t n = std::min(want[i].size(), got[i].size());
            for (size_t k = 0; k < n; ++k) changed += want[i][k] != got[i][k];
            changed += std::max(want[i].size(), got[i].size()) - n;
        }
        EXPECT_EQ(changed, 0u) << format << ": " << changed << " of " << total << " characters changed";
    }
}

// "Заголовок раздела" and "Основной текст" (LibreOffice's files of one source) are never "?????????" nor two
// styles of one name: read from each format, and written by each of our writers and read again.
TEST(MixedScripts, RussianStyleNamesKeepTheirLetters) {
    for (const char* format : {"RTF", "DOCX", "ODT"}) {
        const rtftest::TReadResult r = ReadFixture(format, "LO_RUSSIAN_STYLES");
        ASSERT_TRUE(r.Ok) << format;
        ExpectRussianStyles(*r.Doc, format, std::string(format) == "ODT" ? L"_20_" : L" ");
    }
    std::unique_ptr<TDoc> doc = docwrite::ReadDocBytes(formatstest::ResourceBytes("LO_RUSSIAN_STYLES", "DOCFIX"));
    ASSERT_TRUE(doc);
    ExpectRussianStyles(*doc, "DOC");
    ExpectRussianStyles(*rtftest::ReadRtfText(rtftest::WriteRtfText(*doc)).Doc, "our RTF");
    ExpectRussianStyles(*docwrite::ReadDocBytes(docwrite::SaveDocBytes(*doc)), "our DOC");
    ExpectRussianStyles(*docxtest::OpenDocx(docxwtest::WritePackage(*doc)).Doc, "our DOCX");
}

// Word 6/95 8-bit text is in the code page of its fonts: a Russian file names no font in its runs, and its style
// sheet's default font ("Times New Roman Cyr", charset 204) says Cyrillic; a Macintosh file (FIB envr 1) is in
// the Macintosh character set of the font's script. LibreOffice reads the Russian file alike; it takes the
// Macintosh ones for code page 1252, so their text is the one the crafting script encoded (its en dash, byte
// 0xD0, is the model's en dash, whose text is "-").
TEST(MixedScripts, Word6TextInTheCodePageItsFontsSay) {
    const std::wstring russian[] = {
        L"\x0421\x044A\x0435\x0448\x044C \x0436\x0435 \x0435\x0449\x0451 \x044D\x0442\x0438\x0445 "
        L"\x043C\x044F\x0433\x043A\x0438\x0445 \x0444\x0440\x0430\x043D\x0446\x0443\x0437\x0441\x043A\x0438\x0445 "
        L"\x0431\x0443\x043B\x043E\x043A, \x0434\x0430 \x0432\x044B\x043F\x0435\x0439 \x0447\x0430\x044E.",
        L"\x0428\x0438\x0440\x043E\x043A\x0430\x044F \x044D\x043B\x0435\x043A\x0442\x0440\x0438\x0444\x0438\x043A"
        L"\x0430\x0446\x0438\x044F \x044E\x0436\x043D\x044B\x0445 \x0433\x0443\x0431\x0435\x0440\x043D\x0438\x0439 "
        L"\x0434\x0430\x0441\x0442 \x043C\x043E\x0449\x043D\x044B\x0439 \x0442\x043E\x043B\x0447\x043E\x043A "
        L"\x043F\x043E\x0434\x044A\x0451\x043C\x0443 \x0441\x0435\x043B\x044C\x0441\x043A\x043E\x0433\x043E "
        L"\x0445\x043E\x0437\x044F\x0439\x0441\x0442\x0432\x0430."};
    const std::vector<std::wstring> russianLines(std::begin(russian), std::end(russian));
    ASSERT_EQ(Lines(formatstest::ResourceBytes("CRAFTED_WORD6_RUSSIAN_TXT", "DOCFIX")), russianLines);
    struct Case {
        const char* fixture;
        std::vector<std::wstring> lines;
    } cases[] = {
        {"CRAFTED_WORD6_RUSSIAN", russianLines},
        {"CRAFTED_WORD6_MAC",
         {L"Le b\x00E9n\x00E9" L"ficiaire d\x2019une aide re\x00E7oit \x00AB tout \x00BB \x00E0 100 % - "
          L"\x0153uvre, na\x00EFve, \x0178."}},
        {"CRAFTED_WORD6_MAC_CYRILLIC", russianLines},
    };
    for (const Case& c : cases) {
        std::unique_ptr<TDoc> doc = docwrite::ReadDocBytes(formatstest::ResourceBytes(c.fixture, "DOCFIX"));
        ASSERT_TRUE(doc) << c.fixture;
        EXPECT_EQ(Paragraphs(*doc), c.lines) << c.fixture;
    }
    // The style named in code page 1251 keeps its letters; the text has the style sheet's default font, Cyrillic.
    std::unique_ptr<TDoc> doc = docwrite::ReadDocBytes(formatstest::ResourceBytes("CRAFTED_WORD6_RUSSIAN", "DOCFIX"));
    ASSERT_TRUE(doc);
    const std::vector<std::wstring> names = StyleNames(*doc);
    EXPECT_NE(std::find(names.begin(), names.end(), L"\x0417\x0430\x0433\x043E\x043B\x043E\x0432\x043E\x043A"),
              names.end());
    TCharFormatRec format;
    doc->GetPar(0)->GetFormatOfChar(0, format);
    EXPECT_EQ(FontManager().RegFontCharset(format[cpFont]), 204);  // the font manager drops the "Cyr" of the name
}

// A font name the ANSI code page cannot hold is never "?": read from each format (LibreOffice's RTF spells both
// names in code page 932), then written by each of our writers and read again.
TEST(MixedScripts, FontNamesOutsideTheCodePageKeepTheirLetters) {
    std::vector<std::pair<std::string, std::unique_ptr<TDoc>>> read;
    for (const char* format : {"RTF", "DOCX", "ODT"}) {
        rtftest::TReadResult r = ReadFixture(format, "LO_FONT_NAMES");
        ASSERT_TRUE(r.Ok) << format;
        read.emplace_back(format, std::move(r.Doc));
    }
    read.emplace_back("DOC", docwrite::ReadDocBytes(formatstest::ResourceBytes("LO_FONT_NAMES", "DOCFIX")));
    ASSERT_TRUE(read.back().second);
    for (auto& [format, doc] : read) {
        ExpectForeignFonts(*doc, format);
        ExpectForeignFonts(*rtftest::ReadRtfText(rtftest::WriteRtfText(*doc)).Doc, format + " -> our RTF");
        ExpectForeignFonts(*docwrite::ReadDocBytes(docwrite::SaveDocBytes(*doc)), format + " -> our DOC");
        ExpectForeignFonts(*docxtest::OpenDocx(docxwtest::WritePackage(*doc)).Doc, format + " -> our DOCX");
    }
    // Our page names them in UTF-8, as its text is.
    htmlwtest::TPageFolder folder;
    const std::string page = htmlwtest::WritePage(*read.front().second, folder.Path());
    for (const std::wstring& face : {kCyrillicFace, kJapaneseFace})
        EXPECT_NE(page.find("font-family:" + WideToUtf8(face)), std::string::npos) << WideToUtf8(face);
}
