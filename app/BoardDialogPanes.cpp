// The dialogs' panes know nothing of the board: each sits in a host window that the board places, sizes and
// refreshes, and the host hands its size and the active document on.
#include "app/BoardDialogPanes.h"

#include <windows.h>

#include <functional>

#include "commands/CommandManager.h"
#include "commands/CommandServices.h"
#include "commands/toolbars/ToolbarDropDowns.h"
#include "formats/DocFileServices.h"
#include "app/DocDispatcher.h"
#include "app/FormatPaletteSeams.h"
#include "app/HeaderFooterPreview.h"
#include "app/MainForm.h"
#include "dialogs/clips/ClipLibPanel.h"
#include "dialogs/format/FormatPalManager.h"
#include "dialogs/lists/ListManager.h"
#include "framework/controls/ListBox.h"
#include "dialogs/panes/RevealPane.h"
#include "dialogs/panes/SectionsPane.h"
#include "dialogs/panes/SectionsPaneServices.h"
#include "dialogs/panes/StylePanel.h"
#include "docwindow/panels/BoardPane.h"
#include "docwindow/panels/ControlBoardTabs.h"
#include "foundation/CommandIds.h"
#include "foundation/Seam.h"
#include "framework/base/CustomControl.h"

namespace {

class TDialogPaneHost : public TCustomControl, public TBoardPane {
    VELMORAN_COMPONENT_CLASS()
public:
    // make: the pane inside the host, once the host has its window; relayout, refresh, forget, recolour and free
    // act on it.
    struct TPaneCalls {
        std::function<void(TDialogPaneHost&)> make;
        std::function<void(int32_t width, int32_t height)> relayout;
        std::function<void(TDoc*)> refresh;
        std::function<void(const TDoc&)> forget;
        std::function<void()> recolor;
        std::function<void()> free;
    };

    explicit TDialogPaneHost(TComponent* owner) : TCustomControl(owner) {}
    TDialogPaneHost(TComponent* owner, TPaneCalls calls) : TCustomControl(owner), calls_(std::move(calls)) {}
    ~TDialogPaneHost() override {
        BoardPaneDestroyed(this);
        if (made_ && calls_.free) calls_.free();
    }

    TWinControl& Control() override { return *this; }

    void Refresh(TDoc* doc) override {
        if (!Ensure()) return;
        calls_.refresh(doc);
    }

    void ForgetDoc(const TDoc& doc) override {
        if (made_ && calls_.forget) calls_.forget(doc);
    }

    void ApplyColorScheme() override {
        if (Ensure() && calls_.recolor) calls_.recolor();
    }

    void SetBounds(int32_t left, int32_t top, int32_t width, int32_t height) override {
        TCustomControl::SetBounds(left, top, width, height);
        if (Ensure()) calls_.relayout(width, height);
    }

private:
    // The pane needs the host's window, which exists only once the board has given the host a parent.
    bool Ensure() {
        if (made_) return true;
        if (!Parent() || !calls_.make) return false;
        GetHandle();
        made_ = true;
        calls_.make(*this);
        calls_.relayout(Width(), Height());
        return true;
    }

