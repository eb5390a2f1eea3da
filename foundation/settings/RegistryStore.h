// The settings store over the current user's registry.
#pragma once
#include "foundation/settings/Settings.h"

class TRegistryEx : public TSettingsStorage {
public:
    TRegistryEx() = default;
    ~TRegistryEx() override;

    bool KeyExists(const std::string& name) override;
    // Opens Root() + name, creating it when missing; a key that cannot be opened leaves reads
    // at their defaults and writes without effect.
    void OpenKey(const std::string& name) override;
    bool ReadBool(const std::string& name, bool def) override;
    int32_t ReadInteger(const std::string& name, int32_t min, int32_t max, int32_t def) override;
    std::string ReadString(const std::string& name, const std::string& def) override;
    void WriteBool(const std::string& name, bool value) override;
    void WriteInteger(const std::string& name, int32_t value) override;
    void WriteString(const std::string& name, const std::string& value) override;

private:
    void CloseKey();
    // The data of a value of the open key; false when there is no such value.
    bool QueryValue(const std::string& name, std::string& data) const;

    void* key_ = nullptr;  // HKEY of the key opened last, or null
};
