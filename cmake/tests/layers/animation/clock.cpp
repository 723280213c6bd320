#include "picture/view.h"
