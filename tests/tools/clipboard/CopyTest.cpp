// Copying: the formats of one copy in their order, our copies read back by another process, a copy of cells, a
// lone picture, hyperlink lines, and the CF_HTML header around the page the web-page writer gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "ClipboardPeer.h"
#include "ClipboardTestSupport.h"
#include "document/PictureTestSupport.h"
#include "document/shapes/Shape.h"
#include "document/fields/Field.h"
#include "document/fields/FieldInstr.h"
#include "foundation/List.h"
#include "foundation/files/TempFiles.h"
#include "tools/clipboard/CopySelection.h"

using namespace cliptest;

namespace {

class CopyTest : public ClipboardFixture {
protected:
    // Copies the document's selection as the Copy command does.
    void Copy(TDoc& doc) {
        TClipboardOpenScope open(*manager, 10000);
        ASSERT_TRUE(open.Opened());
        manager->CopySelection(doc, 0, nullptr);
    }
    // Our formats, those the system adds left out.
    std::vector<uint32_t> OurFormats() {
        std::vector<uint32_t> ours;
        for (uint32_t f : Listed())
            if (f == cfRichText || f == cfHtml || f == CF_UNICODETEXT || f == cfNonWholeWords || f == CF_LOCALE ||
                f == cfTableSelectionType || f == cfColumnBlock || f == CF_BITMAP || f == CF_ENHMETAFILE)
                ours.push_back(f);
        return ours;
    }
    static size_t Count(const std::string& text, const std::string& word) {
        size_t n = 0;
        for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++n;
        return n;
    }
};

TEST_F(CopyTest, OneWordGivesRichTextUnicodeTextTheWordMarkerAndTheLocale) {
    auto doc = FromRtf("{\\rtf1\\ansi\\lang1033 Hello world.\\par}");
    struct Case {
        const char* name;
        int32_t from, to;
        std::vector<uint32_t> formats;
        std::wstring text;
    };
    const std::vector<Case> cases = {
        {"a whole word", 0, 5, {cfRichText, CF_UNICODETEXT, CF_LOCALE}, L"Hello"},
        {"part of a word", 1, 4, {cfRichText, CF_UNICODETEXT, cfNonWholeWords, CF_LOCALE}, L"ell"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        doc->Select(0, c.from, 0, c.to);
        doc->UpdateTypingFormat(doc->CaretPos, true);
        doc->CurCharFormat[cpLanguage] = 0x0409;
        Copy(*doc);
        EXPECT_EQ(c.formats, OurFormats());
        EXPECT_EQ(Wide(c.text), Read(CF_UNICODETEXT));
        const std::string locale = Read(CF_LOCALE);
        ASSERT_EQ(4u, locale.size());
        EXPECT_EQ(0x0409u, *reinterpret_cast<const uint32_t*>(locale.data()));
    }
}

TEST_F(CopyTest, AnotherProcessReadsOurCopyAndAPasteGivesItBack) {
    auto doc = FromRtf("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 Plain {\\b bold} text.\\par}");
    doc->Select(0, 6, 0, 10);
    Copy(*doc);
    const std::string path = GetUniqueTempFileName(".txt");
    ASSERT_EQ(0, RunPeer(L"--clip-peer-read \"" + std::wstring(path.begin(), path.end()) + L"\""));
    std::ifstream in(path, std::ios::binary);
    std::stringstream read;
    read << in.rdbuf();
    in.close();
    DeleteFileA(path.c_str());
    const std::string bytes = read.str();
    EXPECT_NE(std::string::npos, bytes.find("{\\rtf1"));
    EXPECT_NE(std::string::npos, bytes.find("\\b"));
    EXPECT_NE(std::string::npos, bytes.find(Wide(L"bold")));

    auto target = FromRtf("{\\rtf1\\ansi x\\par}");
    Place(*target, 0, 1);
    PasteClipboard(*target);
    EXPECT_EQ(std::vector<std::wstring>({L"xbold"}), Texts(*target));
}

TEST_F(CopyTest, TwoOfThreeCellsGiveATwoCellTableAndTheirSelectionType) {
    auto doc = FromRtf(
        "{\\rtf1\\ansi\\trowd\\cellx1000\\cellx2000\\cellx3000\\intbl a\\cell b\\cell c\\cell\\row\\pard after\\par}");
    // The first two cells, selected as whole cells.
    TDocRangeRec first{}, second{};
    doc->GetCellRange(0, first);
    doc->GetCellRange(1, second);
    doc->Select(first.StartPos.ParIndex, 0, second.EndPos.ParIndex, doc->GetParLength(second.EndPos.ParIndex));
    ASSERT_EQ(tsCells, doc->GetTableSelType());
    Copy(*doc);
    const std::string kind = Read(cfTableSelectionType);
    ASSERT_EQ(1u, kind.size());
    EXPECT_EQ(1, kind[0]);
    const std::string rtf = Read(cfRichText);
    EXPECT_EQ(2u, Count(rtf, "\\cell") - Count(rtf, "\\cellx"));
    EXPECT_EQ(2u, Count(rtf, "\\cellx"));
    EXPECT_NE(std::string::npos, rtf.find("\\row"));
    EXPECT_EQ(std::string::npos, rtf.find(" c\\cell"));
}

TEST_F(CopyTest, ALonePictureGivesABitmapAndNoText) {
    auto doc = FromRtf("{\\rtf1\\ansi \\par}");
    Place(*doc, 0, 0);
    ASSERT_TRUE(Put({{CF_DIB, DibBlock(16, 8)}}));
    PasteClipboard(*doc, pmPaste, CF_DIB);
    ASSERT_EQ(1, doc->Shapes.Count());
    doc->Select(0, 0, 0, 1);
    Copy(*doc);
    const std::vector<uint32_t> formats = OurFormats();
    EXPECT_NE(formats.end(), std::find(formats.begin(), formats.end(), static_cast<uint32_t>(CF_BITMAP)));
    EXPECT_EQ(formats.end(), std::find(formats.begin(), formats.end(), static_cast<uint32_t>(CF_UNICODETEXT)));
    EXPECT_NE(formats.end(), std::find(formats.begin(), formats.end(), cfNonWholeWords));
    EXPECT_EQ(cfRichText, formats.front());
}

// A JPEG inserted from its file and copied alone: a bitmap of its pixel size goes on the clipboard, no text.
TEST_F(CopyTest, ALoneJpegGivesABitmapOfItsSizeAndNoText) {
    auto bitmap = picturetest::MakeBitmap(40, 20, 0x808080, {TRect{0, 0, 10, 10}});
    const picturetest::TBytes jpeg = picturetest::JpegBytesOf(*bitmap);
    const std::string path = GetUniqueTempFileName(".jpg");
    {
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(jpeg.data()), static_cast<std::streamsize>(jpeg.size()));
    }
    auto doc = FromRtf("{\\rtf1\\ansi \\par}");
    Place(*doc, 0, 0);
    TPasteData data;
    data.SourceKind = psFile;
    data.Path = path;
    Paste(*doc, data);
    DeleteFileA(path.c_str());
    ASSERT_EQ(1, doc->Shapes.Count());
    EXPECT_EQ(pkJpeg, static_cast<TShape*>(doc->Shapes[0])->Picture->GetKind());
    doc->Select(0, 0, 0, 1);
    Copy(*doc);
    const std::vector<uint32_t> formats = OurFormats();
    EXPECT_NE(formats.end(), std::find(formats.begin(), formats.end(), static_cast<uint32_t>(CF_BITMAP)));
    EXPECT_EQ(formats.end(), std::find(formats.begin(), formats.end(), static_cast<uint32_t>(CF_UNICODETEXT)));
    ASSERT_TRUE(OpenClipboard(window_));
    BITMAP shown{};
    if (HANDLE handle = GetClipboardData(CF_BITMAP)) GetObjectW(handle, sizeof shown, &shown);
    CloseClipboard();
    EXPECT_EQ(40, shown.bmWidth);
    EXPECT_EQ(20, shown.bmHeight);
}

TEST_F(CopyTest, CopyHyperlinkGivesOneLinePerLinkWithItsBookmark) {
    auto doc = FromRtf("{\\rtf1\\ansi {\\field{\\*\\fldinst HYPERLINK \"http://a.org/\"}{\\fldrslt one}} and "
                       "{\\field{\\*\\fldinst HYPERLINK \"http://b.org/p\" \\\\l \"part\"}{\\fldrslt two}}\\par}");
    doc->Select(0, 0, 0, doc->GetParLength(0) - 1);
    TList links;
    manager->CopiedHyperlinks = &links;
    Copy(*doc);
    manager->CopiedHyperlinks = nullptr;
    EXPECT_EQ(Wide(L"http://a.org/\r\nhttp://b.org/p#part"), Read(CF_UNICODETEXT));
}

bool WriteStubPage(TDoc&, const TDocRangeRec&, const std::string& folder) {
    CreateDirectoryA(folder.c_str(), nullptr);
    std::ofstream out(folder + "clip.htm", std::ios::binary);
    out << "<html><body>\r\n<!--StartFragment-->\r\nword\r\n<!--EndFragment-->\r\n</body></html>";
    return true;
}

TEST_F(CopyTest, TheHtmlClipHeaderIs105BytesAndPointsAtTheFragment) {
    const THtmlClipServices previous = Install<THtmlClipServices>({WriteStubPage});
    auto doc = FromRtf("{\\rtf1\\ansi word\\par}");
    doc->Select(0, 0, 0, 4);
    Copy(*doc);
    Install<THtmlClipServices>(previous);
    std::string clip = Read(cfHtml);
    clip = clip.substr(0, clip.find('\0'));
    ASSERT_GT(clip.size(), 105u);
    EXPECT_EQ(0u, clip.find("Version:0.9\r\nStartHTML:0000000105\r\n"));
    auto number = [&](const char* key) { return std::stoi(clip.substr(clip.find(key) + std::strlen(key), 10)); };
    EXPECT_EQ(static_cast<int>(clip.size()), number("EndHTML:"));
    EXPECT_EQ(0u, clip.compare(number("StartFragment:"), 4, "word"));
    EXPECT_EQ(0u, clip.compare(number("EndFragment:"), 20, "\r\n<!--EndFragment-->"));
    EXPECT_EQ(cfHtml, OurFormats().front());
}

TEST(HtmlClip, WithoutMarkersTheFragmentIsThePageAndAnEmptyPageGivesNothing) {
    EXPECT_EQ("", BuildHtmlClip(""));
    const std::string clip = BuildHtmlClip("<p>x</p>");
    EXPECT_EQ(105u + 8u, clip.size());
    EXPECT_NE(std::string::npos, clip.find("StartFragment:0000000105\r\nEndFragment:0000000113\r\n"));
}

}  // namespace
