#include "events/eventsnotifier.h"

#include <set>
#include <utility>
#include <vector>

#include <QMetaObject>
#include <QObject>

#include "events/listenerkinds.h"
#include "events/objectlistener.h"
#include "events/objectthread.h"
#include "kernel.h"

HRESULT CrkQtEventsNotifier::SetSink(IUnknown* sink)
{
    if (sink == nullptr)
        return E_FAIL;
    ATL::CComPtr<IQtEventSink> replacement;
    if (FAILED(sink->QueryInterface(__uuidof(IQtEventSink), reinterpret_cast<void**>(&replacement))) ||
        !replacement)
        return E_FAIL;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        std::swap(m_sink.p, replacement.p);
    }
    return S_OK;  // the old sink goes with `replacement`, outside the lock
}

HRESULT CrkQtEventsNotifier::Subscribe(QObject* object, const GUID* kind)
{
    if (kind == nullptr)
        return E_POINTER;
    if (object == nullptr)
        return E_INVALIDARG;
    struct CCall {
        CrkQtEventsNotifier* self;
        QObject* object;
        GUID kind;
        HRESULT result;
    } call{this, object, *kind, E_FAIL};
    const HRESULT hr = RunOnObjectThread(
        object,
        [](void* data) {
            auto* c = static_cast<CCall*>(data);
            c->result = c->self->SubscribeHere(c->object, c->kind);
        },
        &call);
    return FAILED(hr) ? hr : call.result;
}

// Only this thread adds or removes the object's entry, so what is looked up here stays true while the
// listeners are changed; the lock is for the other threads that read the table meanwhile.
HRESULT CrkQtEventsNotifier::SubscribeHere(QObject* object, const GUID& kind)
{
    CQObjectListener* current = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        const auto found = m_subscriptions.constFind(object);
        if (found != m_subscriptions.constEnd())
            current = found->listener;
    }
    if (current != nullptr && current->Kind() == kind)
        return S_OK;
    // A listener treats its object as the kind's class, so an object of another class is refused before
    // anything changes.
    const CListenerKind* row = FindListenerKind(kind);
    if (row != nullptr && row->watchedClass->cast(object) == nullptr)
        return E_INVALIDARG;
    if (current != nullptr) {
        {
            std::lock_guard<std::mutex> lock(m_lock);
            m_subscriptions.remove(object);
        }
        delete current;
    }
    if (row == nullptr)
        return S_OK;
    CQObjectListener* listener = row->create();
    listener->Watch(object, &kind, static_cast<IrkQtEventsNotifierInternal*>(this));
    std::lock_guard<std::mutex> lock(m_lock);
    m_subscriptions.insert(object, CSubscription{listener, GetCurrentThreadId()});
    return S_OK;
}

HRESULT CrkQtEventsNotifier::UnsubscribeAll()
{
    std::set<DWORD> threads;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        for (const CSubscription& subscription : m_subscriptions)
            threads.insert(subscription.threadId);
    }
    HRESULT result = S_OK;
    for (const DWORD threadId : threads) {
        struct CCall {
            CrkQtEventsNotifier* self;
            DWORD threadId;
        } call{this, threadId};
        const HRESULT hr = RunOnListenerThread(
            threadId,
            [](void* data) {
                auto* c = static_cast<CCall*>(data);
                c->self->UnsubscribeHere(c->threadId);
            },
            &call);
        if (FAILED(hr) && SUCCEEDED(result))
            result = hr;
    }
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_subscriptions.isEmpty())
        m_subscriptions.squeeze();
    return result;
}

void CrkQtEventsNotifier::UnsubscribeHere(DWORD threadId)
{
    std::vector<CQObjectListener*> doomed;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        for (auto it = m_subscriptions.begin(); it != m_subscriptions.end();) {
            if (it->threadId == threadId) {
                doomed.push_back(it->listener);
                it = m_subscriptions.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (CQObjectListener* listener : doomed)
        delete listener;
}

HRESULT CrkQtEventsNotifier::FireEvent(QObject* object, const GUID* kind, const GUID* eventId, VARIANT payload,
                                       void* extra)
{
    ATL::CComPtr<IQtEventSink> sink;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        sink = m_sink;
    }
    if (!sink)
        return S_FALSE;
    return sink->OnEvent(object, kind, eventId, payload, extra);
}

// Called by the object's listener from inside the object's destruction, on the object's thread.
void CrkQtEventsNotifier::ObjectDestroyed(QObject* object)
{
    CQObjectListener* listener = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        const auto found = m_subscriptions.find(object);
        if (found == m_subscriptions.end())
            return;  // a child listener's object, such as a tab widget's tab bar
        listener = found->listener;
        m_subscriptions.erase(found);
    }
    delete listener;
}
