// Text boxes: their stories are read before the main text, each box's paragraphs kept aside, and laid into the
// text where a picture-frame shape anchors the box; boxes nothing anchors are discarded with their fields.
#include <algorithm>

#include "document/Doc.h"
#include "document/fields/Field.h"
#include "document/formatting/FormatOps.h"
#include "document/paragraphs/Par.h"
#include "document/paragraphs/ParInternal.h"
#include "formats/DocOpen.h"
#include "formats/doc/DocReaderInternal.h"
#include "foundation/List.h"

void TWordReader::AddTextBoxEvents(TFibField table, uint8_t kind, uint32_t base) {
    TByteReader plc = Table(table);
    const size_t n = plc.Size() >= 4 ? (plc.Size() - 4) / 26 : 0;
    for (size_t i = 0; i <= n && n > 0; ++i) {
        const uint64_t cp = uint64_t(base) + plc.U32At(4 * i);
        if (cp < 0xFFFFFFFFull) Events.push_back({static_cast<uint32_t>(cp), kind, static_cast<int32_t>(i)});
    }
}

// A box boundary: the story's paragraphs read so far, all but the open one, are the box before it.
void TWordReader::CollectTextBox() {
    if (!Par || Par->Index <= StoryFirstPar) return;
    std::vector<TPar*> box;
    for (int32_t i = Par->Index - 1; i >= StoryFirstPar; --i) box.push_back(Doc.RemovePar(i));
    std::reverse(box.begin(), box.end());
    StoryFirstPar = Par->Index;
    TextBoxes[Story == 6 ? 1 : 0].push_back(std::move(box));
}

// Box number of the story's boxes at the anchor: its first paragraph continues the open one, the others follow
// it; then a new paragraph begins. False when the box holds nothing.
bool TWordReader::InlineTextBox(int32_t number) {
    std::vector<std::vector<TPar*>>& boxes = TextBoxes[Story == 2 ? 1 : 0];
    if (number < 0 || static_cast<size_t>(number) >= boxes.size() || boxes[static_cast<size_t>(number)].empty())
        return false;
    std::vector<TPar*> pars = std::move(boxes[static_cast<size_t>(number)]);
    boxes[static_cast<size_t>(number)].clear();
    for (TPar* p : pars) p->Format.InTable = Par->Format.InTable;
    for (int prop = kCharPropCount - 1; prop >= 0; --prop)
        Par->AppendCharProp(static_cast<uint8_t>(prop), DefaultCharFormat[prop]);
    LastChar = DefaultCharFormat;
    TPar* first = pars.front();
    Par->Content.AppendMemory(first->Content);
    Par->Classes.AppendMemory(first->Classes);
    Par->Format = first->Format;
    Par->ContentChanged();
    delete first;
    for (size_t k = 1; k < pars.size(); ++k)
        Doc.InsertPar(Par->Index + static_cast<int32_t>(k), pars[k], static_cast<TStory>(ModelStory));
    if (pars.size() > 1) {
        Par = pars.back();
        Ctx.CurPar = Par;
    }
    EndParagraph(false);
    return true;
}

// Paragraphs out of the document go, and the fields whose marks stood in them.
void TWordReader::DiscardPars(std::vector<TPar*>& pars) {
    std::vector<int32_t> handles;
    for (TPar* par : pars) {
        par_internal::ForEachFieldMark(par->Content.Data(), par->Content.Length(), [&](const par_internal::TFieldMark& m) {
            handles.push_back(m.handle);
            return true;
        });
        delete par;
    }
    pars.clear();
    std::sort(handles.begin(), handles.end());
    handles.erase(std::unique(handles.begin(), handles.end()), handles.end());
    for (int32_t handle : handles) {
        TField* field = par_internal::FieldInfoOf(handle).field;
        if (!field) continue;
        if (Ctx.OpenObjects) Ctx.OpenObjects->Remove(field);
        Doc.RemoveField(field);
    }
}

// The boxes no shape laid in.
void TWordReader::DiscardTextBoxes() {
    for (auto& boxes : TextBoxes) {
        for (std::vector<TPar*>& box : boxes) DiscardPars(box);
        boxes.clear();
    }
}
