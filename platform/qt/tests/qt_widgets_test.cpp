// The window system's own widgets: the font chooser and the message box,
// used as the user would, and Qt's text beside our drawing layer's.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPaintEvent>
#include <QPushButton>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "platform/gdi.h"
#include "platform/qt/native.h"
#include "platform/qt/native_state.h"
#include "platform/qt/widgets.h"
#include "platform/user.h"

namespace {

class QtWidgetsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        ASSERT_TRUE(native::start());
    }
};

// The modal dialog shown now, or null.
QDialog* shownDialog() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible()) return d;
    return nullptr;
}

// Lets the user act once the dialog is shown; the pump of the modal loop.
native::Pump userActing(std::function<void(QDialog&)> act) {
    return [act, acted = false]() mutable {
        QCoreApplication::processEvents();
        QDialog* dialog = shownDialog();
        if (!dialog || acted) return;
        acted = true;
        act(*dialog);
    };
}

void clickButton(QDialog& dialog, QDialogButtonBox::ButtonRole role) {
    for (auto* box : dialog.findChildren<QDialogButtonBox*>())
        for (QAbstractButton* b : box->buttons())
            if (box->buttonRole(b) == role) return b->click();
    dialog.reject();  // not a chooser of ours: never leave the loop waiting
}

// What the user does in the font chooser, by the names of its widgets.
void pickFace(QDialog& d, const char* face) {
    auto* faces = d.findChild<QListWidget*>("faces");
    ASSERT_NE(faces, nullptr);
    QList<QListWidgetItem*> found = faces->findItems(face, Qt::MatchExactly);
    ASSERT_FALSE(found.isEmpty()) << face;
    faces->setCurrentItem(found.first());
}
void pickStyle(QDialog& d, const char* style) {
    auto* styles = d.findChild<QListWidget*>("styles");
    ASSERT_NE(styles, nullptr);
    QList<QListWidgetItem*> found = styles->findItems(style, Qt::MatchExactly);
    ASSERT_FALSE(found.isEmpty()) << style;
    styles->setCurrentItem(found.first());
}
void typeSize(QDialog& d, const char* points) {
    auto* size = d.findChild<QComboBox*>("size");
    ASSERT_NE(size, nullptr);
    size->setEditText(points);
}

native::FontChoice boldGothic() {
    native::FontChoice c;
    c.face = "ＭＳ ゴシック";  // known to the drawing layer's aliases, not to Qt
    c.weight = 700;
    c.pixelHeight = 16;
    c.japanese = true;
    return c;
}

struct FontCase {
    const char* why;
    int initialWeight;
    std::function<void(QDialog&)> user;
    const char* face;
    int weight;
    bool italic;
    int pixelHeight;
};

TEST_F(QtWidgetsTest, FontChooserKeepsTheWeightUnlessTheUserPicksAnotherStyle) {
    const FontCase cases[] = {
        {"OK as it opens", 700, [](QDialog&) {}, "ＭＳ ゴシック", 700, false, 16},
        {"only the face", 700, [](QDialog& d) { pickFace(d, "IPAGothic"); }, "IPAGothic", 700,
         false, 16},
        {"only the size", 700, [](QDialog& d) { typeSize(d, "24"); }, "ＭＳ ゴシック", 700, false,
         32},
        {"a semibold face and size", 600,
         [](QDialog& d) {
             pickFace(d, "IPAGothic");
             typeSize(d, "9");
         },
         "IPAGothic", 600, false, 12},
        {"a medium face", 500, [](QDialog& d) { pickFace(d, "IPAGothic"); }, "IPAGothic", 500,
         false, 16},
        {"regular picked", 700, [](QDialog& d) { pickStyle(d, "標準"); }, "ＭＳ ゴシック", 400,
         false, 16},
        {"bold italic picked", 400, [](QDialog& d) { pickStyle(d, "太字 斜体"); }, "ＭＳ ゴシック",
         700, true, 16},
        {"italic picked", 700, [](QDialog& d) { pickStyle(d, "斜体"); }, "ＭＳ ゴシック", 400, true,
         16},
    };
    for (const FontCase& c : cases) {
        native::FontChoice initial = boldGothic();
        initial.weight = c.initialWeight;
        std::optional<native::FontChoice> chosen =
            native::chooseFont(nullptr, initial, userActing([&c](QDialog& d) {
                                   c.user(d);
                                   clickButton(d, QDialogButtonBox::AcceptRole);
                               }));
        ASSERT_TRUE(chosen) << c.why;
        EXPECT_EQ(chosen->face, c.face) << c.why;
        EXPECT_EQ(chosen->weight, c.weight) << c.why;
        EXPECT_EQ(chosen->italic, c.italic) << c.why;
        EXPECT_EQ(chosen->pixelHeight, c.pixelHeight) << c.why;
        EXPECT_TRUE(chosen->japanese) << c.why;  // both faces have Japanese
    }
}

