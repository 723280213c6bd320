#include "platform/qt/native.h"
#include "platform/types.h"
