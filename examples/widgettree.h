// Prints the widget tree that the host sees through the proxy's widgets helper: for each widget its
// class, object name, index among same-class siblings, text and geometry, children indented below it.
// Children are what GetChildWidgets lists: the embedded ones (windows and native children have their
// own handles and are found through those).
//
// Threading: call on a host thread while the GUI thread runs its event loop.
#pragma once

#include <cstdio>

#include "hostproxysession.h"

// Prints the tree below the application's main window; S_OK, or the failing call's HRESULT.
HRESULT PrintWidgetTree(const CHostProxySession& session, std::FILE* out);
