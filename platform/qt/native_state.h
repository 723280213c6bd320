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
    int scrollPosition = 0;  // the position the program set; the thumb returns to it
};

// Null for a window without widgets.
Entry* find(HWND window);
extern PixelSource pixelSource;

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

// The client area of one of our windows: shows its pixels inside an optional
// border and reports mouse, key, size and focus.
class ClientWidget : public QWidget {
  public:
    ClientWidget(HWND window, bool border, QWidget* parent);
    int border() const { return border_; }
    // A window over the whole screen has its border outside the screen.
    void dropBorder() { border_ = 0; }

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
    HWND window_;
    int border_;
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
