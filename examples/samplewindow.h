// The demo's sample application window: a main window with a menu bar, a tool bar and tabs holding a
// line edit, a combo box, a check box, a spin box, a list, a table and a tree. Every widget the demo
// means to show carries an object name.
//
// Threading: create it on the GUI thread.
#pragma once

class QMainWindow;

QMainWindow* CreateSampleWindow();
