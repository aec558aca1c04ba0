// Pixmaps, pictures and colour maps: the members of the paint family whose bodies are written by hand. Qt 5
// ignores a pixmap fill with a widget; these fill as Qt 4 did.
#include "generated/bodies_paint.h"

namespace {

// Paints into `pixmap` the background that `widget` paints, as seen from `offset` in the widget: the window
// brush of its palette unless the widget fills itself with an opaque brush, then the brush of its
// background role when it fills itself. Brush patterns keep their place relative to the widget.
void FillWithBackground(QPixmap& pixmap, const QWidget& widget, const QPoint& offset)
{
    if (pixmap.isNull()) return;
    QPainter painter(&pixmap);
    painter.translate(-offset);
    const QRect area(offset, pixmap.size());
    const QPalette& palette = widget.palette();
    const QBrush& own = palette.brush(widget.backgroundRole());
    if (!(widget.autoFillBackground() && own.isOpaque()))
        painter.fillRect(area, palette.brush(QPalette::Window));
    if (widget.autoFillBackground())
        painter.fillRect(area, own);
}

}  // namespace

RKW_MEMBER(QPixmap_fill)
{
    auto* self = rkw::Wrapped<QPixmap>(m_pInstance);
    if (!self) return E_POINTER;
    return rkw::WithObjects<const QWidget>(
        [&](const QWidget& widget) {
            FillWithBackground(*self, widget, QPoint(Par1, Par2));
            return S_OK;
        },
        Par0);
}

RKW_MEMBER(QPixmap_fill_3)
{
    auto* self = rkw::Wrapped<QPixmap>(m_pInstance);
    if (!self) return E_POINTER;
    return rkw::WithObjects<const QWidget, const QPoint>(
        [&](const QWidget& widget, const QPoint& offset) {
            FillWithBackground(*self, widget, offset);
            return S_OK;
        },
        Par0, Par1);
}

// QApplication sets the colour maps up when it starts and deletes them when it ends; before and after, Qt
// would hand out a map over nothing.
RKW_MEMBER(QColormap_instance)
{
    if (!RetPar) return E_POINTER;
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return E_FAIL;
    return rkw::BoxCopy<QColormap>(m_pManager, u"QColormap", RetPar, [&] { return QColormap::instance(Par0); });
}

// Qt answers a file of no known format with the empty name of a null byte array; the host is told "no
// format" by a null pointer.
RKW_MEMBER(QPicture_pictureFormat)
{
    if (!RetPar) return E_POINTER;
    return rkw::WithObjects<const QString>(
        [&](const QString& fileName) {
            const char* format = QPicture::pictureFormat(fileName);
            rkw::StoreRaw(RetPar, format && *format ? format : nullptr);
            return S_OK;
        },
        Par0);
}
