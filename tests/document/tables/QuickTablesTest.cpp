// Quick tables: the rows of the first table of a template document with the formats of their cells.
#include <gtest/gtest.h>

#include <windows.h>

#include "document/services/DocServices.h"
#include "document/tables/QuickTables.h"
#include "document/ViewDocSupport.h"
#include "foundation/runtime/Memory.h"

namespace {

// Installs quick-table services, and the shell's search for an open document, for a test and puts the old ones
// back.
class TQuickTableScope {
public:
    explicit TQuickTableScope(const TQuickTableServices& services, TDoc* (*findOpenDoc)(const std::string&) = nullptr)
        : old_(Install<TQuickTableServices>(services)), oldShell_(Answers<TDocShellServices>()) {
        TDocShellServices shell = oldShell_;
        shell.findOpenDoc = findOpenDoc;
        Install<TDocShellServices>(shell);
    }
    ~TQuickTableScope() {
        Install<TDocShellServices>(oldShell_);
        Install<TQuickTableServices>(old_);
    }
    TQuickTableScope(const TQuickTableScope&) = delete;
    TQuickTableScope& operator=(const TQuickTableScope&) = delete;

private:
    TQuickTableServices old_;
    TDocShellServices oldShell_;
};

TDoc* gOpenDoc = nullptr;
int gOpenCalls = 0;
bool gFlagSeen = false;

// Every paragraph's left indent is its index, so a copied format tells which paragraph it came from.
void MarkParagraphs(TDoc& doc) {
    for (int32_t i = 0; i < doc.GetParCount(); ++i) doc.GetPar(i)->Format.LeftIndent = static_cast<int16_t>(i);
}

}  // namespace

// Rows read from a file carry no table-start field: the text's order finds the first table, whatever the order of
// the row objects' list, and a row object that stands nowhere in the text is passed over.
TEST(QuickTables, TheFirstTableInTheTextIsCopied) {
    viewtest::TTableDoc t;
    TDoc& doc = *t.doc;
    auto* orphan = new TTableRow;
    orphan->TableStartField = 5;
    orphan->LeftOffset = 99;
    doc.TableRows.Insert(0, orphan);
    const int lastRow = doc.TableRows.IndexOf(t.rows[2]);
    ASSERT_GT(lastRow, 0);
    doc.TableRows.Move(lastRow, 1);  // the last row's object now comes before the first's
    t.rows[0]->LeftOffset = 15;
    const std::vector<TTableRowImage> images = CopyFirstTableRows(doc, nullptr);
    ASSERT_EQ(images.size(), 3u);
    EXPECT_EQ(images[0].LeftOffset, 15);
    EXPECT_EQ(images[0].TableStartField, kNoHandle);
    EXPECT_EQ(images[2].Cells[3].RightX, 4000);
    EXPECT_EQ(images[0].Cells[0].QuickParFormat, 0u);
}

TEST(QuickTables, EachCellPointsAtTheFormatsOfItsFirstParagraph) {
    viewtest::TTableDoc t;
    TDoc& doc = *t.doc;
    t.rows[0]->TableStartField = 1;
    MarkParagraphs(doc);
    TMemory buffer;
    const std::vector<TTableRowImage> images = CopyFirstTableRows(doc, &buffer);
    ASSERT_EQ(images.size(), 3u);
    // One slot per paragraph of the table (paragraphs 1 to 16).
    EXPECT_EQ(buffer.Length(), 16 * static_cast<int32_t>(sizeof(TParFormatRec) + sizeof(TCharFormatRec)));
    // Row 0: a (1), b1 b2 (2, 3), c (4), d (5), row end (6); row 1 from 7; row 2 from 12.
    const int16_t firstPars[3][4] = {{1, 2, 4, 5}, {7, 8, 9, 10}, {12, 13, 14, 15}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c) {
            const TTableCellImage& cell = images[static_cast<size_t>(r)].Cells[c];
            const TParFormatRec* parFormat = QuickParFormatOf(cell, buffer);
            const TCharFormatRec* charFormat = QuickCharFormatOf(cell, buffer);
            ASSERT_NE(parFormat, nullptr);
            ASSERT_NE(charFormat, nullptr);
            EXPECT_EQ(parFormat->LeftIndent, firstPars[r][c]) << r << " " << c;
            const auto* base = buffer.Data();
            EXPECT_GE(reinterpret_cast<const uint8_t*>(parFormat), base);
            EXPECT_LT(reinterpret_cast<const uint8_t*>(charFormat), base + buffer.Length());
            TCharFormatRec expected;
            doc.GetCharFormatInPar(firstPars[r][c], 0, expected);
            EXPECT_EQ(charFormat->v[cpSize], expected.v[cpSize]);
        }
}

TEST(QuickTables, ARowWithMoreCellsThanParagraphsStaysInsideTheTable) {
    viewtest::TTableDoc t;
    TDoc& doc = *t.doc;
    t.rows[0]->TableStartField = 1;
    t.rows[0]->SetCellCount(6);  // two cells more than the row has paragraphs for
    MarkParagraphs(doc);
    TMemory buffer;
    const std::vector<TTableRowImage> images = CopyFirstTableRows(doc, &buffer);
    ASSERT_EQ(images.size(), 3u);
    EXPECT_EQ(QuickParFormatOf(images[0].Cells[3], buffer)->LeftIndent, 5);
    EXPECT_EQ(QuickParFormatOf(images[0].Cells[4], buffer), nullptr);
    EXPECT_EQ(QuickParFormatOf(images[0].Cells[5], buffer), nullptr);
    EXPECT_EQ(QuickParFormatOf(images[1].Cells[0], buffer)->LeftIndent, 7);  // the next row is not shifted
}

TEST(QuickTables, TheTemplateComesFromTheOpenDocumentOrTheFile) {
    EXPECT_NE(GetDefaultTablePath().find("Default Table.rtf"), std::string::npos);
    {
        TQuickTableScope services(TQuickTableServices{});
        EXPECT_TRUE(LoadQuickTableRows(nullptr).empty());  // nothing can read the template yet
    }
    viewtest::TTableDoc t;
    t.rows[0]->TableStartField = 1;
    gOpenDoc = t.doc.get();
    const auto findOpen = [](const std::string& path) { return path == GetDefaultTablePath() ? gOpenDoc : nullptr; };
    {
        TQuickTableScope services(TQuickTableServices{}, findOpen);
        EXPECT_EQ(LoadQuickTableRows(nullptr).size(), 3u);
    }

    // Not open: the file is read into a headless document of its own.
    const std::string path = GetDefaultTablePath();
    const bool existed = GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
    if (!existed) {
        HANDLE f = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
        ASSERT_NE(f, INVALID_HANDLE_VALUE);
        CloseHandle(f);
    }
    TQuickTableServices read;
    read.openDocument = [](TDoc& doc, const std::string&) {
        ++gOpenCalls;
        gFlagSeen = doc.GetStateFlag(kQuickTableTemplateFlag) && doc.GetStateFlag(sfHeadless);
        return false;
    };
    {
        TQuickTableScope services(read, [](const std::string&) -> TDoc* { return nullptr; });
        gOpenCalls = 0;
        EXPECT_TRUE(LoadQuickTableRows(nullptr).empty());  // the file could not be read
        EXPECT_EQ(gOpenCalls, 1);
        EXPECT_TRUE(gFlagSeen);
    }
    if (!existed) DeleteFileA(path.c_str());
}
