#include "core/ordered_json.h"
