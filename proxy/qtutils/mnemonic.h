// Captions without their keyboard-accelerator marks, as the host compares them.
#pragma once

#include <QString>

// "&File" -> "File", "Save && Exit" -> "Save & Exit"; a lone or trailing "&" is dropped.
QString StripMnemonic(const QString& text);
