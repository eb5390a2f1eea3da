// The clipboard HTML reader's frame and tokeniser: the header, UTF-8, the tree and character references.
#include <gtest/gtest.h>

#include "HtmlReaderSupport.h"

using namespace htmltest;

TEST(HtmlReaderFrame, SmokeParagraphs) {
    const auto r = ReadBody("<p>one</p><p>two</p>");
    ASSERT_TRUE(r.Ok);
    EXPECT_EQ(rtftest::MainText(*r.Doc), "one|two|");
}
