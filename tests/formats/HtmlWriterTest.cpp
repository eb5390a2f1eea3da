// The HTML writer: encodings, the page frame, runs, links, anchors, notes and pictures.
#include <gtest/gtest.h>

#include "HtmlWriterSupport.h"

using namespace htmlwtest;

namespace {

const char kHead[] = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}{\\f1 Arial;}}"
                     "{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue0;}";

std::string Rtf(const std::string& body) {
    return std::string(kHead) + body + "}";
}

}  // namespace

TEST(HtmlWriter, DumpForCalibration) {
    TPageFolder folder;
    const std::string html = PageOf(Rtf("\\pard\\fs24 plain \\b\\cf1 red bold\\b0\\cf0  and \\super sup\\nosupersub  end\\par"
                                        "\\pard a\\tab b\\par"),
                                    folder.Path());
    std::printf("%s\n", html.c_str());
}
