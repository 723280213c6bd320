// Input for the test driver, given to Qt as the window system would give
// it: mouse and keys enter through the top-level QWindow, so that routing,
// double-click detection and our translation into messages all take part.
// Drags from other programs arrive there as the window system's drag events.
// Also the one wait of the driver, for a real display to show the windows,
// and two probes: of Qt's painting threads and of the waits for Qt's events.
#include "platform/qt/testing/test_input.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDropEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QSemaphore>
#include <QTest>
#include <QThreadPool>
#include <QTimer>
#include <algorithm>
#include <memory>

#include "platform/qt/widgets.h"

namespace native::testing {
namespace {

struct Target {
    QWindow* window = nullptr;
    QPoint position;  // in the QWindow's coordinates
};

Target targetOf(HWND window, int x, int y) {
    QWidget* top = topLevelWidget(window);
    if (!top || !top->windowHandle()) return {};
    return {top->windowHandle(), topLevelPoint(window, {x, y}).toPoint()};
}

Qt::MouseButton qtButton(int button) {
    return button == 2 ? Qt::RightButton : button == 3 ? Qt::MiddleButton : Qt::LeftButton;
}

Qt::KeyboardModifiers qtModifiers(WPARAM modifiers) {
    Qt::KeyboardModifiers m;
    if (modifiers & MK_SHIFT) m |= Qt::ShiftModifier;
    if (modifiers & MK_CONTROL) m |= Qt::ControlModifier;
    if (modifiers & MK_TEST_ALT) m |= Qt::AltModifier;
    return m;
}

Qt::Key qtKey(WORD vk) {
    if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9')) return Qt::Key(vk);
    if (vk >= VK_F1 && vk < VK_F1 + 12) return Qt::Key(Qt::Key_F1 + (vk - VK_F1));
    switch (vk) {
        case VK_BACK: return Qt::Key_Backspace;
        case VK_TAB: return Qt::Key_Tab;
        case VK_RETURN: return Qt::Key_Return;
        case VK_ESCAPE: return Qt::Key_Escape;
        case VK_SPACE: return Qt::Key_Space;
        case VK_PRIOR: return Qt::Key_PageUp;
        case VK_NEXT: return Qt::Key_PageDown;
        case VK_END: return Qt::Key_End;
        case VK_HOME: return Qt::Key_Home;
        case VK_LEFT: return Qt::Key_Left;
        case VK_UP: return Qt::Key_Up;
        case VK_RIGHT: return Qt::Key_Right;
        case VK_DOWN: return Qt::Key_Down;
        case VK_INSERT: return Qt::Key_Insert;
        case VK_DELETE: return Qt::Key_Delete;
        default: return Qt::Key_unknown;
    }
}

// The window system's own modal window open now: a chooser or message box
// of Qt's, none of our dialogs.
QWidget* foreignModal() {
    QWidget* modal = QApplication::activeModalWidget();
    HWND within = windowOf(modal);  // a chooser sits in its owner's widget
    return modal && topLevelWidget(within) != modal ? modal : nullptr;
}

// The widget of focus: while the window system's own modal window is open,
// its focus; else the window that has the focus as the program knows it.
QWidget* focusWidget(HWND focus) {
    if (QWidget* modal = foreignModal()) return modal->focusWidget() ? modal->focusWidget() : modal;
    QWidget* w = clientWidget(focus);
    if (auto* combo = qobject_cast<QComboBox*>(w); combo && combo->lineEdit())
        return combo->lineEdit();
    if (w) return w;
    w = QApplication::focusWidget();
    return w ? w : QApplication::activeWindow();
}

QWindow* focusWindow(HWND focus) {
    QWidget* w = focusWidget(focus);
    return w ? w->window()->windowHandle() : QGuiApplication::focusWindow();
}

// One character as a keyboard gives it: its key when it has one, else text alone.
void typeCharacter(QWidget* w, QChar c) {
    if (c.unicode() < 128 && c.isPrint()) return QTest::keyClick(w, c.toLatin1());
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QCoreApplication::sendEvent(w, &press);
    QCoreApplication::sendEvent(w, &release);
}

}  // namespace

void mouseMove(HWND window, int x, int y) {
    Target t = targetOf(window, x, y);
    if (t.window) QTest::mouseMove(t.window, t.position);
}

void mouseDown(HWND window, int x, int y, int button) {
    Target t = targetOf(window, x, y);
    if (t.window) QTest::mousePress(t.window, qtButton(button), {}, t.position);
}

void mouseUp(HWND window, int x, int y, int button) {
    Target t = targetOf(window, x, y);
    if (t.window) QTest::mouseRelease(t.window, qtButton(button), {}, t.position);
}

void click(HWND window, int x, int y, int button) {
    Target t = targetOf(window, x, y);
    if (t.window) QTest::mouseClick(t.window, qtButton(button), {}, t.position);
}

void doubleClick(HWND window, int x, int y) {
    Target t = targetOf(window, x, y);
    if (t.window) QTest::mouseDClick(t.window, Qt::LeftButton, {}, t.position);
}

void pressKey(HWND focus, WORD virtualKey, WPARAM modifiers) {
    if (QWindow* w = focusWindow(focus))
        QTest::keyClick(w, qtKey(virtualKey), qtModifiers(modifiers));
}

void typeText(HWND focus, const std::string& text) {
    QWidget* w = focusWidget(focus);
    if (!w) return;
    for (QChar c : QString::fromStdString(text)) typeCharacter(w, c);
}

void commitInputMethodText(HWND focus, const std::string& text) {
    QWidget* w = focusWidget(focus);
    if (!w) return;
    QInputMethodEvent event;
    event.setCommitString(QString::fromStdString(text));
    QCoreApplication::sendEvent(w, &event);
}

void clickControl(HWND control) {
    QWidget* w = clientWidget(control);
    if (!w) return;
    // Check boxes and radio buttons answer on their box at the left.
    bool boxAtLeft = qobject_cast<QAbstractButton*>(w) && !w->inherits("QPushButton");
    QPoint where =
        boxAtLeft ? QPoint(std::min(8, w->width() / 2), w->height() / 2) : w->rect().center();
    QTest::mouseClick(w, Qt::LeftButton, {}, where);
}

bool dragAndDrop(HWND window, int x, int y,
                 const std::vector<std::pair<std::string, std::string>>& data) {
    Target t = targetOf(window, x, y);
    if (!t.window) return false;
    QMimeData offered;
    for (const auto& [type, bytes] : data)
        offered.setData(QString::fromStdString(type), QByteArray::fromStdString(bytes));
    const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
    QDragEnterEvent enter(t.position, actions, &offered, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(t.window, &enter);
    // The move starts out as the enter was answered, as the window system has it.
    QDragMoveEvent move(t.position, actions, &offered, Qt::LeftButton, Qt::NoModifier);
    move.setAccepted(enter.isAccepted() && enter.dropAction() != Qt::IgnoreAction);
    if (move.isAccepted()) move.setDropAction(enter.dropAction());
    QCoreApplication::sendEvent(t.window, &move);
    if (!move.isAccepted()) {
        QDragLeaveEvent leave;
        QCoreApplication::sendEvent(t.window, &leave);
        return false;
    }
    QDropEvent drop(t.position, actions, &offered, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(t.window, &drop);
    return drop.isAccepted();
}

bool hasComboItem(HWND combo, int index) {
    auto* c = qobject_cast<QComboBox*>(clientWidget(combo));
    return c && index >= 0 && index < c->count();
}

void walkComboTo(HWND combo, int index) {
    auto* c = qobject_cast<QComboBox*>(clientWidget(combo));
    if (!c) return;
    // The keyboard walks the closed list one entry per press, as a user's would.
    while (c->currentIndex() != index) {
        int before = c->currentIndex();
        QTest::keyClick(c, c->currentIndex() < index ? Qt::Key_Down : Qt::Key_Up);
        if (c->currentIndex() == before) return;
    }
}

namespace {

void actOn(QScrollBar* bar, int code, int position) {
    if (!bar) return;
    switch (code) {
        case SB_LINELEFT: bar->triggerAction(QAbstractSlider::SliderSingleStepSub); break;
        case SB_LINERIGHT: bar->triggerAction(QAbstractSlider::SliderSingleStepAdd); break;
        case SB_PAGELEFT: bar->triggerAction(QAbstractSlider::SliderPageStepSub); break;
        case SB_PAGERIGHT: bar->triggerAction(QAbstractSlider::SliderPageStepAdd); break;
        case SB_TOP: bar->triggerAction(QAbstractSlider::SliderToMinimum); break;
        case SB_BOTTOM: bar->triggerAction(QAbstractSlider::SliderToMaximum); break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION:
            bar->setSliderDown(true);
            bar->setSliderPosition(position);
            if (code == SB_THUMBPOSITION) bar->setSliderDown(false);
            break;
        default: break;
    }
}

// The window's own bar: a direct child of its client widget.
QScrollBar* ownScrollBar(HWND window, bool vertical) {
    QWidget* client = clientWidget(window);
    if (!client) return nullptr;
    const Qt::Orientation orientation = vertical ? Qt::Vertical : Qt::Horizontal;
    for (QScrollBar* bar : client->findChildren<QScrollBar*>(Qt::FindDirectChildrenOnly))
        if (bar->orientation() == orientation) return bar;
    return nullptr;
}

}  // namespace

void scroll(HWND scrollBar, int code, int position) {
    actOn(qobject_cast<QScrollBar*>(clientWidget(scrollBar)), code, position);
}

void scrollWindow(HWND window, bool vertical, int code, int position) {
    QScrollBar* bar = ownScrollBar(window, vertical);
    if (bar && bar->isVisible()) actOn(bar, code, position);
}

bool shownWindowScrollBar(HWND window, bool vertical, int* position) {
    QScrollBar* bar = ownScrollBar(window, vertical);
    const bool shown = bar && !bar->isHidden();
    if (position) *position = shown ? bar->sliderPosition() : -1;
    return shown;
}

void waitForWindowsExposed() {
    const QWidgetList shown = QApplication::topLevelWidgets();
    // A window that is never exposed is left for the screenshot to show.
    for (QWidget* w : shown)
        if (w->isVisible()) (void)QTest::qWaitForWindowExposed(w);
    for (QWidget* w : shown)
        if (w->isVisible()) w->repaint();
    // The display server has drawn what it was sent once it answers.
    QGuiApplication::sync();
}

// Qt 6.4's raster engine splits a fill among the threads of the global pool.
void occupyEveryPaintingThreadAtOnce() {
    QThreadPool* pool = QThreadPool::globalInstance();
    const int count = pool->maxThreadCount();
    // Each task holds its thread until all have started, so that no task
    // runs on a thread another has left. Shared: the last ones may still be
    // leaving the gate when this returns.
    struct Gate {
        QSemaphore started, open;
    };
    auto gate = std::make_shared<Gate>();
    for (int i = 0; i < count; ++i)
        pool->start([gate] {
            gate->started.release();
            gate->open.acquire();
        });
    gate->started.acquire(count);
    gate->open.release(count);
}

void duringNextWait(std::function<void(bool timed)> check) {
    QMetaObject::invokeMethod(
        qApp,
        [check = std::move(check)] {
            const QList<QTimer*> timers = qApp->findChildren<QTimer*>();
            check(
                std::any_of(timers.begin(), timers.end(), [](QTimer* t) { return t->isActive(); }));
        },
        Qt::QueuedConnection);
}

std::vector<std::string> shownMenuTitles(HWND window, bool atRight) {
    auto* bar = qobject_cast<QMenuBar*>(menuBarOf(window));
    if (bar && atRight) bar = qobject_cast<QMenuBar*>(bar->cornerWidget(Qt::TopRightCorner));
    std::vector<std::string> titles;
    if (bar)
        for (QAction* a : bar->actions()) titles.push_back(a->text().toStdString());
    return titles;
}

std::vector<std::string> shownMenuItems(HWND window, int popup) {
    auto* bar = qobject_cast<QMenuBar*>(menuBarOf(window));
    std::vector<std::string> texts;
    if (!bar || popup < 0 || popup >= bar->actions().size()) return texts;
    if (QMenu* menu = bar->actions()[popup]->menu())
        for (QAction* a : menu->actions())
            texts.push_back(a->isSeparator() ? "" : a->text().toStdString());
    return texts;
}

std::string openMenuTitle() {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    return menu ? menu->title().toStdString() : std::string();
}

std::string shownText(HWND control) {
    QWidget* w = clientWidget(control);
    if (auto* edit = qobject_cast<QLineEdit*>(w)) return edit->text().toStdString();
    if (auto* combo = qobject_cast<QComboBox*>(w)) return combo->currentText().toStdString();
    if (auto* button = qobject_cast<QAbstractButton*>(w)) return button->text().toStdString();
    if (w && w->isWindow()) return w->windowTitle().toStdString();
    return w ? w->property("text").toString().toStdString() : std::string();
}

std::vector<std::string> shownModalButtons() {
    QWidget* modal = foreignModal();
    if (!modal) return {};
    QList<QPushButton*> buttons = modal->findChildren<QPushButton*>();
    buttons.removeIf([](QPushButton* b) { return !b->isVisible(); });
    auto place = [modal](QWidget* w) { return w->mapTo(modal, QPoint(0, 0)); };
    std::sort(buttons.begin(), buttons.end(), [&place](QWidget* a, QWidget* b) {
        QPoint pa = place(a), pb = place(b);
        return pa.y() != pb.y() ? pa.y() < pb.y() : pa.x() < pb.x();
    });
    std::vector<std::string> texts;
    for (QPushButton* b : buttons) texts.push_back(b->text().toStdString());
    return texts;
}

bool shownChecked(HWND control) {
    auto* b = qobject_cast<QAbstractButton*>(clientWidget(control));
    return b && b->isChecked();
}

int shownScrollPosition(HWND scrollBar) {
    auto* bar = qobject_cast<QScrollBar*>(clientWidget(scrollBar));
    return bar ? bar->sliderPosition() : -1;
}

std::vector<std::uint32_t> shownPixels(HWND window, int* width, int* height) {
    QWidget* w = clientWidget(window);
    QImage image = w ? w->grab().toImage().convertToFormat(QImage::Format_RGB32) : QImage();
    if (width) *width = image.width();
    if (height) *height = image.height();
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<const std::uint32_t*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) pixels.push_back(row[x] & 0xFFFFFF);
    }
    return pixels;
}

ShownMark shownMenuMark(HWND window, UINT id) {
    QAction* action = menuAction(window, id);
    if (!action || !action->isCheckable()) return ShownMark::None;
    return action->isChecked() ? ShownMark::Check : ShownMark::EmptyBox;
}

// Without CustomizeWindowHint the window manager decorates the window as it
// likes, maximise button included.
bool resizableByUser(HWND window) {
    QWidget* w = topLevelWidget(window);
    if (!w) return false;
    Qt::WindowFlags flags = w->windowFlags();
    return !(flags & Qt::CustomizeWindowHint) || (flags & Qt::WindowMaximizeButtonHint) ||
           w->minimumSize() != w->maximumSize();
}

}  // namespace native::testing
