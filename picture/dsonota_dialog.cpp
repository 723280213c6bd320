// The Dsonota dialog: picks one of the settings file's polygon records as the
// template of the other-polygon tool. The tool is chosen however it ends.
#include <algorithm>
#include <optional>
#include <string>

#include "picture/drawing_settings_dialogs.h"
#include "platform/user.h"
#include "program/app_state.h"
#include "program/center_dialog.h"
#include "program/failure_messages.h"
#include "resources/dialog_ids.h"
#include "settings/settings_file.h"

namespace {

// Lists the usable polygon records in file order; false (after the file's
// message) when the settings file cannot be read.
bool listPolygons(HWND dialog) {
    RecordNames names;
    if (!readRecordNames(app.settingsPath, names)) {
        reportCannotOpen(dialog, app.settingsPath);
        return false;
    }
    for (const std::string& name : names.polygons)
        SendDlgItemMessage(dialog, dsonota::PolygonList, CB_ADDSTRING, 0,
                           reinterpret_cast<LPARAM>(name.c_str()));
    SendDlgItemMessage(dialog, dsonota::PolygonList, CB_SETCURSEL,
                       static_cast<WPARAM>(app.polygonTemplate.templateChoice), 0);
    return true;
}

// Moves the template so that its smallest x and y are 0 and takes its width
// and height. The extremes start from the first vertex, so a polygon lying
// anywhere (negative or beyond any screen) keeps its true size.
void normalizeTemplate(PolygonTemplate& polygon) {
    const auto first = polygon.templateVertices.begin();
    const auto last = first + polygon.templateVertexCount;
    if (first == last) {
        polygon.templateWidth = polygon.templateHeight = 0;
        return;
    }
    const auto [minX, maxX] =
        std::minmax_element(first, last, [](POINT a, POINT b) { return a.x < b.x; });
    const auto [minY, maxY] =
        std::minmax_element(first, last, [](POINT a, POINT b) { return a.y < b.y; });
    const POINT origin{minX->x, minY->y};
    polygon.templateWidth = static_cast<std::int16_t>(maxX->x - origin.x);
    polygon.templateHeight = static_cast<std::int16_t>(maxY->y - origin.y);
    for (auto vertex = first; vertex != last; ++vertex) {
        vertex->x -= origin.x;
        vertex->y -= origin.y;
    }
}

void takeChosenTemplate(HWND dialog) {
    PolygonTemplate& polygon = app.polygonTemplate;
    polygon.templateChoice = static_cast<std::int16_t>(
        SendDlgItemMessage(dialog, dsonota::PolygonList, CB_GETCURSEL, 0, 0));
    std::optional<PolygonTemplateRecord> chosen;
    if (!findPolygonTemplate(app.settingsPath, polygon.templateChoice, chosen)) {
        reportCannotOpen(dialog, app.settingsPath);
        return;
    }
    if (chosen) {
        polygon.templateVertexCount = static_cast<std::int16_t>(chosen->vertices.size());
        std::copy(chosen->vertices.begin(), chosen->vertices.end(),
                  polygon.templateVertices.begin());
    }
    normalizeTemplate(polygon);
}

BOOL dsonotaDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
        case WM_INITDIALOG:
            centerDialog(dialog);
            if (!listPolygons(dialog)) EndDialog(dialog, 0);
            return TRUE;
        case WM_COMMAND:
            switch (LOWORD(wParam)) {
                case IDOK:
                    takeChosenTemplate(dialog);
                    EndDialog(dialog, 0);
                    return TRUE;
                case IDCANCEL: EndDialog(dialog, 0); return TRUE;
                default: return FALSE;
            }
        case WM_CLOSE: EndDialog(dialog, 0); return TRUE;
        default: return FALSE;
    }
}

}  // namespace

void chooseOtherPolygon(HWND owner) {
    DialogBox(app.instance, "Dsonota", owner, dsonotaDialogProc);
    app.currentTool = ToolOtherPolygon;
    app.editMode = EditNone;
}
