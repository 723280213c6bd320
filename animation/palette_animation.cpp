#include "animation/palette_animation.h"

#include <algorithm>
#include <vector>

#include "animation/danim_dialog.h"
#include "platform/user.h"
#include "program/app_state.h"
#include "resources/command_ids.h"
#include "settings/palettes.h"

namespace {

constexpr int kFastestFixedSpeed = 100;
constexpr int kMaxRotatedEntries = 256;

void reportTimerFailure(HWND owner) {
    MessageBox(owner, "タイマーが設定できません！", "クロックエラー", MB_OK | MB_ICONEXCLAMATION);
    app.animationRunning = 0;
}

// The timer is (re)set with the current interval; the picture is painted
// again so that its new palette has entries that can be animated.
bool startAnimation(HWND pictureWindow, HWND messageOwner) {
    if (app.animationRunning) KillTimer(pictureWindow, ANIMATION_TIMER);
    app.animationRunning = 1;
    if (!SetTimer(pictureWindow, ANIMATION_TIMER, app.rotationInterval, nullptr)) {
        reportTimerFailure(messageOwner);
        return false;
    }
    InvalidateRect(pictureWindow, nullptr, TRUE);
    return true;
}

// The colours stay as the last step left them until the next paint.
void stopAnimationNow(HWND pictureWindow) {
    if (app.animationRunning) KillTimer(pictureWindow, ANIMATION_TIMER);
    app.animationRunning = 0;
}

// Why command 123 cannot animate now, or null.
const char* animationRefusal() {
    if (app.viewMode == ViewDepthPicture) return "３Ｄ画面にしてください！";
    if (!app.stereogramDib) return "最初に３Ｄを作成してください！";
    if (app.colorCount > kMaxRotatedEntries)
        return "256色以上は、ｱﾆﾒｰｼｮﾝできません。\nごめんなさい！";
    return nullptr;
}

}  // namespace

void applyRotationSpeed() {
    if (app.rotationSpeed < kFastestFixedSpeed) {
        app.rotationInterval = 0;
        app.extraSteps = static_cast<std::int16_t>(kFastestFixedSpeed - app.rotationSpeed);
    } else {
        app.extraSteps = 0;
        app.rotationInterval = static_cast<std::int16_t>(app.rotationSpeed - kFastestFixedSpeed);
    }
}

bool startAnimationAfterCreation(HWND pictureWindow, int speed) {
    app.rotationSpeed = static_cast<std::int16_t>(speed);
    applyRotationSpeed();
    return startAnimation(pictureWindow, pictureWindow);
}

void runPaletteAnimationCommand(HWND mainWindow) {
    if (const char* refusal = animationRefusal()) {
        MessageBox(mainWindow, refusal, "ﾊﾟﾚｯﾄｱﾆﾒｰｼｮﾝｴﾗｰ", MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    DialogBox(app.instance, "Danim", mainWindow, danimDialogProc);
    if (app.generation.dialogOutcome == 0) {
        startAnimation(app.pictureWindow, mainWindow);
    } else if (app.generation.dialogOutcome == 1) {
        stopAnimationNow(app.pictureWindow);
    }
}

void animationTimerTick(HWND pictureWindow) {
    if (app.timerInterval != app.rotationInterval) {
        app.timerInterval = app.rotationInterval;
        KillTimer(pictureWindow, ANIMATION_TIMER);
        if (!SetTimer(pictureWindow, ANIMATION_TIMER, app.timerInterval, nullptr)) {
            reportTimerFailure(pictureWindow);
            return;
        }
    }
    if (app.animationRunning == 1) {
        SendMessage(pictureWindow, WM_COMMAND, PicAnimateStep, 0);
    } else {
        KillTimer(pictureWindow, ANIMATION_TIMER);
    }
}

// colorCount comes from the last palette made, possibly for another DIB, so
// the rotation never takes more entries than this DIB's table holds.
void rotatePalette(HPALETTE palette, const PackedDib& dib) {
    std::vector<PALETTEENTRY> table = logicalPaletteEntries(dib, PC_RESERVED);
    int n = std::min({int(app.colorCount), int(table.size()), kMaxRotatedEntries});
    if (n <= 0) return;
    if (app.rotationPhase > n - 1) app.rotationPhase = 0;
    std::vector<PALETTEENTRY> rotated(n);
    for (int i = 0; i < n; ++i) rotated[i] = table[(app.rotationPhase + i) % n];
    AnimatePalette(palette, 0, n, rotated.data());
    app.rotationPhase += 1;
}
