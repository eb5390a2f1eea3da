// The services of the later framework parts that controls call.
#include "framework/ControlServices.h"

namespace {

TControlServices gServices;

}  // namespace

TControlServices SetControlServices(const TControlServices& services) {
    const TControlServices old = gServices;
    gServices = services;
    return old;
}

const TControlServices& ControlServices() {
    return gServices;
}
