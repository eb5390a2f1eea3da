// The expression calculator: arithmetic written in the text (sums, products, brackets, percentages, currency
// words) evaluated from the selection, the total put on the clipboard as text; and finding a calculable
// expression around the caret.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/Seam.h"

class TDoc;

// The currency words, in the order they are matched and removed.
constexpr int kCurrencyWordCount = 10;
extern const char* const kCurrencyWords[kCurrencyWordCount];

// What one evaluation leaves behind.
struct TCalcState {
    bool Money = false;             // a number with exactly two decimals was seen
    std::vector<int> Currencies;    // indices of the currency words seen
    std::string Message;            // the error, empty on success
    int32_t ErrorOffset = 0, ErrorLength = 0;  // within the text
};

// Evaluates the 8-bit text; false with the state's message and error range on failure.
bool TryEvaluate(const std::string& text, long double& value, TCalcState& state);
// The total as the clipboard gets it: fixed notation without trailing zeros (two decimals kept for money)
// below 10^10, else exponent notation; with the first currency that applies.
std::string FormatCalcResult(long double total, const TCalcState& state);

// Calculates the selection and puts the result on the clipboard; without a selection it offers to find an
// expression first. Changes nothing in the document but the selection.
void CalculateExpression(TDoc& doc);
// Selects the longest calculable text around the caret; false when there is none.
bool DetectExpression(TDoc& doc);

// What the calculator asks of the clipboard and the shell. A null entry falls back: the result goes on the
// system clipboard directly; no sound; no refresh.
struct TCalculatorServices {
    // Puts the text on the clipboard with the "Non-whole Words" marker; false when the clipboard is busy.
    bool (*putResult)(const std::string& text) = nullptr;
};
