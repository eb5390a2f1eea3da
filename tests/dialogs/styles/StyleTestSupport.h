// A document with a family of styles for the style dialogs' tests: Normal, and A based on Normal with B and C
// based on A and D based on B; paragraph i carries style i with its formats.
#pragma once
#include <string>

#include "document/DocPos.h"
#include "editing/EditOperationArgs.h"
#include "editing/OperationArgs.h"
#include "editing/UndoTestSupport.h"
#include "editing/undo/UndoHistory.h"

namespace styletest {

class StyleFamilyFixture : public undotest::UndoFixture {
protected:
    enum { kNormal, kA, kB, kC, kD };
    void SetUp() override {
        UndoFixture::SetUp();
        doc->SetStateFlag(sfHeadless, false);  // headless documents keep no undo list
        AddStyle("Normal", -1).CharFormat[cpSize] = 20;
        AddStyle("A", kNormal).CharFormat[cpSize] = 28;
        AddStyle("B", kA);
        AddStyle("C", kA);
        AddStyle("D", kB);
        for (int16_t s = kNormal; s <= kD; ++s) Add("text{2}");
        // Each paragraph takes its style with the style's formats, as the program would apply it.
        for (int32_t s = kNormal; s <= kD; ++s) {
            doc->Selection->SetSingleRange(s, 0, s, doc->GetPar(s)->GetCharCount());
            SetDocPos(s, 0, doc->CaretPos);
            doc->SelectionChanged();
            RunOperation(*doc, TApplyStyleArgs{.style = s, .withFormats = 1});
        }
    }
    TStyle& AddStyle(const std::string& name, int32_t base) {
        TStyleList& styles = doc->GetStyles();
        auto* style = new TStyle(&styles);
        style->Name = style->DisplayName = name;
        style->Base = base;
        style->Next = styles.Count();
        styles.AddStyle(style);
        return *style;
    }
    TStyleList& Styles() { return doc->GetStyles(); }
};

}  // namespace styletest
