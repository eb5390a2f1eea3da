// The envelope template as the RTF reader reads it: the two envelope styles by their built-in ids; an
// envelope takes both from it in one recorded style change, in the template's fonts.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "document/Doc.h"
#include "document/paragraphs/Par.h"
#include "document/fonts/FontManager.h"
#include "document/styles/Style.h"
#include "document/styles/StyleList.h"
#include "document/styles/StyleManager.h"
#include "editing/EditOperationCodes.h"
#include "editing/OperationArgs.h"
#include "editing/commands/DocumentCommands.h"
#include "editing/lists/ListCommandsServices.h"
#include "editing/undo/Operation.h"
#include "editing/undo/StyleRecords.h"
#include "editing/undo/UndoHistory.h"
#include "foundation/program/Resources.h"

namespace {

// Reads the template from the resources into a scratch document, through the same openRtf service
// the code under test is given, and looks its styles up by id rather than by name.
TEST(EnvelopeTemplateTest, TheTemplateHoldsBothStyles) {
    const TResourceBlock block = LoadRawResource("ENVADDRFNT", "DOCTEMPLATE");
    ASSERT_TRUE(block.Found());
    auto scratch = std::make_unique<TDoc>(true);
    ASSERT_TRUE(Answers<TListGalleryServices>().openRtf(*scratch, block.data, block.size));
    const TStyleList& styles = scratch->GetStyles();
    struct Case {
        int32_t id;
        const char* name;
        int32_t size;
    };
    const Case cases[] = {{bsEnvelopeAddress, "Envelope Address", 28}, {bsEnvelopeReturn, "Envelope Return", 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int index = styles.IndexOfId(c.id);
        // Stops before GetStyle is called with the index of a style that was not found.
        ASSERT_GE(index, 0);
        EXPECT_EQ(c.name, styles.GetStyle(index)->Name);
        EXPECT_EQ(c.size, styles.GetStyle(index)->CharFormat[cpSize]);
    }
}

// Runs the envelope command on a small document, then checks the undo history first and the styles
// and paragraphs after it.
TEST(EnvelopeTemplateTest, AnEnvelopeImportsBothStylesInOneChange) {
    TDoc doc(true);
    doc.SetStateFlag(sfHeadless, false);
    doc.GetStyles().AssignStyles(StyleManager().DefaultStyleSheet());  // as a new document has them
    doc.GetPar(0)->AppendParEnd();
    const char* address = "Ann Smith";
    const char* sender = "Velmoran Ltd";
    uint8_t takeOnly = 1;
    // The arguments go as untyped addresses, so their order and types must match what eoEnvelope
    // reads: address, sender, flag. The compiler cannot check this, and the variables must live
    // until the call returns.
    void* const items[] = {&address, &sender, &takeOnly};
    doc.ExecuteOperation(eoEnvelope, MakeOperationArgs(items));
    // One entry means that a single undo takes back the whole envelope, styles included.
    ASSERT_EQ(1, doc.UndoHistory().Count());
    const auto* op = doc.UndoHistory().At(0);
    int styleChanges = 0;
    // Counts the style list records among all records of the operation. Importing the two styles
    // one after the other would give 2.
    for (int i = 0; i < op->Count(); ++i) styleChanges += dynamic_cast<TFormatStyleListOperation*>(op->Record(i)) ? 1 : 0;
    EXPECT_EQ(1, styleChanges);
    const TStyleList& styles = doc.GetStyles();
    const TStyle* addressStyle = styles.StyleAt(styles.IndexOfId(bsEnvelopeAddress));
    ASSERT_NE(nullptr, addressStyle);
    EXPECT_EQ(28, addressStyle->CharFormat[cpSize]);
    EXPECT_EQ("Arial", FontManager().GetFontEntryName(addressStyle->CharFormat[cpFont]));
    // The sender stands in the first paragraph and the address in the second, each with its own
    // imported style.
    EXPECT_EQ(styles.IndexOfId(bsEnvelopeReturn), doc.GetPar(0)->Format.StyleIndex);
    EXPECT_EQ(styles.IndexOfId(bsEnvelopeAddress), doc.GetPar(1)->Format.StyleIndex);
}

}  // namespace