TEST_F(QtWidgetsTest, FontChooserOffersBoldForEveryFace) {
    const std::vector<std::string> expected = {"標準", "斜体", "太字", "太字 斜体"};
    for (const char* face : {"IPAGothic", "IPAPGothic"}) {
        std::vector<std::string> offered;
        native::chooseFont(nullptr, boldGothic(), userActing([&](QDialog& d) {
                               pickFace(d, face);
                               if (auto* styles = d.findChild<QListWidget*>("styles"))
                                   for (int i = 0; i < styles->count(); ++i)
                                       offered.push_back(styles->item(i)->text().toStdString());
                               clickButton(d, QDialogButtonBox::RejectRole);
                           }));
        EXPECT_EQ(offered, expected) << face;
    }
}

TEST_F(QtWidgetsTest, FontChooserCancelledGivesNothingAndTheEffectsComeBack) {
    EXPECT_FALSE(native::chooseFont(nullptr, boldGothic(), userActing([](QDialog& d) {
                                        clickButton(d, QDialogButtonBox::RejectRole);
                                    })));
    std::optional<native::FontChoice> chosen =
        native::chooseFont(nullptr, boldGothic(), userActing([](QDialog& d) {
                               d.findChild<QCheckBox*>("strikeOut")->click();
                               d.findChild<QCheckBox*>("underline")->click();
                               clickButton(d, QDialogButtonBox::AcceptRole);
                           }));
    ASSERT_TRUE(chosen);
    EXPECT_TRUE(chosen->strikeOut && chosen->underline);
    EXPECT_EQ(chosen->weight, 700);
}

// Our drawing layer and Qt share fontconfig. A character that Qt's face
// lacks makes Qt keep fontconfig's fallback faces to the end, so the
// drawing layer must not shut fontconfig down at exit (it aborts).
TEST_F(QtWidgetsTest, TheProgramEndsCleanlyAfterQtDrewAFallbackFace) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            HDC dc = CreateCompatibleDC(nullptr);
            SIZE size{};
            GetTextExtentPoint(dc, "A", 1, &size);
            DeleteDC(dc);
            QLabel label(QStringLiteral("A \U0001F600"));  // not in IPAGothic: Qt falls back
            label.grab();
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

// A window's pixels land where Qt renders the widget, in any image: a 32-bit
// one gets them written straight in, any other has them drawn. The picture
// is 3 x 2 with no two pixels alike, in a widget one pixel larger each way
// (white there), rendered off the image's corner into a black image.
TEST_F(QtWidgetsTest, AWindowsPixelsLandAlikeInEveryImageFormat) {
    const std::uint32_t picture[2][3] = {{0x102030, 0x405060, 0x708090},
                                         {0xA0B0C0, 0xD0E0F0, 0x123456}};
    const native::PixelSource before = native::pixelSource;
    native::pixelSource = [&picture](HWND) {
        return native::Pixels{
            3, 2,
            [&picture](int y0, int y1, int x0, int x1, std::uint32_t* out, std::ptrdiff_t stride) {
                for (int y = y0; y < y1; ++y, out += stride)
                    for (int x = x0; x < x1; ++x) out[x - x0] = 0xFF000000 | picture[y][x];
            }};
    };
    native::ClientWidget widget(nullptr, false, nullptr);
    widget.resize(4, 3);
    const QRect placed(QPoint(2, 1), widget.size());
    for (QImage::Format format : {QImage::Format_RGB32, QImage::Format_RGB888}) {
        QImage image(7, 5, format);
        image.fill(Qt::black);
        widget.render(&image, placed.topLeft());
        image = image.convertToFormat(QImage::Format_RGB32);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QPoint p = QPoint(x, y) - placed.topLeft();
                const std::uint32_t expected = !placed.contains(x, y)   ? 0x000000
                                               : p.x() < 3 && p.y() < 2 ? picture[p.y()][p.x()]
                                                                        : 0xFFFFFF;
                EXPECT_EQ(image.pixel(x, y) & 0xFFFFFF, expected)
                    << "format " << format << " at " << x << ", " << y;
            }
    }
    native::pixelSource = before;
}

