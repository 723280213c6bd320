// Message boxes and the file, font and colour choosers of the window system.
// Each is opened without a Qt event loop of its own and waited for with the
// program's pump, so that timers and painting go on while it is open.
#include <QColorDialog>
#include <QFileDialog>
#include <QFontDatabase>
#include <QFontDialog>
#include <QMessageBox>
#include <QPushButton>

#include "platform/qt/native.h"
#include "platform/qt/widgets.h"
#include "platform/user.h"

namespace native {
namespace {

QString qs(const std::string& s) {
    return QString::fromUtf8(s.data(), int(s.size()));
}

// Shows dialog modally and pumps until the user closes it; true when accepted.
bool runModal(QDialog& dialog, const Pump& pump) {
    bool finished = false;
    QObject::connect(&dialog, &QDialog::finished, &dialog, [&finished] { finished = true; });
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

}  // namespace

int messageBox(HWND owner, const std::string& text, const std::string& caption, UINT flags,
               const Pump& pump) {
    QMessageBox box(topLevelWidget(owner));
    box.setText(qs(text));
    box.setWindowTitle(qs(caption));
    if ((flags & 0xF0) == MB_ICONEXCLAMATION) box.setIcon(QMessageBox::Warning);
    bool okCancel = (flags & 0x0F) == MB_OKCANCEL;
    QPushButton* ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    QPushButton* cancel =
        okCancel ? box.addButton(QStringLiteral("キャンセル"), QMessageBox::RejectRole) : nullptr;
    box.setDefaultButton(ok);
    box.setEscapeButton(cancel ? cancel : ok);
    runModal(box, pump);
    return box.clickedButton() == ok || !cancel ? IDOK : IDCANCEL;
}

std::optional<std::string> chooseFile(HWND owner, const FileChoice& choice, const Pump& pump) {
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
    return dialog.selectedFiles().first().toStdString();
}

std::optional<FontChoice> chooseFont(HWND owner, const FontChoice& initial, const Pump& pump) {
    QFont font(qs(initial.face));
    if (initial.pixelHeight > 0) font.setPixelSize(initial.pixelHeight);
    font.setWeight(QFont::Weight(std::clamp(initial.weight, 100, 900)));
    font.setItalic(initial.italic);
    font.setUnderline(initial.underline);
    font.setStrikeOut(initial.strikeOut);
    QFontDialog dialog(font, topLevelWidget(owner));
    dialog.setOption(QFontDialog::DontUseNativeDialog);
    if (!runModal(dialog, pump)) return std::nullopt;
    QFont chosen = dialog.selectedFont();
    FontChoice out;
    out.face = chosen.family().toStdString();
    out.weight = chosen.weight();
    out.italic = chosen.italic();
    out.underline = chosen.underline();
    out.strikeOut = chosen.strikeOut();
    out.pixelHeight = chosen.pixelSize() > 0 ? chosen.pixelSize() : 0;
    out.japanese = QFontDatabase::writingSystems(chosen.family()).contains(QFontDatabase::Japanese);
    out.fixedPitch = QFontDatabase::isFixedPitch(chosen.family());
    return out;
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
