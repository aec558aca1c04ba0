// QFontDialog: the members of the windows family whose bodies are written by hand.
#include "generated/bodies_windows.h"

// The overload with a narrow window title: Qt 4 read the title as Latin-1 (Qt 5 would read UTF-8), then
// showed the same dialog as with a string title.
RKW_MEMBER(QFontDialog_getFont_4)
{
    if (!RetPar) return E_POINTER;
    rkw::ObjectArgs<2> args;
    void* a1 = nullptr;
    if (HRESULT hr = args.Get(Par1, false, &a1); FAILED(hr)) return hr;
    void* a2 = nullptr;
    if (HRESULT hr = args.Get(Par2, true, &a2); FAILED(hr)) return hr;
    const QString title = QString::fromLatin1(reinterpret_cast<const char*>(Par3));
    rkw::BoolOut ok(Par0);
    return rkw::BoxCopy<QFont>(m_pManager, u"QFont", RetPar, [&]() -> decltype(auto) {
        return QFontDialog::getFont(ok.get(), *static_cast<QFont*>(a1), static_cast<QWidget*>(a2), title);
    });
}
