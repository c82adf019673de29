#include "data/db/db_connection.h"
