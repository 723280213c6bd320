#include "app/win_main.h"
#include "platform/user.h"
#include "resources/resources.h"

int main() {
    return runWinMain(WinMain, programResources());
}
