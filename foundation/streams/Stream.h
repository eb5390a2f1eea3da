// Byte streams over files, memory and the program's resources. Exact-count reads and
// writes that fall short end the operation with the silent abort.
#pragma once
#include <cstdint>
#include <string>

#include "foundation/Object.h"

class TStream : public TObject {
public:
    enum Origin { soBeginning = 0, soCurrent = 1, soEnd = 2 };

    virtual void Resize(int64_t newSize);
    virtual int32_t Read(void* buffer, int32_t count) = 0;
    virtual int32_t Write(const void* buffer, int32_t count) = 0;
    virtual int64_t Seek(int64_t offset, int origin) = 0;

    int64_t CurrentPosition() { return Seek(0, soCurrent); }
    void MoveTo(int64_t p) { Seek(p, soBeginning); }
    int64_t TotalSize();
    void ReadBuffer(void* buffer, int32_t n);
    void WriteBuffer(const void* buffer, int32_t n);
    // Copies n bytes from source; n = 0 copies the whole source from its beginning.
    int64_t CopyFrom(TStream& source, int64_t n);
};

class TFileStream : public TStream {
public:
    // mode 0xFFFF creates the file; otherwise access = mode & 3 (0 read, 1 write, 2 both)
    // and sharing = (mode & 0xF0) >> 4. A file that cannot be opened raises EAbort.
    static constexpr int kCreate = 0xFFFF;
    TFileStream(const std::string& name, int mode);
    ~TFileStream() override;

    void Resize(int64_t newSize) override;
    int32_t Read(void* buffer, int32_t count) override;
    int32_t Write(const void* buffer, int32_t count) override;
    int64_t Seek(int64_t offset, int origin) override;
    void* Handle() const { return handle_; }

private:
    void* handle_;
};

class TCustomMemoryStream : public TStream {
public:
    int32_t Read(void* buffer, int32_t count) override;
    int64_t Seek(int64_t offset, int origin) override;
    void SetPointer(void* memory, int64_t size);

    void* Memory() const { return memory_; }
    int64_t Size() const { return size_; }
    int64_t Position() const { return position_; }

protected:
    void* memory_ = nullptr;
    int64_t size_ = 0;
    int64_t position_ = 0;
};

class TMemoryStream : public TCustomMemoryStream {
public:
    ~TMemoryStream() override;
    void Resize(int64_t newSize) override;
    int32_t Write(const void* buffer, int32_t count) override;
    // Rounds a positive capacity up to 8192 bytes; 0 releases the block.
    virtual void* Realloc(int64_t& capacity);

    void Reserve(int64_t n);
    void Reset();
    int64_t Capacity() const { return capacity_; }

private:
    int64_t capacity_ = 0;
};

// A read-only view of a resource of the program's own module; a missing resource is empty.
class TResourceStream : public TCustomMemoryStream {
public:
    TResourceStream(const char* name, const char* type);
    int32_t Write(const void* buffer, int32_t count) override;
};
