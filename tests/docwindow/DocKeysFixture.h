// The key tests' fixture: the window fixture fed key messages through the program's own loop with Shift and
// Ctrl set in the keyboard state.
#pragma once
#include <string>

#include "docwindow/DocWindowFixture.h"
#include "document/paragraphs/Par.h"
#include "layout/view/DocView.h"
#include "layout/pagination/Pagination.h"

namespace keystest {

class DocKeysFixture : public docwindowtest::DocWindowFixture {
protected:
    // A paragraph of the text, ended.
    void Add(const std::string& text, const TParFormatRec& format = DefaultParFormat) {
        DocWindowFixture::Add(text + "{2}", stMain, format);
    }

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
};

}  // namespace keystest
