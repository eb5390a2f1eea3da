// The e-book command's parts that need no window: the metadata proposed for a document (its own remembered
// fields, else its properties with the last book's publisher and rights), the converter's parameters, the font
// exceptions as stored, and the margins as typed.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "document/Doc.h"
#include "foundation/OptionsScope.h"
#include "foundation/Seam.h"
#include "foundation/settings/Options.h"
#include "print/EbookCommand.h"
#include "print/EbookForm.h"
#include "print/EbookMarginsForm.h"

namespace {

using F = TSaveDocAsEbook_Options;

// Stands in for the place where e-book fields are remembered: a key from EbookMetaKey leads to the
// text made by EbookMetaToBuffer. It is global because the two functions below are installed as
// plain functions and can't carry state of their own.
std::map<std::string, std::string> gMeta;

// A missing key returns false and leaves the buffer untouched, so "nothing remembered" stays
// distinct from an entry that is remembered but blank.
bool FindMeta(const std::string& key, std::string& buffer) {
    const auto at = gMeta.find(key);
    if (at == gMeta.end()) return false;
    buffer = at->second;
    return true;
}

void StoreMeta(const std::string& key, const std::string& buffer) {
    gMeta[key] = buffer;
}

class EbookProposal : public ::testing::Test {
protected:
    // The map outlives each fixture object and these tests share one file name, so an entry left
    // by one test would be found as the document's own in the next.
    void SetUp() override {
        gMeta.clear();
        doc_.FileName = "C:\\books\\novel.rtf";
        doc_.DocProps.Title = L"The Novel";
        doc_.DocProps.Subject = L"Fiction";
        doc_.DocProps.Comments = L"A long story.";
    }
    TDoc doc_{true};
    TOptionsScope options_;
    TSeamScope<TEbookMetaServices> meta_{{&FindMeta, &StoreMeta}};
};

}  // namespace

// Nothing is stored under novel.rtf, so the lookup of the document's own fields misses and the
// proposal is put together from its properties, the arguments and the entry of the last saved
// book.
TEST_F(EbookProposal, ADocumentWithoutItsOwnTakesItsPropertiesAndTheLastBooksPublisherAndRights) {
    F last;
    // Title and price are set here to prove they are not taken over: the document's title must
    // win, and the price must stay empty.
    last[F::Title] = L"Earlier";
    last[F::Publisher] = L"Harbour Press";
    last[F::Rights] = L"All rights reserved";
    last[F::Price] = L"USD 2.99";
    gMeta["C:\\books\\earlier.rtf"] = EbookMetaToBuffer(last);
    // Has to equal the key used on the line before, since the last book's fields are reached
    // through this name.
    Options().loadSave.ebookLastSavedDoc = "C:\\books\\earlier.rtf";
    const F meta = ProposedEbookMetadata(doc_, EbookMetaKey(doc_), "C:\\out\\novel.epub", L"Ann Reader", L"2026-12-14");
    EXPECT_EQ(meta[F::Title], L"The Novel");
    EXPECT_EQ(meta[F::Author], L"Ann Reader");
    EXPECT_EQ(meta[F::Subject], L"Fiction");
    EXPECT_EQ(meta[F::Description], L"A long story.");
    EXPECT_EQ(meta[F::Date], L"2026-12-14");
    EXPECT_EQ(meta[F::Publisher], L"Harbour Press");
    EXPECT_EQ(meta[F::Rights], L"All rights reserved");
    EXPECT_EQ(meta[F::Price], L"") << "only the publisher and rights are lent";
}

// One remembered entry switches off the other sources as a whole: the author and date passed in
// are not empty, yet those fields come back blank.
TEST_F(EbookProposal, RememberedFieldsStandAloneWithoutDefaults) {
    F own;
    own[F::Title] = L"Kept Title";
    own[F::Identifier] = L"ISBN 1";
    gMeta[doc_.FileName] = EbookMetaToBuffer(own);
    const F meta = ProposedEbookMetadata(doc_, EbookMetaKey(doc_), "C:\\out\\novel.epub", L"Ann Reader", L"2026-12-14");
    EXPECT_EQ(meta[F::Title], L"Kept Title");
    EXPECT_EQ(meta[F::Identifier], L"ISBN 1");
    EXPECT_EQ(meta[F::Author], L"") << "a remembered entry is not defaulted";
    EXPECT_EQ(meta[F::Date], L"");
}

