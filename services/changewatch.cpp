/*
 * Reads the source's counter once at construction and holds a reference until destruction;
 * HasChanged compares later readings with that value and latches the first difference.
 */
#include "changewatch.h"

CChangeWatch::CChangeWatch(IChangeCounterSource* source) : m_source(source)
{
    if (m_source != nullptr) {
        m_source->AddRef();
        m_initial = m_source->GetChangeCounter();
    }
}

CChangeWatch::~CChangeWatch()
{
    if (m_source != nullptr)
        m_source->Release();
}

bool CChangeWatch::HasChanged()
{
    // Once a change is latched, the source is not asked for its counter again.
    if (m_changed || m_source == nullptr)
        return m_changed;
    m_changed = m_source->GetChangeCounter() != m_initial;
    return m_changed;
}

void CChangeWatch::GetSource(IChangeCounterSource** source) const
{
    if (source == nullptr)
        return;
    *source = m_source;
    if (m_source != nullptr)
        m_source->AddRef();
}
