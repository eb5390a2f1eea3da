// Creating and removing the document's field objects; the marks that place them are put in by the editing code.
#include <vector>

#include "document/paragraphs/ContentStream.h"
#include "document/Doc.h"
#include "document/fields/Field.h"
#include "document/fields/FieldIndex.h"
#include "document/paragraphs/Par.h"

TField* TDoc::CreateField(uint8_t kind, uint8_t type, const std::wstring& text) {
    TField* field = new TField;
    field->Kind = kind;
    field->Type = type;
    field->Instruction = text;
    Fields.Add(field);
    MarkFieldsDirty();
    return field;
}

namespace {

// The stream without the marks of the handle; false when it held none. Marks take no character position, so
// the class bytes stay as they are.
bool DropMarks(const TMemory& content, THandle handle, std::vector<uint8_t>& out) {
    const uint8_t* p = content.Data();
    const int32_t n = content.Length();
    bool dropped = false;
    out.clear();
    out.reserve(static_cast<size_t>(n));
    for (int32_t off = 0; off < n;) {
        if (p[off] != 0) {
            const int32_t run = TextRunLength(p + off, n - off);
            out.insert(out.end(), p + off, p + off + run);
            off += run;
            continue;
        }
        const int32_t len = off + kRecordSize <= n ? kRecordSize : n - off;
        if (len == kRecordSize && IsFieldMarkKind(p[off + 1]) && static_cast<THandle>(RecordValue(p + off)) == handle) {
            dropped = true;
        } else {
            out.insert(out.end(), p + off, p + off + len);
        }
        off += len;
    }
    return dropped;
}

}  // namespace

// A field with marks in several places (a damaged file) loses all of them, so none is left naming a freed field.
void TDoc::RemoveField(TField* field) {
    if (!field || !Fields.Contains(field)) return;
    const THandle handle = field->Handle();
    std::vector<uint8_t> kept;
    for (int32_t i = 0; i < GetParCount(); ++i) {
        TPar* par = GetPar(i);
        if (!DropMarks(par->Content, handle, kept)) continue;
        par->Content.SetData(kept.data(), static_cast<int32_t>(kept.size()));
        par->ContentChanged();
    }
    Fields.Remove(field);
    FieldIndex.Remove(field);
    if (EditedHeaderFooter == field) EditedHeaderFooter = nullptr;
    delete field;
    MarkFieldsDirty();
}
