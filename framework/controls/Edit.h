// TEdit and TMemo on the system's "EDIT" class: the single-line edit, which can drive the selection of a
// list box below it with the navigation keys (its companion list), and the multi-line memo whose lines
// TMemoStrings shows as a string list.
//
// Files: Edit.cpp (the edit), EditCompanion.cpp (the companion-list keys), Memo.cpp (memo and its lines).
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "foundation/strings/StringList.h"
#include "framework/base/WinControl.h"

// A companion list whose items compare with their case answers true here; any other list box
// compares them without case.
class ICompanionItems {
public:
    virtual bool ItemsCaseSensitive() const = 0;

protected:
    ~ICompanionItems() = default;
};

class TEdit : public TWinControl {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TEdit(TComponent* owner);

    void Dispatch(TMessage& message) override;
    void FillWindowParams(TWindowParams& params) override;
    void CreateWnd() override;
    void KeyDown(uint16_t& key, TShiftState shift) override;
    bool IsEditLike() override { return !readOnly_; }

    virtual void LimitText(int32_t n);
    virtual int32_t GetSelLength();
    virtual int32_t GetSelStart();
    virtual std::string GetSelText();
    virtual void SetSelLength(int32_t n);
    virtual void SetSelStart(int32_t n);
    virtual void Clear();
    // The control's change notice, then OnChange.
    virtual void Change();

    void SelectAll();
    int32_t MaxLength() const { return maxLength_; }
    void SetMaxLength(int32_t value);
    char PasswordChar() const { return passwordChar_; }
    void SetPasswordChar(char value);
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool value);
    bool AutoSize() const { return autoSize_; }
    bool AutoSelect() const { return autoSelect_; }
    void SetAutoSelect(bool value) { autoSelect_ = value; }
    // The list box the navigation keys drive (a control on the system's LISTBOX class); not owned,
    // forgotten when it is freed.
    TWinControl* CompanionList() const { return companionList_; }
    void SetCompanionList(TWinControl* list);
    void ComponentNotify(TComponent* component, TComponentOperation operation) override;

    TNotifyEvent OnChange;

protected:
    // The height follows the font: its text height plus eight border heights.
    void AdjustHeight();
    void SetAutoSizeField(bool value) { autoSize_ = value; }
    bool Creating() const { return creating_; }
    bool IsMultiLine() const;

private:
    // The companion list's answer to a navigation key; true when the key was taken.
    bool CompanionKey(uint16_t key, TShiftState shift);

    int32_t maxLength_ = 0;
    char passwordChar_ = 0;
    bool readOnly_ = false;
    bool autoSize_ = true;
    bool creating_ = false;
    bool autoSelect_ = true;
    TWinControl* companionList_ = nullptr;  // not owned
};

enum TScrollStyle : uint8_t { ssNone = 0, ssHorizontal = 1, ssVertical = 2, ssBoth = 3 };

class TMemo;

// The memo's lines, read from and written to its window; it keeps no strings of its own.
class TMemoStrings : public TStrings {
public:
    explicit TMemoStrings(TMemo* memo) : memo_(memo) {}

    const std::string& Get(int index) const override;
    int GetCount() const override;
    std::string GetTextStr() const override;
    void SetTextStr(const std::string& text) override;
    void Put(int index, const std::string& s) override;
    void Insert(int index, const std::string& s) override;
    void Delete(int index) override;
    void Clear() override;
    void SetUpdateState(bool updating) override;

private:
    TMemo* memo_;
    mutable std::string line_;  // the line Get answered last
};

class TMemo : public TEdit {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TMemo(TComponent* owner);
    ~TMemo() override;

    void Dispatch(TMessage& message) override;
    void FillWindowParams(TWindowParams& params) override;
    void CreateWindowHandle(const TWindowParams& params) override;
    void KeyPress(char& key) override;

    TStrings& Lines() const { return *lines_; }
    TStrings* GetLines() const { return lines_.get(); }
    void SetLines(TStrings* lines);
    TScrollStyle ScrollBars() const { return scrollBars_; }
    // A change re-creates the window.
    void SetScrollBars(TScrollStyle value);

private:
    std::unique_ptr<TMemoStrings> lines_;
    TScrollStyle scrollBars_ = ssNone;
};
