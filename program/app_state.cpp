/*
 * Defines the one global state object, built from its in-class defaults.
 */
#include "program/app_state.h"

AppState app;
