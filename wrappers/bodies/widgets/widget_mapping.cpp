// QWidget: the members of the widgets family whose bodies are written by hand.
#include "generated/bodies_widgets.h"

namespace {

// Whether `ancestor` is `widget` or stands in its chain of parents (across windows too, as the mapping
// walks it). The mapping functions walk that chain until they meet the ancestor and would run off its end
// for any other widget.
bool InParentChain(const QWidget* widget, const QWidget* ancestor)
{
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (w == ancestor)
            return true;
    }
    return false;
}

// mapFrom and mapTo: the point mapped between the wrapped widget and Par0, which must be the widget itself,
// one of its ancestors or null (no mapping); any other widget is refused with nothing called.
template <class Map>
HRESULT MapThroughAncestor(void* instance, CStaticWrappersManager* manager, IDispatch* ancestor,
                           IDispatch* point, IDispatch** result, Map map)
{
    QWidget* self = static_cast<QWidget*>(instance);
    if (!self || !result) return E_POINTER;
    rkw::ObjectArgs<2> args;
    void* a0 = nullptr;
    if (HRESULT hr = args.Get(ancestor, true, &a0, rkw::BoxedClass<QWidget>()); FAILED(hr)) return hr;
    void* a1 = nullptr;
    if (HRESULT hr = args.Get(point, false, &a1, rkw::BoxedClass<QPoint>()); FAILED(hr)) return hr;
    QWidget* parent = static_cast<QWidget*>(a0);
    if (parent && !InParentChain(self, parent)) return E_INVALIDARG;
    return rkw::BoxCopy<QPoint>(manager, u"QPoint", result,
                                [&]() -> decltype(auto) { return map(self, parent, *static_cast<QPoint*>(a1)); });
}

}  // namespace

RKW_MEMBER(QWidget_mapFrom)
{
    return MapThroughAncestor(m_pInstance, m_pManager, Par0, Par1, RetPar,
                              [](QWidget* self, QWidget* parent, const QPoint& p) { return self->QWidget::mapFrom(parent, p); });
}

RKW_MEMBER(QWidget_mapTo)
{
    return MapThroughAncestor(m_pInstance, m_pManager, Par0, Par1, RetPar,
                              [](QWidget* self, QWidget* parent, const QPoint& p) { return self->QWidget::mapTo(parent, p); });
}
