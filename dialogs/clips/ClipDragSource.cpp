// The clip drag's COM objects. The data object holds nothing: a drop target that finds the clip library's format
// inserts the clip the pane highlighted (the option "RecentClip"), so no file name travels with the drag.
#include "dialogs/clips/ClipDragSource.h"

#include <windows.h>
#include <ole2.h>

#include <cstdio>

#include "foundation/interaction/SoundEvents.h"
#include "foundation/program/MouseDropSource.h"
#include "foundation/program/ReadOnlyDataObject.h"
#include "foundation/program/UnknownOf.h"

namespace {

constexpr int32_t kClipDragSound = 10000;

FORMATETC ClipFormatEtc() {
    FORMATETC format{};
    format.cfFormat = static_cast<CLIPFORMAT>(ClipLibraryFormat());
    format.ptd = nullptr;
    format.dwAspect = DVASPECT_CONTENT;
    format.lindex = -1;
    format.tymed = TYMED_HGLOBAL;
    return format;
}

class TClipFormatEnumerator : public TUnknownOf<IEnumFORMATETC> {
public:
    HRESULT STDMETHODCALLTYPE Next(ULONG count, FORMATETC* formats, ULONG* fetched) override {
        if (fetched) *fetched = 0;
        if (count == 0 || !formats) return count == 0 ? S_OK : E_POINTER;
        if (index_ > 0) return S_FALSE;
        formats[0] = ClipFormatEtc();
        ++index_;
        if (fetched) *fetched = 1;
        return count == 1 ? S_OK : S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE Skip(ULONG count) override {
        index_ += count;
        return index_ <= 1 ? S_OK : S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE Reset() override {
        index_ = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Clone(IEnumFORMATETC** copy) override {
        if (!copy) return E_POINTER;
        // A clone carries on from where this one stands, as its caller expects of any enumerator.
        auto* clone = new TClipFormatEnumerator();
        clone->index_ = index_;
        *copy = clone;
        return S_OK;
    }

private:
    ULONG index_ = 0;
};

bool IsClipFormat(const FORMATETC* format) {
    return format && format->cfFormat == ClipLibraryFormat() && (format->tymed & TYMED_HGLOBAL) &&
           format->dwAspect == DVASPECT_CONTENT;
}

class TClipDataObject : public TReadOnlyDataObject {
public:
    HRESULT STDMETHODCALLTYPE GetData(FORMATETC* format, STGMEDIUM* medium) override {
        if (!medium) return E_POINTER;
        if (!IsClipFormat(format)) return DV_E_FORMATETC;
        medium->tymed = TYMED_HGLOBAL;
        medium->hGlobal = nullptr;
        medium->pUnkForRelease = nullptr;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC* format) override {
        return IsClipFormat(format) ? S_OK : DV_E_FORMATETC;
    }

protected:
    IEnumFORMATETC* NewFormatEnumerator() override { return new TClipFormatEnumerator(); }
};

}  // namespace

uint32_t ClipLibraryFormat() {
    static const uint32_t format = [] {
        char name[32];
        std::snprintf(name, sizeof name, "VRQCLIPLIB%lld",
                      static_cast<long long>(reinterpret_cast<intptr_t>(GetModuleHandleW(nullptr))));
        return static_cast<uint32_t>(RegisterClipboardFormatA(name));
    }();
    return format;
}

IDataObject* NewClipDataObject() {
    return new TClipDataObject();
}

IEnumFORMATETC* NewClipFormatEnumerator() {
    return new TClipFormatEnumerator();
}

IDropSource* NewClipDropSource() {
    return new TMouseDropSource();
}

uint32_t RunClipLibraryDrag() {
    PlayEventSound(kClipDragSound);
    IDataObject* data = NewClipDataObject();
    IDropSource* source = NewClipDropSource();
    DWORD effect = DROPEFFECT_NONE;
    const HRESULT result = DoDragDrop(data, source, DROPEFFECT_COPY, &effect);
    source->Release();
    data->Release();
    return result == DRAGDROP_S_DROP ? effect : DROPEFFECT_NONE;
}
