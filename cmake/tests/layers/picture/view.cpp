#include "animation/clock.h"
#include "program/state.h"
