// The field commands' seam and its fallbacks.
#include "editing/fields/FieldCommandServices.h"
