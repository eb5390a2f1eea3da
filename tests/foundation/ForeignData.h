// Another program's data as the tests hand it to a drop or a paste: one format in global memory, as that program
// gives it, or a failure of every GetData.
#pragma once
#include <windows.h>
#include <shlobj.h>

#include <cstring>
#include <memory>
#include <string>
#include <utility>

#include "foundation/program/ReadOnlyDataObject.h"

// The bytes in a new movable block; nil when there is no memory for it.
inline HGLOBAL GlobalBlockOf(const std::string& bytes) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    if (block && !bytes.empty()) {
        std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
        GlobalUnlock(block);
    }
    return block;
}

class TForeignData final : public TReadOnlyDataObject {
public:
    TForeignData(CLIPFORMAT format, std::string bytes, bool fails = false)
        : format_(format), bytes_(std::move(bytes)), fails_(fails) {}

    HRESULT STDMETHODCALLTYPE GetData(FORMATETC* format, STGMEDIUM* medium) override {
        if (!medium) return E_POINTER;
        if (QueryGetData(format) != S_OK) return DV_E_FORMATETC;
        if (fails_) return E_UNEXPECTED;
        HGLOBAL block = GlobalBlockOf(bytes_);
        if (!block) return E_OUTOFMEMORY;
        medium->tymed = TYMED_HGLOBAL;
        medium->hGlobal = block;
        medium->pUnkForRelease = nullptr;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC* format) override {
        return format && format->cfFormat == format_ && (format->tymed & TYMED_HGLOBAL) ? S_OK : DV_E_FORMATETC;
    }

protected:
    IEnumFORMATETC* NewFormatEnumerator() override {
        FORMATETC one{format_, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
        IEnumFORMATETC* formats = nullptr;
        return SUCCEEDED(SHCreateStdEnumFmtEtc(1, &one, &formats)) ? formats : nullptr;
    }

private:
    CLIPFORMAT format_;
    std::string bytes_;
    bool fails_;
};

// The test's own reference, given back when it goes; a drop that still holds one keeps the object.
struct TReleaseForeignData {
    void operator()(IDataObject* data) const { data->Release(); }
};
using TForeignDataRef = std::unique_ptr<IDataObject, TReleaseForeignData>;
