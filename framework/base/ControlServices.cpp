// The services of the later framework parts that controls call.
#include "framework/base/ControlServices.h"
