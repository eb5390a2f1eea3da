// The settings store: eight operations that the registry and the ini file implement, and the
// long strings, UTF-16 strings and binary blocks built on them. The base class stores nothing
// and answers every read with its default.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/Object.h"

class TSettingsStorage : public TObject {
public:
    // Reads and writes apply to the key opened last; a key name is Root() + name.
    virtual bool KeyExists(const std::string& name);
    virtual void OpenKey(const std::string& name);
    virtual bool ReadBool(const std::string& name, bool def);
    // An absent or malformed value gives def as it is; a stored value is clamped to [min, max].
    virtual int32_t ReadInteger(const std::string& name, int32_t min, int32_t max, int32_t def);
    virtual std::string ReadString(const std::string& name, const std::string& def);
    virtual void WriteBool(const std::string& name, bool value);
    virtual void WriteInteger(const std::string& name, int32_t value);
    virtual void WriteString(const std::string& name, const std::string& value);

    const std::string& Root() const { return root_; }
    void SetRoot(const std::string& root) { root_ = root; }

    // A long string under its own key, in parts "0", "1", ... of about 512 characters and their
    // "Count". An absent "Count" reads as def; an empty string is stored as "Count" 0.
    void WriteChunkedString(const std::string& key, const std::string& s);
    std::string ReadChunkedString(const std::string& key, const std::string& def);
    // UTF-16 text stored as UTF-8.
    void WriteWideString(const std::string& name, const std::wstring& w);
    std::wstring ReadWideString(const std::string& name, const std::wstring& def);
    // A block as lower-case hexadecimal text in a chunked string under its own key. Reading gives
    // only the bytes decoded before the first malformed digit pair.
    void WriteBinary(const std::string& key, const void* block, int32_t n);
    std::vector<uint8_t> ReadBinary(const std::string& key);
    // A block of fixed size as one hexadecimal value; text of another length or with a
    // malformed digit gives the n bytes of def (zeros when def is null).
    void WriteBinaryValue(const std::string& name, const void* block, int32_t n);
    void ReadBinaryFixed(const std::string& name, void* buffer, int32_t n, const void* def);

protected:
    std::string root_;
};

// Clamps a stored integer to [min, max]: raised to min first, else lowered to max.
inline int32_t ClampSetting(int32_t v, int32_t min, int32_t max) {
    return v < min ? min : v > max ? max : v;
}
