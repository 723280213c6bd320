// The widgets behind our windows and controls, and the events they report.
#include "platform/qt/widgets.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDropEvent>
#include <QImage>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPainter>
#include <QUrl>
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/qt/native_state.h"

namespace native {
namespace {

// Virtual keys of the Qt keys the program can see.
int virtualKeyOf(int key) {
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9))
        return key;
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12) return VK_F1 + (key - Qt::Key_F1);
    switch (key) {
        case Qt::Key_Backspace: return VK_BACK;
        case Qt::Key_Tab: return VK_TAB;
        case Qt::Key_Return:
        case Qt::Key_Enter: return VK_RETURN;
        case Qt::Key_Shift: return VK_SHIFT;
        case Qt::Key_Control: return VK_CONTROL;
        case Qt::Key_Alt: return VK_MENU;
        case Qt::Key_Escape: return VK_ESCAPE;
        case Qt::Key_Space: return VK_SPACE;
        case Qt::Key_PageUp: return VK_PRIOR;
        case Qt::Key_PageDown: return VK_NEXT;
        case Qt::Key_End: return VK_END;
        case Qt::Key_Home: return VK_HOME;
        case Qt::Key_Left: return VK_LEFT;
        case Qt::Key_Up: return VK_UP;
        case Qt::Key_Right: return VK_RIGHT;
        case Qt::Key_Down: return VK_DOWN;
        case Qt::Key_Insert: return VK_INSERT;
        case Qt::Key_Delete: return VK_DELETE;
        default: return 0;
    }
}

WPARAM mouseButtonsOf(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
    WPARAM flags = 0;
    if (buttons & Qt::LeftButton) flags |= MK_LBUTTON;
    if (buttons & Qt::RightButton) flags |= MK_RBUTTON;
    if (buttons & Qt::MiddleButton) flags |= MK_MBUTTON;
    if (modifiers & Qt::ShiftModifier) flags |= MK_SHIFT;
    if (modifiers & Qt::ControlModifier) flags |= MK_CONTROL;
    return flags;
}

int buttonNumber(Qt::MouseButton button) {
    switch (button) {
        case Qt::LeftButton: return 1;
        case Qt::RightButton: return 2;
        case Qt::MiddleButton: return 3;
        default: return 0;
    }
}

NativeEvent keyEvent(HWND window, const QKeyEvent* e, bool press) {
    NativeEvent ev = eventOf(NativeEvent::Kind::Key, window);
    ev.press = press;
    ev.autoRepeat = e->isAutoRepeat();
    ev.virtualKey = virtualKeyOf(e->key());
    ev.text = e->text().toStdString();
    ev.shift = e->modifiers() & Qt::ShiftModifier;
    ev.control = e->modifiers() & Qt::ControlModifier;
    ev.alt = e->modifiers() & Qt::AltModifier;
    return ev;
}

// The local files among what is dragged: other URLs and data are no files.
std::vector<std::string> localFiles(const QMimeData* data) {
    std::vector<std::string> files;
    if (!data) return files;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile()) files.push_back(url.toLocalFile().toStdString());
    return files;
}

// Only a copy is taken: accepting a move would let the program that offers
// the files delete them. Nothing is dropped behind a dialog or chooser that
// waits for an answer.
bool takesDrop(const QDropEvent* e, const QWidget* target) {
    const QWidget* modal = QApplication::activeModalWidget();
    return (!modal || modal == target->window()) && (e->possibleActions() & Qt::CopyAction) &&
           !localFiles(e->mimeData()).empty();
}

// From here on the painter counts in program pixels from corner (in the
// widget's coordinates): each is a square of whole device pixels, the first
// begins on a device pixel.
void paintInProgramPixels(QPainter& painter, QPointF corner) {
    const QTransform device = painter.deviceTransform();
    const QPointF start = device.map(corner);
    const qreal size = pixelScale.devicePixels;
    const QTransform wanted(size, 0, 0, size, std::round(start.x()), std::round(start.y()));
    painter.setWorldTransform(wanted * device.inverted());
}

// The 32-bit image that the painter draws into, when the program's pixels
// can be written to it directly: Qt paints a widget into the backing store's
// image (or a grab's), and its system clip is the part of it the paint owns.
QImage* writableImage(QPainter& painter) {
    QPaintEngine* engine = painter.paintEngine();
    QPaintDevice* device = engine ? engine->paintDevice() : nullptr;
    if (!device || device->devType() != QInternal::Image || engine->systemClip().isEmpty())
        return nullptr;
    auto* image = static_cast<QImage*>(device);
    const QImage::Format format = image->format();
    const bool rgb32 = format == QImage::Format_RGB32 || format == QImage::Format_ARGB32 ||
                       format == QImage::Format_ARGB32_Premultiplied;
    return rgb32 && image->isDetached() ? image : nullptr;
}

