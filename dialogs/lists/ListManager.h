// The lists pane: a thumbnail of every automatic list of the active document, filtered by kind. Its host (the
// Control Board) creates it with CreateListManager, refreshes it with Fill on every interface update and sizes it
// with Relayout; double click or Enter on a list selects its paragraphs.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "dialogs/lists/ListPreview.h"
#include "framework/base/CustomControl.h"

class TAutoList;
class TComboBox;
class TCompoundFragment;
class TDoc;
class TLabel;
class TListBox;
class TListPreviewRegistration;
class TWinControl;

// The filter ("LstMan_ShowLists"): one kind, or every kind.
constexpr uint8_t kListFilterAll = 3;

class TListManager : public TCustomControl {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TListManager(TComponent* owner);
    ~TListManager() override;
    // The pane the Control Board shows, nil when none.
    static TListManager* Shown();

    // The document's lists carried by paragraphs in order of first use, then those only styles carry, of the
    // filter's kind; "<No list in document>" (disabled) when there are none. Nil: no active document.
    void Fill(TDoc* doc);
    void Relayout(int32_t width, int32_t height);
    // One whole-paragraph range per paragraph of the item's list; false when none.
    bool GetListParagraphs(int32_t index, TCompoundFragment& ranges);
    // Selects the highlighted list's paragraphs, or says that it has none.
    void SelectListParagraphs();
    TAutoList* Highlighted();

    const std::vector<TAutoList*>& Lists() const { return lists_; }
    TLabel* ShowLbl = nullptr;
    TComboBox* FilterCmbBx = nullptr;
    TListBox* ListBx = nullptr;

private:
    void FilterChange();
    void DrawItem(int32_t index, const TRect& rect, uint32_t state);
    // The item's list with the indents its paragraphs share, as the thumbnails draw it.
    void MakeShownList(int32_t index, TAutoList& shown);
    // The hover full preview of an item whose thumbnail leaves part of its list out.
    bool HitTestPreview(TPoint32 screen, TPoint32& button, TRect& preview);
    void PaintFullPreview(HDC__* dc, const TRect& client);

    TDoc* doc_ = nullptr;
    std::vector<TAutoList*> lists_;
    std::vector<TListPreviewLayout> layouts_;
    std::unique_ptr<TListPreviewRegistration> previewSource_;
    int32_t previewItem_ = -1;  // the item of the last successful hit test
    bool ready_ = false;
};

// The pane as a child of host, laid out to the host's client size.
TListManager* CreateListManager(TWinControl* host);
