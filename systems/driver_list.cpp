#include "src/driver.h"

// Every system that can be chosen, in listing order; null-ended.
const SystemDriver* const drivers[] = {
    nullptr,
};
