/*
 * Defines the one global state object that windows, dialogs and commands share.
 */
#include "app/app_state.h"

AppState app;
