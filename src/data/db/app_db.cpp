#include "data/db/app_db.h"
