// The clip drag's COM objects. The data object holds nothing: a drop target that finds the clip library's format
// inserts the clip the pane highlighted (the option "RecentClip"), so no file name travels with the drag.
#include "dialogs/clips/ClipDragSource.h"

#include <windows.h>
#include <ole2.h>

#include <cstdio>
#include <vector>

#include "foundation/interaction/SoundEvents.h"
#include "foundation/program/FormatListEnumerator.h"
#include "foundation/program/MouseDropSource.h"
#include "foundation/program/ReadOnlyDataObject.h"

namespace {

// Runs the drag of a clip out of the pane. One registered format ties the parts together: the data
// object agrees to it alone, and the enumerator lists nothing else. RunClipLibraryDrag creates the
// data object and the drop source, stays inside DoDragDrop until the drag ends, then gives up its
// references to both.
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

// The clip library's format alone.
const std::vector<FORMATETC>& ClipFormats() {
    static const std::vector<FORMATETC> formats{ClipFormatEtc()};
    return formats;
}

// tymed is a set of bits, so a request that offers several media passes as long as global memory
// is among them.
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
        // Success with a null handle: the caller learns that the format is there and gets no
        // memory to read.
        medium->hGlobal = nullptr;
        medium->pUnkForRelease = nullptr;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC* format) override {
        return IsClipFormat(format) ? S_OK : DV_E_FORMATETC;
    }

protected:
    IEnumFORMATETC* NewFormatEnumerator() override { return NewFormatListEnumerator(ClipFormats); }
};

}  // namespace

uint32_t ClipLibraryFormat() {
    // Built and registered on the first call, then kept. A module at 0x400000 gives
    // "VRQCLIPLIB4194304"; the longest number has 20 characters, so the name fits the buffer with
    // its terminator.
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
    return NewFormatListEnumerator(ClipFormats);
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
    // A cancelled drag can leave the effect of the last target passed over, so the effect counts
    // only after a real drop.
    return result == DRAGDROP_S_DROP ? effect : DROPEFFECT_NONE;
}
