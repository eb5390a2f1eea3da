// The date and time formats offered per language: the built-in patterns of each locale family, the
// user's overrides, and the remembered default and last-used choices.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class TLangDateTimeFormatInfo {
public:
    // Out-of-range choices take the family's defaults; the overrides text (one pattern per line) is padded
    // or cut to the family's number of formats.
    TLangDateTimeFormatInfo(int32_t language, int32_t defaultDate, int32_t defaultTime, int32_t lastUsed,
                            const std::string& overridesText);

    // which: 0x01 date formats, 0x02 time formats. Each entry is (pattern, format index); formats 0 and 1
    // (the user's short and long date) only for the user's own language; a repeated pattern once.
    std::vector<std::pair<std::string, int>> GetFormats(int which) const;
    // The pattern of a format index: the override when set, else the built-in one.
    std::string Pattern(int index) const;
    int FormatCount() const;
    int DateFormatCount() const;
    // The overrides as stored: one per line.
    std::string OverridesText() const;

    int32_t language;
    int32_t defaultDate;
    int32_t defaultTime;
    int32_t lastUsed;
    std::vector<std::string> overrides;  // one entry per format; empty: the built-in pattern
    bool kept = false;                   // written with the options

private:
    int family_;
    bool own_;
};

class TDateTimeFormatInfo {
public:
    // Created with the defaults on first use.
    TLangDateTimeFormatInfo& GetLangInfo(int32_t language);
    void Assign(const TDateTimeFormatInfo& other);
    void Clear() { langs.clear(); }

    std::vector<std::unique_ptr<TLangDateTimeFormatInfo>> langs;
};

TDateTimeFormatInfo& DateTimeFormats();
// The user's own language, which tests may pretend to be another.
int32_t UserDateLanguage();
void SetUserDateLanguageForTest(int32_t language);  // 0 restores the system's
