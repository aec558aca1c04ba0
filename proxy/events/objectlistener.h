// CQObjectListener: a QObject of this library that watches one object of the application. It connects
// to the object's signals, turns what arrives into events and reports them, and the object's
// destruction, to its notifier (IrkQtEventsNotifierInternal). The control listeners derive from it and
// connect the signals of their kind of control; the plain class watches only `destroyed`.
//
// Ownership: created and deleted by its owner (the events notifier, the object-listener controller or a
// parent listener); it owns its child listeners and holds a reference on its notifier, never the object.
// Threading: created, attached and deleted on the watched object's thread; the connections are direct,
// so its slots, and the reports to the notifier, run on the thread that emits the signal.
#pragma once

#include <vector>

#include <QObject>

#include "atl/atlcomcli.h"
#include "events/rkqtevents.h"

class CQObjectListener : public QObject {
    Q_OBJECT

public:
    CQObjectListener() = default;
    // Deletes the children and releases the notifier; QObject drops the connections and forgets this
    // object as an event filter.
    ~CQObjectListener() override;

    // Starts watching the object under the kind, reporting to the notifier.
    void Watch(QObject* object, const GUID* kind, IrkQtEventsNotifierInternal* notifier);

    ATL::CComPtr<IrkQtEventsNotifierInternal> GetNotifier() const { return m_notifier; }
    QObject* Watched() const { return m_watched; }  // null once its destruction was reported
    const GUID& Kind() const { return m_kind; }

    // A direct connection from the watched object's signal to this listener's slot (Qt's "2"/"1" texts).
    virtual bool Connect(const char* signal, const char* slot);
    // Connects the `destroyed` signal once; the control listeners add their own signals.
    virtual void Attach();
    // Deletes the children and, when asked, disconnects from the watched object.
    virtual void Detach(bool disconnect);
    // Called once by the first Attach, after the `destroyed` connection.
    virtual void OnAttached() {}
    // Reports one event of the watched object under this listener's kind.
    virtual HRESULT FireEvent(const GUID* eventId, VARIANT payload, void* extra);

public slots:
    void handleDestroyed(QObject* object);

protected:
    void HoldNotifier(IrkQtEventsNotifierInternal* notifier);
    void AddChild(CQObjectListener* child) { m_children.push_back(child); }

    QObject* m_watched = nullptr;
    GUID m_kind{};

private:
    std::vector<CQObjectListener*> m_children;
    ATL::CComPtr<IrkQtEventsNotifierInternal> m_notifier;
    bool m_attached = false;
};
