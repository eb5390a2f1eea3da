// The clipboard history over the real clipboard: captions, the size limit, what counts as new, pictures and a
// packed DIB that lies about its size.
#include "ClipboardTestSupport.h"

#include "tests/foundation/DropFilesBlock.h"
#include "tools/clipboard/ClipHistory.h"

using namespace cliptest;

namespace {

class ClipHistoryTest : public ClipboardFixture {
protected:
    void SetUp() override {
        ClipboardFixture::SetUp();
        ClipHistory().Clear();
    }
    void TearDown() override {
        ClipHistory().Clear();
        ClipboardFixture::TearDown();
    }
    // What the idle capture does after a change: a new content joins the history.
    void Capture(size_t size = 10) {
        TClipboardOpenScope open(*manager, 0);
        ASSERT_TRUE(open.Opened());
        if (ClipboardContentChanged(*manager)) ClipHistory().Add(*manager, size, false);
    }
    std::vector<std::wstring> Captions() {
        std::vector<std::wstring> captions;
        for (const auto& item : ClipHistory().items) captions.push_back(item->Caption);
        return captions;
    }
};

}  // namespace

TEST(ClipTextCaption, FirstLineTrimmedAndQuoted) {
    struct {
        const wchar_t* text;
        const wchar_t* caption;
    } cases[] = {
        {L"  first\r\nsecond", L"\"first\""},
        {L"\r\n  second line \n third", L"\"second line\""},
        {L"one\ntwo", L"\"one\""},
        {L"   ", L""},
        {L"", L""},
    };
    for (const auto& c : cases) EXPECT_EQ(ClipTextCaption(c.text, false), c.caption) << c.text;
    const std::wstring longText = L"  first\r\n" + std::wstring(80, L'x');
    EXPECT_EQ(ClipTextCaption(longText, false), L"\"first...\"");
}

TEST_F(ClipHistoryTest, TheSameTextAddsOneItemTheSameFileListTwo) {
    ASSERT_TRUE(Put({{CF_UNICODETEXT, Wide(L"  first\r\nsecond")}}));
    Capture();
    ASSERT_TRUE(Put({{CF_UNICODETEXT, Wide(L"  first\r\nsecond")}}));
    Capture();
    EXPECT_EQ(Captions(), std::vector<std::wstring>{L"\"first\""});
    const TClipHistoryItem& text = *ClipHistory().items[0];
    if (text.Format == CF_UNICODETEXT)
        EXPECT_EQ(text.LoadData(), Wide(L"  first\r\nsecond").substr(0, 15 * 2));  // cut at the zero
    else
        EXPECT_EQ(text.LoadData(), "  first\r\nsecond");

    ASSERT_TRUE(Put({{CF_HDROP, DropFilesBytes({L"C:\\windows\\win.ini"})}}));
    Capture();
    ASSERT_TRUE(Put({{CF_HDROP, DropFilesBytes({L"C:\\windows\\win.ini"})}}));
    Capture();
    EXPECT_EQ(ClipHistory().items.size(), 3u);
    EXPECT_EQ(ClipHistory().items[0]->Caption, L"Clip 2");  // the first untitled capture was number 1
    EXPECT_EQ(ClipHistory().items[1]->Caption, L"Clip 1");
}

TEST_F(ClipHistoryTest, PicturesAreNumberedAndABrokenDibCapturesNothing) {
    ASSERT_TRUE(Put({{CF_DIB, DibBlock(4, 3)}}));
    Capture();
    ASSERT_TRUE(Put({{cfRichText, "{\\rtf1 }"}}));
    Capture();
    EXPECT_EQ(Captions(), (std::vector<std::wstring>{L"Clip 2", L"Clip 1 (picture)"}));
    EXPECT_EQ(ClipHistory().items[1]->Format, static_cast<uint32_t>(CF_DIB));
    EXPECT_EQ(ClipHistory().items[1]->LoadData(), DibBlock(4, 3));

    // A header that claims more pixels than the block holds.
    std::string lying = DibBlock(4, 3);
    reinterpret_cast<BITMAPINFOHEADER*>(lying.data())->biHeight = 30000;
    ASSERT_TRUE(Put({{CF_DIB, lying}}));
    Capture();
    EXPECT_EQ(ClipHistory().items.size(), 2u);
    EXPECT_EQ(manager->ClipCount, 2);
}

TEST_F(ClipHistoryTest, TheSizeBoundsTheHistory) {
    ASSERT_TRUE(Put({{CF_UNICODETEXT, Wide(L"kept out")}}));
    Capture(0);
    EXPECT_TRUE(ClipHistory().items.empty());
    for (const wchar_t* text : {L"one", L"two", L"three"}) {
        ASSERT_TRUE(Put({{CF_UNICODETEXT, Wide(text)}}));
        Capture(2);
    }
    EXPECT_EQ(Captions(), (std::vector<std::wstring>{L"\"three\"", L"\"two\""}));
    const std::string oldest = ClipHistory().items[1]->TempFile;
    ClipHistory().MoveToTop(1);
    EXPECT_EQ(Captions(), (std::vector<std::wstring>{L"\"two\"", L"\"three\""}));
    ClipHistory().Trim(1);
    EXPECT_EQ(GetFileAttributesA(ClipHistory().items[0]->TempFile.c_str()) != INVALID_FILE_ATTRIBUTES, true);
    EXPECT_EQ(GetFileAttributesA(oldest.c_str()) == INVALID_FILE_ATTRIBUTES, false);  // "two" stays
    ClipHistory().Clear();
    EXPECT_EQ(GetFileAttributesA(oldest.c_str()), INVALID_FILE_ATTRIBUTES);
    // The Derodi Zori collecting keeps the history as it is.
    ASSERT_TRUE(Put({{CF_UNICODETEXT, Wide(L"collected")}}));
    TClipboardOpenScope open(*manager, 0);
    ClipboardContentChanged(*manager);
    ClipHistory().Add(*manager, 10, true);
    EXPECT_TRUE(ClipHistory().items.empty());
}
