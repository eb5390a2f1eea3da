// The part every COM object of the program shares: the interface query and the reference count of an object that
// implements one interface. It is made with one reference for its maker and frees itself with the last.
#pragma once
#include <windows.h>
#include <unknwn.h>

#include <atomic>

template <class TInterface>
class TUnknownOf : public TInterface {
public:
    virtual ~TUnknownOf() = default;
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        if (!object) return E_POINTER;
        if (iid == IID_IUnknown || iid == __uuidof(TInterface)) {
            *object = static_cast<TInterface*>(this);
            this->AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
    ULONG STDMETHODCALLTYPE Release() override {
        const ULONG left = --references_;
        if (left == 0) delete this;
        return left;
    }

private:
    std::atomic<ULONG> references_{1};
};
