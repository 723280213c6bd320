// Message boxes and the file, font and colour choosers of the window system.
// Each is opened without a Qt event loop of its own and waited for with the
// program's pump, so that timers and painting go on while it is open.
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

#include "platform/qt/native.h"
#include "platform/qt/widgets.h"

namespace native {
namespace {

QString qs(const std::string& s) {
    return QString::fromUtf8(s.data(), int(s.size()));
}

// LOGFONT weights: from 600 (semibold) on, a face is drawn bold.
constexpr int kNormal = 400;
constexpr int kBoldFrom = 600;
constexpr int kBold = 700;

// Shows dialog modally and pumps until the user closes it; true when accepted.
bool runModal(QDialog& dialog, const Pump& pump) {
    bool finished = false;
    // The pump may be about to wait for the window system when the dialog
    // closes; the wake-up ends that wait, so that the loop sees it closed.
    QObject::connect(&dialog, &QDialog::finished, &dialog, [&finished] {
        finished = true;
        QAbstractEventDispatcher::instance()->wakeUp();
    });
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.open();
    while (!finished) pump();
    return dialog.result() == QDialog::Accepted;
}

// "*.bmp" matches BMP files whatever the case of their names.
QString nameFilter(const std::string& description, const std::string& patterns) {
    QStringList list;
    for (const QString& p : qs(patterns).split(';', Qt::SkipEmptyParts)) {
        list << p.toLower();
        if (p.toUpper() != p.toLower()) list << p.toUpper();
    }
    return qs(description) + " (" + list.join(' ') + ")";
}

// QMessageBox sizes itself when shown; a spacer across its grid keeps it
// wide enough for its caption.
void widenForCaption(QMessageBox& box) {
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid) return;
    auto* spacer = new QSpacerItem(titleBarWidth(box.windowTitle()), 0, QSizePolicy::Fixed,
                                   QSizePolicy::Minimum);
    grid->addItem(spacer, grid->rowCount(), 0, 1, grid->columnCount());
}

// The weight for a style of the chooser: the one the font came with while
// its boldness is kept, so that changing only the face or the size leaves
// it alone.
int chosenWeight(int initialWeight, bool bold) {
    bool wasBold = initialWeight >= kBoldFrom;
    if (bold == wasBold) return initialWeight;
    return bold ? kBold : kNormal;
}

// The installed faces by the names a LOGFONT gives them: Qt tells apart the
// makers of one family as "Family [Maker]".
QStringList faceNames() {
    QStringList names;
    for (const QString& family : QFontDatabase::families()) names << family.section(" [", 0, 0);
    names.removeDuplicates();
    return names;
}

// The font chooser. Every face is offered in the four styles, as the
// drawing layer synthesises bold and italic for a face that has neither.
class FontChooser : public QDialog {
  public:
    FontChooser(const FontChoice& initial, QWidget* owner) : QDialog(owner), initial_(initial) {
        setWindowTitle(QStringLiteral("フォント"));
        setObjectName(QStringLiteral("fontChooser"));
        face_ = new QLineEdit(qs(initial.face));
        face_->setObjectName(QStringLiteral("face"));
        faces_ = new QListWidget;
        faces_->setObjectName(QStringLiteral("faces"));
        faces_->addItems(faceNames());
        styles_ = new QListWidget;
        styles_->setObjectName(QStringLiteral("styles"));
        styles_->addItems({QStringLiteral("標準"), QStringLiteral("斜体"), QStringLiteral("太字"),
                           QStringLiteral("太字 斜体")});
        styles_->setCurrentRow(styleRow(initial.weight >= kBoldFrom, initial.italic));
        size_ = new QComboBox;
        size_->setObjectName(QStringLiteral("size"));
        size_->setEditable(true);
        for (int points : {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72})
            size_->addItem(QString::number(points));
        size_->setEditText(initialSize());
        strikeOut_ = new QCheckBox(QStringLiteral("取り消し線(&K)"));
        strikeOut_->setObjectName(QStringLiteral("strikeOut"));
        strikeOut_->setChecked(initial.strikeOut);
        underline_ = new QCheckBox(QStringLiteral("下線(&U)"));
        underline_->setObjectName(QStringLiteral("underline"));
        underline_->setChecked(initial.underline);
        sample_ = new QLabel(QStringLiteral("AaBbYyZz あア亜"));
        sample_->setAlignment(Qt::AlignCenter);
        sample_->setFixedSize(220, 60);
        layOut();
        selectListedFace();
        connect(faces_, &QListWidget::currentTextChanged, this, [this](const QString& face) {
            if (!face.isEmpty() && face != face_->text()) face_->setText(face);
        });
        connect(face_, &QLineEdit::textChanged, this, [this] {
            selectListedFace();
            showSample();
        });
        connect(styles_, &QListWidget::currentRowChanged, this, &FontChooser::showSample);
        connect(size_, &QComboBox::currentTextChanged, this, &FontChooser::showSample);
        connect(strikeOut_, &QCheckBox::toggled, this, &FontChooser::showSample);
        connect(underline_, &QCheckBox::toggled, this, &FontChooser::showSample);
        showSample();
    }

