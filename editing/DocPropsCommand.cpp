// Changing the document's properties as a command: the record swaps the user's part.
#include "editing/DocPropsCommand.h"

#include "document/Doc.h"
#include "document/paragraphs/Par.h"
#include "editing/EditOperationArgs.h"
#include "editing/EditRoutines.h"
#include "editing/fields/FieldUpdate.h"
#include "editing/undo/DocPropsRecord.h"

void TDoc::ChangeDocProps(const TDocProps& props) {
    auto* record = new TChangeDocPropsOperation(this);
    record->Props = props;
    record->Execute();
}

namespace {

// The fields that show the properties follow them in the same step, so undo takes both back together. The
// caret and the selection stay where they are: the command's end puts the caret where the command says, and
// one that says nothing would find it where some earlier command left it, perhaps in a story gone since.
intptr_t DocPropertiesRoutine(TDoc& doc, const TDocPropertiesArgs& args) {
    const TDocProps* props = args.props;
    if (!props) return 0;
    TPostActions& post = doc.GetPostActions();
    post.CaretPos = doc.CaretPos;
    post.CaretPos.LineIndex = 0;
    if (doc.Selection) post.Selection->Assign(*doc.Selection);
    doc.ChangeDocProps(*props);
    if (doc.GetParCount() == 0) return 0;
    const int32_t last = doc.GetParCount() - 1;
    TDocRangeRec all{};
    SetDocRange(0, 0, last, doc.GetPar(last)->GetCharCount(), all);
    UpdateFields(doc, nullptr, &all, DocPropsFieldTypes());
    return 0;
}

}  // namespace

void InstallDocPropsCommand() {
    RegisterEditRoutine<TDocPropertiesArgs, DocPropertiesRoutine>();
}
