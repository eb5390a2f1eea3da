// Installs a set of seam answers for a scope and puts the previous set back on every way out.
#pragma once

// Set is the seam's setter, which returns the previous set (T Set<Name>Services(const T&)).
template <class T, T (*Set)(const T&)>
class TServicesScope {
public:
    explicit TServicesScope(const T& services) : old_(Set(services)) {}
    ~TServicesScope() { Set(old_); }
    TServicesScope(const TServicesScope&) = delete;
    TServicesScope& operator=(const TServicesScope&) = delete;

private:
    T old_;
};
