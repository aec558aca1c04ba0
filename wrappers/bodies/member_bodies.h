// The one include of the generated member bodies: the Qt classes they wrap and the helpers they share.
#pragma once

#include <QtCore>
#include <QtGui>
#include <QtWidgets>

#include "latin1_text.h"
#include "meta_call_event.h"
#include "member_support.h"
#include "node_positions.h"
#include "qt4_type_numbers.h"
#include "sequence_members.h"
#include "text_support.h"
