// The host's event sink: records every OnEvent with a copy of its payload. The extra pointer is kept as
// a value only: it may point at a record that is gone after the call.
//
// Threading: OnEvent arrives on the thread that emits the Qt signal; the records are guarded.
#pragma once

#include <mutex>
#include <vector>

#include "atl/atlvariant.h"
#include "host/hostobject.h"
#include "hostinterfaces.h"

struct EventRecord {
    QObject* object;
    GUID kind;
    GUID eventId;
    ATL::CComVariant payload;
    void* extra;
    DWORD threadId;
};

class CHostEventSink : public CHostObject<IQtEventSink> {
public:
    HRESULT OnEvent(QObject* object, const GUID* kind, const GUID* eventId, VARIANT payload,
                    void* extra) override;

    std::vector<EventRecord> Records() const;

private:
    mutable std::mutex m_mutex;
    std::vector<EventRecord> m_records;
};
