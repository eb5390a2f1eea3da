// The runtime's exception types: the silent abort and the conversion error.
#pragma once
#include <stdexcept>

// Abandons an operation without a further message; the message loop swallows it.
class EAbort : public std::exception {
public:
    const char* what() const noexcept override { return "Operation aborted"; }
};

// A text that cannot be converted to the value asked for (an impossible date, a bad number).
class EConvertError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

[[noreturn]] void Abort();
