// Mutated copies of valid inputs (bit flips, cuts, inserted bytes, overwritten fields) for the
// robustness loops of the readers, and the loop that runs them a fixed number of times.
#pragma once
#include <algorithm>
#include <cstdint>
#include <string>

class TMutator {
public:
    explicit TMutator(uint32_t seed) : x_(seed ? seed : 1) {}

    uint32_t Next() {
        x_ ^= x_ << 13;
        x_ ^= x_ >> 17;
        x_ ^= x_ << 5;
        return x_;
    }
    size_t Below(size_t n) { return n ? Next() % n : 0; }

    std::string Mutate(const std::string& valid) {
        std::string s = valid;
        switch (Below(5)) {
            case 0:  // a few bit flips
                for (size_t k = 1 + Below(8); k > 0 && !s.empty(); --k)
                    s[Below(s.size())] ^= static_cast<char>(1 << Below(8));
                break;
            case 1:  // cut short
                s.resize(Below(s.size()));
                break;
            case 2:  // bytes inserted
                s.insert(Below(s.size() + 1), RandomBytes(1 + Below(16)));
                break;
            case 3: {  // a 32-bit field overwritten with a value that tends to break size arithmetic
                static const uint32_t kValues[] = {0, 1, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF, 0xFFFF, 0x10000, 22, 46};
                const uint32_t v = kValues[Below(sizeof kValues / sizeof kValues[0])];
                if (s.size() >= 4) {
                    const size_t at = Below(s.size() - 3);
                    for (int b = 0; b < 4; ++b) s[at + b] = static_cast<char>(v >> (8 * b));
                }
                break;
            }
            default:  // a run of bytes replaced by random ones
                if (!s.empty()) {
                    const size_t at = Below(s.size());
                    const std::string r = RandomBytes(1 + Below(std::min<size_t>(32, s.size() - at)));
                    s.replace(at, r.size(), r);
                }
        }
        return s;
    }

private:
    std::string RandomBytes(size_t n) {
        std::string r(n, '\0');
        for (char& c : r) c = static_cast<char>(Next());
        return r;
    }
    uint32_t x_;
};

// Runs body(i) for i from 0 to iterations - 1. With a fixed seed, every run feeds the same inputs on every
// machine, however fast.
template <class F>
void RunIterations(int iterations, F&& body) {
    for (int i = 0; i < iterations; ++i) body(i);
}
