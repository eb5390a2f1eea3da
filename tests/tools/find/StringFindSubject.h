// Paragraphs of plain strings as the search engine reads them; the mark (code 2) is appended to each.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

#include "tools/find/FindMatcher.h"

struct TStringPar {
    std::wstring text;
    int32_t story = 0;
    bool table = false;
};

// Owns its paragraphs. ParText returns a view into them, valid only while the subject lives.
// Because of the mark even an empty string has one character: "cat" is read as four, with code 2
// at index 3.
class TStringFindSubject : public TFindSubject {
public:
    explicit TStringFindSubject(std::vector<TStringPar> pars) : pars_(std::move(pars)) {
        for (auto& p : pars_) p.text += wchar_t{2};
    }
    int32_t ParCount() override { return static_cast<int32_t>(pars_.size()); }
    std::wstring_view ParText(int32_t par) override { return pars_[static_cast<size_t>(par)].text; }
    int32_t StoryOf(int32_t par) override { return pars_[static_cast<size_t>(par)].story; }
    bool IsTablePar(int32_t par) override { return pars_[static_cast<size_t>(par)].table; }
    // The index must lie inside the marked text, as it is not checked. Codes below 32, the mark
    // among them, are breaks before the system is asked about letters and digits.
    bool IsWordBreak(int32_t par, int32_t chr) override {
        const wchar_t c = pars_[static_cast<size_t>(par)].text[static_cast<size_t>(chr)];
        return c < 32 || !IsCharAlphaNumericW(c);
    }
    // With an empty list ParMeetsCriteria is false for every paragraph, so this has to be asked
    // first.
    bool HasCriteria() override { return !criteriaPars.empty(); }
    bool ParMeetsCriteria(int32_t par) override {
        for (int32_t p : criteriaPars)
            if (p == par) return true;
        return false;
    }
    std::vector<int32_t> criteriaPars;  // with criteria: the paragraphs whose format meets them

private:
    std::vector<TStringPar> pars_;
};
