// The errors of the graphics classes that are not the silent abort.
#pragma once
#include <stdexcept>

// A picture that cannot be loaded as asked: a file extension that no registered format claims.
class EInvalidGraphic : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A drawing request the object cannot carry out: a canvas without a device context, a scan line
// outside the bitmap.
class EInvalidGraphicOperation : public std::logic_error {
public:
    using std::logic_error::logic_error;
};
