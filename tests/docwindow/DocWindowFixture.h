// The window tests' common fixture: a real document in its real MDI child under a plain MDI frame made once per
// suite (destroying a shown frame costs seconds under Wine), with the window's services and questions of other
// suites set aside. Documents are built of paragraphs in the test notation and of table rows.
#pragma once
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "docwindow/DocForm.h"
#include "docwindow/DocWindowInstall.h"
#include "docwindow/DocWindowServices.h"
#include "document/Doc.h"
#include "document/DocPos.h"
#include "document/DocTestSupport.h"
#include "document/fields/Field.h"
#include "document/formatting/FormatOps.h"
#include "document/paragraphs/Par.h"
#include "document/tables/TableRow.h"
#include "document/shapes/Shape.h"
#include "formats/DocOpen.h"
#include "formats/FormatsEngine.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/OptionsScope.h"
#include "framework/application/App.h"
#include "framework/application/StartupClasses.h"
#include "framework/themes/Themes.h"
#include "framework/msgbox/MessageBox.h"
#include "graphics/GraphicsUnit.h"

namespace docwindowtest {

inline int AnswerNo(const std::string&, TMsgKind, uint16_t) {
    return mrNo;
}

class DocWindowFixture : public testing::Test {
protected:
    TOptionsScope optionsScope_;  // the options a test changes come back when it ends, also on a failed assertion

    static void SetUpTestSuite() {
        InitGraphics();
        InitThemes();
        RegisterStartupClasses();
        InitFormatsEngine();
        InitApplication();
        frame_ = new TForm(nullptr);
        frame_->SetFormStyle(fsMDIForm);
        frame_->SetBounds(0, 0, 900, 700);
        Application()->SetMainForm(frame_);
        frame_->Show();
    }
    static void TearDownTestSuite() {
        Application()->SetMainForm(nullptr);
        delete frame_;
        frame_ = nullptr;
    }

    void SetUp() override {
        InstallDocWindow();
        savedAsk_ = Install<TAskUserServices>({AnswerNo});
        savedWindow_ = Install<TDocWindowServices>({});
        SetToolbarsCustomizing(false);
    }

    void TearDown() override {
        SetToolbarsCustomizing(false);
        Install<TAskUserServices>(savedAsk_);
        Install<TDocWindowServices>(savedWindow_);
        Close();
        RemoveDocWindow();
    }

    void Close() {
        if (!doc_) return;
        TDocForm* form = FormOf(*doc_);
        delete doc_;
        delete form;
        doc_ = nullptr;
    }

    // An empty document in its window; Add and AddRow fill it, Show lays it out and gives it the focus.
    TDoc& New() {
        Close();
        doc_ = new TDoc(false);
        first_ = false;
        return *doc_;
    }
    TPar* Add(const std::string& notation, TStory story = stMain, const TParFormatRec& format = DefaultParFormat) {
        return doctest::AddParagraph(*doc_, first_, notation, story, format);
    }
    // A row of cells holding the texts, leftOffset twips in from the text, each cell rightStep twips wide.
    void AddRow(const std::vector<std::string>& texts, int32_t rightStep = 2000, int32_t leftOffset = 0) {
        auto* row = new TTableRow;
        doc_->TableRows.Add(row);
        row->SetCellCount(static_cast<int32_t>(texts.size()));
        row->LeftOffset = leftOffset;
        for (size_t c = 0; c < texts.size(); ++c)
            row->Cells[c].RightX = leftOffset + rightStep * static_cast<int32_t>(c + 1);
        TParFormatRec inTable = DefaultParFormat;
        inTable.InTable = 1;
        for (const std::string& text : texts) Add(text + "{cell}", stMain, inTable);
        Add("{row:" + std::to_string(row->Handle()) + "}", stMain, inTable);
    }
    // A floating shape of the layout kind at the rectangle (twips) and the field anchoring it; Notation, put
    // in a paragraph's text, anchors it there.
    struct TAnchoredShape {
        TShape* Shape;
        TField* Anchor;
        std::string Notation;
    };
    TAnchoredShape NewAnchoredShape(int32_t layoutKind, const TRect& floatRect) {
        auto* shape = new TShape(doc_);
        doc_->AddShape(shape);
        shape->Props->LayoutKind = layoutKind;
        shape->Props->FloatRect = floatRect;
        auto* anchor = new TField;
        doc_->Fields.Add(anchor);
        anchor->Kind = fkObjectAnchor;
        LinkAnchorField(anchor, shape);
        const std::string h = std::to_string(anchor->Handle());
        return {shape, anchor, "[" + h + "]" + h};
    }
    TDocForm& Show() {
        TDocForm* form = FormOf(*doc_);
        EXPECT_NE(form, nullptr);
        Pump();
        SetForegroundWindow(frame_->Handle());
        SetFocus(form->Handle());
        // As an open does: the caret is drawn in the typing format, taken where the caret stands.
        TDocPosRec start{};
        SetDocPos(0, 0, start);
        doc_->UpdateTypingFormat(start, true);
        doc_->MoveCaretTo(0, 0, 0, 0);
        Pump();
        return *form;
    }
    // A document of plain paragraphs, shown.
    TDocForm& Open(const std::vector<std::string>& paragraphs) {
        New();
        for (const std::string& text : paragraphs) Add(text + "{2}");
        return Show();
    }
    // A document read from RTF text, shown.
    TDocForm& OpenRtf(const std::string& rtf) {
        New();
        TDocOpeningOptions options;
        options.Source = 1;
        options.FormatId = ffRtf;
        options.Memory = reinterpret_cast<const uint8_t*>(rtf.data());
        options.MemoryLength = static_cast<int32_t>(rtf.size());
        EXPECT_TRUE(doc_->Open(options));
        return Show();
    }
    TDocForm& Form() { return *FormOf(*doc_); }

    void Pump() { Application()->ProcessMessages(); }

    static inline TForm* frame_ = nullptr;
    TDoc* doc_ = nullptr;
    bool first_ = false;
    TAskUserServices savedAsk_;
    TDocWindowServices savedWindow_;
};

}  // namespace docwindowtest
