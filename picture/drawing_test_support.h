// The mouse over the picture window as a user moves it, in steps of the
// test driver: for the drawing tests and for the program that draws the
// sample pictures (scripts/make_sample_pictures.cpp).
#pragma once

#include <vector>

#include "platform/testing.h"
#include "platform/user.h"
#include "program/app_state.h"

using Steps = std::vector<platform_testing::Step>;

// Gives the picture window a client area of 640 x 480 pixels, so that one
// client pixel is one logical unit; false when it did not get that size.
inline bool fitPictureWindowToLogicalSpace() {
    MoveWindow(app.mainWindow, 0, 0, 760, 700, TRUE);
    platform_testing::settle();
    RECT outer, client;
    GetWindowRect(app.pictureWindow, &outer);
    GetClientRect(app.pictureWindow, &client);
    const int border = (outer.right - outer.left) - client.right;
    MoveWindow(app.pictureWindow, 0, app.stripHeight, 640 + border, 480 + border, TRUE);
    platform_testing::settle();
    return app.pictureClientWidth == 640 && app.pictureClientHeight == 480;
}

// A press at `from`, in a step of its own so that the drag loop is running
// when the pointer moves on; then a move to `to` and the release of
// `button` there.
inline Steps drag(POINT from, POINT to, int button = 1) {
    return {[from] {
                platform_testing::mouseMove(app.pictureWindow, from.x, from.y);
                platform_testing::mouseDown(app.pictureWindow, from.x, from.y);
            },
            [to, button] {
                platform_testing::mouseMove(app.pictureWindow, to.x, to.y, MK_LBUTTON);
                platform_testing::mouseUp(app.pictureWindow, to.x, to.y, button);
            }};
}

// A click (press and release) at a point, after moving there, as a polygon
// vertex is given.
inline platform_testing::Step clickAt(POINT at, int button = 1) {
    return [at, button] {
        platform_testing::mouseMove(app.pictureWindow, at.x, at.y, MK_LBUTTON);
        platform_testing::mouseDown(app.pictureWindow, at.x, at.y, button);
        platform_testing::mouseUp(app.pictureWindow, at.x, at.y, button);
    };
}

inline Steps then(Steps first, const Steps& more) {
    first.insert(first.end(), more.begin(), more.end());
    return first;
}
