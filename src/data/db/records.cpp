#include "data/db/records.h"
