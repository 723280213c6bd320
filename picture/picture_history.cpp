#include "picture/picture_history.h"

#include <utility>

#include "picture/depth_picture.h"
#include "platform/gdi.h"
#include "platform/user.h"
#include "program/app_state.h"
#include "resources/command_ids.h"

namespace {

PictureHistory& history() {
    return app.history;
}

std::size_t metafileSize(HMETAFILE metafile) {
    return metafile ? GetMetaFileBitsEx(metafile, 0, nullptr) : 0;
}

void forget(PictureChange& change) {
    if (change.replaced) DeleteMetaFile(change.replaced);
    change.replaced = nullptr;
}

std::size_t keptBytes() {
    std::size_t bytes = 0;
    for (const PictureChange& c : history().undoable) bytes += c.replacedBytes;
    for (const PictureChange& c : history().redoable) bytes += c.replacedBytes;
    return bytes;
}

bool overBounds() {
    const PictureHistory& h = history();
    return h.undoable.size() + h.redoable.size() > kMaxChanges || keptBytes() > kMaxKeptBytes;
}

// The oldest change goes first; then the redo that would come last.
void keepWithinBounds() {
    PictureHistory& h = history();
    while (overBounds() && !h.undoable.empty()) {
        h.floorId = h.undoable.front().id;
        forget(h.undoable.front());
        h.undoable.pop_front();
    }
    while (overBounds() && !h.redoable.empty()) {
        forget(h.redoable.front());
        h.redoable.erase(h.redoable.begin());
    }
}

void showMenuState() {
    EnableMenuItem(app.mainMenu, CmdUndoChange,
                   history().undoable.empty() ? MF_GRAYED : MF_ENABLED);
    EnableMenuItem(app.mainMenu, CmdRedoChange,
                   history().redoable.empty() ? MF_GRAYED : MF_ENABLED);
}

void forgetRedos() {
    for (PictureChange& c : history().redoable) forget(c);
    history().redoable.clear();
}

void note(std::size_t place, HMETAFILE replaced) {
    forgetRedos();
    PictureHistory& h = history();
    h.undoable.push_back({place, replaced, metafileSize(replaced), ++h.lastId});
    keepWithinBounds();
    showMenuState();
}

unsigned currentId() {
    const PictureHistory& h = history();
    return h.undoable.empty() ? h.floorId : h.undoable.back().id;
}

// Puts back what the change replaced and keeps what it cut off in its place,
// so that the same call takes the change the other way. False when the
// recording could not be cut there.
bool exchange(PictureChange& change) {
    commitLastShape();
    HMETAFILE cut = cutCommittedPicture(change.place);
    if (!cut) return false;
    if (change.replaced) PlayMetaFile(app.basePicture, change.replaced);
    forget(change);
    change.replaced = cut;
    change.replacedBytes = metafileSize(cut);
    return true;
}

// Undo and redo: the change moves from one list to the other. A recording
// that cannot be cut (no memory for the parts) leaves the picture as it is
// and the history forgotten, rather than play a change in the wrong place.
template <class From, class To>
bool move(From& from, To& to) {
    if (from.empty()) return false;
    PictureChange change = from.back();
    from.pop_back();
    if (!exchange(change)) {
        forget(change);
        forgetHistory();
        return false;
    }
    to.push_back(change);
    keepWithinBounds();
    showMenuState();
    return true;
}

}  // namespace

void noteShapeDrawn() {
    note(committedLength(), nullptr);
}

void noteLastShapeRemoved(bool always) {
    HMETAFILE shape = copyOfLastShape();
    if (shape || always) note(committedLength(), shape);
}

void noteWholePictureReplaced() {
    commitLastShape();
    note(0, cutCommittedPicture(0));
}

bool undoChange() {
    return move(history().undoable, history().redoable);
}

bool redoChange() {
    return move(history().redoable, history().undoable);
}

bool pictureChangedSinceSaved() {
    return currentId() != history().savedId;
}

void notePictureSaved() {
    history().savedId = currentId();
}

void forgetHistory() {
    PictureHistory& h = history();
    for (PictureChange& c : h.undoable) forget(c);
    h.undoable.clear();
    forgetRedos();
    h.floorId = h.lastId;
    showMenuState();
}
