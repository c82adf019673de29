#include "data/db/watch.h"
