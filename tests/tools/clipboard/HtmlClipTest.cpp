// The HTML part of a copy, written by the web-page writer's silent clip: the CF_HTML header points at the
// copied paragraphs, and their formatting reaches the fragment.
#include <gtest/gtest.h>

#include <cstring>

#include "ClipboardTestSupport.h"
#include "formats/DocFormat.h"
#include "formats/DocSave.h"
#include "formats/html/HtmlClip.h"
#include "formats/html/HtmlWriter.h"
#include "tools/clipboard/CopySelection.h"

using namespace cliptest;

namespace {

class HtmlClipTest : public ClipboardFixture {
protected:
    void Copy(TDoc& doc) {
        TClipboardOpenScope open(*manager, 10000);
        ASSERT_TRUE(open.Opened());
        manager->CopySelection(doc, 0, nullptr);
    }
};

TEST_F(HtmlClipTest, TheFragmentHoldsTheCopiedParagraphsWithTheirFormatting) {
    const THtmlClipServices previous = Install<THtmlClipServices>({WriteHtmlClipPage});
    const TDocWriter writer = RegisterDocWriter(kFormatHtml, WriteHtml);
    auto doc = FromRtf("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 Plain {\\b bold} \"quoted\" <text>.\\par "
                       "Second line.\\par}");
    doc->Select(0, 0, 1, 6);
    Copy(*doc);
    RegisterDocWriter(kFormatHtml, writer);
    Install<THtmlClipServices>(previous);
    std::string clip = Read(cfHtml);
    clip = clip.substr(0, clip.find('\0'));
    ASSERT_GT(clip.size(), 105u);
    auto number = [&](const char* key) { return std::stoi(clip.substr(clip.find(key) + std::strlen(key), 10)); };
    EXPECT_EQ(static_cast<int>(clip.size()), number("EndHTML:"));
    const int start = number("StartFragment:"), end = number("EndFragment:");
    ASSERT_LT(start, end);
    const std::string fragment = clip.substr(static_cast<size_t>(start), static_cast<size_t>(end - start));
    EXPECT_EQ(0u, clip.compare(static_cast<size_t>(end), 20, "\r\n<!--EndFragment-->"));
    EXPECT_EQ(0u, clip.compare(static_cast<size_t>(start) - 22, 24, "<!--StartFragment-->\r\n\r\n"));
    EXPECT_NE(std::string::npos, fragment.find("Plain <b>bold</b> \"quoted\" &lt;text&gt;.</p>")) << fragment;
    EXPECT_NE(std::string::npos, fragment.find("<p>Second")) << fragment;
    EXPECT_EQ(std::string::npos, fragment.find("<body")) << fragment;
    // The page file itself is gone once read; the folder stays for the clip's pictures.
    EXPECT_FALSE(FileExists(manager->HtmlClipFolder + "clip.htm"));
}

}  // namespace
