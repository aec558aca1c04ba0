// The classes that some core members wrap although Qt's public headers do not declare them: Qt's private
// implementation classes (object and application internals, settings keys and groups, file engines), the
// Windows message record, and the Windows event notifier, of which only pointers are held.
#pragma once

#include <QtCore/private/qabstractfileengine_p.h>
#include <QtCore/private/qcoreapplication_p.h>
#include <QtCore/private/qobject_p.h>
#include <QtCore/private/qsettings_p.h>

// tagMSG, from the platform layer.
#include "winuser.h"

// Qt declares this class on Windows only; the lists that hold pointers to it need nothing more.
class QWinEventNotifier;