    FontChoice choice() const {
        FontChoice c = initial_;
        c.face = face_->text().trimmed().toStdString();
        bool bold = styles_->currentRow() >= 2;
        c.weight = chosenWeight(initial_.weight, bold);
        c.italic = styles_->currentRow() % 2 == 1;
        c.underline = underline_->isChecked();
        c.strikeOut = strikeOut_->isChecked();
        c.pixelHeight = chosenPixelHeight();
        // A face left as it was, or one that only the drawing layer knows
        // (an old Japanese name), keeps its character set and pitch.
        QString family = qs(c.face);
        if (c.face != initial_.face && QFontDatabase::hasFamily(family)) {
            c.japanese = QFontDatabase::writingSystems(family).contains(QFontDatabase::Japanese);
            c.fixedPitch = QFontDatabase::isFixedPitch(family);
        }
        return c;
    }

  private:
    static int styleRow(bool bold, bool italic) { return (bold ? 2 : 0) + (italic ? 1 : 0); }

    // Sizes in points of the 96-pixel-per-inch screen.
    QString initialSize() const {
        if (initial_.pixelHeight <= 0) return QString();
        return QString::number((initial_.pixelHeight * 72 + 48) / 96);
    }
    int chosenPixelHeight() const {
        if (size_->currentText() == initialSize()) return initial_.pixelHeight;
        bool ok = false;
        int points = size_->currentText().trimmed().toInt(&ok);
        return ok && points > 0 ? (points * 96 + 36) / 72 : initial_.pixelHeight;
    }

    void selectListedFace() {
        QList<QListWidgetItem*> found =
            faces_->findItems(face_->text().trimmed(), Qt::MatchFixedString);
        QSignalBlocker quiet(faces_);
        faces_->setCurrentItem(found.isEmpty() ? nullptr : found.first());
    }

    // A face Qt does not know (an old name the drawing layer has an alias
    // for) is shown in the program's own face, as the drawing layer draws it.
    void showSample() {
        FontChoice c = choice();
        QString family = qs(c.face);
        QFont font(QFontDatabase::hasFamily(family) ? family : QApplication::font().family());
        font.setPixelSize(c.pixelHeight > 0 ? c.pixelHeight : 16);
        font.setBold(c.weight >= kBoldFrom);
        font.setItalic(c.italic);
        font.setUnderline(c.underline);
        font.setStrikeOut(c.strikeOut);
        sample_->setFont(font);
    }

    void layOut() {
        auto* grid = new QGridLayout;
        auto label = [](const char* text, QWidget* buddy) {
            auto* l = new QLabel(QString::fromUtf8(text));
            l->setBuddy(buddy);
            return l;
        };
        grid->addWidget(label("フォント名(&F):", face_), 0, 0);
        grid->addWidget(label("スタイル(&Y):", styles_), 0, 1);
        grid->addWidget(label("サイズ(&S):", size_), 0, 2);
        grid->addWidget(face_, 1, 0);
        grid->addWidget(size_, 1, 2);
        grid->addWidget(faces_, 2, 0);
        grid->addWidget(styles_, 1, 1, 2, 1);
        auto* effects = new QGroupBox(QStringLiteral("文字飾り"));
        auto* effectsLayout = new QVBoxLayout(effects);
        effectsLayout->addWidget(strikeOut_);
        effectsLayout->addWidget(underline_);
        auto* sample = new QGroupBox(QStringLiteral("サンプル"));
        (new QVBoxLayout(sample))->addWidget(sample_);
        grid->addWidget(effects, 3, 0);
        grid->addWidget(sample, 3, 1, 1, 2);
        auto* buttons = new QDialogButtonBox;
        buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole)->setDefault(true);
        buttons->addButton(QStringLiteral("キャンセル"), QDialogButtonBox::RejectRole);
        connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        grid->addWidget(buttons, 4, 0, 1, 3);
        grid->setSizeConstraint(QLayout::SetFixedSize);
        setLayout(grid);
    }

