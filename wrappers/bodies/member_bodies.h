// The one include of the member bodies, generated and hand-written: the Qt classes they wrap and the helpers
// they share. The build precompiles it for them.
#pragma once

// The platform's types come before Qt's: Qt's OpenGL header keeps the APIENTRY that it finds defined.
#include "wintypes.h"

#include <QtCore>
#include <QtGui>
#include <QtWidgets>

#include "bodies/argument_checks.h"
#include "bodies/back_inserters.h"
#include "bodies/latin1_text.h"
#include "bodies/member_support.h"
#include "bodies/meta_call_event.h"
#include "bodies/node_positions.h"
#include "bodies/paint_support.h"
#include "bodies/pointer_results.h"
#include "bodies/private_classes.h"
#include "bodies/qt4_type_numbers.h"
#include "bodies/sequence_members.h"
#include "bodies/text_support.h"
