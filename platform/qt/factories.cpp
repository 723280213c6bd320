// The widgets each kind of window and control is built from.
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>
#include <functional>

#include "platform/qt/native_state.h"
#include "platform/qt/widgets.h"

namespace native {

// Removes mnemonic marks: a "&" is dropped and the character after it copied as it is, so "&&"
// leaves one "&". A "&" at the very end has nothing to mark and stays: "&Pen && Ink&" becomes "Pen
// & Ink&".
QString labelText(const std::string& text) {
    QString s = qs(text);
    QString out;
    for (int i = 0; i < s.size(); ++i) {
        if (s[i] == '&' && i + 1 < s.size()) ++i;
        out += s[i];
    }
    return out;
}

namespace {

// Children go inside the parent's client widget, not its frame. Null when the handle has no entry;
// the new widget is then made without a parent.
QWidget* parentClient(HWND parent) {
    Entry* e = find(parent);
    return e ? e->client : nullptr;
}

// Queues an event that needs no bar id; what value and text hold depends on the kind, such as the
// chosen index and its text for ComboSelected.
void pushSimple(NativeEvent::Kind kind, HWND window, int code = 0, int value = 0,
                std::string text = {}) {
    NativeEvent ev = eventOf(kind, window);
    ev.code = code;
    ev.value = value;
    ev.text = std::move(text);
    pushEvent(ev);
}

// Windows alignments say nothing of the vertical, so each case centres the text in the widget's
// height; anything but Center and Right counts as left.
Qt::Alignment qtAlignment(Alignment a) {
    switch (a) {
        case Alignment::Center: return Qt::AlignHCenter | Qt::AlignVCenter;
        case Alignment::Right: return Qt::AlignRight | Qt::AlignVCenter;
        default: return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

// Maps a slider action to the scroll code the program receives.
int scrollCodeOf(int action) {
    // Vertical bars use this table too: in the Windows API the up and down codes have the same
    // numbers as the left and right ones.
    switch (action) {
        case QAbstractSlider::SliderSingleStepSub: return SB_LINELEFT;
        case QAbstractSlider::SliderSingleStepAdd: return SB_LINERIGHT;
        case QAbstractSlider::SliderPageStepSub: return SB_PAGELEFT;
        case QAbstractSlider::SliderPageStepAdd: return SB_PAGERIGHT;
        case QAbstractSlider::SliderToMinimum: return SB_TOP;
        case QAbstractSlider::SliderToMaximum: return SB_BOTTOM;
        case QAbstractSlider::SliderMove: return SB_THUMBTRACK;
        // No scroll code matches; reportScrollActions drops the action without an event.
        default: return -1;
    }
}

// The id tells the receiver which bar moved: SB_CTL for a scroll bar control, SB_HORZ or SB_VERT
// for a window's own bars.
void pushScroll(NativeEvent::Kind kind, HWND window, UINT bar, int code, int value) {
    NativeEvent ev = eventOf(kind, window);
    ev.id = bar;
    ev.code = code;
    ev.value = value;
    pushEvent(ev);
}

// The bar's actions become events of `kind` for window. The program moves
// the thumb itself: after any action but a drag it goes back to the position
// programPosition gives, until the program sets another.
void reportScrollActions(QScrollBar* bar, HWND window, NativeEvent::Kind kind, UINT which,
                         std::function<int()> programPosition) {
    // Qt emits actionTriggered once sliderPosition has moved but before value follows it, so the
    // event carries the wanted position and setting the old one back here cancels the move. With
    // the program at 40 and a page step of 10, paging forward reports SB_PAGERIGHT with 50,
    // returns the thumb to 40 and ends with SB_ENDSCROLL.
    QObject::connect(bar, &QAbstractSlider::actionTriggered, bar, [=](int action) {
        int code = scrollCodeOf(action);
        if (code < 0) return;
        pushScroll(kind, window, which, code, bar->sliderPosition());
        // During a drag the thumb must stay under the mouse, and the scroll is not over yet;
        // sliderReleased sends its SB_ENDSCROLL.
        if (code != SB_THUMBTRACK) {
            bar->setSliderPosition(programPosition());
            pushScroll(kind, window, which, SB_ENDSCROLL, 0);
        }
    });
    // The end of a drag: the final position comes first, then the end code, the order in which
    // Windows programs expect them.
    QObject::connect(bar, &QAbstractSlider::sliderReleased, bar, [=] {
        pushScroll(kind, window, which, SB_THUMBPOSITION, bar->sliderPosition());
        pushScroll(kind, window, which, SB_ENDSCROLL, 0);
    });
}

QWidget* makeScrollBar(HWND window, QWidget* parent) {
    auto* bar = new ScrollBarWidget(parent);
    bar->setFocusPolicy(Qt::StrongFocus);
    // The entry is looked up anew at each action instead of being held, since the window may have
    // gone by then; without one the thumb stays where it is.
    reportScrollActions(bar, window, NativeEvent::Kind::Scroll, SB_CTL, [window, bar] {
        Entry* e = find(window);
        return e ? e->scrollPosition : bar->sliderPosition();
    });
    return bar;
}

QWidget* makeCombo(HWND window, bool editable, QWidget* parent) {
    auto* combo = new QComboBox(parent);
    combo->setEditable(editable);
    // Text typed and confirmed with Enter would otherwise be added to the list by Qt itself; the
    // items are left to the program.
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setFocusPolicy(Qt::StrongFocus);
    // activated comes only from the user's choice, also when the same item is chosen again; an
    // index set by the program raises no event.
    QObject::connect(combo, &QComboBox::activated, combo, [window, combo](int index) {
        pushSimple(NativeEvent::Kind::ComboSelected, window, 0, index,
                   combo->currentText().toStdString());
    });
    // lineEdit() is null for a combo box that is not editable, so there is nothing to connect for
    // a plain list.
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
    // textEdited, unlike textChanged, is silent when setText is called, so text set by the program
    // does not come back to it as an edit.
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
    // clicked, unlike toggled, is not emitted when the program sets a check mark itself, so only
    // real presses are reported.
    QObject::connect(button, &QAbstractButton::clicked, button,
                     [window] { pushSimple(NativeEvent::Kind::ButtonClicked, window); });
    return button;
}

// Kinds that are not controls give null, which createChild takes as nothing to create.
QWidget* makeControl(const WidgetSetup& setup, QWidget* parent) {
    HWND w = setup.window;
    switch (setup.kind) {
        case WidgetKind::PushButton:
        case WidgetKind::DefaultPushButton: {
            auto* b = static_cast<QPushButton*>(makeButton<QPushButton>(w, setup, parent));
            // In a dialog Qt makes push buttons auto-default, and the one with the focus would
            // then take over Enter; turned off, the default stays with the button set up for it.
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
            // The box covers the area of the controls it groups; clicks on it must reach what lies
            // beneath.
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

}  // namespace

// A bar along a window's edge, as opposed to a scroll bar control: it starts hidden and never
// takes the focus from the window's content. The program's position for it is in the entry's
// barPositions, index 0 for horizontal and 1 for vertical.
QScrollBar* makeWindowScrollBar(HWND window, bool vertical, QWidget* parent) {
    auto* bar = new QScrollBar(vertical ? Qt::Vertical : Qt::Horizontal, parent);
    bar->setFocusPolicy(Qt::NoFocus);
    bar->hide();
    const UINT which = vertical ? SB_VERT : SB_HORZ;
    reportScrollActions(bar, window, NativeEvent::Kind::WindowScroll, which,
                        [window, vertical, bar] {
                            Entry* e = find(window);
                            return e ? e->barPositions[vertical ? 1 : 0] : bar->sliderPosition();
                        });
    return bar;
}

// The one kind of window here whose entry has two different widgets: the outer frame and the
// client inside it. The other create functions store one widget as both.
void createTopLevel(const WidgetSetup& setup, Entry& entry) {
    auto* frame = new FrameWidget(setup.window);
    QWidget* owner = topLevelWidget(setup.parent);
    // Qt::Window keeps the frame a window of its own; with a plain parent it would be embedded in
    // the owner.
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
    QWidget* owner = topLevelWidget(setup.parent);
    Qt::WindowFlags flags = Qt::Window | Qt::FramelessWindowHint;
    // setParent replaces the window flags, so they are passed along with the owner; without one
    // they are set directly.
    if (owner)
        client->setParent(owner, flags);
    else
        client->setWindowFlags(flags);
    client->setFocusPolicy(Qt::StrongFocus);
    entry.frame = entry.client = client;
}

void createDialog(const WidgetSetup& setup, Entry& entry) {
    auto* dialog = new DialogWidget(setup.window, topLevelWidget(setup.parent));
    dialog->setWindowTitle(qs(setup.text));
    if (setup.fontPixelHeight > 0) {
        QFont font = dialog->font();
        // Takes 2 pixels off the logical height but never goes below 8: a logical height of 16
        // gives 14, and 9 gives 8 rather than 7.
        font.setPixelSize(std::max(8, toLogical(setup.fontPixelHeight) - 2));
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
    // The entry keeps its frame and client as they were, so a caller can tell that no widget was
    // made.
    if (!widget) return;
    // A child window gets the focus by a click but is no Tab stop. A control joins the Tab order
    // only when its setup asks for it, and one that takes no focus at all, such as a frame, is
    // left that way.
    if (setup.kind == WidgetKind::Child)
        widget->setFocusPolicy(Qt::ClickFocus);
    else if (widget->focusPolicy() != Qt::NoFocus)
        widget->setFocusPolicy(setup.tabStop ? Qt::StrongFocus : Qt::ClickFocus);
    // Goes beneath its siblings, so that it does not cover controls created before it within its
    // area.
    if (setup.kind == WidgetKind::GroupBox || setup.kind == WidgetKind::BlackFrame) widget->lower();
    entry.frame = entry.client = widget;
}

}  // namespace native