    TPaneCalls calls_;
    bool made_ = false;
};

const TClassInfo& TDialogPaneHost::StaticClass() {
    static const TClassInfo info("TDialogPaneHost", &TCustomControl::StaticClass(), ClassCreator<TDialogPaneHost>());
    return info;
}

// A pane made inside a window handle is moved under the host, so that it follows the host from board to board.
template <class TPane>
TDialogPaneHost* HostOf(TComponent* owner, TPane* (*create)(HWND, TDoc*)) {
    auto pane = std::make_shared<TPane*>(nullptr);
    TDialogPaneHost::TPaneCalls calls;
    calls.make = [pane, create](TDialogPaneHost& host) {
        *pane = create(host.Handle(), nullptr);
        if (*pane && (*pane)->Window()) {
            (*pane)->Window()->SetParentWindow(nullptr);
            (*pane)->Window()->SetParent(&host);
        }
    };
    calls.relayout = [pane](int32_t width, int32_t height) {
        if (!*pane) return;
        if ((*pane)->Window()) (*pane)->Window()->SetBounds(0, 0, width, height);
        (*pane)->Relayout(width, height);
    };
    calls.refresh = [pane](TDoc* doc) {
        if (!*pane) return;
        if ((*pane)->Doc() != doc) (*pane)->SetDoc(doc);
        (*pane)->Refresh();
    };
    calls.forget = [pane](const TDoc& doc) {
        if (*pane && (*pane)->Doc() == &doc) (*pane)->SetDoc(nullptr);
    };
    if constexpr (requires(TPane& p) { p.ApplyColorScheme(); }) {
        calls.recolor = [pane] {
            if (*pane) (*pane)->ApplyColorScheme();
        };
    }
    calls.free = [pane] {
        delete *pane;
        *pane = nullptr;
    };
    return new TDialogPaneHost(owner, std::move(calls));
}

// The sections pane's dialog links and double click run the program's section commands.
TSectionsPane* CreateWiredSectionsPane(HWND parent, TDoc* doc) {
    TSectionsPane* pane = CreateSectionsPane(parent, doc);
    pane->OnCommand = [](int32_t id) { CommandManager().ExecuteCommand(id); };
    pane->OnBreakMenu = [](int32_t x, int32_t y) { ShowButtonMenuAt(kCmdChangeSectionBreakType, x, y); };
    pane->OnRequestRefresh = [] {
        if (const auto request = Answers<TCommandServices>().requestUIUpdate) request();
    };
    return pane;
}

TBoardPane* MakeSectionsPane(int, TComponent* owner) {
    return HostOf<TSectionsPane>(owner, CreateWiredSectionsPane);
}

// The reveal pane's style and shape links run the program's own commands on the active document.
void RunRevealPaneCommand(int32_t id) {
    CommandManager().ExecuteCommand(id);
}

void ForEachOpenDocument(void (*visit)(TDoc& doc)) {
    TDocDispatcher* dispatcher = DocDispatcher();
    if (!dispatcher) return;
    for (int32_t i = 0; i < dispatcher->DocCount(); ++i) visit(*dispatcher->Doc(i));
}

TBoardPane* MakeRevealPane(int, TComponent* owner) {
    return HostOf<TRevealPane>(owner, CreateRevealPane);
}

TBoardPane* MakeListsPane(int, TComponent* owner) {
    auto lists = std::make_shared<TListManager*>(nullptr);
    TDialogPaneHost::TPaneCalls calls;
    // The pane's commands read its highlighted list: a new highlight asks for their states again.
    const auto requestUpdate = [] {
        if (const auto request = Answers<TCommandServices>().requestUIUpdate) request();
    };
    calls.make = [lists, requestUpdate](TDialogPaneHost& host) {
        *lists = CreateListManager(&host);
        (*lists)->ListBx->OnClick = [requestUpdate](TObject*) { requestUpdate(); };
    };
    calls.relayout = [lists](int32_t width, int32_t height) {
        if (!*lists) return;
        (*lists)->SetBounds(0, 0, width, height);
        (*lists)->Relayout(width, height);
    };
    calls.refresh = [lists, requestUpdate](TDoc* doc) {
        if (!*lists) return;
        const TAutoList* before = (*lists)->Highlighted();
        (*lists)->Fill(doc);
        if ((*lists)->Highlighted() != before) requestUpdate();
    };
    calls.forget = [lists](const TDoc&) {
        if (*lists) (*lists)->Fill(nullptr);
    };
    // The list manager is a child component of the host and goes with it.
    return new TDialogPaneHost(owner, std::move(calls));
}

// The highlighted style decides which style commands are enabled: their states are asked anew.
TBoardPane* MakeStylesPane(int, TComponent* owner) {
    auto styles = std::make_shared<TStylePanel*>(nullptr);
    TDialogPaneHost::TPaneCalls calls;
    calls.make = [styles](TDialogPaneHost& host) {
        *styles = CreateStylePanel(&host);
        (*styles)->OnHighlightChange = [] {
            if (const auto request = Answers<TCommandServices>().requestUIUpdate) request();
        };
        (*styles)->RefreshPending = [] { return MainForm() && MainForm()->UIUpdatePending(); };
        (*styles)->RunPendingRefresh = [] {
            if (MainForm()) MainForm()->UpdateUIIfPending();
        };
    };
    calls.relayout = [styles](int32_t width, int32_t height) {
        if (!*styles) return;
        (*styles)->SetBounds(0, 0, width, height);
        (*styles)->Relayout(width, height);
    };
    calls.refresh = [styles](TDoc* doc) {
        if (*styles) (*styles)->Fill(doc);
    };
    calls.forget = [styles](const TDoc& doc) {
        if (*styles && (*styles)->Doc() == &doc) (*styles)->Fill(nullptr);
    };
    calls.recolor = [styles] {
        if (*styles) (*styles)->ApplyColorScheme();
    };
    // The pane is a child component of the host and goes with it.
    return new TDialogPaneHost(owner, std::move(calls));
}

// The clip library pane runs its clip commands through the command manager; the library is read on its first
// showing.
TBoardPane* MakeClipLibraryPane(int, TComponent* owner) {
    auto clips = std::make_shared<TClipLibPanel*>(nullptr);
    TDialogPaneHost::TPaneCalls calls;
    calls.make = [clips](TDialogPaneHost& host) {
        TClipLibPanel* pane = CreateClipLibPanel(&host);
        pane->OnCommand = [](int32_t id) { CommandManager().ExecuteCommand(id); };
        pane->OnUpdateUI = [] {
            if (const auto update = Answers<TCommandServices>().updateUI) update();
        };
        pane->LibraryFolder = [] {
            const auto folder = Answers<TDocFileServices>().clipLibraryFolder;
            return folder ? folder() : std::string();
        };
        *clips = pane;
    };
    calls.relayout = [clips](int32_t width, int32_t height) {
        if (!*clips) return;
        (*clips)->SetBounds(0, 0, width, height);
        (*clips)->Layout(width, height);
    };
    calls.refresh = [clips](TDoc*) {
        if (*clips) (*clips)->Refresh();
    };
    // The pane is a child component of the host and goes with it.
    return new TDialogPaneHost(owner, std::move(calls));
}

// The Format Palette's pane works on the one palette; the board refreshes it with the interface.
TBoardPane* MakeFormatPalettePane(int, TComponent* owner) {
    auto palette = std::make_shared<TFormatPalManager*>(nullptr);
    TDialogPaneHost::TPaneCalls calls;
    calls.make = [palette](TDialogPaneHost& host) {
        *palette = CreateFormatPalManager(&host);
        ConnectFormatPalManager(**palette);
    };
    calls.relayout = [palette](int32_t width, int32_t height) {
        if (!*palette) return;
        (*palette)->SetBounds(0, 0, width, height);
        (*palette)->Relayout(width, height);
    };
    calls.refresh = [palette](TDoc*) {
        if (*palette) (*palette)->Refresh();
    };
    // The pane is a child component of the host and goes with it.
    return new TDialogPaneHost(owner, std::move(calls));
}

}  // namespace

void RegisterDialogBoardPanes() {
    RegisterBoardPane(btClipLibrary, MakeClipLibraryPane);
    RegisterBoardPane(btSections, MakeSectionsPane);
    Install<TSectionsPaneServices>({PreviewHeaderFooterStory});
    RegisterBoardPane(btLists, MakeListsPane);
    RegisterBoardPane(btStyles, MakeStylesPane);
    RegisterBoardPane(btReveal, MakeRevealPane);
    Install<TRevealPaneServices>({RunRevealPaneCommand, ForEachOpenDocument});
    RegisterBoardPane(btPalette, MakeFormatPalettePane);
}

void UnregisterDialogBoardPanes() {
    RegisterBoardPane(btClipLibrary, nullptr);
    RegisterBoardPane(btSections, nullptr);
    Install<TSectionsPaneServices>({});
    RegisterBoardPane(btLists, nullptr);
    RegisterBoardPane(btStyles, nullptr);
    RegisterBoardPane(btReveal, nullptr);
    Install<TRevealPaneServices>({});
    RegisterBoardPane(btPalette, nullptr);
}
