// TPersistent: the root of assignable objects, and the form reader's view of stored data.
#pragma once
#include <functional>
#include <string>

#include "foundation/Object.h"

// What a class that stores extra data in form resources sees of the form reader.
class TStoredDataReader {
public:
    virtual ~TStoredDataReader() = default;
    virtual void DefineProperty(const char* name, std::function<void(TStoredDataReader&)> read) = 0;
    virtual void ReadListBegin() = 0;
    virtual bool EndOfList() = 0;
    virtual std::string ReadString() = 0;
    virtual void ReadListEnd() = 0;
};

class TPersistent : public TObject {
public:
    virtual void CopyInto(TPersistent* destination);
    virtual void DeclareStoredData(TStoredDataReader& reader);
    // Copies from source through source->CopyInto(this); nothing for nil.
    virtual void Assign(TPersistent* source);
};
