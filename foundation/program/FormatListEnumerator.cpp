// The formats of a data object, one list read through a function, so that the data object may come and go while
// an enumerator it gave out is still held.
#include "foundation/program/FormatListEnumerator.h"

#include "foundation/program/UnknownOf.h"

namespace {

class TFormatListEnumerator final : public TUnknownOf<IEnumFORMATETC> {
public:
    TFormatListEnumerator(TFormatListSource formats, size_t at) : formats_(formats), at_(at) {}

    HRESULT STDMETHODCALLTYPE Next(ULONG count, FORMATETC* records, ULONG* fetched) override {
        if (fetched) *fetched = 0;
        if (!records && count > 0) return E_POINTER;
        const std::vector<FORMATETC>& formats = formats_();
        ULONG copied = 0;
        while (copied < count && at_ < formats.size()) records[copied++] = formats[at_++];
        if (fetched) *fetched = copied;
        return copied == count ? S_OK : S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE Skip(ULONG count) override {
        at_ += count;
        return at_ <= formats_().size() ? S_OK : S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE Reset() override {
        at_ = 0;
        return S_OK;
    }
    // A clone carries on from where this one stands, as its caller expects of any enumerator.
    HRESULT STDMETHODCALLTYPE Clone(IEnumFORMATETC** out) override {
        if (!out) return E_POINTER;
        *out = new TFormatListEnumerator(formats_, at_);
        return S_OK;
    }

private:
    TFormatListSource formats_;
    size_t at_;
};

}  // namespace

IEnumFORMATETC* NewFormatListEnumerator(TFormatListSource formats) {
    return new TFormatListEnumerator(formats, 0);
}
