// The field commands' seam and its fallbacks.
#include "editing/fields/FieldCommandServices.h"

namespace {

TFieldCommandServices gServices;

}  // namespace

TFieldCommandServices SetFieldCommandServices(const TFieldCommandServices& services) {
    const TFieldCommandServices previous = gServices;
    gServices = services;
    return previous;
}

const TFieldCommandServices& FieldCommandServices() {
    return gServices;
}

