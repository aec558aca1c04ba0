// The one include of the generated member bodies: the Qt classes they wrap and the helpers they share.
#pragma once

#include <QtCore>
#include <QtGui>
#include <QtWidgets>

#include "bodies/latin1_text.h"
#include "bodies/member_support.h"
#include "bodies/meta_call_event.h"
#include "bodies/node_positions.h"
#include "bodies/qt4_type_numbers.h"
#include "bodies/sequence_members.h"
#include "bodies/text_support.h"
