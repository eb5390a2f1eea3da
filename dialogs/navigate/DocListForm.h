// The list of open documents the window commands choose from ("Activate Window", "View Side by Side With ...").
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "dialogs/format/FormatDlgForm.h"

class TDoc;
class TListBox;

struct TDocListEntry {
    std::string caption;  // the document window's caption
    TDoc* doc = nullptr;
};

class TDocListForm : public TFormatDlgForm {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TDocListForm(TComponent* owner);

    void AfterFormLoad() override;
    // Lists the entries in their order and selects the active document's, else the first.
    void Open(const std::vector<TDocListEntry>& entries, TDoc* active);
    TDoc* Selected();

    TListBox* WndLstBx = nullptr;

private:
    std::vector<TDocListEntry> entries_;
};

// The chosen document, or none when the dialog was cancelled or nothing was listed.
TDoc* ChooseOpenDocument(const std::string& caption, int32_t helpContext, const std::vector<TDocListEntry>& entries,
                         TDoc* active);