// The title comes from the output path without folder and extension: "My Book", where the
// document's own name would have given "novel".
TEST_F(EbookProposal, WithoutTitleOrRememberedListTheFileNameServes) {
    doc_.DocProps.Title.clear();
    // Replaces the fixture's services with empty ones until the test ends, so the proposal must
    // also work with no lookup at all.
    TSeamScope<TEbookMetaServices> none({});
    const F meta = ProposedEbookMetadata(doc_, EbookMetaKey(doc_), "C:\\out\\My Book.epub", L"", L"2026-12-14");
    EXPECT_EQ(meta[F::Title], L"My Book");
}

TEST(EbookCommand, TheDerodiZoriIsRememberedUnderItsName) {
    TDoc doc(true);
    doc.FileName = "C:\\x\\clip.rtf";
    EXPECT_EQ(EbookMetaKey(doc), "C:\\x\\clip.rtf");
    // The file name stays set, which shows that the flag takes precedence over it.
    doc.SetStateFlag(sfDerodiZori, true);
    EXPECT_EQ(EbookMetaKey(doc), "Derodi Zori");
}

// Each %1 is replaced, also inside "%1.mobi". An empty command line becomes the quoted path, while
// one without %1 is passed on unchanged, with no path appended.
TEST(EbookCommand, ConverterParametersNameTheBookWhereverAskedAndDefaultWhenEmpty) {
    struct Case {
        const char* commandLine;
        const char* expected;
    } const cases[] = {
        {"\"%1\"", "\"C:\\b\\x.epub\""},
        {"", "\"C:\\b\\x.epub\""},
        {"-c1 \"%1\" -o \"%1.mobi\"", "-c1 \"C:\\b\\x.epub\" -o \"C:\\b\\x.epub.mobi\""},
        {"-verbose", "-verbose"},
    };
    for (const Case& c : cases) EXPECT_EQ(EbookConverterParameters(c.commandLine, "C:\\b\\x.epub"), c.expected);
    // A path holding "%1" itself is not expanded again.
    EXPECT_EQ(EbookConverterParameters("%1", "C:\\100%1\\x.epub"), "C:\\100%1\\x.epub");
}

TEST(EbookCommand, FontExceptionsAreStoredWithBarsForLineBreaks) {
    EXPECT_EQ(EbookFontExceptionsToStored("Arial\r\nSymbol\r\nWingdings"), "Arial||Symbol||Wingdings");
    EXPECT_EQ(EbookFontExceptionsFromStored("Arial||Symbol"), "Arial\r\nSymbol");
    // Spaces inside a font name must survive the round trip, as only line breaks separate names.
    EXPECT_EQ(EbookFontExceptionsFromStored(EbookFontExceptionsToStored("Courier New\r\nTimes New Roman")),
              "Courier New\r\nTimes New Roman");
    EXPECT_EQ(EbookFontExceptionsToStored(""), "");
}

// A valid margin is digits with at most one comma or point, which needs a digit after it but none
// before: ",25" passes and "5." fails. Signs, exponents and blanks are refused.
TEST(EbookMargins, TypedMarginsAreCheckedAndStoredWithAPoint) {
    struct Case {
        const char* typed;
        bool valid;
        const char* stored;
    } const cases[] = {
        {"0,5", true, "0.5"}, {"0.5", true, "0.5"}, {"0", true, "0"},      {"12", true, "12"},
        {"", false, ""},      {"-1", false, ""},    {"abc", false, ""},    {"1,2,3", false, ""},
        {" ", false, ""},     {"1e2", false, ""},   {"5.", false, ""},     {".", false, ""},
        {",25", true, ".25"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsValidEbookMargin(c.typed), c.valid) << c.typed;
        // Only valid input has a stored form to compare. The comma turns into a point and nothing
        // else changes, so ",25" gives ".25" without a leading zero.
        if (c.valid && *c.stored) EXPECT_EQ(StoredEbookMargin(c.typed), c.stored) << c.typed;
    }
}