// The device pixels of part (within the picture) into image, from the
// pixels whose corner is at device point origin, each scale x scale device
// pixels. At a scale above 1 each program row is written into programRow
// and spread from there.
void writeDevicePixels(const Pixels& pixels, QPoint origin, int scale, const QRect& part,
                       QImage& image, std::vector<std::uint32_t>& programRow) {
    const auto line = [&image](int y) {
        return reinterpret_cast<std::uint32_t*>(image.scanLine(y));
    };
    const int x0 = part.left(), x1 = part.right() + 1;
    if (scale == 1) {
        const QPoint from = part.topLeft() - origin;
        return pixels.writeRows(from.y(), from.y() + part.height(), from.x(),
                                from.x() + part.width(), line(part.top()) + x0,
                                image.bytesPerLine() / 4);
    }
    const int first = (x0 - origin.x()) / scale, beyond = (x1 - 1 - origin.x()) / scale + 1;
    programRow.resize(std::size_t(beyond - first));
    for (int y = part.top(); y <= part.bottom(); ++y) {
        const int row = (y - origin.y()) / scale;
        pixels.writeRows(row, row + 1, first, beyond, programRow.data(), 0);
        std::uint32_t* out = line(y);
        for (int x = x0; x < x1; ++x)
            out[x] = programRow[std::size_t((x - origin.x()) / scale - first)];
    }
}

// The pixels at program point at, and white around them over the rest of the
// widget when whiteAround is set. A step of a palette animation repaints the
// part drawn through the palette, so the shown colours go straight into the
// painter's image, one pass over the part being painted; other devices get
// an image.
void showPixels(QPainter& painter, const Pixels& pixels, QPoint at, bool whiteAround) {
    QImage* image = writableImage(painter);
    if (!image) {
        QImage shown(pixels.width, pixels.height, QImage::Format_RGB32);
        // Drawn from at once: written in plain stores.
        for (int y = 0; y < pixels.height; ++y)
            pixels.writeRows(y, y + 1, 0, pixels.width,
                             reinterpret_cast<std::uint32_t*>(shown.scanLine(y)), 0);
        if (whiteAround) {
            const QTransform program = painter.worldTransform();
            painter.resetTransform();
            painter.fillRect(painter.window(), Qt::white);
            painter.setWorldTransform(program);
        }
        painter.drawImage(at, shown);
        return;
    }
    const int scale = pixelScale.devicePixels;
    const QPoint origin = painter.deviceTransform().map(QPointF(at)).toPoint();
    const QRect picture(origin, QSize(pixels.width * scale, pixels.height * scale));
    const QRegion paintable = painter.paintEngine()->systemClip() & image->rect();
    std::vector<std::uint32_t> programRow;
    for (const QRect& r : paintable) {
        const QRect shown = r & picture;
        if (!shown.isEmpty()) writeDevicePixels(pixels, origin, scale, shown, *image, programRow);
        if (!whiteAround) continue;
        for (const QRect& white : QRegion(r) - shown)
            for (int y = white.top(); y <= white.bottom(); ++y) {
                auto* line = reinterpret_cast<std::uint32_t*>(image->scanLine(y));
                std::fill(line + white.left(), line + white.right() + 1, 0xFFFFFFFFu);
            }
    }
}

// A one-pixel black line inside the edge of a box of size at the origin.
void drawFrame(QPainter& painter, QSize size) {
    const int w = size.width(), h = size.height();
    painter.fillRect(0, 0, w, 1, Qt::black);
    painter.fillRect(0, h - 1, w, 1, Qt::black);
    painter.fillRect(0, 0, 1, h, Qt::black);
    painter.fillRect(w - 1, 0, 1, h, Qt::black);
}

}  // namespace

NativeEvent eventOf(NativeEvent::Kind kind, HWND window) {
    NativeEvent ev;
    ev.kind = kind;
    ev.window = window;
    return ev;
}

ClientWidget::ClientWidget(HWND window, bool border, QWidget* parent)
    : QWidget(parent), window_(window), border_(border ? 1 : 0) {
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_InputMethodEnabled, false);
}

void ClientWidget::place(const RECT& r) {
    // The rectangle counts from the parent widget's corner, as a child
    // widget's position does, not from inside the parent's border.
    auto* parent = dynamic_cast<const ClientWidget*>(parentWidget());
    const QPointF parentCorner = parent ? parent->corner_ : QPointF();
    const double scale = pixelScale.perLogicalPixel;
    const QPointF from = parentCorner + QPointF(r.left, r.top) / scale;
    const QPointF to = parentCorner + QPointF(r.right, r.bottom) / scale;
    const QPoint first(int(std::floor(from.x())), int(std::floor(from.y())));
    const QPoint beyond(int(std::ceil(to.x())), int(std::ceil(to.y())));
    corner_ = from - QPointF(first);
    placedSize_ = QSize(std::max(0, int(r.right - r.left)), std::max(0, int(r.bottom - r.top)));
    setGeometry(QRect(
        first, QSize(std::max(0, beyond.x() - first.x()), std::max(0, beyond.y() - first.y()))));
}

