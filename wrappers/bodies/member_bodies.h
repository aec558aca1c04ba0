// The one include of the generated member bodies: the Qt classes they wrap and the helpers they share.
#pragma once

#include <QtCore>
#include <QtGui>
#include <QtWidgets>

#include "latin1_text.h"
#include "member_support.h"
#include "sequence_members.h"
