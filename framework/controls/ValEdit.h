// TValEdit, an edit that holds a whole number shown as a fixed-point decimal with a unit text (or as a
// list-style number), checks its range and reports bad input; TUpDownEdit adds arrow buttons and
// arrow-key stepping.
//
// Files: ValEdit.cpp (value, range, change handling), ValEditText.cpp (formatting and reading the
// text), UpDownEdit.cpp.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "foundation/Seam.h"
#include "framework/controls/Edit.h"

// The list-number texts of the document model, which the framework cannot reach itself. Uninstalled,
// decimal, Roman numerals and letters are formatted here.
struct TListNumberTextServices {
    // n in a list number format (0 decimal, 1 and 2 Roman, 3 and 4 letters, 22 leading zero).
    std::string (*formatListNumberText)(int32_t n, int32_t code) = nullptr;
};

// What reading a numeric edit's text found.
enum class TNumberRead : uint8_t { ok, none, tooLarge };

using TValParseEvent = std::function<bool(TObject* sender, const std::string& text, int32_t& value)>;

class TValEdit : public TEdit {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TValEdit(TComponent* owner);

    void AfterFormLoad() override;
    void Change() override;

    int32_t Value() const { return value_; }
    // Ignored out of range (with RangeCheck); otherwise shown, and OnValChange runs.
    void SetValue(int32_t v);
    int32_t GetUnitValue() const;  // twips
    void SetUnitValue(int32_t twips);
    bool Empty() const { return empty_; }
    // Shows no text, or the value again, without reading the text back.
    void SetEmpty(bool on);
    int32_t Min() const { return min_; }
    void SetMin(int32_t v) { min_ = v; }
    int32_t Max() const { return max_; }
    void SetMax(int32_t v) { max_ = v; }
    int32_t SepDigits() const { return sepDigits_; }
    // Kept within 0 to 9, the digits a 32-bit value can carry after its separator.
    void SetSepDigits(int32_t digits);
    const std::string& TailString() const { return tailString_; }
    void SetTailString(const std::string& tail);
    bool RangeCheck() const { return rangeCheck_; }
    void SetRangeCheck(bool on) { rangeCheck_ = on; }
    uint8_t NumberStyle() const { return numberStyle_; }
    void SetNumberStyle(uint8_t style);
    bool NotifyChanges() const { return notifyChanges_; }
    void SetNotifyChanges(bool on) { notifyChanges_ = on; }

    // The text converts to a number within the range (with RangeCheck).
    bool IsValid();
    // Focuses the edit and tells the user what is wrong with its text; true when nothing is.
    bool CheckValue();

    // The text the edit shows for a value.
    std::string FormatValue(int32_t v) const;
    // Reads a text as the edit reads its own.
    TNumberRead ReadNumber(const std::string& text, int32_t& value);

    TNotifyEvent OnValChange;
    TValParseEvent OnParse;

protected:
    // Writes the text of the value with NotifyChanges as given, then restores it.
    void WriteValueText(bool notify);

private:
    std::string TrimmedTail() const;
    TNumberRead ReadFixedPoint(std::string text, int32_t& value) const;

    int32_t max_ = 100;
    int32_t min_ = 0;
    int32_t sepDigits_ = 2;  // invariant: 0 to 9
    std::string tailString_;
    bool empty_ = false;
    bool notifyChanges_ = false;
    int32_t value_ = 0;
    bool rangeCheck_ = true;
    uint8_t numberStyle_ = 0;
};

class TUpDown;

class TUpDownEdit : public TValEdit {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TUpDownEdit(TComponent* owner);
    ~TUpDownEdit() override;

    void AfterFormLoad() override;
    void Dispatch(TMessage& message) override;
    void ComponentNotify(TComponent* component, TComponentOperation operation) override;

    // The new value is Value less its remainder by |d|, plus d, held within Max and Min; nothing for 0.
    void Step(int32_t d);
    // Puts the arrows at the edit's right edge on its parent, following its state.
    void PlaceArrows();
    TUpDown* UpDown() const;
    int32_t Increment() const { return increment_; }
    void SetIncrement(int32_t value) { increment_ = value; }

    TNotifyEvent OnStep;

private:
    TUpDown* upDown_ = nullptr;  // owned by the edit's owner
    int32_t increment_ = 10;
};
