// The hook through which the test driver sees every dialog as it opens.
#pragma once

#include <functional>
#include <string>

#include "platform/types.h"

namespace user {

// Called once a dialog has had WM_INITDIALOG and is shown, with its
// template's name; the dialog's loop runs on when it returns.
using DialogHook = std::function<void(HWND dialog, const std::string& templateName)>;
void setDialogHook(DialogHook hook);

}  // namespace user
