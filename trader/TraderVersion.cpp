#include "trader/TraderVersion.h"
