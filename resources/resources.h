// The program's resources as data: the menu "Mvexolw", the accelerator table
// "VXLACCELERATOR", the dialog templates, the icon "Ivexolw" and the cursor
// "Cvexolw", found by these names through the window system.
#pragma once

#include "platform/user.h"

const ResourceTable& programResources();

// The parts of the table, one per file.
MenuTemplate mainMenuTemplate();
std::vector<AcceleratorEntry> acceleratorTable();
DialogTemplate aboutDialogTemplate();
DialogTemplate textDialogTemplate();             // Dtxt
DialogTemplate drawingSettingsDialogTemplate();  // Dsakuzu
DialogTemplate otherPolygonDialogTemplate();     // Dsonota
DialogTemplate filterDialogTemplate();           // Dmake
DialogTemplate textureDialogTemplate();          // Dmat
DialogTemplate settingsEditorDialogTemplate();   // Dconf
DialogTemplate animationDialogTemplate();        // Danim
IconResource programIcon();
CursorResource invisibleCursor();
