// Object and application internals: the members of Qt's private object classes and of the user-data base
// whose bodies are written by hand.
#include "generated/bodies_core.h"

#include <QtCore/private/qthread_p.h>

#include <climits>

#include "kernel.h"

namespace {

// Whether the memory at `object` begins as an object of a class with virtual functions does: with the
// address of its class's virtual table, which lies in a module's read-only data. A pointer held in a
// container slot (null, or the address of an object on the heap, on a stack or in a module's writable
// data) never does. The word is read through the kernel: a box over the place one past a vector's last
// slot may lie past the vector's memory.
bool StartsWithVirtualTable(const void* object)
{
    const void* table = nullptr;
    SIZE_T read = 0;
    if (!ReadProcessMemory(GetCurrentProcess(), object, &table, sizeof table, &read) || !table)
        return false;
    MEMORY_BASIC_INFORMATION region = {};
    if (VirtualQuery(table, &region, sizeof region) != sizeof region)
        return false;
    return region.Type == MEM_IMAGE && (region.Protect == PAGE_READONLY || region.Protect == PAGE_EXECUTE_READ);
}

}  // namespace

// The positions of a vector of user-data pointers are boxed under "QObjectUserData" over the element slot,
// not over an object: the destructor refuses such a box rather than destroy the slot's pointer.
RKW_MEMBER(QObjectUserData_DTOR_QObjectUserData)
{
    auto* self = rkw::Wrapped<QObjectUserData>(m_pInstance);
    if (!self) return E_POINTER;
    if (!StartsWithVirtualTable(self)) return E_INVALIDARG;
    self->QObjectUserData::~QObjectUserData();
    return S_OK;
}

// The class has no data: the copy holds only its virtual table, so nothing of the wrapped object is read.
RKW_MEMBER(QObjectUserData_operator_ASSIGMENT)
{
    if (!RetPar) return E_POINTER;
    rkw::ObjectArgs<1> args;
    void* a0 = nullptr;
    if (HRESULT hr = args.Get(Par0, false, &a0, rkw::BoxedClass<QObjectUserData>()); FAILED(hr)) return hr;
    rkw::HeapCopy<QObjectUserData> copy;  // Qt 5 forbids copying it; a new one is all a copy would hold
    copy.Construct();
    return copy.Box(m_pManager, u"QObjectUserData", RetPar);
}

// The attribute word has 32 bits: a larger bit number names no attribute, and Qt's shift would be undefined.
RKW_MEMBER(QCoreApplicationPrivate_testAttribute)
{
    if (!RetPar) return E_POINTER;
    if (Par0 >= sizeof QCoreApplicationPrivate::attribs * CHAR_BIT) return E_INVALIDARG;
    rkw::StoreValue(RetPar, QCoreApplicationPrivate::testAttribute(Par0));
    return S_OK;
}

// Qt takes the list of timers over (a QList<QAbstractEventDispatcher::TimerInfo> on the heap): it registers
// each with the event dispatcher of the object's thread and deletes the list. A null list, or timers for an
// object whose thread has no event dispatcher, would be followed through null: refused, and the list stays
// the caller's.
RKW_MEMBER(QObjectPrivate__q_reregisterTimers)
{
    auto* self = rkw::Wrapped<QObjectPrivate>(m_pInstance, Par0);
    if (!self) return E_POINTER;
    const auto* timers = static_cast<const QList<QAbstractEventDispatcher::TimerInfo>*>(Par0);
    const QThreadData* thread = self->threadData.loadRelaxed();
    if (!timers->isEmpty() && !(thread && thread->hasEventDispatcher())) return E_INVALIDARG;
    self->QObjectPrivate::_q_reregisterTimers(Par0);
    return S_OK;
}

// Qt 5's record of an object's extra data holds six containers: beside the user data and the dynamic
// property names and values it keeps the running timers, the event filters and the object name. The
// members build and release the record that Qt 5 uses.
RKW_MEMBER(QObjectPrivate_ExtraData_ExtraData)
{
    if (!m_pInstance) return E_POINTER;
    ::new (m_pInstance) QObjectPrivate::ExtraData();
    return S_OK;
}

RKW_MEMBER(QObjectPrivate_ExtraData_DTOR_ExtraData)
{
    using ExtraData = QObjectPrivate::ExtraData;
    auto* self = rkw::Wrapped<ExtraData>(m_pInstance);
    if (!self) return E_POINTER;
    self->~ExtraData();
    return S_OK;
}

// Qt 5 makes the new dispatcher the calling thread's own, in place of the one that thread runs, whose timers
// and notifiers would be lost with it. The member makes and records the application's dispatcher only: the
// calling thread goes on with the dispatcher it had.
RKW_MEMBER(QCoreApplicationPrivate_createEventDispatcher)
{
    auto* self = rkw::Wrapped<QCoreApplicationPrivate>(m_pInstance);
    if (!self) return E_POINTER;
    QThreadData* thread = QThreadData::get2(QThread::currentThread());
    QAbstractEventDispatcher* running = thread->eventDispatcher.loadAcquire();
    self->createEventDispatcher();
    thread->eventDispatcher.storeRelease(running);
    return S_OK;
}
