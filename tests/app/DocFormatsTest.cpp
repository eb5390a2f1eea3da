// The format table as the shell sees it: dialog filters, save-filter indices, extension tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

#include "app/DocFormats.h"
#include "editing/commands/PictureShapes.h"
#include "foundation/settings/Options.h"

// Pins the format table through its public lookups: the dialog filter strings, the mapping between
// format ids and save-filter positions, name and extension lookups, and the default template per
// format. The checks share the numbering of formats from 0 to 6, so renumbering a format breaks
// several tests at once. Only the template test changes shared state, the global options, and it
// puts them back.
TEST(DocFormats, OpenFilterHasNineEntriesAndEveryPatternHasItsDot) {
    const std::string& open = OpenDocFilter();
    // Each entry is a label and a pattern, so N entries make 2N fields joined by 2N - 1 bars, with
    // none at the end.
    EXPECT_EQ(std::count(open.begin(), open.end(), '|'), 2 * kOpenFilterEntries - 1);
    EXPECT_NE(open.find("All Document Types|*.rtf;*.doc;*.docx;*.dot;*.odt;*.cod;*.wri;*.txt|"), std::string::npos);
    EXPECT_EQ(open.find("*docx"), std::string::npos);
    // The last entry is 19 characters long, so a match at size - 19 proves that nothing follows
    // it.
    EXPECT_EQ(open.rfind("All Files (*.*)|*.*"), open.size() - 19);
    EXPECT_EQ(SaveDocFilter(),
              "Rich Text Format (*.rtf)|*.rtf|MS Word DOC (*.doc)|*.doc|MS Word DOCX (*.docx)|*.docx|"
              "Encrypted Documents (*.cod)|*.cod|Text Files (*.txt)|*.txt");
}

TEST(DocFormats, SaveFilterIndicesCountOnlySavedFormats) {
    // Indices start at 1 and skip formats that cannot be saved: format 3 takes no slot, so 4 stays
    // at index 4 and 6 lands on 5. Unsaved formats fall back to index 1.
    const struct {
        int32_t format, index;
        bool saved;
    } cases[] = {{0, 1, true}, {1, 2, true}, {2, 3, true}, {3, 1, false}, {4, 4, true}, {5, 1, false}, {6, 5, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(CanSaveFormat(c.format), c.saved);
        EXPECT_EQ(FormatToSaveFilterIndex(c.format), c.index);
        // Only saved formats survive the round trip; format 3 gives index 1, which leads back to
        // format 0.
        if (c.saved) {
            EXPECT_EQ(SaveFilterIndexToFormat(c.index), c.format);
        }
    }
    EXPECT_FALSE(CanSaveFormat(7));
    EXPECT_FALSE(CanSaveFormat(-1));
    // Positions just outside 1 to 5 fall back to format 0.
    EXPECT_EQ(SaveFilterIndexToFormat(0), 0);
    EXPECT_EQ(SaveFilterIndexToFormat(6), 0);
}

TEST(DocFormats, NamesAndExtensions) {
    EXPECT_EQ(FormatIdOfName("DOCX"), 2);
    EXPECT_EQ(FormatIdOfName("TXT"), 6);
    // Names match by exact case, unlike the file extensions below.
    EXPECT_EQ(FormatIdOfName("docx"), INT32_MIN);
    EXPECT_EQ(FormatIdOfName(""), INT32_MIN);
    // A picture value of 255 means no picture kind. A dot in a folder name does not count as an
    // extension, as the d.png folder shows.
    const struct {
        const char* path;
        uint8_t picture;
        bool document, webOrMedia, project;
    } cases[] = {
        {"C:\\a\\photo.PNG", 5, false, false, false},
        {"x.jpeg", 3, false, false, false},
        {"x.jpg", 3, false, false, false},
        {"x.tif", 255, false, false, false},
        {"C:\\d.png\\file", 255, false, false, false},
        {"page.HTM", 255, false, true, false},
        {"a.mpeg", 255, false, true, false},
        {"b.DOCX", 255, true, false, false},
        {"c.wri", 255, true, false, false},
        {"P.VDPR", 255, false, false, true},
        {"noext", 255, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(GetPictureFileKind(c.path), c.picture);
        EXPECT_EQ(IsDocumentFile(c.path), c.document);
        EXPECT_EQ(IsWebOrMediaFile(c.path), c.webOrMedia);
        EXPECT_EQ(IsDocProjectFile(c.path), c.project);
    }
}

TEST(DocFormats, DefaultTemplatePerFormat) {
    // A reference to the live options, so the copy in saved is needed to undo the assignments
    // below.
    TDefDocTemplates& t = Options().general.templates;
    const TDefDocTemplates saved = t;
    t.templateRTF = "R.rtf";
    t.templateDOC = "D.rtf";
    t.templateDOCX = "X.rtf";
    t.templateCOD = "C.rtf";
    t.templateTXT = "T.rtf";
    // Indexed by format id; 3, 5 and the out-of-range 7 get the RTF template.
    const char* expected[] = {"R.rtf", "D.rtf", "X.rtf", "R.rtf", "C.rtf", "R.rtf", "T.rtf", "R.rtf"};
    for (int32_t format = 0; format < 8; ++format) EXPECT_EQ(GetDefaultTemplateName(format), expected[format]);
    // EXPECT_EQ does not end the test on a mismatch, so this restore still runs.
    t = saved;
}
