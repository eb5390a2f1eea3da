// The board's host of a document item pane (bookmarks, index entries): the board places and sizes the host, and
// the pane is made once the host has a window, wired to the document window's focus and the interface refresh.
#pragma once
#include <cstdint>

#include "docwindow/panels/BoardPane.h"
#include "framework/base/CustomControl.h"

class TDocItemPanel;

class TDocItemPaneHost : public TCustomControl, public TBoardPane {
    VELMORAN_COMPONENT_CLASS()
public:
    using TMaker = TDocItemPanel* (*)(TComponent* owner);
    // shown: the process-wide pane of the kind, set once the pane is made and cleared with its host.
    TDocItemPaneHost(TComponent* owner, TMaker make, TDocItemPanel** shown);
    ~TDocItemPaneHost() override;

    TWinControl& Control() override { return *this; }
    void Refresh(TDoc* doc) override;
    void ForgetDoc(const TDoc& doc) override;
    void SetBounds(int32_t left, int32_t top, int32_t width, int32_t height) override;

private:
    bool Ensure();

    TMaker make_;
    TDocItemPanel** shown_;
    TDocItemPanel* panel_ = nullptr;
};
