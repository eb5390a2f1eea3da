// Hyperlinks that show their address keep showing it after their text is edited.
#include "editing/AddressHyperlinks.h"

#include <string>

#include "document/Doc.h"
#include "document/fields/Field.h"
#include "document/fields/FieldInstr.h"
#include "editing/undo/FieldRecords.h"

namespace {

// The address with "#" and the sub-address when there is one.
std::wstring FullAddress(const THyperlinkInstr& link) {
    return link.Bookmark.empty() ? link.Address : link.Address + L"#" + link.Bookmark;
}

// Fails when the field has no range or its range crosses a paragraph, because the text is read
// within a single paragraph.
bool DisplayedText(TDoc& doc, TField* field, std::wstring& text) {
    TDocRangeRec r;
    if (!doc.GetFieldRange(field, r) || r.StartPos.ParIndex != r.EndPos.ParIndex) return false;
    doc.GetRangeTextInParW(r, 0, text);
    return true;
}

}  // namespace

// Must run before the edit, while text and address still match; UpdateAddressHyperlinks takes the
// result afterwards.
std::vector<TField*> CollectAddressHyperlinks(TDoc& doc, const TDocRangeRec& range) {
    std::vector<TField*> links;
    TList found;
    doc.GetFieldsInRange(nullptr, &range, found, ftHyperlink, fkField);
    for (int i = 0; i < found.Count(); ++i) {
        auto* field = static_cast<TField*>(found[i]);
        TDocRangeRec r;
        std::wstring text;
        // A link that fills exactly the given range is left out.
        if (field->Type != ftHyperlink || !doc.GetFieldRange(field, r) || DocRangesEqual(r, range)) continue;
        if (!DisplayedText(doc, field, text)) continue;
        // Empty text would otherwise match a link with an empty address.
        if (!text.empty() && text == FullAddress(ParseHyperlinkInstr(field->Instruction))) links.push_back(field);
    }
    return links;
}

void UpdateAddressHyperlinks(TDoc& doc, const std::vector<TField*>& links) {
    for (TField* field : links) {
        std::wstring text;
        // The edit may have removed the field, so the pointer is looked up in the document before
        // it is dereferenced.
        if (!doc.Fields.Contains(field) || !DisplayedText(doc, field, text)) continue;
        const THyperlinkInstr old = ParseHyperlinkInstr(field->Instruction);
        const std::wstring oldAddress = FullAddress(old);
        if (text == oldAddress) continue;
        // Splits at the first "#", reversing FullAddress: "page#top" gives "page" and "top", and
        // text without one clears the sub-address.
        const size_t hash = text.find(L'#');
        const std::wstring address = hash == std::wstring::npos ? text : text.substr(0, hash);
        const std::wstring sub = hash == std::wstring::npos ? std::wstring() : text.substr(hash + 1);
        auto* record = new TChangeFieldPropsOperation(&doc);
        record->Field = field;
        record->Type = ftHyperlink;
        // A tooltip that repeated the old address follows the new text; a different one is kept.
        record->Instruction = BuildHyperlinkInstr(address, sub, old.Tooltip == oldAddress ? text : old.Tooltip);
        record->Execute();
    }
}
