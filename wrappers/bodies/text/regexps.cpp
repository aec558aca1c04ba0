// Regular expressions and matchers: the members of the text family whose bodies are written by hand.
#include "generated/bodies_text.h"

RKW_MEMBER(QStringMatcher_caseSensitivity)
{
    return rkw::ReadValue<QStringMatcher>(m_pInstance, RetPar, [](const QStringMatcher& m) { return m.caseSensitivity(); });
}
