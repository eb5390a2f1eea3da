// The settings store over an ini file.
//
// Read mode loads every section at once into groups: section headers select a group (a header
// seen again selects the same group), each "name=value" line goes into the selected group, and
// names are then sorted so that lookups are binary searches. Write mode only appends lines in
// the order written and saves them when the store goes away.
#include "foundation/settings/IniFile.h"

#include "foundation/streams/SafeFileStream.h"

#include <cstdint>

#include "foundation/streams/Stream.h"

namespace {

// The integer text forms the settings accept: optional leading blanks, a sign, then decimal
// digits or hexadecimal ones after "$" or "0x"; nothing may follow. False when it is not a
// number or does not fit 32 bits.
bool ParseInt32(const std::string& s, int32_t& value) {
    size_t i = 0, n = s.size();
    while (i < n && s[i] == ' ') ++i;
    bool negative = false;
    if (i < n && (s[i] == '-' || s[i] == '+')) negative = s[i++] == '-';
    int base = 10;
    if (i < n && s[i] == '$') {
        base = 16;
        ++i;
    } else if (i + 1 < n && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    if (i >= n) return false;
    int64_t v = 0;
    for (; i < n; ++i) {
        char c = s[i];
        int d;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        else
            return false;
        v = v * base + d;
        if (v > 0xFFFFFFFFLL) return false;
    }
    if (base == 10) {
        if (negative ? v > 0x80000000LL : v > 0x7FFFFFFFLL) return false;
        value = static_cast<int32_t>(negative ? -v : v);
    } else {
        // Hexadecimal text is a bit pattern: $FFFFFFFF is -1.
        value = static_cast<int32_t>(static_cast<uint32_t>(v));
        if (negative) value = static_cast<int32_t>(0u - static_cast<uint32_t>(value));
    }
    return true;
}

void* IndexAsObject(int i) {
    return reinterpret_cast<void*>(static_cast<intptr_t>(i));
}

int ObjectAsIndex(void* p) {
    return static_cast<int>(reinterpret_cast<intptr_t>(p));
}

}  // namespace

TIniFile::TIniFile(const std::string& fileName, bool writeMode)
    : fileName_(fileName), writeMode_(writeMode), dirty_(writeMode) {
    if (!writeMode_) Load();
}

TIniFile::~TIniFile() {
    if (!writeMode_ || !dirty_) return;
    try {
        Save();
    } catch (...) {
        // Nothing can be reported from here; callers that must know call Save themselves.
    }
}

void TIniFile::Save() {
    if (!writeMode_) return;
    // Written whole beside the file and moved over it only when complete, so a failed write never
    // leaves the settings half written; the failure reaches the caller.
    TSafeFileStream out(fileName_);
    lines_.SaveToStream(out);
    out.Commit();
    dirty_ = false;
}

// Any failure (missing file, short read, a file too large to be settings) leaves an empty
// store, never a half-loaded one.
void TIniFile::Load() {
    try {
        TStringList fileLines;
        {
            TFileStream f(fileName_, 0x40);
            int64_t size = f.TotalSize();
            if (size < 0 || size > kMaxFileSize) return;
            fileLines.LoadFromStream(f);
        }
        lines_.SetSorted(true);
        TIniFileGroup* group = nullptr;
        for (int i = 0; i < fileLines.Count(); ++i) {
            const std::string& line = fileLines[i];
            if (line.size() <= 2) continue;
            // "[=" is the value named "[" (entry 27 of a recent list), not a section: no section
            // name begins with "=".
            if (line[0] == '[' && line[1] != '=') {
                std::string section = line.substr(1, line.size() - 2);
                int index;
                if (lines_.Find(section, index)) {
                    group = static_cast<TIniFileGroup*>(lines_.GetObject(index));
                } else {
                    groups_.push_back(std::make_unique<TIniFileGroup>());
                    group = groups_.back().get();
                    lines_.InsertObject(index, section, group);
                }
                continue;
            }
            if (!group) continue;
            size_t eq = line.find('=');
            if (eq == std::string::npos) continue;
            int valueIndex = group->values.Add(line.substr(eq + 1));
            group->names.AddObject(line.substr(0, eq), IndexAsObject(valueIndex));
        }
        for (auto& g : groups_) g->names.SetSorted(true);
    } catch (...) {
        lines_.Clear();
        groups_.clear();
    }
}

bool TIniFile::KeyExists(const std::string& name) {
    if (writeMode_) return false;
    int index;
    return lines_.Find(root_ + name, index);
}

void TIniFile::AppendLine(const std::string& line) {
    lines_.Add(line);
    dirty_ = true;
}

void TIniFile::OpenKey(const std::string& name) {
    if (writeMode_) {
        if (lines_.Count() > 0) AppendLine(std::string());
        AppendLine("[" + root_ + name + "]");
        return;
    }
    int index;
    group_ = lines_.Find(root_ + name, index) ? static_cast<TIniFileGroup*>(lines_.GetObject(index)) : nullptr;
}

std::string TIniFile::ReadString(const std::string& name, const std::string& def) {
    if (!group_) return def;
    int index;
    if (!group_->names.Find(name, index)) return def;
    return group_->values[ObjectAsIndex(group_->names.GetObject(index))];
}

bool TIniFile::ReadBool(const std::string& name, bool def) {
    return ReadString(name, def ? "1" : "0") == "1";
}

// The default comes back as it is even when it lies outside [min, max].
int32_t TIniFile::ReadInteger(const std::string& name, int32_t min, int32_t max, int32_t def) {
    int32_t v;
    if (!ParseInt32(ReadString(name, std::string()), v)) return def;
    if (v == def) return v;
    return ClampSetting(v, min, max);
}

void TIniFile::WriteBool(const std::string& name, bool value) {
    WriteInteger(name, value ? 1 : 0);
}

void TIniFile::WriteInteger(const std::string& name, int32_t value) {
    WriteString(name, std::to_string(value));
}

void TIniFile::WriteString(const std::string& name, const std::string& value) {
    if (writeMode_) AppendLine(name + "=" + value);
}
