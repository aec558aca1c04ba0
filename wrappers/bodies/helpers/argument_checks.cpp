#include "bodies/helpers/argument_checks.h"

#include <QMetaMethod>
#include <QTextDocument>
#include <QtGui/private/qtextdocument_p.h>

namespace rkw {

HRESULT CheckMetaCall(const QMetaObject& meta, int call, int id, void* const* argv)
{
    if (!argv)
        return E_POINTER;
    switch (call) {
    case QMetaObject::InvokeMetaMethod:
        if (id >= 0 && id < meta.methodCount())
            for (int i = 1; i <= meta.method(id).parameterCount(); ++i)  // argv[0], the result, may be null
                if (!argv[i])
                    return E_POINTER;
        break;
    case QMetaObject::RegisterMethodArgumentMetaType:
        if (id >= 0 && id < meta.methodCount() && (!argv[0] || !argv[1]))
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
        if (id >= 0 && id < meta.propertyCount() && !argv[0])
            return E_POINTER;
        break;
    default:
        break;
    }
    return S_OK;
}

int TextObjectCount(const QTextDocument& document)
{
    return document.docHandle()->formatCollection()->objFormats.size();
}

}  // namespace rkw
