// Native windows, menus and controls over Qt Widgets.
#include "platform/qt/native.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QBitmap>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QFrame>
#include <QGroupBox>
#include <QIcon>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <cstdlib>
#include <deque>
#include <map>
#include <string>

#include "platform/qt/widgets.h"

namespace native {
namespace {

// All state of the native side.
struct Entry {
    WidgetKind kind;
    QWidget* frame = nullptr;   // the outermost widget (deleted with destroy)
    QWidget* client = nullptr;  // where the client area is shown
    QMenuBar* menuBar = nullptr;
    std::map<UINT, QAction*> actions;
    int scrollPosition = 0;  // the position the program set; the thumb returns to it
};
// Qt is never torn down at exit: its own thread storage is gone by then.
QApplication* application = nullptr;
std::map<HWND, Entry> entries;
std::deque<NativeEvent> events;
PixelSource pixelSource;
QTimer* wakeTimer = nullptr;

Entry* find(HWND window) {
    auto it = entries.find(window);
    return it == entries.end() ? nullptr : &it->second;
}

QString qs(const std::string& s) {
    return QString::fromUtf8(s.data(), int(s.size()));
}

// The offscreen platform of the tests has no stacking order and no pointer
// grabs; asking for them only makes it complain.
bool isOffscreen() {
    return QGuiApplication::platformName() == QLatin1String("offscreen");
}

bool isTopLevelKind(WidgetKind kind) {
    return kind == WidgetKind::TopLevel || kind == WidgetKind::Popup || kind == WidgetKind::Dialog;
}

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

// An event of a kind about a window; the other fields are filled by the caller.
NativeEvent eventOf(NativeEvent::Kind kind, HWND window) {
    NativeEvent ev;
    ev.kind = kind;
    ev.window = window;
    return ev;
}

NativeEvent mouseEvent(HWND window, NativeEvent::Kind kind, const QMouseEvent* e) {
    NativeEvent ev = eventOf(kind, window);
    QPoint global = e->globalPosition().toPoint();
    ev.screen = {global.x(), global.y()};
    ev.button = buttonNumber(e->button());
    ev.buttons = mouseButtonsOf(e->buttons(), e->modifiers());
    return ev;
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

// The client area of one of our windows: shows its pixels inside an optional
// border and reports mouse, key, size and focus.
class ClientWidget : public QWidget {
  public:
    ClientWidget(HWND window, bool border, QWidget* parent)
        : QWidget(parent), window_(window), border_(border ? 1 : 0) {
        setMouseTracking(true);
        setAttribute(Qt::WA_OpaquePaintEvent);
        setAttribute(Qt::WA_InputMethodEnabled, false);
    }
    int border() const { return border_; }
    // A window over the whole screen has its border outside the screen.
    void dropBorder() { border_ = 0; }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        Pixels pixels = pixelSource ? pixelSource(window_) : Pixels{};
        QRect inner = rect().adjusted(border_, border_, -border_, -border_);
        painter.fillRect(inner, Qt::white);
        if (pixels.data) {
            QImage image(reinterpret_cast<const uchar*>(pixels.data), pixels.width, pixels.height,
                         pixels.width * 4, QImage::Format_RGB32);
            painter.drawImage(QPoint(border_, border_), image);
        }
        if (border_) {
            painter.setPen(Qt::black);
            painter.drawRect(rect().adjusted(0, 0, -1, -1));
        }
    }
    void mousePressEvent(QMouseEvent* e) override {
        NativeEvent ev = mouseEvent(window_, NativeEvent::Kind::MouseButton, e);
        ev.press = true;
        pushEvent(ev);
    }
    void mouseDoubleClickEvent(QMouseEvent* e) override {
        NativeEvent ev = mouseEvent(window_, NativeEvent::Kind::MouseButton, e);
        ev.press = true;
        ev.doubleClick = true;
        pushEvent(ev);
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        pushEvent(mouseEvent(window_, NativeEvent::Kind::MouseButton, e));
    }
    void mouseMoveEvent(QMouseEvent* e) override {
        pushEvent(mouseEvent(window_, NativeEvent::Kind::MouseMove, e));
    }
    void keyPressEvent(QKeyEvent* e) override { pushEvent(keyEvent(window_, e, true)); }
    void keyReleaseEvent(QKeyEvent* e) override { pushEvent(keyEvent(window_, e, false)); }
    void focusInEvent(QFocusEvent*) override {
        pushEvent(eventOf(NativeEvent::Kind::FocusIn, window_));
    }
    void resizeEvent(QResizeEvent*) override {
        NativeEvent ev = eventOf(NativeEvent::Kind::Resized, window_);
        ev.width = std::max(0, width() - 2 * border_);
        ev.height = std::max(0, height() - 2 * border_);
        pushEvent(ev);
    }
    void closeEvent(QCloseEvent* e) override {
        e->ignore();
        pushEvent(eventOf(NativeEvent::Kind::CloseRequested, window_));
    }
    // Tab belongs to the program in our own windows.
    bool focusNextPrevChild(bool) override { return false; }

  private:
    HWND window_;
    int border_;
};

// A top-level window: the menu bar above the client area.
class FrameWidget : public QWidget {
  public:
    explicit FrameWidget(HWND window) : window_(window) {}
    void setParts(QMenuBar* menuBar, QWidget* client) {
        menuBar_ = menuBar;
        client_ = client;
        layoutParts();
    }
    int menuHeight() const {
        return menuBar_ && !menuBar_->isHidden() ? menuBar_->sizeHint().height() : 0;
    }
    void layoutParts() {
        int top = menuHeight();
        if (menuBar_) menuBar_->setGeometry(0, 0, width(), top);
        if (client_) client_->setGeometry(0, top, width(), std::max(0, height() - top));
    }

