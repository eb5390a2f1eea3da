// The one installed set of answers of each seam table.
//
// A lower folder declares what it asks as a struct of plain function pointers next to the code that asks; a
// higher folder installs the answers at start-up; the asker reads them through Answers<T>(). A null entry means
// "not installed", and the asker's documented fallback holds.
//
// A struct named T<Name>TestHooks uses the same storage for another purpose: it stands in for the system in
// tests (the tick count, the drives, the task bar) and nothing in the program installs it.
#pragma once

template <class T>
struct TSeam {
    static inline T answers{};
};

// The installed set (all null until something installs one).
template <class T>
const T& Answers() {
    return TSeam<T>::answers;
}

// Installs a whole set and returns the one it replaces.
template <class T>
T Install(const T& answers) {
    T previous = TSeam<T>::answers;
    TSeam<T>::answers = answers;
    return previous;
}

// A set installed for a scope (tests) and the previous one put back on every way out.
template <class T>
class TSeamScope {
public:
    explicit TSeamScope(const T& answers) : previous_(Install(answers)) {}
    ~TSeamScope() { Install(previous_); }
    TSeamScope(const TSeamScope&) = delete;
    TSeamScope& operator=(const TSeamScope&) = delete;

private:
    T previous_;
};
