// The byte array under a compound file built in memory. Structured storage writes sector by sector; the
// array doubles as it grows, where a global memory block would be reallocated to the exact size each time.
#include "formats/doc/MemoryCompoundFile.h"

#include <windows.h>
#include <objbase.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

class TMemoryLockBytes : public ILockBytes {
public:
    explicit TMemoryLockBytes(size_t expectedSize) { bytes_.reserve(expectedSize); }
    virtual ~TMemoryLockBytes() = default;

    const std::vector<uint8_t>& Bytes() const { return bytes_; }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (!out) return E_POINTER;
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_ILockBytes)) {
            *out = static_cast<ILockBytes*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }
    ULONG STDMETHODCALLTYPE Release() override {
        const ULONG left = --refs_;
        if (left == 0) delete this;
        return left;
    }

    HRESULT STDMETHODCALLTYPE ReadAt(ULARGE_INTEGER offset, void* buffer, ULONG count, ULONG* read) override {
        ULONG got = 0;
        if (offset.QuadPart < bytes_.size()) {
            got = static_cast<ULONG>(std::min<ULONGLONG>(count, bytes_.size() - offset.QuadPart));
            std::memcpy(buffer, bytes_.data() + offset.QuadPart, got);
        }
        if (read) *read = got;
        return S_OK;
    }
    // No exception crosses into the storage: a failed growth is its medium-full error.
    HRESULT STDMETHODCALLTYPE WriteAt(ULARGE_INTEGER offset, const void* buffer, ULONG count, ULONG* written) override {
        if (written) *written = 0;
        const ULONGLONG end = offset.QuadPart + count;
        if (end > 0x7FFFFFFFu) return STG_E_MEDIUMFULL;
        try {
            if (end > bytes_.size()) bytes_.resize(static_cast<size_t>(end));
        } catch (const std::bad_alloc&) {
            return STG_E_MEDIUMFULL;
        }
        std::memcpy(bytes_.data() + offset.QuadPart, buffer, count);
        if (written) *written = count;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Flush() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE SetSize(ULARGE_INTEGER size) override {
        if (size.QuadPart > 0x7FFFFFFFu) return STG_E_MEDIUMFULL;
        try {
            bytes_.resize(static_cast<size_t>(size.QuadPart));
        } catch (const std::bad_alloc&) {
            return STG_E_MEDIUMFULL;
        }
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override {
        return STG_E_INVALIDFUNCTION;
    }
    HRESULT STDMETHODCALLTYPE UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override {
        return STG_E_INVALIDFUNCTION;
    }
    HRESULT STDMETHODCALLTYPE Stat(STATSTG* stat, DWORD) override {
        if (!stat) return STG_E_INVALIDPOINTER;
        std::memset(stat, 0, sizeof *stat);
        stat->type = STGTY_LOCKBYTES;
        stat->cbSize.QuadPart = bytes_.size();
        return S_OK;
    }

private:
    ULONG refs_ = 1;
    std::vector<uint8_t> bytes_;
};

TMemoryCompoundFile::TMemoryCompoundFile(size_t expectedSize) : bytes_(new TMemoryLockBytes(expectedSize)) {}

TMemoryCompoundFile::~TMemoryCompoundFile() {
    bytes_->Release();
}

long TMemoryCompoundFile::Create(IStorage** storage) {
    return StgCreateDocfileOnILockBytes(bytes_, STGM_CREATE | STGM_SHARE_EXCLUSIVE | STGM_READWRITE, 0, storage);
}

const uint8_t* TMemoryCompoundFile::Data() const {
    return bytes_->Bytes().data();
}

size_t TMemoryCompoundFile::Size() const {
    return bytes_->Bytes().size();
}
