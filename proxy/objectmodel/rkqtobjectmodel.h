// The interfaces through which the host reaches the Qt object model: the objects manager's three
// interfaces and the object controller (the events notifier's are in events/rkqtevents.h). The host
// passes raw QObject*/QWidget* pointers of live objects; window handles are Qt native window ids (HWND).
//
// A few members return a VARIANT_BOOL as the call's result instead of an HRESULT; their result is a
// 32-bit value: kRkTrue16 (0x0000FFFF) or kRkTrue32 (-1) for true, 0 for false, as each says.
#pragma once

#include "com.h"
#include "wintypes.h"

class QObject;
class QWidget;
class QString;
struct QMetaObject;

inline constexpr LONG kRkTrue16 = 0x0000FFFF;
inline constexpr LONG kRkTrue32 = -1;

struct IrkQtObjectsManager : IUnknown {
    static constexpr IID iid = rk::GuidFromText("07B7FBEE-6464-4604-AE53-FFC6FC2E5F79");
    // Takes the host's IDispatchFactory from host. S_OK once it has succeeded: a later call answers S_OK
    // too and changes nothing, the first factory staying. A failure leaves the manager uninitialised, so
    // the host may try again. E_UNEXPECTED once the proxy's unload has shut the manager down, with nothing
    // of host kept.
    virtual HRESULT Initialize(IUnknown* host) = 0;
    // The type description of the object's class; E_UNEXPECTED before a successful Initialize. A property
    // read ignores the arguments it is given; a write takes exactly one, a method exactly its parameters
    // (else DISP_E_BADPARAMCOUNT). The added read-only members answer plain VARIANTs: QtClassName (every
    // class) a VT_BSTR, QtIndex (widgets) a VT_I4 and QtText (widgets) a VT_BSTR, whereas the texts of
    // Qt's own members are QString objects handed to the host's factory.
    virtual HRESULT GetObjectTypeInfo(QObject* object, ITypeInfo** result) = 0;

protected:
    ~IrkQtObjectsManager() = default;
};

struct IrkQtObjectsHelper : IUnknown {
    static constexpr IID iid = rk::GuidFromText("779276B1-EA96-4E24-BEA8-5D0BB40DBFEB");
    virtual HRESULT GetObjectName(QObject* object, BSTR* name) = 0;
    virtual HRESULT GetClassName(QObject* object, BSTR* name) = 0;
    virtual LONG IsObject(QObject* object) = 0;  // kRkTrue16 or 0
    virtual LONG IsWidget(QObject* object) = 0;  // kRkTrue16 or 0
    // The text of a QString (a value that the host's factory or a box of the wrapper library holds) as a
    // BSTR the caller frees; an empty text is a null BSTR.
    virtual HRESULT StringToBSTR(const QString* text, BSTR* result) = 0;
    // A new IrkQtObjectController for the object on every call.
    virtual HRESULT GetObjectController(QObject* object, IUnknown** controller) = 0;
    virtual HRESULT GetMetaObjectClassName(const QMetaObject* meta, BSTR* name) = 0;
    virtual HRESULT GetMetaObject(QObject* object, const QMetaObject** meta) = 0;
    virtual HRESULT ReadPointer(void* const* location, void** value) = 0;

protected:
    ~IrkQtObjectsHelper() = default;
};

struct IrkQtWidgetsHelper : IUnknown {
    static constexpr IID iid = rk::GuidFromText("8F81D52D-3475-4E42-B217-41942B53058A");
    virtual HRESULT IsVisible(QWidget* widget, VARIANT_BOOL* visible) = 0;
    virtual HRESULT GetX(QWidget* widget, int* x) = 0;
    virtual HRESULT GetY(QWidget* widget, int* y) = 0;
    virtual HRESULT GetWidth(QWidget* widget, int* width) = 0;
    virtual HRESULT GetHeight(QWidget* widget, int* height) = 0;
    virtual HRESULT GetScreenX(QWidget* widget, int* x) = 0;
    virtual HRESULT GetScreenY(QWidget* widget, int* y) = 0;
    virtual HRESULT IsEnabled(QWidget* widget, VARIANT_BOOL* enabled) = 0;
    virtual HRESULT HasFocus(QWidget* widget, VARIANT_BOOL* focus) = 0;
    // Any value but VARIANT_FALSE: S_OK at once for a widget that has the focus, read on the calling
    // thread (nothing waits for the GUI thread or a marker); for any other, Qt's setFocus on the widget's
    // GUI thread: S_OK once it has run, whether or not the focus moved (Qt gives none to a disabled or
    // hidden widget, and in a window that is not active the widget takes it only when the window is
    // activated), so read HasFocus. When setFocus could not run, the GUI-thread call's failure: E_FAIL for
    // a widget whose window was never shown, the time-out for a busy thread. VARIANT_FALSE does nothing and
    // answers S_OK.
    virtual HRESULT SetFocus(QWidget* widget, VARIANT_BOOL set) = 0;
    virtual HRESULT ReservedMethod() = 0;
    virtual HRESULT GetOwnWindowHandle(QWidget* widget, HWND* window) = 0;
    virtual HRESULT GetWindowHandle(QWidget* widget, HWND* window) = 0;
    virtual HRESULT FindWidget(HWND window, QWidget** widget) = 0;
    virtual HRESULT GetMainWindowHandle(HWND* window) = 0;
    virtual HRESULT GetIndex(QWidget* widget, int* index) = 0;
    // kRkTrue16 when the children (VT_ARRAY | VT_UI8 of widget pointers) were stored, else 0. Read on the
    // widget's GUI thread; the children come in Qt's order of children, which raising and lowering a
    // widget change, so it need not be the order in which they were made. 0 for a widget in a top-level
    // window that was never shown: it has no native window whose thread could be asked.
    virtual LONG GetChildWidgets(QWidget* widget, VARIANT* children) = 0;
    // The deepest visible child of the widget at a point given in screen coordinates, read on the calling
    // thread; none (0) where that child is a window or a native child.
    virtual LONG ChildAt(QWidget* widget, int x, int y, QWidget** child) = 0;   // kRkTrue32 or 0
    virtual LONG GetFocusWidget(QWidget* widget, QWidget** focus) = 0;          // kRkTrue32 or 0
    virtual HRESULT GetText(QWidget* widget, BSTR* text) = 0;
    virtual LONG HasSiblingWithSameName(QWidget* widget) = 0;  // kRkTrue16 or 0

protected:
    ~IrkQtWidgetsHelper() = default;
};

struct IrkQtObjectController : IUnknown {
    static constexpr IID iid = rk::GuidFromText("46FD1EB5-2410-4DD8-8158-CEA15DA283FF");
    // VARIANT_TRUE while the object exists, VARIANT_FALSE once it has been destroyed. Any thread.
    virtual VARIANT_BOOL IsAlive() = 0;

protected:
    ~IrkQtObjectController() = default;
};
