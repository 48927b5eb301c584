#include "level/summary_behavior.h"
