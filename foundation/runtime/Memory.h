// TMemory: the growable byte buffer the engine keeps its serialised data in.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/runtime/Invariants.h"
#include "foundation/Object.h"

class TMemory : public TObject {
public:
    TMemory() = default;
    ~TMemory() override;

    uint8_t* Data() const { return data_; }
    int32_t Length() const { return length_; }
    int32_t Capacity() const { return capacity_; }

    virtual void Assign(const TMemory& src);

    void SetSize(int32_t n);
    void Clear() { SetSize(0); }
    // Takes over a block from MemAlloc of n bytes (freed at once when n is 0).
    void Attach(void* block, int32_t n);
    void SetData(const void* p, int32_t n);
    void SetString(std::string_view s);
    void SetWideString(std::wstring_view w);
    void AppendBuffer(const void* p, int32_t n);
    void AppendMemory(const TMemory& m) { AppendBuffer(m.data_, m.length_); }
    void AppendByte(uint8_t b);
    void AppendWord(uint16_t w);
    void AppendInt(int32_t v);
    void AppendString(std::string_view s);
    void AppendWideString(std::wstring_view w);
    void Insert(const void* p, int32_t pos, int32_t n);
    void Delete(int32_t pos, int32_t n);
    void LoadFromFile(const std::string& name);
    void SaveToFile(const std::string& name) const;

    const char* BrokenInvariant() const;  // Invariants.h

private:
    friend struct TInvariantProbe<TMemory>;

    // invariants: 0 <= length_ <= capacity_; capacity_ is 0 or (but while attached_) a power of two >= 128
    // (held to INT32_MAX); capacity_ == 0 <=> no block.
    uint8_t* data_ = nullptr;
    int32_t length_ = 0;
    int32_t capacity_ = 0;
    bool attached_ = false;  // the block came from Attach and keeps its size until the next growth
};
