// Maps and hashes: erasing at a position, which must be a position of the wrapped container
// (wrappers/bodies/helpers/node_positions.h).
#include "generated/bodies_core.h"

// Each erase here is one call to rkw::EraseAtPosition. It passes the container type, the node kind
// that matches it (Map for a QMap, Hash for a QHash), the name the returned position is boxed
// under, the position in Par0 and the result slot.
RKW_MEMBER(QMap_int_int__erase)
{
    return rkw::EraseAtPosition<QMap<int, int>>(rkw::Nodes::Map, m_pInstance, m_pManager, u"QMap<int,int>::iterator",
                                                Par0, RetPar);
}

RKW_MEMBER(QMap_QSettingsKey_QByteArray__erase)
{
    return rkw::EraseAtPosition<QMap<QSettingsKey, QByteArray>>(
        rkw::Nodes::Map, m_pInstance, m_pManager, u"QMap<QSettingsKey,QByteArray>::iterator", Par0, RetPar);
}

RKW_MEMBER(QMap_QSettingsKey_QVariant__erase)
{
    return rkw::EraseAtPosition<QMap<QSettingsKey, QVariant>>(
        rkw::Nodes::Map, m_pInstance, m_pManager, u"QMap<QSettingsKey,QVariant>::iterator", Par0, RetPar);
}

// The hash members pass Nodes::Hash rather than Nodes::Map. Their box names are written with const
// after QObject and a space before each '*', and are passed unchanged.
RKW_MEMBER(QHash_QObject_const___int__erase)
{
    return rkw::EraseAtPosition<QHash<const QObject*, int>>(
        rkw::Nodes::Hash, m_pInstance, m_pManager, u"QHash<QObject const *,int>::iterator", Par0, RetPar);
}

RKW_MEMBER(QHash_QObject___QObject______erase)
{
    return rkw::EraseAtPosition<QHash<QObject*, QObject**>>(
        rkw::Nodes::Hash, m_pInstance, m_pManager, u"QHash<QObject *,QObject * *>::iterator", Par0, RetPar);
}
