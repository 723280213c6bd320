// What the files of the native side share: the widgets behind each window,
// the pixels they show, and the builders of each kind of window. Only
// native.cpp, widgets.cpp and factories.cpp include it.
#pragma once

#include <QLabel>
#include <QMenuBar>
#include <QScrollBar>
#include <QString>
#include <QWidget>
#include <map>
#include <optional>
#include <string>

#include "platform/qt/native.h"

namespace native {

// The widgets of one of our windows.
struct Entry {
    WidgetKind kind;
    QWidget* frame = nullptr;   // the outermost widget (deleted with destroy)
    QWidget* client = nullptr;  // where the client area is shown
    QMenuBar* menuBar = nullptr;
    std::map<UINT, QAction*> actions;
    int scrollPosition = 0;        // the position the program set; the thumb returns to it
    int barPositions[2] = {0, 0};  // the same for the window's own bars (SB_HORZ, SB_VERT)
    RECT placed{0, 0, 0, 0};       // children: the rectangle the program gave, exactly
};

// Null for a window without widgets.
Entry* find(HWND window);
extern PixelSource pixelSource;

// The program counts in pixels of its own: each is a square of a whole
// number of device pixels, the most that fit in one of Qt's pixels (1 at a
// screen scale of 1.5, 2 at 2 and at 2.5). A bitmap shown pixel for pixel
// then reaches the screen in equal squares, where Qt's fractional pixels
// would make uneven runs. Every position and size that crosses native.h is
// in program pixels; the native side converts to Qt's at its edge.
struct PixelScale {
    int devicePixels = 1;          // device pixels per program pixel, each way
    double perLogicalPixel = 1.0;  // program pixels per Qt pixel, at least 1
};
extern PixelScale pixelScale;
int toProgram(double logical);
int toLogical(int program);

QString qs(const std::string& s);
// An event of a kind about a window; the other fields are filled by the caller.
NativeEvent eventOf(NativeEvent::Kind kind, HWND window);
// Labels show no mnemonic: each "&" mark is dropped, "&&" is one "&".
QString labelText(const std::string& text);

// Each fills entry's frame and client; the frame stays null for a kind that
// has no widget.
void createTopLevel(const WidgetSetup& setup, Entry& entry);
void createPopup(const WidgetSetup& setup, Entry& entry);
void createDialog(const WidgetSetup& setup, Entry& entry);
void createChild(const WidgetSetup& setup, Entry& entry);
// A window's own bar, hidden until the program shows it.
QScrollBar* makeWindowScrollBar(HWND window, bool vertical, QWidget* parent);

// The client area of one of our windows: shows its pixels inside an optional
// border and reports mouse, key, size and focus.
class ClientWidget : public QWidget {
  public:
    ClientWidget(HWND window, bool border, QWidget* parent);
    int border() const { return border_; }
    // A window over the whole screen has its border outside the screen.
    void dropBorder() { border_ = 0; }
    // A child window: its rectangle in the parent's client coordinates.
    // The widget covers it in whole Qt pixels, the window keeps its size in
    // program pixels exactly.
    void place(const RECT& rect);
    // The corners of the window and of its client area on the screen, in
    // program pixels.
    POINT windowOrigin() const { return screenPoint(corner_); }
    POINT clientOrigin() const { return screenPoint(clientCorner()); }
    // A point of the client area in the widget's coordinates.
    QPointF widgetPoint(POINT client) const;
    // The window's own bars inside the border, along the right and bottom
    // edges; the size reported leaves them out.
    void setScrollBar(const WindowScrollBar& bar);
    QScrollBar* scrollBar(bool vertical) const { return bars_[vertical ? 1 : 0]; }

  protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void closeEvent(QCloseEvent* e) override;
    // Tab belongs to the program in our own windows.
    bool focusNextPrevChild(bool) override { return false; }

  private:
    // The window's size in program pixels, border included.
    QSize windowSize() const;
    // The client area's corner in the widget's coordinates.
    QPointF clientCorner() const;
    // The client point under a point of the widget.
    QPoint clientPoint(QPointF widgetPoint) const;
    POINT screenPoint(QPointF widgetPoint) const;
    NativeEvent mouseEvent(NativeEvent::Kind kind, const QMouseEvent* e) const;

    HWND window_;
    int border_;
    QPointF corner_;  // the window rectangle's corner in the widget's coordinates
    std::optional<QSize> placedSize_;
    QScrollBar* bars_[2] = {nullptr, nullptr};

    void layoutScrollBars();
    bool shown(int which) const { return bars_[which] && !bars_[which]->isHidden(); }
};

// A top-level window: the menu bar above the client area.
class FrameWidget : public QWidget {
  public:
    explicit FrameWidget(HWND window) : window_(window) {}
    void setParts(QMenuBar* menuBar, QWidget* client);
    int menuHeight() const;
    void layoutParts();

  protected:
    void resizeEvent(QResizeEvent*) override;
    void moveEvent(QMoveEvent*) override;
    void closeEvent(QCloseEvent* e) override;

  private:
    HWND window_;
    QMenuBar* menuBar_ = nullptr;
    QWidget* client_ = nullptr;
};

// A dialog: controls at fixed places; Enter and Escape reach the program as
// keys of the dialog when no control takes them.
class DialogWidget : public QWidget {
  public:
    explicit DialogWidget(HWND window, QWidget* owner);

  protected:
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void moveEvent(QMoveEvent*) override;

  private:
    HWND window_;
};

// A static control: its text, or the pixels the program drew into it.
class StaticWidget : public QLabel {
  public:
    StaticWidget(HWND window, QWidget* parent) : QLabel(parent), window_(window) {}

  protected:
    void paintEvent(QPaintEvent* e) override;

  private:
    HWND window_;
};

// Takes local files dropped on the widgets it watches, as copies, and
// reports them; anything else dragged over them is refused. One serves every
// window that takes drops.
class FileDropTarget : public QObject {
  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// A horizontal scroll bar whose keys step as the program expects: Left and
// Up back (SB_LINEUP), Right and Down forward (SB_LINEDOWN). Qt's own bar
// inverts its controls for the sake of vertical bars, which turns Left and
// Right around on a horizontal one.
class ScrollBarWidget : public QScrollBar {
  public:
    explicit ScrollBarWidget(QWidget* parent) : QScrollBar(Qt::Horizontal, parent) {}

  protected:
    void keyPressEvent(QKeyEvent* e) override;

  private:
    static SliderAction actionOfKey(int key);
};

}  // namespace native
