// The undo history of the depth picture. A change is kept as the place in
// the committed recording where it begins and, as a metafile, what it
// replaced there. Undoing it commits the most recent shape, cuts the
// committed recording at that place and plays back what was replaced; the
// records cut off are what a redo plays back in the same way. The recording
// thus stays the one picture, and whatever follows a change without being
// noted on its own (the new drawing of a move) belongs to that change.
//
// The history holds at most kMaxChanges changes and kMaxKeptBytes bytes of
// metafiles (pictures replaced by an open or a new picture, shapes taken off,
// changes undone); beyond either the oldest change is forgotten first.
#pragma once

#include <cstddef>

inline constexpr std::size_t kMaxChanges = 1000;
inline constexpr std::size_t kMaxKeptBytes = std::size_t{256} << 20;

// A shape has been drawn (or repeated) after the commit at the press: the
// change begins at the committed recording's end.
void noteShapeDrawn();
// The most recent shape is about to leave the picture (Del, and the start of
// a move or resize): the change replaces it. With `always` it is noted even
// when the shape holds nothing, because a shape will be drawn in its place.
void noteLastShapeRemoved(bool always);
// The whole picture is about to be replaced (a picture opened, a new one);
// it is kept to come back by an undo, and the committed recording is left
// empty.
void noteWholePictureReplaced();

// Undo and redo of the latest change; false when there is none to take.
bool undoChange();
bool redoChange();

// Whether the picture differs from the one last opened, saved or made new
// (the start counts as a new picture): undoing back to it is no change.
bool pictureChangedSinceSaved();
// The picture as it is now is the one opened, saved or made new.
void notePictureSaved();

// Forgets every change, for the end of the program.
void forgetHistory();
