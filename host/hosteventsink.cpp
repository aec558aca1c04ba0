/*
 * Records the events delivered to the host's sink and decodes each extra pointer while the call
 * lasts. OnEvent copies the payload, decodes the extra by event id and appends the record with the
 * calling thread's id. Records returns a copy of the list and Clear empties it, both under the
 * mutex.
 */
#include "hosteventsink.h"

#include <cstring>

#include "events/rkqtevents.h"
#include "kernel.h"

namespace {

// memcpy reads a value of any type at any offset without requiring alignment.
template <class T>
T ReadAt(const void* record, size_t offset)
{
    T value;
    std::memcpy(&value, static_cast<const char*>(record) + offset, sizeof value);
    return value;
}

// Byte offsets of the records: a click holds the column's VARIANT at 0 and its flag at 24; a header click
// its flag at 0, the orientation at 1 and the owner's kind at 4; a viewport record the widget at 0.
EventExtra Decode(const GUID& eventId, void* extra)
{
    EventExtra decoded;
    if (extra == nullptr)
        return decoded;
    // The extra is compared with the sentinel before the event id is looked at, and nothing is
    // read through the sentinel.
    if (extra == QtEventExtra_DoubleClick) {
        decoded.form = EventExtra::Form::DoubleClickValue;
    } else if (eventId == QtEvent_TableCellClicked || eventId == QtEvent_TreeItemClicked) {
        decoded.form = EventExtra::Form::Click;
        decoded.column = *static_cast<const VARIANT*>(extra);
        decoded.doubleClick = ReadAt<uint8_t>(extra, 24);
    } else if (eventId == QtEvent_HeaderSectionClicked) {
        decoded.form = EventExtra::Form::HeaderClick;
        decoded.doubleClick = ReadAt<uint8_t>(extra, 0);
        decoded.vertical = ReadAt<uint8_t>(extra, 1);
        decoded.ownerKind = ReadAt<GUID>(extra, 4);
    } else if (eventId == QtEvent_SliderValueChanged) {
        decoded.form = EventExtra::Form::Viewport;
        decoded.viewport = ReadAt<QWidget*>(extra, 0);
    } else {
        decoded.form = EventExtra::Form::Unknown;
    }
    return decoded;
}

}  // namespace

HRESULT CHostEventSink::OnEvent(QObject* object, const GUID* kind, const GUID* eventId, VARIANT payload,
                                void* extra)
{
    // A null eventId or kind is stored, and decoded, as a value-initialised GUID.
    const GUID id = eventId ? *eventId : GUID{};
    EventRecord record{object, kind ? *kind : GUID{}, id, ATL::CComVariant(payload), extra, Decode(id, extra),
                       GetCurrentThreadId()};
    // Decoding runs before the lock is taken, so only the append is serialised.
    std::lock_guard<std::mutex> lock(m_mutex);
    m_records.push_back(std::move(record));
    return S_OK;
}

std::vector<EventRecord> CHostEventSink::Records() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_records;
}

void CHostEventSink::Clear()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_records.clear();
}