QSize ClientWidget::windowSize() const {
    return placedSize_ ? *placedSize_ : QSize(toProgram(width()), toProgram(height()));
}

QPointF ClientWidget::clientCorner() const {
    return corner_ + QPointF(border_, border_) / pixelScale.perLogicalPixel;
}

POINT ClientWidget::screenPoint(QPointF widgetPoint) const {
    const QPointF p = mapToGlobal(widgetPoint) * pixelScale.perLogicalPixel;
    return {LONG(std::lround(p.x())), LONG(std::lround(p.y()))};
}

QPointF ClientWidget::widgetPoint(POINT client) const {
    return clientCorner() + QPointF(client.x, client.y) / pixelScale.perLogicalPixel;
}

QPoint ClientWidget::clientPoint(QPointF widgetPoint) const {
    const QPointF p = (widgetPoint - clientCorner()) * pixelScale.perLogicalPixel;
    return {int(std::floor(p.x())), int(std::floor(p.y()))};
}

void ClientWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const Pixels pixels = pixelSource ? pixelSource(window_) : Pixels{};
    // What the window leaves of the widget's whole Qt pixels stays white.
    if (!pixels.writeRows) painter.fillRect(rect(), Qt::white);
    paintInProgramPixels(painter, corner_);
    if (pixels.writeRows) showPixels(painter, pixels, QPoint(border_, border_), true);
    if (border_) drawFrame(painter, windowSize());
}

NativeEvent ClientWidget::mouseEvent(NativeEvent::Kind kind, const QMouseEvent* e) const {
    NativeEvent ev = eventOf(kind, window_);
    const POINT origin = clientOrigin();
    const QPoint at = clientPoint(e->position());
    ev.screen = {origin.x + at.x(), origin.y + at.y()};
    ev.button = buttonNumber(e->button());
    ev.buttons = mouseButtonsOf(e->buttons(), e->modifiers());
    return ev;
}

void ClientWidget::mousePressEvent(QMouseEvent* e) {
    NativeEvent ev = mouseEvent(NativeEvent::Kind::MouseButton, e);
    ev.press = true;
    pushEvent(ev);
}

void ClientWidget::mouseDoubleClickEvent(QMouseEvent* e) {
    NativeEvent ev = mouseEvent(NativeEvent::Kind::MouseButton, e);
    ev.press = true;
    ev.doubleClick = true;
    pushEvent(ev);
}

void ClientWidget::mouseReleaseEvent(QMouseEvent* e) {
    pushEvent(mouseEvent(NativeEvent::Kind::MouseButton, e));
}

void ClientWidget::mouseMoveEvent(QMouseEvent* e) {
    pushEvent(mouseEvent(NativeEvent::Kind::MouseMove, e));
}

void ClientWidget::keyPressEvent(QKeyEvent* e) {
    pushEvent(keyEvent(window_, e, true));
}

void ClientWidget::keyReleaseEvent(QKeyEvent* e) {
    pushEvent(keyEvent(window_, e, false));
}

void ClientWidget::focusInEvent(QFocusEvent*) {
    pushEvent(eventOf(NativeEvent::Kind::FocusIn, window_));
}

void ClientWidget::resizeEvent(QResizeEvent*) {
    layoutScrollBars();
    NativeEvent ev = eventOf(NativeEvent::Kind::Resized, window_);
    const QSize size = windowSize();
    const int extent = toProgram(scrollBarExtent());
    ev.width = std::max(0, size.width() - 2 * border_ - (shown(1) ? extent : 0));
    ev.height = std::max(0, size.height() - 2 * border_ - (shown(0) ? extent : 0));
    pushEvent(ev);
}

void ClientWidget::setScrollBar(const WindowScrollBar& bar) {
    const int which = bar.vertical ? 1 : 0;
    if (!bars_[which]) bars_[which] = makeWindowScrollBar(window_, bar.vertical, this);
    QScrollBar* b = bars_[which];
    const QSignalBlocker block(b);  // the program's own settings are no scroll action
    const bool wasShown = shown(which);
    b->setRange(bar.minimum, bar.maximum);
    b->setPageStep(std::max(1, bar.page));
    if (!b->isSliderDown()) b->setSliderPosition(bar.position);
    b->setVisible(bar.shown);
    // The window half narrowed the client area itself as it showed the bar.
    if (wasShown != bar.shown) layoutScrollBars();
}

