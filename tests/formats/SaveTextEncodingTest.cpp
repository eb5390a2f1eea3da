// The plain-text encoding a new document starts with is the option's encoding index, and a save without the
// encoding question writes the document's own encoding.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SaveCommandsSupport.h"
#include "formats/save/SaveCommandsInternal.h"
#include "foundation/files/Files.h"
#include "foundation/OptionsScope.h"

using namespace formatstest;
using namespace savetest;

TEST(SaveTextEncoding, NewDocumentsTakeTheOptionsEncodingAndSaveInIt) {
    struct Case {
        int32_t option;
        int32_t encoding;
        std::string bytes;  // "\u03A9x" written with LF line ends
    };
    const std::vector<Case> cases = {
        {-1, 1, "\xEF\xBB\xBF\xCE\xA9x"},
        {0, 0, "\xCE\xA9x"},
        {2, 2, std::string("\xFF\xFE\xA9\x03x\0", 6)},
        {3, 3, std::string("\xFE\xFF\x03\xA9\0x", 6)},
        {7, 7, "\xD9x"},  // code page 1253
        {11, 11, "?x"},   // 1257 has no Omega
    };
    TOptionsScope options;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option);
        Options().loadSave.txtEncoding = c.option;
        TDoc fresh(true);
        EXPECT_EQ(fresh.TextEncoding, c.encoding);

        TSaveEnvironment env;
        TDocFile target("-", ".txt");
        auto read = rtftest::ReadRtfText("{\\rtf1\\ansi\\uc1\\u937?x\\par}");
        ASSERT_TRUE(read.Ok);
        TDoc& doc = *read.Doc;
        EXPECT_EQ(doc.TextEncoding, c.encoding) << "a document read from another format starts the same way";
        doc.LineBreaks = 2;
        doc.FileName = target.Path();
        {
            TSaveDialogScript dialogs({});
            const int asked = TSaveDialogScript::gEncodingAsked;
            EXPECT_EQ(SaveAsInFormat(doc, target.Path(), false, {}, ffPlainText), scSaved);
            EXPECT_EQ(TSaveDialogScript::gEncodingAsked - asked, c.option < 0 ? 1 : 0) << "asked only for -1";
        }
        doc.CloseFile();
        EXPECT_EQ(FileBytes(target.Path()), c.bytes);
    }
}
