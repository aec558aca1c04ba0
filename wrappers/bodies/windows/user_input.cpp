// What the user gives, a font chosen in the font dialog and the keys of a key sequence: the members of the
// windows family whose bodies are written by hand.
#include "generated/bodies_windows.h"

// The overload with a narrow window title: Qt 4 read the title as Latin-1 (Qt 5 would read UTF-8), then
// showed the same dialog as with a string title.
RKW_MEMBER(QFontDialog_getFont_4)
{
    if (!RetPar) return E_POINTER;
    rkw::ObjectArgs<2> args;
    void* a1 = nullptr;
    if (HRESULT hr = args.Get(Par1, false, &a1, rkw::BoxedClass<QFont>()); FAILED(hr)) return hr;
    void* a2 = nullptr;
    if (HRESULT hr = args.Get(Par2, true, &a2, rkw::BoxedClass<QWidget>()); FAILED(hr)) return hr;
    const QString title = QString::fromLatin1(reinterpret_cast<const char*>(Par3));
    rkw::BoolOut ok(Par0);
    return rkw::BoxCopy<QFont>(m_pManager, u"QFont", RetPar, [&]() -> decltype(auto) {
        return QFontDialog::getFont(ok.get(), *static_cast<QFont*>(a1), static_cast<QWidget*>(a2), title);
    });
}

// A key sequence holds four key slots; an index past them would read beyond the sequence's data.
RKW_MEMBER(QKeySequence_operator_INDEXING)
{
    auto* self = rkw::Wrapped<QKeySequence>(m_pInstance, RetPar);
    if (!self) return E_POINTER;
    constexpr UINT keyCount = 4;
    if (Par0 >= keyCount) return DISP_E_BADINDEX;
    rkw::StoreValue(RetPar, (*self)[Par0]);
    return S_OK;
}
