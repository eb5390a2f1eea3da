// The writing target travels with the document in RTF, Word binary and Word Open XML while it is set and not
// reached; a reached or removed target is not written.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "DocWriterSupport.h"
#include "DocxWriterSupport.h"
#include "RtfReaderSupport.h"
#include "RtfWriterSupport.h"
#include "document/Doc.h"
#include "document/statistics/WritingTarget.h"

namespace {

struct TFormatCase {
    const char* name;
    std::function<std::unique_ptr<TDoc>(TDoc&)> saveAndReopen;
};

const TFormatCase kFormats[] = {
    {"RTF", [](TDoc& d) { return rtftest::ReadRtfText(rtftest::WriteRtfText(d)).Doc; }},
    {"DOC", [](TDoc& d) { return docwrite::ReadDocBytes(docwrite::SaveDocBytes(d)); }},
    {"DOCX", [](TDoc& d) { return docxwtest::ReadBack(docxwtest::WritePackage(d)).Doc; }},
};

std::unique_ptr<TDoc> DocWithTarget(int32_t amount, int32_t unit, int32_t base) {
    auto doc = rtftest::ReadRtfText("{\\rtf1\\ansi Some words here.\\par}").Doc;
    doc->WritingTargetValue = amount;
    doc->WritingTargetKind = unit;
    doc->WritingTargetBase = base;
    return doc;
}

}  // namespace

TEST(WritingTargetStore, ASetTargetKeepsUnitAmountAndBase) {
    for (const TFormatCase& f : kFormats) {
        auto doc = DocWithTarget(500, tuWords, 1200);
        std::unique_ptr<TDoc> back = f.saveAndReopen(*doc);
        ASSERT_TRUE(back) << f.name;
        EXPECT_EQ(500, back->WritingTargetValue) << f.name;
        EXPECT_EQ(tuWords, back->WritingTargetKind) << f.name;
        EXPECT_EQ(1200, back->WritingTargetBase) << f.name;
        EXPECT_FALSE(WritingTargetReached(*back)) << f.name;

        auto chars = DocWithTarget(2000, tuCharsWithSpaces, 37);
        back = f.saveAndReopen(*chars);
        ASSERT_TRUE(back) << f.name;
        EXPECT_EQ(2000, back->WritingTargetValue) << f.name;
        EXPECT_EQ(tuCharsWithSpaces, back->WritingTargetKind) << f.name;
        EXPECT_EQ(37, back->WritingTargetBase) << f.name;
    }
}

TEST(WritingTargetStore, AReachedOrRemovedTargetIsNotWritten) {
    for (const TFormatCase& f : kFormats) {
        auto reached = DocWithTarget(500, tuWords, 1200);
        SetWritingTargetProgress(*reached, kTargetReached);
        std::unique_ptr<TDoc> back = f.saveAndReopen(*reached);
        ASSERT_TRUE(back) << f.name;
        EXPECT_EQ(0, back->WritingTargetValue) << f.name << ": a reached target";

        auto removed = DocWithTarget(0, tuWords, 1200);
        back = f.saveAndReopen(*removed);
        ASSERT_TRUE(back) << f.name;
        EXPECT_EQ(0, back->WritingTargetValue) << f.name << ": no target";
    }
}
