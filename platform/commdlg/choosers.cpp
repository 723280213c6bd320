// The file, font and colour choosers: records in and out, the window
// system's choosers (or the test driver's responders) in between.
#include "platform/commdlg/choosers.h"

#include <cstring>
#include <filesystem>
#include <string>

#include "platform/commdlg.h"
#include "platform/user/window_system.h"

namespace {

// An empty responder tests false and lets the system's chooser open. An installed one answers
// every later call until it is replaced or set to nullptr.
platform_testing::FileChooserResponder fileResponder;
platform_testing::FontChooserResponder fontResponder;
platform_testing::ColorChooserResponder colorResponder;

// The pairs of a double-NUL-terminated filter list.
std::vector<std::pair<std::string, std::string>> filterPairs(const char* list) {
    // A null list gives no pairs, and an empty description ends the list. "Bitmap\0*.bmp\0\0"
    // gives one pair, after which list stands on the second NUL.
    std::vector<std::pair<std::string, std::string>> pairs;
    while (list && *list) {
        std::string description = list;
        list += description.size() + 1;
        std::string patterns = list;
        list += patterns.size() + 1;
        pairs.emplace_back(description, patterns);
        // Empty patterns may mean that the NUL just stepped over was the one ending the list, so
        // reading on could run past its end.
        if (patterns.empty()) break;
    }
    return pairs;
}

// Copies text with its NUL when it fits into size bytes.
bool copyFitting(const std::string& text, char* buffer, DWORD size) {
    // The size includes the NUL: 31 bytes of text need a size of 32. On false the buffer is left
    // as it was.
    if (!buffer || text.size() + 1 > size) return false;
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return true;
}

// What a name typed without an extension into a save chooser gets: that
// of the filter chosen when it names one plain extension ("*.png"), else
// the default one.
std::string extensionFor(const std::vector<std::pair<std::string, std::string>>& filters,
                         int chosen, const char* defaultExtension) {
    if (chosen >= 0 && std::size_t(chosen) < filters.size()) {
        const std::string& patterns = filters[std::size_t(chosen)].second;
        // "*.png" gives "png". "*.bmp;*.dib" and "*.*" name no single extension and fall through
        // to the default.
        if (patterns.size() > 2 && patterns.compare(0, 2, "*.") == 0 &&
            patterns.find_first_of("*?;", 2) == std::string::npos)
            return patterns.substr(2);
    }
    return defaultExtension ? defaultExtension : "";
}

std::optional<native::ChosenFile> askForFile(HWND owner, const native::FileChoice& choice) {
    if (fileResponder) {
        const auto answer = fileResponder({choice.save, choice.title, choice.filters,
                                           choice.filterIndex, choice.directory, choice.fileName});
        if (!answer) return std::nullopt;
        return native::ChosenFile{
            answer->path, answer->filterIndex < 0 ? choice.filterIndex : answer->filterIndex};
    }
    // Without a window system the caller gets the same result as for Cancel.
    if (!user::ensureWindowSystem()) return std::nullopt;
    return native::chooseFile(user::topLevelOf(owner), choice, &user::runModalTurn);
}

BOOL chooseFileName(OPENFILENAME* r, bool save) {
    // lpstrFile carries the suggested name in and the chosen path out, so nothing can be done
    // without it.
    if (!r || !r->lpstrFile) return FALSE;
    native::FileChoice choice;
    choice.save = save;
    choice.title = r->lpstrTitle ? r->lpstrTitle : "";
    choice.filters = filterPairs(r->lpstrFilter);
    // The record counts filters from 1 and the choosers from 0. Both 0 and 1 select the first
    // pair; the way back adds the 1 again.
    choice.filterIndex = r->nFilterIndex > 0 ? int(r->nFilterIndex) - 1 : 0;
    choice.directory = r->lpstrInitialDir ? r->lpstrInitialDir : "";
    // The length is bounded by nMaxFile, so a buffer without a NUL is not read past its end.
    choice.fileName = std::string(r->lpstrFile, strnlen(r->lpstrFile, r->nMaxFile));
    std::optional<native::ChosenFile> answer = askForFile(r->hwndOwner, choice);
    if (!answer || answer->path.empty()) return FALSE;

    std::filesystem::path path(answer->path);
    // Only saving looks at the chosen filter; opening uses lpstrDefExt alone.
    const std::string extension =
        save ? extensionFor(choice.filters, answer->filterIndex, r->lpstrDefExt)
             : std::string(r->lpstrDefExt ? r->lpstrDefExt : "");
    if (!path.has_extension() && !extension.empty()) path += "." + extension;
    // A relative name is resolved against the current working directory, so this has to come
    // before that directory is changed below.
    path = std::filesystem::absolute(path);
    std::string full = path.string();
    std::string name = path.filename().string();
    // A path that does not fit ends the call before the title, offsets, filter index or working
    // directory change. A title that does not fit is merely not copied.
    if (!copyFitting(full, r->lpstrFile, r->nMaxFile)) return FALSE;
    if (r->lpstrFileTitle) copyFitting(name, r->lpstrFileTitle, r->nMaxFileTitle);
    // Both offsets count bytes from the start of the full path. For "/home/a.png" the name starts
    // at 11 - 5 = 6 and the extension at 6 + 1 + 1 = 8. Without a dot the extension offset points
    // at the closing NUL.
    r->nFileOffset = WORD(full.size() - name.size());
    std::size_t dot = name.rfind('.');
    r->nFileExtension = WORD(dot == std::string::npos ? full.size() : r->nFileOffset + dot + 1);
    r->nFilterIndex = DWORD(answer->filterIndex + 1);
    if (!(r->Flags & OFN_NOCHANGEDIR)) {
        std::error_code ignored;  // a directory that cannot be entered leaves the old one
        std::filesystem::current_path(path.parent_path(), ignored);
    }
    return TRUE;
}

native::FontChoice fontChoiceOf(const LOGFONT& f) {
    native::FontChoice c;
    c.face = std::string(f.lfFaceName, strnlen(f.lfFaceName, LF_FACESIZE));
    // A weight of 0 leaves the choice open in a LOGFONT; the chooser needs a definite one.
    c.weight = f.lfWeight > 0 ? f.lfWeight : FW_NORMAL;
    c.italic = f.lfItalic;
    c.underline = f.lfUnderline;
    c.strikeOut = f.lfStrikeOut;
    // The sign is dropped here, so ChooseFont must avoid writing an unchanged height back.
    c.pixelHeight = f.lfHeight < 0 ? -f.lfHeight : f.lfHeight;
    c.japanese = f.lfCharSet == SHIFTJIS_CHARSET;
    // The low two bits hold the pitch, the higher ones the family.
    c.fixedPitch = (f.lfPitchAndFamily & 0x03) == FIXED_PITCH;
    return c;
}

// The face name is cut to the record's 31 bytes without splitting a character.
void setFaceName(LOGFONT& f, const std::string& face) {
    // face[n] is the first byte left out. While it is a continuation byte, the cut moves back:
    // eleven 3-byte characters make 33 bytes, so n goes from 31 to 30 and ten whole characters
    // stay.
    std::size_t n = std::min(face.size(), std::size_t(LF_FACESIZE - 1));
    while (n > 0 && n < face.size() && (BYTE(face[n]) & 0xC0) == 0x80) --n;
    // Clearing the whole field also supplies the closing NUL, since n is at most 31.
    std::memset(f.lfFaceName, 0, LF_FACESIZE);
    std::memcpy(f.lfFaceName, face.data(), n);
}

void storeFontChoice(const native::FontChoice& c, CHOOSEFONT& r) {
    LOGFONT& f = *r.lpLogFont;
    setFaceName(f, c.face);
    f.lfWeight = std::int16_t(c.weight);
    f.lfItalic = c.italic;
    f.lfUnderline = c.underline;
    f.lfStrikeOut = c.strikeOut;
    f.lfCharSet = c.japanese ? SHIFTJIS_CHARSET : ANSI_CHARSET;
    f.lfPitchAndFamily = c.fixedPitch ? BYTE(FIXED_PITCH | FF_MODERN) : VARIABLE_PITCH;
    // ChooseFont sets the height to 0 when the user left the size alone; lfHeight and iPointSize
    // then keep their values.
    if (c.pixelHeight > 0) {
        // A negative lfHeight asks for a character height, a positive one for a cell height. The
        // point size assumes 96 pixels to the inch: 16 pixels give 16 * 720 / 96 = 120, which is
        // 12 points.
        f.lfHeight = std::int16_t(-c.pixelHeight);
        r.iPointSize = c.pixelHeight * 72 * 10 / 96;
    }
}

std::optional<native::FontChoice> askForFont(HWND owner, const native::FontChoice& initial) {
    if (fontResponder) {
        auto answer = fontResponder({initial.face, initial.weight});
        if (!answer) return std::nullopt;
        // The answer has no size, so starting from the initial choice carries the height over and
        // ChooseFont sees it as unchanged.
        native::FontChoice c = initial;
        c.face = answer->face;
        c.weight = answer->weight;
        c.italic = answer->italic;
        c.underline = answer->underline;
        c.strikeOut = answer->strikeOut;
        c.japanese = answer->japanese;
        c.fixedPitch = answer->fixedPitch;
        return c;
    }
    if (!user::ensureWindowSystem()) return std::nullopt;
    return native::chooseFont(user::topLevelOf(owner), initial, &user::runModalTurn);
}

bool askForColor(HWND owner, native::ColorChoice& choice) {
    if (colorResponder) {
        std::optional<COLORREF> answer = colorResponder(choice.color, choice.custom);
        if (answer) choice.color = *answer;
        return answer.has_value();
    }
    if (!user::ensureWindowSystem()) return false;
    return native::chooseColor(user::topLevelOf(owner), choice, &user::runModalTurn);
}

}  // namespace

