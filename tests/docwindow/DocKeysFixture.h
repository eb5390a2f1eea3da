// The key tests' fixture: a real document in its real MDI child under a plain MDI frame, fed key messages
// through the program's own loop with Shift and Ctrl set in the keyboard state; documents of plain paragraphs
// and of tables.
#pragma once
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "docwindow/DocForm.h"
#include "docwindow/DocWindowInstall.h"
#include "docwindow/DocWindowServices.h"
#include "document/Doc.h"
#include "document/DocTestSupport.h"
#include "document/FormatOps.h"
#include "document/Par.h"
#include "document/TableRow.h"
#include "formats/FormatsEngine.h"
#include "foundation/AskUser.h"
#include "framework/App.h"
#include "framework/StartupClasses.h"
#include "framework/Themes.h"
#include "framework/msgbox/MessageBox.h"
#include "graphics/GraphicsUnit.h"
#include "layout/DocView.h"
#include "layout/Pagination.h"

namespace keystest {

inline int AnswerNo(const std::string&, TMsgKind, uint16_t) {
    return mrNo;
}

class DocKeysFixture : public testing::Test {
protected:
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
        savedAsk_ = SetAskUserServices({AnswerNo});
        savedWindow_ = SetDocWindowServices({});
        SetToolbarsCustomizing(false);
    }

    void TearDown() override {
        SetToolbarsCustomizing(false);
        SetAskUserServices(savedAsk_);
        SetDocWindowServices(savedWindow_);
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

    // An empty document; Add and AddRow fill it, Show puts it on the screen with the focus.
    void New() {
        Close();
        doc_ = new TDoc(false);
        first_ = false;
    }
    void Add(const std::string& text, const TParFormatRec& format = DefaultParFormat) {
        doctest::AddParagraph(*doc_, first_, text + "{2}", stMain, format);
    }
    // A row of cells holding the texts, each cell rightStep twips wider than the one before ends.
    void AddRow(const std::vector<std::string>& texts, int32_t rightStep = 2000) {
        auto* row = new TTableRow;
        doc_->TableRows.Add(row);
        row->SetCellCount(static_cast<int32_t>(texts.size()));
        for (size_t c = 0; c < texts.size(); ++c) row->Cells[c].RightX = rightStep * static_cast<int32_t>(c + 1);
        TParFormatRec inTable = DefaultParFormat;
        inTable.InTable = 1;
        for (const std::string& text : texts) doctest::AddParagraph(*doc_, first_, text + "{cell}", stMain, inTable);
        doctest::AddParagraph(*doc_, first_, "{row:" + std::to_string(row->Handle()) + "}", stMain, inTable);
    }
    TDocForm& Show() {
        doc_->ClearTableCache();
        doc_->InvalidateAllPars();
        TDocForm* form = FormOf(*doc_);
        EXPECT_NE(form, nullptr);
        Pump();
        SetForegroundWindow(frame_->Handle());
        SetFocus(form->Handle());
        doc_->MoveCaretTo(0, 0, 0, 0);
        Pump();
        return *form;
    }
    TDocForm& Open(const std::vector<std::string>& paragraphs) {
        New();
        for (const std::string& text : paragraphs) Add(text);
        return Show();
    }

    void Pump() { Application()->ProcessMessages(); }

    static void SetModifiers(bool shift, bool ctrl) {
        BYTE state[256];
        GetKeyboardState(state);
        state[VK_SHIFT] = shift ? 0x80 : 0;
        state[VK_CONTROL] = ctrl ? 0x80 : 0;
        SetKeyboardState(state);
    }

    void Key(UINT vk, bool shift = false, bool ctrl = false) {
        SetModifiers(shift, ctrl);
        TDocForm* form = FormOf(*doc_);
        PostMessageA(form->Handle(), WM_KEYDOWN, vk, 1);
        PostMessageA(form->Handle(), WM_KEYUP, vk, static_cast<LPARAM>(0xC0000001u));
        Pump();
        SetModifiers(false, false);
    }

    void Caret(int32_t par, int32_t ch) {
        doc_->MoveCaretTo(par, ch, 0, cpfClearSelection);
        Pump();
    }

    std::string Text(int32_t par) const { return doctest::Dump(*doc_->GetPar(par)); }

    // The number of rows of the table holding the paragraph.
    int RowCount(int32_t par) const {
        TList rows;
        TDocRangeRec range{};
        doc_->GetTableRows(par, rows, range);
        return rows.Count();
    }

    static TForm* frame_;
    TDoc* doc_ = nullptr;
    bool first_ = false;
    TAskUserServices savedAsk_;
    TDocWindowServices savedWindow_;
};

inline TForm* DocKeysFixture::frame_ = nullptr;

}  // namespace keystest
