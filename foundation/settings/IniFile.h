// The settings store over an ini file, read whole at start or written whole at the end.
#pragma once
#include <memory>
#include <vector>

#include "foundation/settings/Settings.h"
#include "foundation/strings/StringList.h"

// One loaded section: the names sorted for binary search, each with the index of its value.
class TIniFileGroup : public TObject {
public:
    TStringList names;   // sorted ignoring case; object = index into values
    TStringList values;  // in file order
};

class TIniFile : public TSettingsStorage {
public:
    // Files above this size are not read: the store starts empty, as for an unreadable file.
    static constexpr int64_t kMaxFileSize = 64 * 1024 * 1024;

    // Read mode loads the file (a missing or unreadable file gives an empty store); write mode
    // starts with no lines and saves them when the store is destroyed.
    TIniFile(const std::string& fileName, bool writeMode);
    ~TIniFile() override;

    bool KeyExists(const std::string& name) override;
    void OpenKey(const std::string& name) override;
    bool ReadBool(const std::string& name, bool def) override;
    int32_t ReadInteger(const std::string& name, int32_t min, int32_t max, int32_t def) override;
    std::string ReadString(const std::string& name, const std::string& def) override;
    void WriteBool(const std::string& name, bool value) override;
    void WriteInteger(const std::string& name, int32_t value) override;
    void WriteString(const std::string& name, const std::string& value) override;

    // Write mode: saves the lines now (CR LF between lines); a file that cannot be created raises
    // EAbort. The destructor saves too, silently, unless nothing was written since Save.
    void Save();

    const std::string& FileName() const { return fileName_; }
    bool WriteMode() const { return writeMode_; }
    // Write mode: the lines so far.
    const TStringList& Lines() const { return lines_; }

private:
    void Load();
    void AppendLine(const std::string& line);

    std::string fileName_;
    TStringList lines_;     // write mode: the file's lines; read mode: the section names (object = group)
    std::vector<std::unique_ptr<TIniFileGroup>> groups_;  // owns the groups the section list points to
    bool writeMode_;
    bool dirty_;  // write mode: lines not yet saved
    TIniFileGroup* group_ = nullptr;  // the selected section, or none
};
