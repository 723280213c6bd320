// Native windows, menus and controls over Qt Widgets: the entry points of the
// native side and the state they share.
#include "platform/qt/native.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QApplication>
#include <QBitmap>
#include <QComboBox>
#include <QCursor>
#include <QGroupBox>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QScrollBar>
#include <QSemaphore>
#include <QSessionManager>
#include <QStyle>
#include <QThreadPool>
#include <QTimer>
#include <QTranslator>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <map>
#include <memory>
#include <string>

#include "platform/qt/native_state.h"
#include "platform/qt/widgets.h"

namespace native {

// All state of the native side.
PixelSource pixelSource;
PixelScale pixelScale;
namespace {
// Qt is never torn down at exit: its own thread storage is gone by then.
QApplication* application = nullptr;
std::map<HWND, Entry> entries;
std::deque<NativeEvent> events;
QTimer* wakeTimer = nullptr;

// The offscreen platform of the tests has no stacking order and no pointer
// grabs; asking for them only makes it complain.
bool isOffscreen() {
    return QGuiApplication::platformName() == QLatin1String("offscreen");
}

bool isTopLevelKind(WidgetKind kind) {
    return kind == WidgetKind::TopLevel || kind == WidgetKind::Popup || kind == WidgetKind::Dialog;
}

void onFocusChanged(QWidget*, QWidget* now) {
    HWND window = windowOf(now);
    if (!window) return;
    pushEvent(eventOf(NativeEvent::Kind::FocusIn, window));
}

// Qt wants a runtime directory of the user's own: /tmp/vexolt-runtime-UID,
// made once with mode 0700 and used only while it is still ours alone.
void ensureRuntimeDirectory() {
    if (std::getenv("XDG_RUNTIME_DIR")) return;
    static std::string dir = "/tmp/vexolt-runtime-" + std::to_string(getuid());
    mkdir(dir.c_str(), 0700);
    struct stat info;
    if (lstat(dir.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == getuid() &&
        (info.st_mode & 0777) == 0700)
        setenv("XDG_RUNTIME_DIR", dir.c_str(), 0);
}

// Docks and task bars find the desktop entry, and so the icon and the name,
// by the window class (X11) or the application id (Wayland).
void showIdentity() {
    QApplication::setApplicationName(QStringLiteral("vexolw"));  // the class of WM_CLASS
    QGuiApplication::setDesktopFileName(QStringLiteral("org.vexolt.Vexolw"));
}

// Qt's own windows (the file and colour choosers, the standard buttons) speak
// the program's Japanese whatever the user's locale says. Without Qt's
// translation files they stay in English.
void speakJapanese() {
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
    auto* translator = new QTranslator(application);
    if (translator->load(QStringLiteral("qtbase_ja"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
}

bool displayAvailable() {
    return std::getenv("QT_QPA_PLATFORM") || std::getenv("DISPLAY") ||
           std::getenv("WAYLAND_DISPLAY");
}

QCursor cursorFrom(const CursorResource& c) {
    QBitmap shape(c.width, c.height);
    QBitmap mask(c.width, c.height);
    QImage shapeImage(c.width, c.height, QImage::Format_Mono);
    QImage maskImage(c.width, c.height, QImage::Format_Mono);
    shapeImage.fill(0);
    maskImage.fill(0);
    int stride = ((c.width + 15) / 16) * 2;
    auto bit = [&](const std::vector<BYTE>& m, int x, int y) {
        std::size_t i = std::size_t(y) * stride + x / 8;
        return i < m.size() && (m[i] >> (7 - x % 8)) & 1;
    };
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x) {
            bool andBit = bit(c.andMask, x, y);
            bool xorBit = bit(c.xorMask, x, y);
            // Opaque where the AND bit is clear: black for XOR 0, white for XOR 1.
            maskImage.setPixel(x, y, andBit ? 0 : 1);
            shapeImage.setPixel(x, y, (!andBit && !xorBit) ? 1 : 0);
        }
    shape = QBitmap::fromImage(shapeImage);
    mask = QBitmap::fromImage(maskImage);
    return QCursor(shape, mask, c.hotX, c.hotY);
}

// Qt's raster engine hands the parts of a large fill to the threads of the
// global pool and waits for every part. A part given to a thread that cannot
// be made (memory short) never runs, and the paint waits for ever; a thread
// that expired after 30 s idle is made again when wanted. So the pool's
// threads are all made here, while memory is there, and kept for good: no
// paint ever has to make one.
void makeEveryPaintingThread() {
    QThreadPool* pool = QThreadPool::globalInstance();
    pool->setExpiryTimeout(-1);
    const int count = pool->maxThreadCount();
    // Each task holds its thread until all are started, so that each start
    // makes a new thread. Nothing here waits on them: a thread that could
    // not be made still counts among the pool's, so the pool makes no other.
    auto gate = std::make_shared<QSemaphore>();
    for (int i = 0; i < count; ++i) pool->start([gate] { gate->acquire(); });
    gate->release(count);
}

// The scale of the primary screen, as it was at start: the program's
// coordinates are one system for all its windows.
PixelScale scaleOfScreen() {
    const qreal ratio = QGuiApplication::primaryScreen()->devicePixelRatio();
    PixelScale scale;
    scale.devicePixels = std::max(1, int(std::floor(ratio + 1e-6)));
    scale.perLogicalPixel = std::max(1.0, ratio / scale.devicePixels);
    return scale;
}

RECT programRect(QPoint topLeft, QSize size) {
    return {toProgram(topLeft.x()), toProgram(topLeft.y()), toProgram(topLeft.x() + size.width()),
            toProgram(topLeft.y() + size.height())};
}

QRect logicalRect(const RECT& r) {
    return QRect(QPoint(toLogical(r.left), toLogical(r.top)),
                 QSize(std::max(0, toLogical(r.right) - toLogical(r.left)),
                       std::max(0, toLogical(r.bottom) - toLogical(r.top))));
}

}  // namespace

int toProgram(double logical) {
    return int(std::lround(logical * pixelScale.perLogicalPixel));
}

int toLogical(int program) {
    return int(std::lround(program / pixelScale.perLogicalPixel));
}

Entry* find(HWND window) {
    auto it = entries.find(window);
    return it == entries.end() ? nullptr : &it->second;
}

QString qs(const std::string& s) {
    return QString::fromUtf8(s.data(), int(s.size()));
}

void pushEvent(NativeEvent event) {
    events.push_back(std::move(event));
}

QWidget* clientWidget(HWND window) {
    Entry* e = find(window);
    return e ? e->client : nullptr;
}

QWidget* topLevelWidget(HWND window) {
    Entry* e = find(window);
    return e ? e->frame->window() : nullptr;
}

QWidget* menuBarOf(HWND window) {
    Entry* e = find(window);
    return e ? e->menuBar : nullptr;
}

QAction* menuAction(HWND window, UINT id) {
    Entry* e = find(window);
    if (!e) return nullptr;
    auto it = e->actions.find(id);
    return it == e->actions.end() ? nullptr : it->second;
}

HWND windowOf(const QWidget* widget) {
    for (; widget; widget = widget->parentWidget())
        for (auto& [window, entry] : entries)
            if (entry.client == widget || entry.frame == widget) return window;
    return nullptr;
}

bool start() {
    if (application) return true;
    if (!displayAvailable()) return false;
    ensureRuntimeDirectory();
    static int argc = 1;
    static char name[] = "vexolw";  // the X11 instance name of WM_CLASS
    static char* argv[] = {name, nullptr};
    application = new QApplication(argc, argv);
    makeEveryPaintingThread();
    showIdentity();
    speakJapanese();
    pixelScale = scaleOfScreen();
    QApplication::setQuitOnLastWindowClosed(false);
    QFont font("IPAGothic");
    font.setPixelSize(12);
    QApplication::setFont(font);
    QObject::connect(application, &QApplication::focusChanged, application, &onFocusChanged);
    wakeTimer = new QTimer(application);
    wakeTimer->setSingleShot(true);
    return true;
}

bool running() {
    return application != nullptr;
}

void setPixelSource(PixelSource source) {
    pixelSource = std::move(source);
}

// Called once, when the window system starts.
void setSessionEndQuestion(SessionEndQuestion question) {
    QObject::connect(application, &QGuiApplication::commitDataRequest, application,
                     [question = std::move(question)](QSessionManager& manager) {
                         if (manager.allowsInteraction() && !question()) manager.cancel();
                         manager.release();
                     });
}

void create(const WidgetSetup& setup) {
    if (!application || find(setup.window)) return;
    Entry entry;
    entry.kind = setup.kind;
    switch (setup.kind) {
        case WidgetKind::TopLevel: createTopLevel(setup, entry); break;
        case WidgetKind::Popup: createPopup(setup, entry); break;
        case WidgetKind::Dialog: createDialog(setup, entry); break;
        default: createChild(setup, entry); break;
    }
    if (entry.frame) entries.emplace(setup.window, entry);
}

void destroy(HWND window) {
    Entry* e = find(window);
    if (!e) return;
    QWidget* frame = e->frame;
    // Children of this widget go with it: forget their entries first.
    for (auto it = entries.begin(); it != entries.end();) {
        if (it->first != window && frame->isAncestorOf(it->second.frame))
            it = entries.erase(it);
        else
            ++it;
    }
    entries.erase(window);
    delete frame;  // never called from inside one of the widget's own handlers
}

void setGeometry(HWND window, const RECT& r) {
    Entry* e = find(window);
    if (!e) return;
    const QRect logical = logicalRect(r);
    e->placed = r;
    if (e->kind == WidgetKind::Dialog) {
        e->frame->move(logical.topLeft());
        e->frame->setFixedSize(logical.size());
    } else if (isTopLevelKind(e->kind)) {
        e->frame->move(logical.topLeft());
        e->frame->resize(logical.size());
    } else if (auto* child = dynamic_cast<ClientWidget*>(e->frame)) {
        child->place(r);
    } else {
        e->frame->setGeometry(logical);
    }
}

RECT screenRect(HWND window) {
    Entry* e = find(window);
    if (!e) return {0, 0, 0, 0};
    QWidget* w = e->frame;
    if (w->isWindow()) return programRect(w->pos(), w->size());
    // A child keeps the size it was given, which Qt's pixels may not hold.
    auto* c = dynamic_cast<ClientWidget*>(w);
    const QPoint corner = w->mapToGlobal(QPoint(0, 0));
    const POINT origin =
        c ? c->windowOrigin() : POINT{toProgram(corner.x()), toProgram(corner.y())};
    const RECT& r = e->placed;
    return {origin.x, origin.y, origin.x + std::max(0, int(r.right - r.left)),
            origin.y + std::max(0, int(r.bottom - r.top))};
}

POINT clientOrigin(HWND window) {
    Entry* e = find(window);
    if (!e) return {0, 0};
    // Through the widget's own mapping: a top-level widget's pos() is that of
    // its frame, which window decorations put elsewhere than its contents.
    if (auto* c = dynamic_cast<ClientWidget*>(e->client)) return c->clientOrigin();
    QPoint origin = e->client->mapToGlobal(QPoint(0, 0));
    return {toProgram(origin.x()), toProgram(origin.y())};
}

int menuBarHeight(HWND window) {
    Entry* e = find(window);
    auto* frame = e ? dynamic_cast<FrameWidget*>(e->frame) : nullptr;
    return frame ? toProgram(frame->menuHeight()) : 0;
}

int screenDotsPerInch() {
    return int(std::lround(96 * pixelScale.perLogicalPixel));
}

void setVisible(HWND window, bool visible) {
    Entry* e = find(window);
    if (!e) return;
    e->frame->setVisible(visible);
    if (visible && e->frame->isWindow()) {
        if (!isOffscreen()) e->frame->raise();
        e->frame->activateWindow();
    }
}

void showFullScreen(HWND window) {
    Entry* e = find(window);
    if (!e) return;
    if (auto* client = dynamic_cast<ClientWidget*>(e->client)) client->dropBorder();
    QRect screen = QGuiApplication::primaryScreen()->geometry();
    e->frame->setGeometry(screen);
    // A window manager keeps its panels over an ordinary window of screen size.
    if (isOffscreen())
        e->frame->show();
    else
        e->frame->showFullScreen();
    if (!isOffscreen()) e->frame->raise();
    e->frame->activateWindow();
    e->client->setFocus();
}

void setText(HWND window, const std::string& text) {
    Entry* e = find(window);
    if (!e) return;
    QWidget* w = e->client;
    if (isTopLevelKind(e->kind)) {
        e->frame->setWindowTitle(qs(text));
        // A title that tells of progress must reach the screen while the
        // program computes without asking for messages.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    } else if (auto* b = dynamic_cast<QAbstractButton*>(w))
        b->setText(qs(text));
    else if (auto* g = dynamic_cast<QGroupBox*>(w))
        g->setTitle(labelText(text));
    else if (auto* l = dynamic_cast<QLabel*>(w))
        l->setText(labelText(text));
    else if (auto* edit = dynamic_cast<QLineEdit*>(w)) {
        if (edit->text() != qs(text)) edit->setText(qs(text));
    } else if (auto* combo = dynamic_cast<QComboBox*>(w)) {
        if (combo->isEditable()) combo->setEditText(qs(text));
    }
}

void setFocus(HWND window) {
    Entry* e = find(window);
    if (!e) return;
    if (auto* combo = dynamic_cast<QComboBox*>(e->client); combo && combo->isEditable())
        combo->lineEdit()->setFocus(Qt::OtherFocusReason);
    else
        e->client->setFocus(Qt::OtherFocusReason);
}

void raise(HWND window) {
    if (Entry* e = find(window)) {
        if (!isOffscreen()) e->frame->raise();
        e->frame->activateWindow();
    }
}

void repaint(HWND window, const RECT* part) {
    Entry* e = find(window);
    if (!e) return;
    auto* client = dynamic_cast<ClientWidget*>(e->client);
    if (!part || !client) return e->client->update();
    const QPointF from = client->widgetPoint({part->left, part->top});
    const QPointF to = client->widgetPoint({part->right, part->bottom});
    // Off whole device pixels, the picture's corner is rounded to one: a Qt
    // pixel more each way holds what that moves.
    const qreal ratio = client->devicePixelRatioF();
    const bool whole = from == QPointF(from.toPoint()) && to == QPointF(to.toPoint()) &&
                       ratio == std::floor(ratio);
    const int more = whole ? 0 : 1;
    client->update(
        QRect(QPoint(int(std::floor(from.x())) - more, int(std::floor(from.y())) - more),
              QPoint(int(std::ceil(to.x())) - 1 + more, int(std::ceil(to.y())) - 1 + more)));
}

namespace {
// A menu item shows a check mark while it is checked and nothing otherwise:
// a checkable Qt action would show an empty box beside every other item.
void showCheck(QAction* action, bool checked) {
    action->setCheckable(checked);
    action->setChecked(checked);
}
}  // namespace

void setMenu(HWND window, const std::vector<MenuPopupSetup>& popups) {
    Entry* e = find(window);
    auto* frame = e ? dynamic_cast<FrameWidget*>(e->frame) : nullptr;
    if (!frame) return;
    delete e->menuBar;
    e->actions.clear();
    auto* bar = new QMenuBar(frame);
    bar->setNativeMenuBar(false);
    QMenuBar* right = nullptr;
    for (const MenuPopupSetup& popup : popups) {
        QMenuBar* target = bar;
        if (popup.atRight) {
            if (!right) right = new QMenuBar(bar);
            right->setNativeMenuBar(false);
            target = right;
        }
        QMenu* menu = target->addMenu(qs(popup.title));
        for (const MenuItemSetup& item : popup.items) {
            if (item.separator) {
                menu->addSeparator();
                continue;
            }
            QAction* action = menu->addAction(qs(item.text));
            showCheck(action, item.checked);
            action->setEnabled(item.enabled);
            UINT id = item.id;
            QObject::connect(action, &QAction::triggered, action, [window, id, action] {
                // A click unchecks a checked item; its checks are the program's.
                showCheck(action, action->isCheckable());
                NativeEvent ev = eventOf(NativeEvent::Kind::MenuCommand, window);
                ev.id = id;
                pushEvent(ev);
            });
            e->actions[id] = action;
        }
    }
    if (right) bar->setCornerWidget(right, Qt::TopRightCorner);
    e->menuBar = bar;
    bar->show();
    frame->setParts(bar, e->client);
}

void setMenuItemState(HWND window, UINT id, bool checked, bool enabled) {
    QAction* action = menuAction(window, id);
    if (!action) return;
    showCheck(action, checked);
    action->setEnabled(enabled);
}

bool triggerMenuItem(HWND window, UINT id) {
    QAction* action = menuAction(window, id);
    if (!action || !action->isEnabled()) return false;
    action->trigger();
    return true;
}

void setChecked(HWND button, bool checked) {
    Entry* e = find(button);
    if (auto* b = e ? dynamic_cast<QAbstractButton*>(e->client) : nullptr) {
        b->setCheckable(true);
        b->setChecked(checked);
    }
}

void setComboItems(HWND combo, const std::vector<std::string>& items, int selection) {
    Entry* e = find(combo);
    auto* c = e ? dynamic_cast<QComboBox*>(e->client) : nullptr;
    if (!c) return;
    QString edit = c->isEditable() ? c->currentText() : QString();
    c->clear();
    for (const std::string& item : items) c->addItem(qs(item));
    c->setCurrentIndex(selection);
    if (c->isEditable() && selection < 0) c->setEditText(edit);
}

void setComboSelection(HWND combo, int selection) {
    Entry* e = find(combo);
    if (auto* c = e ? dynamic_cast<QComboBox*>(e->client) : nullptr) c->setCurrentIndex(selection);
}

void setScrollBar(HWND scrollBar, int minimum, int maximum, int position) {
    Entry* e = find(scrollBar);
    auto* bar = e ? dynamic_cast<QScrollBar*>(e->client) : nullptr;
    if (!bar) return;
    e->scrollPosition = position;
    QSignalBlocker block(bar);
    bar->setRange(minimum, std::max(minimum, maximum));
    bar->setPageStep(std::max(1, (maximum - minimum) / 10));
    if (!bar->isSliderDown()) bar->setSliderPosition(position);
}

void setWindowScrollBar(HWND window, const WindowScrollBar& bar) {
    Entry* e = find(window);
    auto* client = e ? dynamic_cast<ClientWidget*>(e->client) : nullptr;
    if (!client) return;
    e->barPositions[bar.vertical ? 1 : 0] = bar.position;
    client->setScrollBar(bar);
}

int scrollBarExtent() {
    return application ? application->style()->pixelMetric(QStyle::PM_ScrollBarExtent) : 16;
}

void setIcon(HWND window, const IconResource& icon) {
    Entry* e = find(window);
    if (!e || icon.pixels.size() < std::size_t(icon.width) * icon.height) return;
    QImage image(reinterpret_cast<const uchar*>(icon.pixels.data()), icon.width, icon.height,
                 icon.width * 4, QImage::Format_ARGB32);
    QPixmap pixmap = QPixmap::fromImage(image.copy());
    if (isTopLevelKind(e->kind))
        e->frame->setWindowIcon(QIcon(pixmap));
    else if (auto* label = dynamic_cast<QLabel*>(e->client))
        label->setPixmap(pixmap);
}

void setClassCursor(HWND window, const CursorResource* cursor) {
    Entry* e = find(window);
    if (!e) return;
    if (cursor)
        e->client->setCursor(cursorFrom(*cursor));
    else
        e->client->unsetCursor();
}

void setOverrideCursor(CursorShape shape) {
    while (QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
    if (shape == CursorShape::Wait) QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    if (shape == CursorShape::Hidden) QGuiApplication::setOverrideCursor(QCursor(Qt::BlankCursor));
}

void setMouseGrab(HWND window, bool grab) {
    Entry* e = find(window);
    if (!e || isOffscreen()) return;
    if (grab)
        e->client->grabMouse();
    else
        e->client->releaseMouse();
}

void acceptFileDrops(HWND window, bool accept) {
    Entry* e = find(window);
    if (!e) return;
    static auto* target = new FileDropTarget;  // lives as long as Qt, which is never torn down
    e->frame->installEventFilter(target);      // once: installing it again only moves it first
    e->frame->setAcceptDrops(accept);
}

RECT screenSize() {
    if (!application) return {0, 0, 0, 0};
    QRect r = QGuiApplication::primaryScreen()->geometry();
    return {0, 0, toProgram(r.width()), toProgram(r.height())};
}

std::vector<NativeEvent> takeEvents() {
    std::vector<NativeEvent> out(events.begin(), events.end());
    events.clear();
    return out;
}

void processEvents(int waitMs) {
    if (!application) return;
    if (waitMs != 0 && events.empty()) {
        if (waitMs > 0) wakeTimer->start(waitMs);
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        wakeTimer->stop();
    }
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace native
