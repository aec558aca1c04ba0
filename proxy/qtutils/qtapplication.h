// Facts about the running application: the widget that stands for it, and the loaded Qt core library
// with its file version.
//
// Threading: any thread. FindMainWidget reads Qt's widget list on the calling thread, as every host
// read does; the Qt core facts are looked up once per process.
#pragma once

#include "wintypes.h"

class QWidget;

// The first top-level QMainWindow (visible or not); otherwise the first top-level widget, menus aside,
// that owns its native window; otherwise the first top-level widget; null without any.
QWidget* FindMainWidget();
// The loaded Qt core library (libQt5Core), never loaded by this call; null when it cannot be found.
HMODULE FindQtCoreModule();
// The Qt core library's file version (major, minor, build); zeros when it cannot be read. Outputs may
// be null.
void GetQtCoreVersion(WORD* major, WORD* minor, WORD* build);