// Records the region of each paint of the widget it watches.
struct PaintRegions : QObject {
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) painted.push_back(static_cast<QPaintEvent*>(e)->region());
        return false;
    }
    std::vector<QRegion> painted;
};

// A popup of 20 x 10 pixels with a border at (30, 40): a repaint of part of
// its client area repaints just the Qt pixels of that part (from 1, 1 of the
// widget, inside the border), a repaint without one all of it.
TEST_F(QtWidgetsTest, ARepaintOfPartOfTheClientAreaPaintsOnlyThatPart) {
    const HWND window = reinterpret_cast<HWND>(std::uintptr_t{0x7E57});
    native::WidgetSetup setup;
    setup.window = window;
    setup.kind = native::WidgetKind::Popup;
    setup.border = true;
    native::create(setup);
    native::setGeometry(window, RECT{30, 40, 50, 50});
    native::setVisible(window, true);
    QWidget* widget = native::clientWidget(window);
    ASSERT_NE(widget, nullptr);
    QCoreApplication::processEvents();
    PaintRegions regions;
    widget->installEventFilter(&regions);
    const RECT part{2, 1, 5, 3};
    const struct {
        const char* what;
        const RECT* part;
        QRect painted;
    } cases[] = {
        {"a part", &part, QRect(3, 2, 3, 2)},
        {"the whole window", nullptr, QRect(0, 0, 20, 10)},
    };
    for (const auto& c : cases) {
        regions.painted.clear();
        native::repaint(window, c.part);
        QCoreApplication::processEvents();
        ASSERT_EQ(regions.painted.size(), 1u) << c.what;
        EXPECT_EQ(regions.painted.front(), QRegion(c.painted)) << c.what;
    }
    widget->removeEventFilter(&regions);
    native::destroy(window);
}

// The box is as wide as a window manager's title bar needs for the whole
// caption, even when its text is short.
TEST_F(QtWidgetsTest, MessageBoxIsWideEnoughForItsCaption) {
    const std::string caption = "/home/someone/stereograms/working/folder/vexolw.cfg";
    int width = 0;
    native::messageBox(nullptr, "ファイルがオープンできません。", caption, {{"OK", 1}}, true,
                       userActing([&width](QDialog& box) {
                           width = box.width();
                           box.findChild<QPushButton*>()->click();
                       }));
    EXPECT_GE(width, native::titleBarWidth(QString::fromStdString(caption)));
}

// Docks find the icon and the name through the desktop entry the program
// ships, by its id.
TEST_F(QtWidgetsTest, TheProgramIsKnownByItsDesktopEntry) {
    const std::string id = QGuiApplication::desktopFileName().toStdString();
    EXPECT_EQ(id, "org.vexolt.Vexolw");
    EXPECT_TRUE(std::filesystem::exists(VEXOLT_SOURCE_DIR "/desktop/" + id + ".desktop"));
    EXPECT_EQ(QCoreApplication::applicationName(), "vexolw");  // the class of WM_CLASS
}

// The colour chooser is Qt's own: its buttons come from Qt's translations.
TEST_F(QtWidgetsTest, TheColourChoosersButtonsAreJapanese) {
    std::vector<std::string> texts;
    native::ColorChoice choice;
    native::chooseColor(nullptr, choice, userActing([&texts](QDialog& d) {
                            for (QPushButton* b : d.findChildren<QPushButton*>())
                                texts.push_back(b->text().toStdString());
                            clickButton(d, QDialogButtonBox::RejectRole);
                        }));
    EXPECT_EQ(texts, (std::vector<std::string>{"スクリーンの色を取得(&P)",
                                               "カスタムカラーに追加(&A)", "OK", "キャンセル"}));
}

}  // namespace