void platform_testing::setFileChooserResponder(FileChooserResponder r) {
    fileResponder = std::move(r);
}
void platform_testing::setFontChooserResponder(FontChooserResponder r) {
    fontResponder = std::move(r);
}
void platform_testing::setColorChooserResponder(ColorChooserResponder r) {
    colorResponder = std::move(r);
}

BOOL GetOpenFileName(OPENFILENAME* record) {
    return chooseFileName(record, false);
}
BOOL GetSaveFileName(OPENFILENAME* record) {
    return chooseFileName(record, true);
}

BOOL ChooseFont(CHOOSEFONT* record) {
    if (!record || !record->lpLogFont) return FALSE;
    native::FontChoice initial;
    if (record->Flags & CF_INITTOLOGFONTSTRUCT) initial = fontChoiceOf(*record->lpLogFont);
    std::optional<native::FontChoice> chosen = askForFont(record->hwndOwner, initial);
    if (!chosen) return FALSE;
    // Storing an unchanged size would flip its sign: an lfHeight of 100 would come back as -100.
    if (chosen->pixelHeight == initial.pixelHeight) chosen->pixelHeight = 0;  // size untouched
    storeFontChoice(*chosen, *record);
    return TRUE;
}

BOOL ChooseColor(CHOOSECOLOR* record) {
    // The custom colours are required because all 16 are read and written back on every call.
    if (!record || !record->lpCustColors) return FALSE;
    native::ColorChoice choice;
    choice.color = (record->Flags & CC_RGBINIT) ? record->rgbResult : 0;
    std::copy(record->lpCustColors, record->lpCustColors + 16, choice.custom);
    bool accepted = askForColor(record->hwndOwner, choice);
    // This comes before the result is looked at, so edited custom colours survive a Cancel, while
    // rgbResult changes only on acceptance.
    std::copy(choice.custom, choice.custom + 16, record->lpCustColors);
    if (accepted) record->rgbResult = choice.color;
    return accepted;
}
