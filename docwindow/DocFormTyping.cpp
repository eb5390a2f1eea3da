// Typed characters: one typing operation per character (per range of a selection of several ranges, linked
// into one undo step), characters outside the ANSI code page by their UTF-16 code, and characters beyond
// U+FFFF (two UTF-16 units, each its own character message) as one character.
#include <windows.h>

#include <algorithm>
#include <vector>

#include "docwindow/CharCode.h"
#include "docwindow/DocForm.h"
#include "docwindow/DocWindowServices.h"
#include "docwindow/TypingPopups.h"
#include "document/Doc.h"
#include "document/paragraphs/ParServices.h"
#include "editing/EditOperationArgs.h"
#include "editing/EditPrimitives.h"
#include "editing/commands/FontSearch.h"
#include "editing/undo/Operation.h"
#include "editing/undo/UndoHistory.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/Constants.h"
#include "foundation/settings/Options.h"
#include "foundation/strings/CodePages.h"
#include "framework/application/App.h"
#include "layout/pagination/Pagination.h"

namespace {

constexpr int32_t kSoundCapsNumLock = 12470, kSoundKeystroke = 12000, kSoundSpace = 12300;
constexpr int32_t kSoundFirstLetter = 12100, kSoundFirstDigit = 12200;
constexpr uint32_t kAutocorrectAsYouType = 0x1;

bool gAutocorrected = false;  // the last typed character was autocorrected

// The typed code separates words as the word tables say (the apostrophe does not); 0, a unit the code page
// lacks, is no separator here.
bool IsWordSeparator(uint32_t c) {
    return c > 0 && c < WordSeparators.size() && WordSeparators[c] != 0;
}

bool IsAutoCorrectTrigger(uint32_t c) {
    return c == 39 || IsWordSeparator(c);
}

bool IsHighSurrogate(uint32_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}
bool IsLowSurrogate(uint32_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

int32_t KeystrokeSound(int32_t key) {
    if (key == 32) return kSoundSpace;
    if (key >= '0' && key <= '9') return kSoundFirstDigit + key - '0';
    if (key >= 'A' && key <= 'Z') return kSoundFirstLetter + key - 'A';
    if (key == 96) return kSoundFirstDigit;
    if (key >= 'a' && key <= 'z') return kSoundFirstLetter + key - 'a';
    return kSoundKeystroke;
}

bool LessPos(const TDocPosRec& a, const TDocPosRec& b) {
    return a.ParIndex != b.ParIndex ? a.ParIndex < b.ParIndex : a.CharIndex < b.CharIndex;
}

// Runs one typing operation per target and links every one after the first to it: one undo step.
class TLinkedTyping {
public:
    explicit TLinkedTyping(TDoc& doc) : doc_(doc) {}
    // True when the operation was carried out.
    template <class Args>
    bool Run(const Args& args, uint8_t typedFlag) {
        return Link([&] { RunOperation(doc_, args); }, typedFlag);
    }
    template <class TAction>
    bool Link(const TAction& action, uint8_t flag = 0) {
        TOperation* const before = doc_.UndoHistory().Newest();
        const int32_t index = doc_.UndoHistory().Index();
        action();
        TOperation* const made = doc_.UndoHistory().Newest();
        if (!made || (made == before && doc_.UndoHistory().Index() == index)) return false;
        made->Flags |= flag;
        if (ran_) made->Flags |= ofLinked;
        ran_ = true;
        return true;
    }

private:
    TDoc& doc_;
    bool ran_ = false;
};

// The ANSI code of a typed unit; 0 for one the code page lacks.
uint32_t AnsiCode(wchar_t unit) {
    if (unit < 0x80) return unit;
    char byte = 0;
    BOOL lossy = FALSE;
    if (WideCharToMultiByte(CP_ACP, 0, &unit, 1, &byte, 1, nullptr, &lossy) != 1 || lossy) return 0;
    return static_cast<uint8_t>(byte);
}

// What follows a typed character that went in: autocorrection (linked into the character's undo step) and
// spelling as you type.
void AfterTyped(TDoc& doc, TLinkedTyping& typing, uint32_t code, bool firstPass) {
    const TDocWindowServices& services = Answers<TDocWindowServices>();
    if ((Options().misc.autocorrectFlags & kAutocorrectAsYouType) && IsAutoCorrectTrigger(code) &&
        services.autoCorrectTyped) {
        const TDocPosRec at = doc.CaretPos;
        bool corrected = false;
        typing.Link([&] { corrected = services.autoCorrectTyped(doc, static_cast<uint8_t>(code), at); });
        if (corrected && firstPass) PlayDocWindowSound(kSoundAutoCorrect);
        gAutocorrected = gAutocorrected || corrected;
    }
    if (!(Options().spellViewFlags & svCheckWhileTyping)) return;
    const bool separator = IsWordSeparator(code);
    const TSpellcheckServices& spelling = Answers<TSpellcheckServices>();
    if (spelling.checkWhileTyping) spelling.checkWhileTyping(doc, separator);
    else if (separator && spelling.checkTypedWord) spelling.checkTypedWord(doc);
}

}  // namespace

// The units typed at the caret, or into each range of the selection from the last to the first.
void TDocForm::TypeUnits(const std::wstring& units, bool viaSymbol) {
    TDoc& doc = *Doc;
    std::vector<TDocRangeRec> targets;
    if (doc.Selection && doc.Selection->GetCount() > 1) {
        for (int i = 0; i < doc.Selection->GetCount(); ++i) targets.push_back(*doc.Selection->GetRange(i));
        std::sort(targets.begin(), targets.end(),
                  [](const TDocRangeRec& a, const TDocRangeRec& b) { return LessPos(b.StartPos, a.StartPos); });
    }
    TLinkedTyping typing(doc);
    gAutocorrected = false;
    const uint8_t typedFlag = LastKeyCode == 32 ? ofTypedSpace : ofTypedChar;
    bool firstPass = true;
    const auto typeOnce = [&] {
        Flags &= ~(dffCapsLock | dffNumLock);
        if (viaSymbol) {
            const int32_t ch = units[0];
            const std::string font = WideToUtf8(CodePageNameToWide(FindFontForChar(doc, static_cast<uint32_t>(ch), -1),
                                                                   kNoCodePage));  // the operation takes UTF-8
            typing.Run(TInsertSymbolArgs{.character = ch, .fontName = font.c_str(), .keyboard = 2}, typedFlag);
            return;
        }
        TMemory text;
        int32_t flags = 0;
        if (units.size() == 1 && units[0] < 0x80) {
            const uint8_t byte = static_cast<uint8_t>(units[0]);
            text.AppendBuffer(&byte, 1);
        } else {
            text.AppendBuffer(reinterpret_cast<const uint8_t*>(units.data()), static_cast<int32_t>(units.size() * 2));
            flags = ifUnicode;
        }
        const bool typed = typing.Run(TTypeTextArgs{.text = &text, .flags = flags}, typedFlag);
        if (typed && units.size() == 1) AfterTyped(doc, typing, AnsiCode(units[0]), firstPass);
        firstPass = false;
    };
    if (targets.empty()) {
        typeOnce();
    } else {
        for (const TDocRangeRec& range : targets) {
            doc.Select(range.StartPos.ParIndex, range.StartPos.CharIndex, range.EndPos.ParIndex,
                       range.EndPos.CharIndex, 0);
            typeOnce();
        }
    }
    doc.AccumulateEditTime();
}

void TDocForm::CNChar(TMessage& m) {
    const TDocWindowServices& services = Answers<TDocWindowServices>();
    if (services.longOperationRunning && services.longOperationRunning()) {
        m.result = 1;  // dropped: a long operation runs
        return;
    }
    const bool swallowed = services.swallowsCharacter && services.swallowsCharacter();
    const uint32_t code = static_cast<uint8_t>(m.wParam);
    if (ToolbarsCustomizing() || !IsUsable() || swallowed || code < 32) {
        LastKeyCode = 0;
        if (swallowed) m.result = 1;
        return;
    }
    m.result = 1;
    // The 8-bit message carries "?" (or, where the system maps best fit, a look-alike such as "o" for U+0151)
    // for a character the ANSI code page lacks; the loop kept its UTF-16 form.
    const tagMSG& wide = LastCharMessageW();
    const uint32_t kept = wide.hwnd == Handle() ? static_cast<uint32_t>(wide.wParam) & 0xFFFF : 0;
    const char byte = static_cast<char>(code);
    wchar_t unit = static_cast<wchar_t>(code);
    if (code >= 0x80) MultiByteToWideChar(CP_ACP, 0, &byte, 1, &unit, 1);
    // Characters beyond U+FFFF come as two units: the first waits for the second; a half alone is dropped.
    if (IsHighSurrogate(kept)) {
        lastSurrogate_ = static_cast<int32_t>(kept);
        LastKeyCode = 0;
        return;
    }
    const int32_t high = lastSurrogate_;
    lastSurrogate_ = 0;
    if (IsLowSurrogate(kept)) {
        if (high) TypeUnits({static_cast<wchar_t>(high), static_cast<wchar_t>(kept)}, false);
        LastKeyCode = 0;
        return;
    }
    if (kept != 0 && kept != unit) {
        InsertCharByCode("00" + std::to_string(kept));
        LastKeyCode = 0;
        return;
    }
    if (LastKeyCode < 32) LastKeyCode = static_cast<int32_t>(code);
    const bool digit = code >= '0' && code <= '9';
    if ((Flags & dffCapsLock) || ((Flags & dffNumLock) && digit)) {
        PlayDocWindowSound(kSoundCapsNumLock);
    } else {
        const int32_t sound = KeystrokeSound(LastKeyCode);
        PlayDocWindowSound(sound);
        LastSoundKey = LastKeyCode;
    }
    {
        TTypingPopupsKept kept;
        const bool atCaret = !(Doc->Selection && Doc->Selection->GetCount() > 1);
        TypeUnits(std::wstring(1, unit), false);
        if (!atCaret) CloseTypingPopups();  // typed into several ranges: no word at one caret
        else if (IsUsable()) RefreshTypingPopups(*this, gAutocorrected);
    }
    LastKeyCode = 0;
}

void TDocForm::InsertCharByCode(const std::string& text) {
    if (!IsUsable()) return;
    TCharCode code;
    if (!ParseCharCode(text, code)) return;
    const std::wstring units = CharCodeText(code);
    if (units.empty()) return;
    Doc->UpdateTypingFormat(Doc->CaretPos, false);
    if (units.size() == 2) {
        TypeUnits(units, false);
        return;
    }
    if (code.kind != cckAnsi && FindFontForChar(*Doc, units[0], -1).empty()) {
        MsgBoxInfoFmt("No font on your system has a character with code %s.", code.digits);
        return;
    }
    TypeUnits(units, true);
}

void TDocForm::WMImeChar(TMessage& m) {
    if (!IsUsable() || ToolbarsCustomizing()) {
        TCommandForm::Dispatch(m);
        return;
    }
    const uint32_t unit = static_cast<uint32_t>(m.wParam) & 0xFFFF;
    m.result = 1;
    if (IsHighSurrogate(unit)) {
        lastSurrogate_ = static_cast<int32_t>(unit);
        return;
    }
    const int32_t high = lastSurrogate_;
    lastSurrogate_ = 0;
    if (IsLowSurrogate(unit)) {
        if (high) TypeUnits({static_cast<wchar_t>(high), static_cast<wchar_t>(unit)}, false);
        return;
    }
    InsertCharByCode("00" + std::to_string(unit));
}
