// Paragraph content that refers to objects: field marks in order, drop caps, symbol fields, anchored objects,
// section breaks, note numbers and list labels.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "document/DocTestSupport.h"
#include "document/FieldsFixture.h"
#include "document/lists/AutoList.h"
#include "document/Doc.h"
#include "document/fields/Field.h"
#include "document/paragraphs/Line.h"
#include "document/paragraphs/Par.h"
#include "document/paragraphs/ParServices.h"
#include "document/sections/Section.h"
#include "foundation/List.h"

using doctest::Append;
using doctest::Dump;

TEST_F(FieldsFixture, FieldMarksMeetInOneOrder) {
    TField* bookmark = Make(fkBookmark);
    TField* noteMark = Make(fkNoteBody);
    TField* noteText = Make(fkNoteNumber);
    TField* reference = Make(fkNoteReference);
    TField* field = Make(fkField, 33);
    TField* index = Make(fkField, 4);  // an index entry
    struct Case {
        std::string in, out;
    };
    const Case cases[] = {
        // A note mark's start goes before a bookmark's end.
        {"a" + E(bookmark) + S(noteMark) + "b{2}", "a" + S(noteMark) + E(bookmark) + "b{2}"},
        // An end goes before the end of a note field.
        {"a" + E(reference) + E(field) + "b{2}", "a" + E(field) + E(reference) + "b{2}"},
        // An index entry's end goes before the marks of other kinds of fields.
        {"a" + S(bookmark) + E(index) + "b{2}", "a" + E(index) + S(bookmark) + "b{2}"},
        {"a" + S(reference) + "<2=1>" + E(index) + "b{2}", "a" + E(index) + S(reference) + "<2=1>b{2}"},
        // Pairs the rules would swap both ways keep their order. (No digit follows a mark: the notation reads a
        // handle up to the first character that is not one.)
        {"a" + S(noteMark) + S(noteText) + "x" + E(noteText) + "{2}",
         "a" + S(noteMark) + S(noteText) + "x" + E(noteText) + "{2}"},
        {"a" + S(noteText) + S(noteMark) + "x{2}", "a" + S(noteText) + S(noteMark) + "x{2}"},
        {"a" + E(index) + S(noteMark) + "b{2}", "a" + E(index) + S(noteMark) + "b{2}"},
        {"a" + S(noteMark) + E(index) + "b{2}", "a" + S(noteMark) + E(index) + "b{2}"},
        // Ordinary field marks do not pass each other.
        {"a" + E(field) + S(bookmark) + "b{2}", "a" + E(field) + S(bookmark) + "b{2}"},
    };
    for (const Case& c : cases) EXPECT_EQ(Normalized(c.in), c.out) << c.in;
}

TEST_F(FieldsFixture, SymbolFieldCharactersAreSymbols) {
    TField* symbol = Make(fkField, ftSymbol);
    TPar par(nullptr);
    Append(par, "ab" + S(symbol) + "cd" + E(symbol) + "e{2}");
    TPooledList positions;
    par.GetSymbolCharPositions(*positions);
    EXPECT_TRUE(par.Flags & pfSpecialContent);
    ASSERT_EQ(positions->Count(), 2);
    EXPECT_EQ(positions->IntAt(0), 2);
    EXPECT_EQ(positions->IntAt(1), 3);
}

namespace {

class TShapeStub : public TObject {
public:
    TShapeStub() : slot_(this) {}
    THandle Handle() const { return slot_.Get(); }
    bool horizontalLine = false;
    TPar* par = nullptr;
    int32_t charIndex = -1;
    TField* field = nullptr;

private:
    THandleSlot slot_;
};

TShapeStub* gFieldShape = nullptr;

}  // namespace

