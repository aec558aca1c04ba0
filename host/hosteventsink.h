// The host's event sink: records every OnEvent with a copy of its payload and what its extra said. The
// extra may point at a record that is gone after the call, so it is decoded during the call, by event
// id and at the record's byte offsets, as a host reads it; its address is kept as a value only.
//
// Threading: OnEvent arrives on the thread that emits the Qt signal; the records are guarded.
#pragma once

#include <mutex>
#include <vector>

#include "atl/atlvariant.h"
#include "hostobject.h"
#include "hostinterfaces.h"

class QWidget;

// The extra of one event, decoded.
struct EventExtra {
    enum class Form { Null, DoubleClickValue, Click, HeaderClick, Viewport, Unknown };
    Form form = Form::Null;
    ATL::CComVariant column;      // Click: the column's identifier
    int doubleClick = -1;         // Click, HeaderClick: 0 or 1
    int vertical = -1;            // HeaderClick: 1 for a vertical header
    GUID ownerKind{};             // HeaderClick: the kind of the header's control
    QWidget* viewport = nullptr;  // Viewport
};

struct EventRecord {
    QObject* object;
    GUID kind;
    GUID eventId;
    ATL::CComVariant payload;
    void* extra;
    EventExtra decoded;
    DWORD threadId;
};

class CHostEventSink : public CHostObject<IQtEventSink> {
public:
    HRESULT OnEvent(QObject* object, const GUID* kind, const GUID* eventId, VARIANT payload,
                    void* extra) override;

    std::vector<EventRecord> Records() const;
    void Clear();

private:
    mutable std::mutex m_mutex;
    std::vector<EventRecord> m_records;
};
