#include "data/db/db_error.h"
