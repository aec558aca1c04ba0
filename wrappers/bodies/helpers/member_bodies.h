// The one include of the member bodies, generated and hand-written: the Qt classes they wrap and the helpers
// they share. The build precompiles it for them.
#pragma once

// The platform's types come before Qt's: Qt's OpenGL header keeps the APIENTRY that it finds defined.
#include "wintypes.h"

#include <QtCore>
#include <QtGui>
#include <QtWidgets>

#include "bodies/helpers/argument_checks.h"
#include "bodies/helpers/back_inserters.h"
#include "bodies/helpers/latin1_text.h"
#include "bodies/helpers/member_support.h"
#include "bodies/helpers/meta_call_event.h"
#include "bodies/helpers/node_positions.h"
#include "bodies/helpers/paint_support.h"
#include "bodies/helpers/pointer_results.h"
#include "bodies/helpers/private_classes.h"
#include "bodies/helpers/qt4_type_numbers.h"
#include "bodies/helpers/sequence_members.h"
#include "bodies/helpers/text_support.h"

// The factory names of the wrapped classes (rkw::WrapperNameOf), after every class they name.
#include "generated/wrapper_names.h"