  protected:
    void resizeEvent(QResizeEvent*) override { layoutParts(); }
    void moveEvent(QMoveEvent*) override { pushEvent(eventOf(NativeEvent::Kind::Moved, window_)); }
    void closeEvent(QCloseEvent* e) override {
        e->ignore();
        pushEvent(eventOf(NativeEvent::Kind::CloseRequested, window_));
    }

  private:
    HWND window_;
    QMenuBar* menuBar_ = nullptr;
    QWidget* client_ = nullptr;
};

// A dialog: controls at fixed places; Enter and Escape reach the program as
// keys of the dialog when no control takes them.
class DialogWidget : public QWidget {
  public:
    // A title with a close box only: the template fixes the size.
    explicit DialogWidget(HWND window, QWidget* owner)
        : QWidget(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                             Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
          window_(window) {}

  protected:
    void keyPressEvent(QKeyEvent* e) override { pushEvent(keyEvent(window_, e, true)); }
    void closeEvent(QCloseEvent* e) override {
        e->ignore();
        pushEvent(eventOf(NativeEvent::Kind::CloseRequested, window_));
    }
    void moveEvent(QMoveEvent*) override { pushEvent(eventOf(NativeEvent::Kind::Moved, window_)); }

  private:
    HWND window_;
};

// A static control: its text, or the pixels the program drew into it.
class StaticWidget : public QLabel {
  public:
    StaticWidget(HWND window, QWidget* parent) : QLabel(parent), window_(window) {}

  protected:
    void paintEvent(QPaintEvent* e) override {
        Pixels pixels = pixelSource ? pixelSource(window_) : Pixels{};
        if (!pixels.data) return QLabel::paintEvent(e);
        QPainter painter(this);
        QImage image(reinterpret_cast<const uchar*>(pixels.data), pixels.width, pixels.height,
                     pixels.width * 4, QImage::Format_RGB32);
        painter.drawImage(QPoint(0, 0), image);
    }