TEST_F(FieldsFixture, AnchoredObjectsAreFoundAndPlaced) {
    TAnchoredObjectServices q;
    q.isHorizontalLine = [](TObject* o) { return static_cast<TShapeStub*>(o)->horizontalLine; };
    q.objectOfField = [](TField*) -> TObject* { return gFieldShape; };
    q.placeObject = [](TObject* o, TPar* par, int32_t c, TField* f) {
        auto* shape = static_cast<TShapeStub*>(o);
        shape->par = par;
        shape->charIndex = c;
        shape->field = f;
    };
    const TAnchoredObjectServices old = Install<TAnchoredObjectServices>(q);
    TShapeStub inline_, rule, floating;
    rule.horizontalLine = true;
    gFieldShape = &floating;
    TField* anchor = Make(fkObjectAnchor);
    TPar par(nullptr);
    Append(par, "ab{obj:" + std::to_string(inline_.Handle()) + "}c" + S(anchor) + E(anchor) + "d{2}");
    par.NormalizeContent();
    EXPECT_TRUE(par.Flags & pfHasAnchoredObjects);
    EXPECT_FALSE(par.Flags & pfHasHorizontalLines);
    EXPECT_TRUE(par.Flags & pfHasShapeFields);
    EXPECT_EQ(inline_.par, &par);
    EXPECT_EQ(inline_.charIndex, 2);
    ASSERT_NE(par.AnchoredObjects, nullptr);
    ASSERT_EQ(par.AnchoredObjects->Count(), 1);
    EXPECT_EQ((*par.AnchoredObjects)[0], &floating);
    EXPECT_EQ(floating.charIndex, 4);
    EXPECT_EQ(floating.field, anchor);
    TPar lined(nullptr);
    Append(lined, "{obj:" + std::to_string(rule.Handle()) + "}{2}");
    lined.NormalizeContent();
    EXPECT_TRUE(lined.Flags & pfHasHorizontalLines);
    EXPECT_FALSE(lined.Flags & pfHasAnchoredObjects);
    Install<TAnchoredObjectServices>(old);
    gFieldShape = nullptr;
}

TEST(ParSections, TheSectionABreakEnds) {
    TSection section(nullptr);
    TPar par(nullptr);
    Append(par, "ab{sect:" + std::to_string(section.Handle()) + "}<2=1>");
    EXPECT_EQ(par.GetEndingSection(), &section);
    TPar plain(nullptr);
    Append(plain, "ab{2}");
    EXPECT_EQ(plain.GetEndingSection(), nullptr);
    TPar stale(nullptr);
    Append(stale, "ab{sect:12}");  // a handle that names nothing
    EXPECT_EQ(stale.GetEndingSection(), nullptr);
}

TEST_F(FieldsFixture, TheNoteNumberMarkTakesTheReferencesText) {
    TField* reference = Make(fkNoteReference);
    TField* mark = Make(fkNoteBody);
    TField* number = Make(fkNoteNumber);
    reference->Flags = 1;
    reference->Partner = mark;
    mark->Partner = reference;
    reference->NoteNumberText = "12";
    TPar body(nullptr);
    Append(body, S(mark) + S(number) + "<17=1>7" + E(number) + E(mark) + " text{2}");
    EXPECT_TRUE(body.UpdateNoteMarkText());
    EXPECT_EQ(Dump(body), S(mark) + S(number) + "<17=1>12" + E(number) + E(mark) + " text{2}");
    EXPECT_EQ(body.GetCharCount(), 8);
    EXPECT_FALSE(body.UpdateNoteMarkText());
    reference->Flags = 0;  // a custom mark: left alone
    reference->NoteNumberText = "5";
    EXPECT_FALSE(body.UpdateNoteMarkText());
}

TEST(ParLists, NumberedParagraphsShowTheirLabel) {
    TAutoList list;
    list.Levels[0].NumberFormat = 0;   // decimal
    list.Levels[1].NumberFormat = 23;  // a bullet
    TPar par(nullptr);
    Append(par, "item{2}");
    par.Format.AutoList = static_cast<int32_t>(list.Handle());
    par.ListLabel = new TPar(nullptr);
    Append(*par.ListLabel, "1.{9}");
    std::wstring label;
    EXPECT_TRUE(par.IsNumbered());
    par.GetListLabelText(label);
    EXPECT_EQ(label, L"1. ");
    list.Levels[0].Follow = 2;  // nothing follows the number
    par.GetListLabelText(label);
    EXPECT_EQ(label, L"1.\t");
    par.Format.ListLevel = 1;
    EXPECT_FALSE(par.IsNumbered());
    par.GetListLabelText(label);
    EXPECT_EQ(label, L"");
    list.Simple = 1;  // a single-level list answers for level 0 whatever the paragraph's level
    EXPECT_TRUE(par.IsNumbered());
    par.Format.AutoList = 0;
    EXPECT_FALSE(par.IsNumbered());
}
