// A settings store in memory for the autocorrect tests: values under the full key (root and opened key).
#pragma once
#include <map>
#include <string>

#include "foundation/settings/Settings.h"

// Holds settings in a map, so that a test can plant values and inspect what was written. Reads and
// writes use the key last opened, so OpenKey must come first. At and Has go straight to kBase and
// meet the same entries only when the root was kBase at opening.
class TMemoryStore : public TSettingsStorage {
public:
    bool KeyExists(const std::string& name) override {
        // The closing bar stops "Autocorrect\1" from matching "Autocorrect\12|Flags". A key that
        // has only subkeys does not count as existing.
        const std::string key = Root() + name + "|";
        for (const auto& [k, v] : values) {
            if (k.compare(0, key.size(), key) == 0) return true;
        }
        return false;
    }
    void OpenKey(const std::string& name) override { key_ = Root() + name; }
    bool ReadBool(const std::string& name, bool def) override {
        auto it = values.find(Full(name));
        return it == values.end() ? def : it->second == "1";
    }
    int32_t ReadInteger(const std::string& name, int32_t min, int32_t max, int32_t def) override {
        auto it = values.find(Full(name));
        // The default is returned unclamped; stored text that is no number makes stoi throw.
        return it == values.end() ? def : ClampSetting(std::stoi(it->second), min, max);
    }
    std::string ReadString(const std::string& name, const std::string& def) override {
        auto it = values.find(Full(name));
        return it == values.end() ? def : it->second;
    }
    void WriteBool(const std::string& name, bool v) override { values[Full(name)] = v ? "1" : "0"; }
    void WriteInteger(const std::string& name, int32_t v) override { values[Full(name)] = std::to_string(v); }
    void WriteString(const std::string& name, const std::string& v) override { values[Full(name)] = v; }

    // A value by its key below the program's base key ("Autocorrect\9|Quotes").
    std::string& At(const std::string& keyAndName) { return values[std::string(kBase) + keyAndName]; }
    // Unlike At, this does not create the entry it looks for.
    bool Has(const std::string& keyAndName) const { return values.count(std::string(kBase) + keyAndName) != 0; }

    static constexpr const char* kBase = "\\Software\\Velmoran Word Processor\\";
    std::map<std::string, std::string> values;

private:
    std::string Full(const std::string& name) const { return key_ + "|" + name; }
    std::string key_;
};
