#include "platform/user.h"
