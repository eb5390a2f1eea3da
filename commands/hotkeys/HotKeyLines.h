// A string list of hot-key lines that counts its changes, so the manager parses its lines again only after one.
#pragma once
#include <cstdint>
#include <string>

#include "foundation/strings/StringList.h"

class THotKeyLines : public TStringList {
public:
    int Add(const std::string& s) override;
    void Insert(int index, const std::string& s) override;
    void Delete(int index) override;
    void Clear() override;
    void Put(int index, const std::string& s) override;
    void Exchange(int i, int j) override;
    void Sort() override;
    // Moves with every change of the lines.
    uint32_t Version() const { return version_; }

private:
    uint32_t version_ = 1;
};
