// "Document Properties": the eight texts of a document's properties (title, subject, author, manager, company,
// category, keywords, comments), edited as UTF-16; the values the program keeps itself are never touched.
#pragma once

#include "dialogs/format/FormatDlgForm.h"
#include "document/DocProps.h"

class TEditW;
class TMemoW;

class TDocPropertiesForm : public TFormatDlgForm {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TDocPropertiesForm(TComponent* owner) : TFormatDlgForm(owner) {}

    // The seven edits in field order, then the memo.
    void FillControls(const TDocProps& props);
    // Every text back into its field, an empty one included.
    void ReadControls(TDocProps& props);

    TEditW* TitleEdt = nullptr;
    TEditW* SubjEdt = nullptr;
    TEditW* AuthorEdt = nullptr;
    TEditW* ManagerEdt = nullptr;
    TEditW* CompanyEdt = nullptr;
    TEditW* CategoryEdt = nullptr;
    TEditW* KeywordsEdt = nullptr;
    TMemoW* CommentMemo = nullptr;
};

// Shows the dialog on the record; true on OK with the record rewritten, false on Cancel with it as it was.
bool ShowDocPropertiesDialog(TDocProps& props);
