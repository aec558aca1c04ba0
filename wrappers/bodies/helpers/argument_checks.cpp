#include "bodies/helpers/argument_checks.h"

#include <QMetaMethod>
#include <QTextDocument>
#include <QTextLayout>
#include <QtGui/private/qtextdocument_p.h>
#include <QtGui/private/qtextengine_p.h>

#include <algorithm>
#include <cstdint>

#include "bodies/helpers/writable_memory.h"
#include "kernel.h"

namespace rkw {

namespace {

// The bytes of a value of a meta-type (at least one: a type Qt does not size is still read or written).
std::size_t ValueSize(int type)
{
    const int size = QMetaType::sizeOf(type);
    return size > 0 ? static_cast<std::size_t>(size) : 1;
}

// A value that Qt reads through a host's pointer: there, and readable for the type's size.
bool ReadableValue(const void* value, int type)
{
    return value && ReadableArray(value, 1, ValueSize(type));
}

// A value that Qt writes through a host's pointer.
bool WritableValue(void* value, int type)
{
    return value && WritableMemory(value, ValueSize(type));
}

}  // namespace

bool BelongsTo(const QModelIndexList& indexes, const QAbstractItemModel* model)
{
    return std::all_of(indexes.begin(), indexes.end(),
                       [model](const QModelIndex& index) { return BelongsTo(index, model); });
}

bool BelongsTo(const QItemSelection& selection, const QAbstractItemModel* model)
{
    return std::all_of(selection.begin(), selection.end(), [model](const QItemSelectionRange& range) {
        return BelongsTo(range.topLeft(), model) && BelongsTo(range.bottomRight(), model);
    });
}

HRESULT CheckMetaCall(const QMetaObject& meta, int call, int id, void* const* argv)
{
    if (!argv || !ReadableArray(argv, 1, sizeof(void*)))
        return E_POINTER;
    switch (call) {
    case QMetaObject::InvokeMetaMethod:
        if (id >= 0 && id < meta.methodCount()) {
            const QMetaMethod method = meta.method(id);
            if (!ReadableArray(argv, method.parameterCount() + 1, sizeof(void*)))
                return E_POINTER;
            if (argv[0] && !WritableValue(argv[0], method.returnType()))  // the result, when asked for
                return E_POINTER;
            for (int i = 1; i <= method.parameterCount(); ++i)
                if (!ReadableValue(argv[i], method.parameterType(i - 1)))
                    return E_POINTER;
        }
        break;
    case QMetaObject::RegisterMethodArgumentMetaType:
        if (id >= 0 && id < meta.methodCount() &&
            (!ReadableArray(argv, 2, sizeof(void*)) || !WritableValue(argv[0], QMetaType::Int) ||
             !ReadableValue(argv[1], QMetaType::Int)))
            return E_POINTER;
        break;
    case QMetaObject::ReadProperty:
    case QMetaObject::WriteProperty:
    case QMetaObject::ResetProperty:
    case QMetaObject::QueryPropertyDesignable:
    case QMetaObject::QueryPropertyScriptable:
    case QMetaObject::QueryPropertyStored:
    case QMetaObject::QueryPropertyEditable:
    case QMetaObject::QueryPropertyUser:
    case QMetaObject::RegisterPropertyMetaType:
        // Each of these reads or writes a value of the property's type (or a flag, or a type number) at argv[0].
        if (id >= 0 && id < meta.propertyCount() && !WritableValue(argv[0], meta.property(id).userType()))
            return E_POINTER;
        break;
    default:
        break;
    }
    return S_OK;
}

bool ReadableArray(const void* first, long long count, std::size_t size)
{
    if (count <= 0 || size == 0)
        return true;
    if (static_cast<unsigned long long>(count) > SIZE_MAX / size)
        return false;
    const std::size_t bytes = static_cast<std::size_t>(count) * size;
    return reinterpret_cast<std::uintptr_t>(first) <= UINTPTR_MAX - bytes && !IsBadReadPtr(first, bytes);
}

bool LayoutBegun(const QTextLayout& layout)
{
    return layout.engine()->layoutData != nullptr;
}

// A line keeps its layout's engine in a private member and has no accessor for it. An explicit
// instantiation may name a private member: it stores the member's pointer where a friend function
// returns it.
struct LineEngine {
    typedef QTextEngine* QTextLine::*Member;
    friend Member EngineMember(LineEngine);
};
template <typename Tag, typename Tag::Member M>
struct MemberOf {
    friend typename Tag::Member EngineMember(Tag) { return M; }
};
template struct MemberOf<LineEngine, &QTextLine::eng>;

bool LayoutBegun(const QTextLine& line)
{
    const QTextEngine* engine = line.*EngineMember(LineEngine());
    return engine && engine->layoutData != nullptr;
}

int TextObjectCount(const QTextDocument& document)
{
    return document.docHandle()->formatCollection()->objFormats.size();
}

}  // namespace rkw