// In Qt's pixels, inside the border (which is counted in program pixels).
void ClientWidget::layoutScrollBars() {
    const int extent = scrollBarExtent(), border = toLogical(border_);
    const int right = width() - border, bottom = height() - border;
    const int innerWidth = right - border - (shown(1) ? extent : 0);
    const int innerHeight = bottom - border - (shown(0) ? extent : 0);
    if (bars_[0]) bars_[0]->setGeometry(border, bottom - extent, std::max(0, innerWidth), extent);
    if (bars_[1]) bars_[1]->setGeometry(right - extent, border, extent, std::max(0, innerHeight));
}

void ClientWidget::closeEvent(QCloseEvent* e) {
    e->ignore();
    pushEvent(eventOf(NativeEvent::Kind::CloseRequested, window_));
}

QPointF topLevelPoint(HWND window, POINT client) {
    QWidget* w = clientWidget(window);
    if (!w) return {};
    auto* c = dynamic_cast<const ClientWidget*>(w);
    const QPointF at =
        c ? c->widgetPoint(client) : QPointF(toLogical(client.x), toLogical(client.y));
    return w->mapTo(w->window(), at);
}

void FrameWidget::setParts(QMenuBar* menuBar, QWidget* client) {
    menuBar_ = menuBar;
    client_ = client;
    layoutParts();
}

int FrameWidget::menuHeight() const {
    return menuBar_ && !menuBar_->isHidden() ? menuBar_->sizeHint().height() : 0;
}

void FrameWidget::layoutParts() {
    int top = menuHeight();
    if (menuBar_) menuBar_->setGeometry(0, 0, width(), top);
    if (client_) client_->setGeometry(0, top, width(), std::max(0, height() - top));
}

void FrameWidget::resizeEvent(QResizeEvent*) {
    layoutParts();
}

void FrameWidget::moveEvent(QMoveEvent*) {
    pushEvent(eventOf(NativeEvent::Kind::Moved, window_));
}

void FrameWidget::closeEvent(QCloseEvent* e) {
    e->ignore();
    pushEvent(eventOf(NativeEvent::Kind::CloseRequested, window_));
}

// A title with a close box only: the template fixes the size.
DialogWidget::DialogWidget(HWND window, QWidget* owner)
    : QWidget(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      window_(window) {}

void DialogWidget::keyPressEvent(QKeyEvent* e) {
    pushEvent(keyEvent(window_, e, true));
}

void DialogWidget::closeEvent(QCloseEvent* e) {
    e->ignore();
    pushEvent(eventOf(NativeEvent::Kind::CloseRequested, window_));
}

void DialogWidget::moveEvent(QMoveEvent*) {
    pushEvent(eventOf(NativeEvent::Kind::Moved, window_));
}

void StaticWidget::paintEvent(QPaintEvent* e) {
    Pixels pixels = pixelSource ? pixelSource(window_) : Pixels{};
    if (!pixels.writeRows) return QLabel::paintEvent(e);
    QPainter painter(this);
    paintInProgramPixels(painter, QPointF());
    showPixels(painter, pixels, QPoint(), false);
}

bool FileDropTarget::eventFilter(QObject* watched, QEvent* event) {
    QEvent::Type type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop) return false;
    auto* drop = static_cast<QDropEvent*>(event);  // the base of the drag events
    auto* target = qobject_cast<QWidget*>(watched);
    if (!target || !takesDrop(drop, target)) {
        drop->ignore();
        return true;
    }
    drop->setDropAction(Qt::CopyAction);
    drop->accept();
    if (type == QEvent::Drop) {
        NativeEvent ev = eventOf(NativeEvent::Kind::FilesDropped, windowOf(target));
        ev.files = localFiles(drop->mimeData());
        pushEvent(ev);
    }
    return true;
}

void ScrollBarWidget::keyPressEvent(QKeyEvent* e) {
    SliderAction action = actionOfKey(e->key());
    if (action == SliderNoAction) return QScrollBar::keyPressEvent(e);
    triggerAction(action);
}

QAbstractSlider::SliderAction ScrollBarWidget::actionOfKey(int key) {
    switch (key) {
        case Qt::Key_Left:
        case Qt::Key_Up: return SliderSingleStepSub;
        case Qt::Key_Right:
        case Qt::Key_Down: return SliderSingleStepAdd;
        case Qt::Key_PageUp: return SliderPageStepSub;
        case Qt::Key_PageDown: return SliderPageStepAdd;
        case Qt::Key_Home: return SliderToMinimum;
        case Qt::Key_End: return SliderToMaximum;
        default: return SliderNoAction;
    }
}

}  // namespace native