  private:
    HWND window_;
};

QWidget* ownerWidget(HWND owner) {
    Entry* e = find(owner);
    return e ? e->frame->window() : nullptr;
}

QWidget* parentClient(HWND parent) {
    Entry* e = find(parent);
    return e ? e->client : nullptr;
}

void pushSimple(NativeEvent::Kind kind, HWND window, int code = 0, int value = 0,
                std::string text = {}) {
    NativeEvent ev = eventOf(kind, window);
    ev.code = code;
    ev.value = value;
    ev.text = std::move(text);
    pushEvent(ev);
}

// Labels show no mnemonic: each "&" mark is dropped, "&&" is one "&".
QString labelText(const std::string& text) {
    QString s = qs(text);
    QString out;
    for (int i = 0; i < s.size(); ++i) {
        if (s[i] == '&' && i + 1 < s.size()) ++i;
        out += s[i];
    }
    return out;
}

Qt::Alignment qtAlignment(Alignment a) {
    switch (a) {
        case Alignment::Center: return Qt::AlignHCenter | Qt::AlignVCenter;
        case Alignment::Right: return Qt::AlignRight | Qt::AlignVCenter;
        default: return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

// Maps a slider action to the scroll code the program receives.
int scrollCodeOf(int action) {
    switch (action) {
        case QAbstractSlider::SliderSingleStepSub: return SB_LINELEFT;
        case QAbstractSlider::SliderSingleStepAdd: return SB_LINERIGHT;
        case QAbstractSlider::SliderPageStepSub: return SB_PAGELEFT;
        case QAbstractSlider::SliderPageStepAdd: return SB_PAGERIGHT;
        case QAbstractSlider::SliderToMinimum: return SB_TOP;
        case QAbstractSlider::SliderToMaximum: return SB_BOTTOM;
        case QAbstractSlider::SliderMove: return SB_THUMBTRACK;
        default: return -1;
    }
}

// A horizontal scroll bar whose keys step as the program expects: Left and
// Up back (SB_LINEUP), Right and Down forward (SB_LINEDOWN). Qt's own bar
// inverts its controls for the sake of vertical bars, which turns Left and
// Right around on a horizontal one.
class ScrollBarWidget : public QScrollBar {
  public:
    explicit ScrollBarWidget(QWidget* parent) : QScrollBar(Qt::Horizontal, parent) {}

  protected:
    void keyPressEvent(QKeyEvent* e) override {
        SliderAction action = actionOfKey(e->key());
        if (action == SliderNoAction) return QScrollBar::keyPressEvent(e);
        triggerAction(action);
    }

  private:
    static SliderAction actionOfKey(int key) {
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
};

QWidget* makeScrollBar(HWND window, QWidget* parent) {
    auto* bar = new ScrollBarWidget(parent);
    bar->setFocusPolicy(Qt::StrongFocus);
    QObject::connect(bar, &QAbstractSlider::actionTriggered, bar, [window, bar](int action) {
        int code = scrollCodeOf(action);
        if (code < 0) return;
        pushSimple(NativeEvent::Kind::Scroll, window, code, bar->sliderPosition());
        // The program moves the thumb itself; only a dragged thumb follows the pointer.
        if (code != SB_THUMBTRACK) {
            if (Entry* e = find(window)) bar->setSliderPosition(e->scrollPosition);
            pushSimple(NativeEvent::Kind::Scroll, window, SB_ENDSCROLL, 0);
        }
    });
    QObject::connect(bar, &QAbstractSlider::sliderReleased, bar, [window, bar] {
        pushSimple(NativeEvent::Kind::Scroll, window, SB_THUMBPOSITION, bar->sliderPosition());
        pushSimple(NativeEvent::Kind::Scroll, window, SB_ENDSCROLL, 0);
    });
    return bar;
}

QWidget* makeCombo(HWND window, bool editable, QWidget* parent) {
    auto* combo = new QComboBox(parent);
    combo->setEditable(editable);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setFocusPolicy(Qt::StrongFocus);
    QObject::connect(combo, &QComboBox::activated, combo, [window, combo](int index) {
        pushSimple(NativeEvent::Kind::ComboSelected, window, 0, index,
                   combo->currentText().toStdString());
    });
    if (editable) {
        QObject::connect(
            combo->lineEdit(), &QLineEdit::textEdited, combo, [window](const QString& text) {
                pushSimple(NativeEvent::Kind::EditChanged, window, 0, 0, text.toStdString());
            });
    }
    return combo;
}

QWidget* makeEdit(HWND window, const WidgetSetup& setup, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setAlignment(qtAlignment(setup.alignment));
    edit->setFrame(setup.border);
    edit->setText(qs(setup.text));
    QObject::connect(edit, &QLineEdit::textEdited, edit, [window](const QString& text) {
        pushSimple(NativeEvent::Kind::EditChanged, window, 0, 0, text.toStdString());
    });
    return edit;
}

// The old platform's "&" marks the mnemonic as Qt's does, and "&&" is a
// literal "&" in both: button texts pass unchanged.
template <typename Button>
QWidget* makeButton(HWND window, const WidgetSetup& setup, QWidget* parent) {
    auto* button = new Button(qs(setup.text), parent);
    QObject::connect(button, &QAbstractButton::clicked, button,
                     [window] { pushSimple(NativeEvent::Kind::ButtonClicked, window); });
    return button;
}

QWidget* makeControl(const WidgetSetup& setup, QWidget* parent) {
    HWND w = setup.window;
    switch (setup.kind) {
        case WidgetKind::PushButton:
        case WidgetKind::DefaultPushButton: {
            auto* b = static_cast<QPushButton*>(makeButton<QPushButton>(w, setup, parent));
            b->setAutoDefault(false);
            b->setDefault(setup.kind == WidgetKind::DefaultPushButton);
            return b;
        }
        case WidgetKind::CheckBox: return makeButton<QCheckBox>(w, setup, parent);
        case WidgetKind::RadioButton: {
            auto* r = static_cast<QRadioButton*>(makeButton<QRadioButton>(w, setup, parent));
            r->setAutoExclusive(false);  // the program checks the buttons itself
            return r;
        }
        case WidgetKind::GroupBox: {
            auto* g = new QGroupBox(labelText(setup.text), parent);
            g->setAttribute(Qt::WA_TransparentForMouseEvents);
            return g;
        }
        case WidgetKind::Static: {
            auto* label = new StaticWidget(w, parent);
            label->setText(labelText(setup.text));
            label->setAlignment(qtAlignment(setup.alignment));
            return label;
        }
        case WidgetKind::IconStatic: return new StaticWidget(w, parent);
        case WidgetKind::BlackFrame: {
            auto* frame = new QFrame(parent);
            frame->setFrameStyle(QFrame::Box | QFrame::Plain);
            frame->setAttribute(Qt::WA_TransparentForMouseEvents);
            return frame;
        }
        case WidgetKind::Edit: return makeEdit(w, setup, parent);
        case WidgetKind::DropDownList: return makeCombo(w, false, parent);
        case WidgetKind::DropDownCombo: return makeCombo(w, true, parent);
        case WidgetKind::HorizontalScrollBar: return makeScrollBar(w, parent);
        default: return nullptr;
    }
}

void createTopLevel(const WidgetSetup& setup, Entry& entry) {
    auto* frame = new FrameWidget(setup.window);
    QWidget* owner = ownerWidget(setup.parent);
    if (owner) frame->setParent(owner, Qt::Window);
    auto* client = new ClientWidget(setup.window, false, frame);
    client->setFocusPolicy(Qt::StrongFocus);
    frame->setParts(nullptr, client);
    frame->setWindowTitle(qs(setup.text));
    entry.frame = frame;
    entry.client = client;
}

void createPopup(const WidgetSetup& setup, Entry& entry) {
    auto* client = new ClientWidget(setup.window, setup.border, nullptr);
    QWidget* owner = ownerWidget(setup.parent);
    Qt::WindowFlags flags = Qt::Window | Qt::FramelessWindowHint;
    if (owner)
        client->setParent(owner, flags);
    else
        client->setWindowFlags(flags);
    client->setFocusPolicy(Qt::StrongFocus);
    entry.frame = entry.client = client;
}

void createDialog(const WidgetSetup& setup, Entry& entry) {
    auto* dialog = new DialogWidget(setup.window, ownerWidget(setup.parent));
    dialog->setWindowTitle(qs(setup.text));
    if (setup.fontPixelHeight > 0) {
        QFont font = dialog->font();
        font.setPixelSize(std::max(8, setup.fontPixelHeight - 2));
        dialog->setFont(font);
    }
    dialog->setWindowModality(Qt::ApplicationModal);
    entry.frame = entry.client = dialog;
}

void createChild(const WidgetSetup& setup, Entry& entry) {
    QWidget* parent = parentClient(setup.parent);
    QWidget* widget = setup.kind == WidgetKind::Child
                          ? new ClientWidget(setup.window, setup.border, parent)
                          : makeControl(setup, parent);
    if (!widget) return;
    if (setup.kind == WidgetKind::Child)
        widget->setFocusPolicy(Qt::ClickFocus);
    else if (widget->focusPolicy() != Qt::NoFocus)
        widget->setFocusPolicy(setup.tabStop ? Qt::StrongFocus : Qt::ClickFocus);
    if (setup.kind == WidgetKind::GroupBox || setup.kind == WidgetKind::BlackFrame) widget->lower();
    entry.frame = entry.client = widget;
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

}  // namespace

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
    static char name[] = "vexolt";
    static char* argv[] = {name, nullptr};
    application = new QApplication(argc, argv);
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
    int w = std::max(0, int(r.right - r.left));
    int h = std::max(0, int(r.bottom - r.top));
    if (e->kind == WidgetKind::Dialog) {
        e->frame->move(r.left, r.top);
        e->frame->setFixedSize(w, h);
    } else if (isTopLevelKind(e->kind)) {
        e->frame->move(r.left, r.top);
        e->frame->resize(w, h);
    } else {
        e->frame->setGeometry(r.left, r.top, w, h);
    }
}

RECT screenRect(HWND window) {
    Entry* e = find(window);
    if (!e) return {0, 0, 0, 0};
    QWidget* w = e->frame;
    QPoint origin = w->isWindow() ? w->pos() : w->mapToGlobal(QPoint(0, 0));
    return {origin.x(), origin.y(), origin.x() + w->width(), origin.y() + w->height()};
}

POINT clientOrigin(HWND window) {
    Entry* e = find(window);
    if (!e) return {0, 0};
    int border = 0;
    if (auto* c = dynamic_cast<ClientWidget*>(e->client)) border = c->border();
    // Through the widget's own mapping: a top-level widget's pos() is that of
    // its frame, which window decorations put elsewhere than its contents.
    QPoint origin = e->client->mapToGlobal(QPoint(border, border));
    return {origin.x(), origin.y()};
}

int menuBarHeight(HWND window) {
    Entry* e = find(window);
    auto* frame = e ? dynamic_cast<FrameWidget*>(e->frame) : nullptr;
    return frame ? frame->menuHeight() : 0;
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

void repaint(HWND window) {
    if (Entry* e = find(window)) e->client->update();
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

RECT screenSize() {
    if (!application) return {0, 0, 0, 0};
    QRect r = QGuiApplication::primaryScreen()->geometry();
    return {0, 0, r.width(), r.height()};
}

std::vector<NativeEvent> takeEvents() {
    std::vector<NativeEvent> out(events.begin(), events.end());
    events.clear();
    return out;
}

void processEvents(int waitMs) {
    if (!application) return;
    if (waitMs > 0 && events.empty()) {
        wakeTimer->start(waitMs);
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        wakeTimer->stop();
    }
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace native
