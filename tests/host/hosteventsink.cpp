#include "host/hosteventsink.h"

#include "kernel.h"

HRESULT CHostEventSink::OnEvent(QObject* object, const GUID* kind, const GUID* eventId, VARIANT payload,
                                void* extra)
{
    EventRecord record{object, kind ? *kind : GUID{}, eventId ? *eventId : GUID{}, ATL::CComVariant(payload),
                       extra, GetCurrentThreadId()};
    std::lock_guard<std::mutex> lock(m_mutex);
    m_records.push_back(std::move(record));
    return S_OK;
}

std::vector<EventRecord> CHostEventSink::Records() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_records;
}
