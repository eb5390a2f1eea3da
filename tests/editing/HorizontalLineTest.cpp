// What makes a shape a horizontal line, the properties a new line starts from, and the RTF a new line is pasted
// as, so that it always stands in a paragraph of its own.
#include <gtest/gtest.h>

#include <string>

#include "document/shapes/Shape.h"
#include "foundation/Constants.h"
#include "editing/shapes/HorizontalLine.h"

// A thickness below 1, or none at all, becomes 30; from 1 upwards it is kept. The cases stand on
// both sides of that bound with 0 and 1.
TEST(HorizontalLine, TheMarksMakeAnyShapeALineAndKeepAGivenThickness) {
    struct Case {
        const char* name;
        int32_t thickness;  // kUndefinedValue: none set
        int32_t expected;
    } const cases[] = {
        {"none set", kUndefinedValue, 30}, {"zero", 0, 30}, {"negative", -5, 30}, {"kept", 45, 45}, {"one", 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TShapeProps props;
        // Starts as a picture frame with an outline, so that the call has to overwrite both: the
        // type becomes 1 and the outline goes off.
        props.SetProp(spShapeType, kShapeTypePictureFrame);
        props.SetProp(spLine, 1);
        if (c.thickness != kUndefinedValue) props.SetProp(spHeightHR, c.thickness);
        SetHorizontalLineProps(props);
        EXPECT_EQ(1, props.GetProp(spShapeType));
        EXPECT_EQ(c.expected, props.GetProp(spHeightHR));
        EXPECT_EQ(1, props.GetProp(spFilled));
        EXPECT_EQ(0, props.GetProp(spLine));
        for (int32_t id : {spStandardHR, spNoShadeHR, spHorizRule}) EXPECT_EQ(1, props.GetProp(id)) << id;
        TShape shape(nullptr);
        shape.Props->Assign(props);
        EXPECT_TRUE(shape.IsHorizontalLine());
    }
}

// The third text lacks its last closing brace. Its colour 255 could still be read, but the result
// is the gray line: damaged text is dropped whole, not used in part. 8421504 in the first text is
// 0x808080 in decimal.
TEST(HorizontalLine, ANewLineStartsFromTheStoredDefaultOrThePlainGrayLine) {
    struct Case {
        const char* name;
        const char* stored;
        int32_t color, align;
    } const cases[] = {
        {"the shipped default", "{\\sp{\\sn fillColor}{\\sv 8421504}}{\\sp{\\sn alignHR}{\\sv 1}}", 0x808080, 1},
        {"a red right line", "{\\sp{\\sn fillColor}{\\sv 255}}{\\sp{\\sn alignHR}{\\sv 2}}", 255, 2},
        {"damaged text", "{\\sp{\\sn fillColor}{\\sv 255}", 0x808080, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TShapeProps props;
        DefaultHorizontalLineProps(c.stored, props);
        EXPECT_EQ(c.color, props.GetProp(spFillColor));
        EXPECT_EQ(c.align, props.GetProp(spAlignHR));
        EXPECT_EQ(1, props.GetProp(spHorizRule));
        // No stored text names a thickness, so 30 is filled in whichever way the properties came
        // about.
        EXPECT_EQ(30, props.GetProp(spHeightHR));
    }
}

// In RTF a backslash followed by a carriage return ends a paragraph. It is written before the
// picture when text stands before the line, and after it when text follows; with neither, no empty
// paragraph is added.
TEST(HorizontalLine, ItsRtfBreaksTheParagraphOnTheSidesThatHoldText) {
    TShapeProps props;
    DefaultHorizontalLineProps("", props);
    struct Case {
        bool before, after;
        const char* head;
        const char* tail;
    } const cases[] = {
        {false, false, "{\\rtf1\\ansi{\\pict", "}}}"},
        {true, false, "{\\rtf1\\ansi\\\r{\\pict", "}}}"},
        {false, true, "{\\rtf1\\ansi{\\pict", "}}\\\r}"},
        {true, true, "{\\rtf1\\ansi\\\r{\\pict", "}}\\\r}"},
    };
    for (const Case& c : cases) {
        const std::string rtf = HorizontalLineRtf(props, c.before, c.after);
        EXPECT_EQ(0u, rtf.find(c.head)) << rtf;
        // The last occurrence of the tail must start exactly its own length before the end, which
        // holds only if the text ends with it.
        EXPECT_EQ(rtf.size() - std::string(c.tail).size(), rtf.rfind(c.tail)) << rtf;
        EXPECT_NE(rtf.find("{\\*\\picprop{\\sp{\\sn shapeType}{\\sv 1}}"), std::string::npos) << rtf;
        EXPECT_NE(rtf.find("{\\sp{\\sn fHorizRule}{\\sv 1}}"), std::string::npos) << rtf;
    }
}
