// A soak of the reader's speed on a large document, run only with RTF_READER_SPEED set.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "RtfReaderSupport.h"
#include "foundation/numbers/DateTime.h"

using namespace rtftest;

namespace {

TEST(RtfReaderSpeed, AThousandPages) {
    if (!std::getenv("RTF_READER_SPEED")) GTEST_SKIP() << "set RTF_READER_SPEED to run";
    std::string rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0\\froman Times New Roman;}{\\f1\\fswiss Arial;}}"
                      "{\\colortbl;\\red255\\green0\\blue0;}\\pard\\plain ";
    const char* words[] = {"lorem", "ipsum", "dolor", "sit", "amet", "consectetur", "adipiscing", "elit"};
    int n = 0;
    // The loop adds whole paragraphs of 70 words, so 525000 words give 7500 paragraphs, or 525
    // words for each of the thousand pages.
    while (n < 525000) {
        rtf += "\\pard\\sa120\\li360 ";
        for (int w = 0; w < 70; ++w, ++n) {
            // The bold group opens before word 10 and closes after word 12, so every paragraph has
            // changes of format inside it.
            if (w == 10) rtf += "{\\b ";
            rtf += words[n % 8];
            if (w == 12) rtf += "}";
            rtf += ' ';
        }
        rtf += "\\'e9t\\u8212?\\par\n";
    }
    rtf += "}";
    const auto t0 = Now();
    const TReadResult r = ReadRtfText(rtf, true);
    // Now() counts in days, and a day has 86400000 milliseconds. The time includes writing the
    // temporary file and the document checks inside ReadRtfText.
    const double ms = (Now() - t0) * 86400000.0;
    ASSERT_TRUE(r.Ok);
    printf("read %zu bytes, %d paragraphs in %.0f ms\n", rtf.size(), r.Doc->GetParCount(), ms);
}

}  // namespace
