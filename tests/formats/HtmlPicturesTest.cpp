// Pictures and horizontal rules of the clipboard HTML reader: the source chosen and resolved (never a network
// host), data addresses, local files and downloads, the size fitted to the room, in line or floating, and the
// properties of hr.
#include <gtest/gtest.h>

#include "HtmlTablesSupport.h"
#include "document/PictureTestSupport.h"
#include "document/shapes/Shape.h"
#include "formats/DocFileServices.h"
#include "formats/html/HtmlPictures.h"
#include "foundation/settings/Options.h"
#include "foundation/OptionsScope.h"
#include "foundation/Seam.h"

using namespace htmltest;

namespace {

// In the tables below U marks a value that is not given: a scale handed in that way is left to be
// worked out, and an expected property that way must be absent from the shape, not just zero.
constexpr int32_t U = kUndefined;

// Packs three bytes into 24 bits and cuts them into four digits of six bits, highest first. The
// bytes of "Man" make 0x4D616E, which splits into 19, 22, 5 and 46 and so gives "TWFu". Empty
// input gives an empty string.
std::string Base64(const picturetest::TBytes& bytes) {
    static const char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    size_t i = 0;
    // The 2 is added to i rather than taken from the size, because the size is unsigned and would
    // wrap for inputs shorter than two bytes.
    for (; i + 2 < bytes.size(); i += 3) {
        const uint32_t v = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
        for (int k = 18; k >= 0; k -= 6) out += kDigits[(v >> k) & 63];
    }
    // The loop leaves none, one or two bytes. One byte fills two digits, the missing low bits
    // being zero, and "==" completes the group of four: "M" gives "TQ==". Two bytes fill three
    // digits and one "=": "Ma" gives "TWE=". With none left neither branch runs.
    if (i + 1 == bytes.size()) {
        const uint32_t v = bytes[i] << 16;
        out += kDigits[(v >> 18) & 63];
        out += kDigits[(v >> 12) & 63];
        out += "==";
    } else if (i + 2 == bytes.size()) {
        const uint32_t v = (bytes[i] << 16) | (bytes[i + 1] << 8);
        out += kDigits[(v >> 18) & 63];
        out += kDigits[(v >> 12) & 63];
        out += kDigits[(v >> 6) & 63];
        out += '=';
    }
    return out;
}

// Real PNG bytes of a one-coloured bitmap, so that the reader has a genuine picture to load and
// the size in pixels is known to the test.
picturetest::TBytes Png(int w, int h) {
    auto bitmap = picturetest::MakeBitmap(w, h, 0x3366CC);
    return picturetest::PngBytesOf(*bitmap);
}

std::string DataPng(int w, int h) {
    return "data:image/png;base64," + Base64(Png(w, h));
}

// Copies by range rather than from a C string, since PNG data holds zero bytes that would
// otherwise cut it short.
std::string Bytes(const picturetest::TBytes& b) {
    return std::string(b.begin(), b.end());
}

// A function that returns a value can't use ASSERT, so a wrong count is recorded as a failure and
// null comes back. Callers must check the result with ASSERT_TRUE before they use it.
TShape* OnlyShape(TDoc& doc) {
    EXPECT_EQ(1, doc.Shapes.Count());
    return doc.Shapes.Count() == 1 ? static_cast<TShape*>(doc.Shapes[0]) : nullptr;
}

// Characters of class 10 (a shape in the line) in the main story.
int InlineObjects(TDoc& doc) {
    int n = 0;
    for (int32_t i = 0; i < doc.GetParCount(); ++i)
        for (int32_t c = 0; c < doc.GetPar(i)->GetCharCount(); ++c) n += doc.GetPar(i)->GetCharClass(c) == 10;
    return n;
}

// Candidates are compared by the number in their descriptor, whether it ends in x or w. On a tie
// the later one wins, as with two at 2x. A candidate with no descriptor or one that can't be read
// ("zz", or "x" without a number) is passed over, and when none is left the answer is empty.
TEST(HtmlSrcset, TheLargestReadableDescriptorWins) {
    struct Case {
        const wchar_t* srcset;
        const wchar_t* expected;
    };
    // Each element names its type because a range-for over a braced list has to deduce one element
    // type, which bare inner braces don't give.
    for (const Case& c : {Case{L"a.png 1x, b.png 2x", L"b.png"}, Case{L"a.png 2x, b.png 1x", L"a.png"},
                          Case{L"a.png 2x, b.png 2x", L"b.png"}, Case{L" a.png  640w ,b.png 320w", L"a.png"},
                          Case{L"a.png, b.png", L""}, Case{L"a.png 2x, b.png zz", L"a.png"},
                          Case{L"a.png x, b.png", L""}, Case{L"", L""}}) {
        EXPECT_EQ(std::wstring(c.expected), ChooseHtmlSrcset(c.srcset)) << c.srcset;
    }
}

// The same source can change its meaning with the base: "//host/share/a.png" under a file: base is
// a network share and refused, while "//example.org/a.png" without a base is a web address.
// Escapes go opposite ways too: %20 becomes a space in a local path, and a space becomes %20 in a
// web address.
TEST(HtmlPictureSource, NetworkHostsAreNeverReachedAndOtherSourcesResolve) {
    // One letter is enough here, as resolving only needs the file to exist and doesn't look at its
    // content. The bare path on Q: is the counterpart: no such file, so it resolves to nowhere.
    formatstest::TTempFile local("x", ".png");
    struct Case {
        std::string source, base;
        THtmlPictureWhere where;
        std::string path;
    };
    const std::vector<Case> cases = {
        {"\\\\host\\share\\a.png", "", hpwNowhere, ""},
        {"//host/share/a.png", "file://host/dir/page.html", hpwNowhere, ""},
        {"file://host/share/a.png", "", hpwNowhere, ""},
        {"a.png", "file://host/dir/page.html", hpwNowhere, ""},
        {"a.png", "file://///host/dir/page.html", hpwNowhere, ""},
        {"file:///C:/pics/a%20b.png", "", hpwLocal, "C:\\pics\\a b.png"},
        {"a%20b.png", "file:///C:/pages/page.html", hpwLocal, "C:\\pages\\a b.png"},
        {local.Path(), "", hpwLocal, local.Path()},
        {"Q:\\no\\such\\picture.png", "", hpwNowhere, ""},
        {"http://example.org/a.png?x=1", "", hpwWeb, "http://example.org/a.png?x=1"},
        {"img/a b.png", "http://example.org/dir/page.html", hpwWeb, "http://example.org/dir/img/a%20b.png"},
        {"//example.org/a.png", "", hpwWeb, "http://example.org/a.png"},
        {"", "http://example.org/", hpwNowhere, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source + " on " + c.base);
        // Starts empty for each case, so the comparison below also shows that a refused source
        // leaves no path behind that a caller could use by mistake.
        std::string path;
        EXPECT_EQ(c.where, ResolveHtmlPictureSource(c.source, c.base, path));
        EXPECT_EQ(c.path, path);
    }
}

// Scales are percentages of the natural size. One factor shrinks both, so proportions hold even
// when they are already distorted: 1000 wide at 400 % is 4000, twice the 2000 available, so 400
// and 100 become 200 and 50. Fitting 1,000,000 into 100 would need far less than 1 %, and the
// floor of 5 applies. A natural size of zero gives 100 and must not be divided by.
TEST(HtmlPictureScales, CompletedAndFittedWithTheProportionsKept) {
    struct Case {
        const char* name;
        int32_t naturalWidth, naturalHeight, availWidth, availHeight, scaleX, scaleY;
        int32_t expectedX, expectedY;
    };
    const std::vector<Case> cases = {
        {"none given", 3000, 1500, 9000, 9000, U, U, 100, 100},
        {"one given serves both", 3000, 1500, 9000, 9000, 50, U, 50, 50},
        {"the height given", 3000, 1500, 9000, 9000, U, 200, 200, 200},
        {"twice the available width", 24480, 1500, 12240, 15840, U, U, 50, 50},
        {"too high after scaling", 1000, 1000, 9000, 2000, 400, 400, 200, 200},
        {"distorted, fitted as it is", 1000, 1000, 2000, 9000, 400, 100, 200, 50},
        {"never below 5 %", 1000000, 1000000, 100, 100, U, U, 5, 5},
        {"no natural size", 0, 0, 9000, 9000, U, U, 100, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both are passed by reference: they carry the requested scales in and the fitted ones
        // out, so copies protect the table's values.
        int32_t x = c.scaleX, y = c.scaleY;
        FitHtmlPictureScales(c.naturalWidth, c.naturalHeight, c.availWidth, c.availHeight, x, y);
        EXPECT_EQ(c.expectedX, x);
        EXPECT_EQ(c.expectedY, y);
    }
}

// A picture is tied to the text in one of two ways: as a character in the line, or through an
// object anchor field when it floats. Each case expects exactly one of them, so a picture that is
// entered twice or not at all fails.
TEST(HtmlPictures, ADataPngStandsInTheLineAndFloatsWhenCssSaysSo) {
    struct Case {
        const char* style;
        int32_t layout;
        int32_t posH;  // U: none
        int inlineObjects, anchors;
    };
    for (const Case& c : {Case{"", lkInline, U, 1, 0}, Case{"float: right", lkSquare, 3, 0, 1},
                          Case{"float:left", lkSquare, 1, 0, 1}, Case{"float: none", lkInline, U, 1, 0}}) {
        SCOPED_TRACE(c.style);
        auto r = ReadHtml("<p>x<img src=\"" + DataPng(20, 10) + "\" style=\"" + c.style + "\">y</p>");
        ASSERT_TRUE(r.Ok);
        TShape* shape = OnlyShape(*r.Doc);
        ASSERT_TRUE(shape);
        EXPECT_EQ(c.layout, shape->Props->LayoutKind);
        // An in-line picture must not carry the property at all. When it floats, the value tells
        // the side: 1 for left and 3 for right.
        EXPECT_EQ(c.posH != U, shape->Props->HasProp(spPosH));
        if (c.posH != U) EXPECT_EQ(c.posH, shape->Props->GetProp(spPosH));
        // A pixel counts as 15 twips, so 20 by 10 pixels become 300 by 150.
        EXPECT_EQ(300, shape->Props->NaturalWidth);
        EXPECT_EQ(150, shape->Props->NaturalHeight);
        EXPECT_EQ(1, shape->Props->GetProp(spLockAspectRatio));
        EXPECT_EQ(c.inlineObjects, InlineObjects(*r.Doc));
        EXPECT_EQ(c.anchors, formatstest::CountFields(*r.Doc, fkObjectAnchor));
        if (c.layout == lkSquare) {
            EXPECT_EQ(0, shape->Props->GetProp(spPosRelH));
            // Only the extent of the rectangle is checked, not its place. Nothing scales the
            // picture here, so the extent equals the natural size.
            EXPECT_EQ(300, shape->Props->FloatRect.right - shape->Props->FloatRect.left);
            EXPECT_EQ(150, shape->Props->FloatRect.bottom - shape->Props->FloatRect.top);
        }
    }
}

// A paste into a note builds no floating shapes: a floated picture stands in the line.
TEST(HtmlPictures, WithoutFloatingShapesAFloatedPictureStandsInTheLine) {
    // Answers any message box raised during the opening, so that the test can't stop and wait for
    // a user.
    formatstest::TMessageCapture messages(mrOK);
    TDoc doc(true);
    // Has to be set before Open, because the whole reading, and with it the choice between
    // floating and in line, happens inside that call.
    doc.SetStateFlag(57, true);
    const std::string clip = ClipOf("<img style=\"float:right\" src=\"" + DataPng(20, 10) + "\">");
    TDocOpeningOptions options;
    options.FormatId = kFormatHtml;
    options.Source = 1;
    // The options hold a bare pointer into clip, so clip must stay alive and unchanged until Open
    // has returned.
    options.Memory = reinterpret_cast<const uint8_t*>(clip.data());
    options.MemoryLength = static_cast<int32_t>(clip.size());
    ASSERT_TRUE(doc.Open(options));
    TShape* shape = OnlyShape(doc);
    ASSERT_TRUE(shape);
    EXPECT_EQ(lkInline, shape->Props->LayoutKind);
    // The layout alone isn't enough: the side asked for by float:right must not stay behind as a
    // property either.
    EXPECT_FALSE(shape->Props->HasProp(spPosH));
    EXPECT_EQ(1, InlineObjects(doc));
    EXPECT_EQ(0, formatstest::CountFields(doc, fkObjectAnchor));
}

// A size given in HTML ends up as a scale, not as a new natural size. Width 10 on a picture 20
// pixels wide gives 50 %, and the missing height follows it. With both given each is worked out
// alone: 40 of 20 is 200 % and 5 of 10 is 50 %. Percentages, auto and zero count as not given.
TEST(HtmlPictures, SizeFromWidthAndHeightFittedToTheRoom) {
    struct Case {
        const char* name;
        int w, h;
        std::string attrs;
        int32_t scaleX, scaleY;
    };
    const std::vector<Case> cases = {
        {"width 10px only", 20, 10, "width=\"10\"", 50, 50},
        {"height in CSS only", 20, 10, "style=\"height: 20px\"", 200, 200},
        {"both", 20, 10, "style=\"width:40px;height:5px\"", 200, 50},
        {"percentages ignored", 20, 10, "width=\"50%\"", 100, 100},
        {"auto undoes a width", 20, 10, "width=\"10\" style=\"width:auto\"", 100, 100},
        {"zero sizes ignored", 20, 10, "width=\"0\" height=\"0\"", 100, 100},
        // 1,632 pixels are 24,480 twips: twice the 12,240 twips without a paste target.
        {"twice the available width", 1632, 10, "", 50, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto r = ReadHtml("<img src=\"" + DataPng(c.w, c.h) + "\" " + c.attrs + ">");
        ASSERT_TRUE(r.Ok);
        TShape* shape = OnlyShape(*r.Doc);
        ASSERT_TRUE(shape);
        EXPECT_EQ(c.scaleX, shape->Props->ScaleX);
        EXPECT_EQ(c.scaleY, shape->Props->ScaleY);
    }
}

// A picture that can't be had is no error of the document: reading still succeeds, and the letters
// around the tag close up to "ab" in one paragraph, with no placeholder or break between them.
TEST(HtmlPictures, SourcesThatGiveNoPictureLeaveItOut) {
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"no source", "<img>"},
        {"data without Base64", "<img src=\"data:image/png,iVBORw0KGgo=\">"},
        {"empty data", "<img src=\"data:image/png;base64,\">"},
        {"data that is no picture", "<img src=\"data:image/png;base64,aGVsbG8gd29ybGQ=\">"},
        {"malformed Base64", "<img src=\"data:image/png;base64,%%%\">"},
        {"a missing local file", "<img src=\"file:///C:/no/such/picture.png\">"},
        {"a network share", "<img src=\"\\\\host\\share\\a.png\">"},
        {"a web address without the option", "<img src=\"http://example.org/a.png\">"},
    };
    for (const auto& [name, html] : cases) {
        SCOPED_TRACE(name);
        auto r = ReadHtml("<p>a" + html + "b</p>");
        ASSERT_TRUE(r.Ok);
        EXPECT_EQ(0, r.Doc->Shapes.Count());
        EXPECT_EQ(std::vector<std::wstring>({L"ab"}), Texts(*r.Doc));
    }
}

// The width tells which file was read: the small one would give 10 pixels or 150 twips, the large
// one gives 300. Both files are deleted at the end of the scope, so they have to outlive the
// reading.
TEST(HtmlPictures, ASrcsetCandidateWinsOverSrcAndLocalFilesAreRead) {
    formatstest::TTempFile small(Bytes(Png(10, 10)), ".png");
    formatstest::TTempFile large(Bytes(Png(20, 20)), ".png");
    auto r = ReadHtml("<img src=\"" + small.Path() + "\" srcset=\"" + small.Path() + " 1x, " + large.Path() + " 2x\">");
    ASSERT_TRUE(r.Ok);
    TShape* shape = OnlyShape(*r.Doc);
    ASSERT_TRUE(shape);
    EXPECT_EQ(300, shape->Props->NaturalWidth);
}

// Downloads: the option and the transfer are the shell's; here a fake that writes a picture and records calls.
struct TDownloads {
    // The state is static because the services receive plain functions without an object to keep
    // it in. It therefore survives from one case and one test to the next, and each must set or
    // clear what it relies on.
    static inline bool gAllowed = false;
    static inline std::vector<std::string> gAddresses;
    static inline std::string gBase;
    static inline picturetest::TBytes gPicture;
    static bool Allowed() { return gAllowed; }
    static std::string Base() { return gBase; }
    // Notes the address, then puts the prepared picture where the caller asked for it and reports
    // success, so the reader goes on to load that file as if it had been transferred. Nothing goes
    // over the network.
    static bool Download(const std::string& url, const std::string& file) {
        gAddresses.push_back(url);
        SaveStringToFile(file, std::string(gPicture.begin(), gPicture.end()));
        return true;
    }
};

// Two conditions must both hold for a download: the option allows it and the source resolves to a
// web address. The relative source takes its address from the clipboard's base, where page.html is
// replaced by img/a.png. A network share stays refused even with the option on.
TEST(HtmlPictures, AWebSourceIsDownloadedOnlyWithTheOption) {
    TDocFileServices services = Answers<TDocFileServices>();
    services.downloadPictures = TDownloads::Allowed;
    services.clipboardBaseUrl = TDownloads::Base;
    services.downloadFile = TDownloads::Download;
    TSeamScope<TDocFileServices> scope(services);
    TDownloads::gPicture = Png(8, 4);
    TDownloads::gBase = "http://example.org/docs/page.html";
    struct Case {
        const char* src;
        bool allowed;
        const char* downloaded;  // nil: nothing asked for
    };
    for (const Case& c :
         {Case{"img/a.png", false, nullptr}, Case{"img/a.png", true, "http://example.org/docs/img/a.png"},
          Case{"\\\\host\\share\\a.png", true, nullptr}, Case{"file://host/a.png", true, nullptr}}) {
        SCOPED_TRACE(std::string(c.src) + (c.allowed ? " allowed" : ""));
        TDownloads::gAllowed = c.allowed;
        // The list outlives each pass of the loop, so addresses of the case before would be
        // counted again without this.
        TDownloads::gAddresses.clear();
        auto r = ReadHtml(std::string("<img src=\"") + c.src + "\">");
        ASSERT_TRUE(r.Ok);
        EXPECT_EQ(c.downloaded ? 1 : 0, r.Doc->Shapes.Count());
        // Comparing the whole list shows more than the shape count does: a refused source was
        // never even asked for, and an allowed one was fetched exactly once.
        EXPECT_EQ(c.downloaded ? std::vector<std::string>{c.downloaded} : std::vector<std::string>{},
                  TDownloads::gAddresses);
    }
}

// Without the shell's answer the load-and-save option itself decides.
TEST(HtmlPictures, TheLoadAndSaveOptionAllowsDownloads) {
    TDocFileServices services = Answers<TDocFileServices>();
    services.downloadPictures = nullptr;
    // No base is needed here, as the source below is a complete address.
    services.clipboardBaseUrl = nullptr;
    services.downloadFile = TDownloads::Download;
    TSeamScope<TDocFileServices> scope(services);
    TDownloads::gPicture = Png(8, 4);
    // Opened before the flags are read and changed, because Options() is shared by everything that
    // runs in the process.
    TOptionsScope options;
    const uint32_t flags = Options().loadSave.flags;
    for (const bool on : {false, true}) {
        SCOPED_TRACE(on);
        // Only bit 0x200 differs between the two passes. The other flags keep the values they had,
        // so nothing else can explain a different result.
        Options().loadSave.flags = on ? flags | 0x200 : flags & ~0x200u;
        TDownloads::gAddresses.clear();
        auto r = ReadHtml("<img src=\"https://example.org/a.png\">");
        ASSERT_TRUE(r.Ok);
        EXPECT_EQ(on ? 1 : 0, r.Doc->Shapes.Count());
        EXPECT_EQ(on ? 1u : 0u, TDownloads::gAddresses.size());
    }
}

// The width is held in one of two forms. A percentage goes to spPctHR in tenths, 50 % being 500,
// and then spWidthHR is absent. A width in pixels sets spPctHR to 0 and goes to spWidthHR in
// twips: 300 pixels are 4500, and 5000 would be 75,000 and are cut to 12,240. Colours keep red in
// the low byte, so red is 0x0000FF.
TEST(HtmlRules, WidthAlignmentColourAndThickness) {
    struct Case {
        const char* attrs;
        int32_t pct, width, align, thickness, color;
    };
    const std::vector<Case> cases = {
        {"", 1000, U, 1, 30, 0x808080},
        {"style=\"width:50%\"", 500, U, 1, 30, 0x808080},
        {"width=\"300\"", 0, 4500, 1, 30, 0x808080},
        {"width=\"5000\"", 0, 12240, 1, 30, 0x808080},       // no wider than the room
        {"style=\"width:0.5%\"", 1000, U, 1, 30, 0x808080},  // under 1 %: ignored
        {"align=\"RIGHT\"", 1000, U, 2, 30, 0x808080},
        {"align=\"left\"", 1000, U, 0, 30, 0x808080},
        {"style=\"height:4px;color:red\"", 1000, U, 1, 60, 0x0000FF},
        {"style=\"height:1px\"", 1000, U, 1, 15, 0x808080},
        {"style=\"height:0\"", 1000, U, 1, 30, 0x808080},  // under 2 twips: the default thickness
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attrs);
        // Text on both sides puts the rule between two finished paragraphs, and OnlyShape then
        // finds it as the document's single shape.
        auto r = ReadHtml(std::string("<p>a</p><hr ") + c.attrs + "><p>b</p>");
        ASSERT_TRUE(r.Ok);
        TShape* shape = OnlyShape(*r.Doc);
        ASSERT_TRUE(shape);
        const TShapeProps& p = *shape->Props;
        EXPECT_TRUE(shape->IsHorizontalLine());
        EXPECT_EQ(c.pct, p.GetProp(spPctHR));
        if (c.width == U)
            EXPECT_FALSE(p.HasProp(spWidthHR));
        else
            EXPECT_EQ(c.width, p.GetProp(spWidthHR));
        EXPECT_EQ(c.align, p.GetProp(spAlignHR));
        EXPECT_EQ(c.thickness, p.GetProp(spHeightHR));
        EXPECT_EQ(c.color, p.GetProp(spFillColor));
        // A rule stands in the text like an in-line picture, as one character of class 10.
        EXPECT_EQ(1, InlineObjects(*r.Doc));
    }
}

}  // namespace