    FontChoice initial_;
    QLineEdit* face_;
    QListWidget* faces_;
    QListWidget* styles_;
    QComboBox* size_;
    QCheckBox* strikeOut_;
    QCheckBox* underline_;
    QLabel* sample_;
};

}  // namespace

int titleBarWidth(const QString& caption) {
    constexpr int kButtonsWidth = 128;  // close, maximise, minimise and the window menu
    QFont font = QApplication::font();
    font.setBold(true);
    font.setPixelSize(std::max(font.pixelSize(), 12) * 3 / 2);
    return QFontMetrics(font).horizontalAdvance(caption) + kButtonsWidth;
}

int messageBox(HWND owner, const std::string& text, const std::string& caption,
               const std::vector<BoxButton>& buttons, bool exclamation, const Pump& pump) {
    QMessageBox box(topLevelWidget(owner));
    box.setText(qs(text));
    box.setWindowTitle(qs(caption));
    if (exclamation) box.setIcon(QMessageBox::Warning);
    std::vector<QPushButton*> pushButtons;
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        const bool last = i + 1 == buttons.size();
        const auto role = i == 0 ? QMessageBox::AcceptRole
                          : last ? QMessageBox::RejectRole
                                 : QMessageBox::DestructiveRole;
        pushButtons.push_back(box.addButton(qs(buttons[i].label), role));
    }
    if (pushButtons.empty()) return 0;
    box.setDefaultButton(pushButtons.front());
    box.setEscapeButton(pushButtons.back());
    widenForCaption(box);
    runModal(box, pump);
    for (std::size_t i = 0; i < buttons.size(); ++i)
        if (box.clickedButton() == pushButtons[i]) return buttons[i].answer;
    return buttons.back().answer;
}

std::optional<ChosenFile> chooseFile(HWND owner, const FileChoice& choice, const Pump& pump) {
    QFileDialog dialog(topLevelWidget(owner), qs(choice.title));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setAcceptMode(choice.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::AnyFile);
    QStringList filters;
    for (const auto& [description, patterns] : choice.filters)
        filters << nameFilter(description, patterns);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        if (choice.filterIndex >= 0 && choice.filterIndex < filters.size())
            dialog.selectNameFilter(filters[choice.filterIndex]);
    }
    if (!choice.directory.empty()) dialog.setDirectory(qs(choice.directory));
    if (!choice.fileName.empty()) dialog.selectFile(qs(choice.fileName));
    if (!runModal(dialog, pump) || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return ChosenFile{dialog.selectedFiles().first().toStdString(),
                      std::max<int>(0, filters.indexOf(dialog.selectedNameFilter()))};
}

std::optional<FontChoice> chooseFont(HWND owner, const FontChoice& initial, const Pump& pump) {
    FontChooser dialog(initial, topLevelWidget(owner));
    if (!runModal(dialog, pump)) return std::nullopt;
    return dialog.choice();
}

bool chooseColor(HWND owner, ColorChoice& choice, const Pump& pump) {
    auto qcolor = [](COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); };
    auto colorref = [](const QColor& c) {
        return RGB(BYTE(c.red()), BYTE(c.green()), BYTE(c.blue()));
    };
    for (int i = 0; i < 16; ++i) QColorDialog::setCustomColor(i, qcolor(choice.custom[i]));
    QColorDialog dialog(qcolor(choice.color), topLevelWidget(owner));
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    bool accepted = runModal(dialog, pump);
    // The custom colours are the user's whether or not the choice is confirmed.
    for (int i = 0; i < 16; ++i) choice.custom[i] = colorref(QColorDialog::customColor(i));
    if (accepted) choice.color = colorref(dialog.currentColor());
    return accepted;
}

}  // namespace native
