// IrkQtWidgetsHelper of the objects manager. Reads run on the calling thread; SetFocus and
// GetChildWidgets do their Qt work on the GUI thread that owns the widget's native window. The host may
// name any QObject where a widget is wanted: one that is not a widget fails every method, as GetText
// fails for it, and is never read as a widget.
//
// An embedded widget is one that is neither a window nor native: it draws inside an ancestor's native
// window and has no window handle of its own.
#include <algorithm>
#include <cstring>

#include <QApplication>
#include <QMetaProperty>
#include <QWidget>

#include "qtutils/nativewindow.h"
#include "qtutils/widgetthread.h"
#include "objectmodel/objectmanager.h"
#include "qtutils/qtapplication.h"
#include "qtutils/qtstrings.h"
#include "oleauto.h"
#include "safearray.h"

namespace {

bool IsWindowWidget(const QWidget* widget) { return (widget->windowFlags() & Qt::Window) != 0; }
bool IsNative(const QWidget* widget) { return widget->testAttribute(Qt::WA_NativeWindow); }
bool IsEmbedded(const QWidget* widget) { return !IsWindowWidget(widget) && !IsNative(widget); }

VARIANT_BOOL ToVariantBool(bool value) { return value ? VARIANT_TRUE : VARIANT_FALSE; }

char16_t AsciiUpper(char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 0x20) : c; }

// Whether two names are equal once upper-cased (QString::toUpper), without upper-cased copies in the
// common case: ASCII is compared in place. Only a pair with another character is upper-cased, since
// upper-casing such a character may change the text's length ("ß" becomes "SS"). Up to the first
// character beyond ASCII the upper-cased texts line up unit for unit, so a difference there is final.
bool SameUpperCaseName(const QString& a, const QString& b)
{
    const char16_t* x = reinterpret_cast<const char16_t*>(a.utf16());
    const char16_t* y = reinterpret_cast<const char16_t*>(b.utf16());
    const int common = std::min(a.size(), b.size());
    for (int i = 0; i < common; ++i) {
        if ((x[i] | y[i]) >= 0x80)
            return a.toUpper() == b.toUpper();
        if (x[i] != y[i] && AsciiUpper(x[i]) != AsciiUpper(y[i]))
            return false;
    }
    if (a.size() == b.size())
        return true;
    // One is the other's beginning: only a character beyond ASCII in the rest could make up the length.
    const QString& longer = a.size() > b.size() ? a : b;
    const char16_t* rest = reinterpret_cast<const char16_t*>(longer.utf16());
    for (int i = common; i < longer.size(); ++i)
        if (rest[i] >= 0x80)
            return a.toUpper() == b.toUpper();
    return false;
}

// The host may pass any QObject where a widget is named: one that is not a widget is never read as one.
bool IsWidgetObject(const QObject* object) { return object != nullptr && object->isWidgetType(); }

// The common head of the simple reads: a widget and an out pointer. A QObject that is not a widget fails
// as it does for GetText.
template <class T>
HRESULT CheckRead(QWidget* widget, T* out)
{
    if (out == nullptr)
        return E_POINTER;
    if (widget == nullptr)
        return E_INVALIDARG;
    return IsWidgetObject(widget) ? S_OK : E_FAIL;
}

}  // namespace

HRESULT CrkQtBaseObjectManager::IsVisible(QWidget* widget, VARIANT_BOOL* visible)
{
    const HRESULT hr = CheckRead(widget, visible);
    if (SUCCEEDED(hr))
        *visible = ToVariantBool(widget->isVisible());
    return hr;
}

HRESULT CrkQtBaseObjectManager::GetX(QWidget* widget, int* x)
{
    const HRESULT hr = CheckRead(widget, x);
    if (SUCCEEDED(hr))
        *x = widget->pos().x();
    return hr;
}

HRESULT CrkQtBaseObjectManager::GetY(QWidget* widget, int* y)
{
    const HRESULT hr = CheckRead(widget, y);
    if (SUCCEEDED(hr))
        *y = widget->pos().y();
    return hr;
}

HRESULT CrkQtBaseObjectManager::GetWidth(QWidget* widget, int* width)
{
    const HRESULT hr = CheckRead(widget, width);
    if (SUCCEEDED(hr))
        *width = widget->width();
    return hr;
}

HRESULT CrkQtBaseObjectManager::GetHeight(QWidget* widget, int* height)
{
    const HRESULT hr = CheckRead(widget, height);
    if (SUCCEEDED(hr))
        *height = widget->height();
    return hr;
}

// A window's frame position; otherwise the widget's position mapped through its parent to the screen.
HRESULT CrkQtBaseObjectManager::GetScreenPosition(QWidget* widget, int* x, int* y)
{
    if (IsWindowWidget(widget)) {
        *x = widget->x();
        *y = widget->y();
        return S_OK;
    }
    QWidget* parent = widget->parentWidget();
    if (parent == nullptr)
        return E_FAIL;
    const QPoint screen = parent->mapToGlobal(widget->pos());
    *x = screen.x();
    *y = screen.y();
    return S_OK;
}

HRESULT CrkQtBaseObjectManager::GetScreenX(QWidget* widget, int* x)
{
    HRESULT hr = CheckRead(widget, x);
    int y = 0, value = 0;
    if (SUCCEEDED(hr) && SUCCEEDED(hr = GetScreenPosition(widget, &value, &y)))
        *x = value;
    return hr;
}

HRESULT CrkQtBaseObjectManager::GetScreenY(QWidget* widget, int* y)
{
    HRESULT hr = CheckRead(widget, y);
    int x = 0, value = 0;
    if (SUCCEEDED(hr) && SUCCEEDED(hr = GetScreenPosition(widget, &x, &value)))
        *y = value;
    return hr;
}

HRESULT CrkQtBaseObjectManager::IsEnabled(QWidget* widget, VARIANT_BOOL* enabled)
{
    const HRESULT hr = CheckRead(widget, enabled);
    if (SUCCEEDED(hr))
        *enabled = ToVariantBool(widget->isEnabled());
    return hr;
}

HRESULT CrkQtBaseObjectManager::HasFocus(QWidget* widget, VARIANT_BOOL* focus)
{
    const HRESULT hr = CheckRead(widget, focus);
    if (SUCCEEDED(hr))
        *focus = ToVariantBool(widget->hasFocus());
    return hr;
}

HRESULT CrkQtBaseObjectManager::SetFocus(QWidget* widget, VARIANT_BOOL set)
{
    if (widget == nullptr)
        return E_INVALIDARG;
    if (!IsWidgetObject(widget))
        return E_FAIL;
    if (set == VARIANT_FALSE || widget->hasFocus())
        return S_OK;
    return RunOnWidgetThread(
        widget, [](void* data) { static_cast<QWidget*>(data)->setFocus(Qt::OtherFocusReason); }, widget);
}

HRESULT CrkQtBaseObjectManager::ReservedMethod() { return S_OK; }

HRESULT CrkQtBaseObjectManager::GetOwnWindowHandle(QWidget* widget, HWND* window)
{
    if (window == nullptr)
        return E_POINTER;
    *window = nullptr;
    if (!IsWidgetObject(widget))
        return E_FAIL;
    if (IsWindowWidget(widget) || IsNative(widget))
        *window = reinterpret_cast<HWND>(widget->effectiveWinId());
    return S_OK;
}

HRESULT CrkQtBaseObjectManager::GetWindowHandle(QWidget* widget, HWND* window)
{
    if (window == nullptr)
        return E_POINTER;
    *window = nullptr;
    if (!IsWidgetObject(widget))
        return E_FAIL;
    *window = NativeWindowOf(widget);
    return *window != nullptr ? S_OK : E_FAIL;
}

HRESULT CrkQtBaseObjectManager::FindWidget(HWND window, QWidget** widget)
{
    if (widget == nullptr)
        return E_POINTER;
    *widget = window != nullptr ? QWidget::find(reinterpret_cast<WId>(window)) : nullptr;
    return S_OK;
}

HRESULT CrkQtBaseObjectManager::GetMainWindowHandle(HWND* window)
{
    if (window == nullptr)
        return E_POINTER;
    *window = nullptr;
    QWidget* main = FindMainWidget();
    if (main == nullptr)
        return E_FAIL;
    // A main widget that has no platform window yet has no handle to give.
    *window = reinterpret_cast<HWND>(main->internalWinId());
    return *window != nullptr ? S_OK : E_FAIL;
}

HRESULT CrkQtBaseObjectManager::GetIndex(QWidget* widget, int* index)
{
    const HRESULT hr = CheckRead(widget, index);
    if (FAILED(hr))
        return hr;
    const char* className = widget->metaObject()->className();
    QWidgetList siblings;
    if (QWidget* parent = widget->parentWidget()) {
        for (QObject* child : parent->children())
            if (child != nullptr && child->isWidgetType())
                siblings.append(static_cast<QWidget*>(child));
    } else {
        siblings = QApplication::topLevelWidgets();
    }
    *index = 1;
    for (QWidget* sibling : siblings) {
        if (std::strcmp(sibling->metaObject()->className(), className) != 0)
            continue;  // only the very same class counts, not subclasses
        if (sibling == widget)
            return S_OK;
        ++*index;
    }
    return E_FAIL;
}

LONG CrkQtBaseObjectManager::GetChildWidgets(QWidget* widget, VARIANT* children)
{
    if (!IsWidgetObject(widget) || children == nullptr)
        return 0;
    struct Collect {
        QWidget* widget;
        VARIANT* children;
        LONG result;
    } collect{widget, children, 0};
    // On the GUI thread, where the children list cannot change under the walk; the result stays 0 when
    // the walk did not run.
    RunOnWidgetThreadChecked(
        widget,
        [](void* data) {
            auto* c = static_cast<Collect*>(data);
            std::vector<ULONGLONG> embedded;
            for (QObject* child : c->widget->children())
                if (child != nullptr && child->isWidgetType() && IsEmbedded(static_cast<QWidget*>(child)))
                    embedded.push_back(reinterpret_cast<uintptr_t>(child));
            if (embedded.empty())
                return;
            SAFEARRAYBOUND bound = {static_cast<ULONG>(embedded.size()), 0};
            SAFEARRAY* array = SafeArrayCreate(VT_UI8, 1, &bound);
            if (array == nullptr)
                return;
            for (LONG i = 0; i < static_cast<LONG>(embedded.size()); ++i)
                if (FAILED(SafeArrayPutElement(array, &i, &embedded[i]))) {
                    SafeArrayDestroy(array);  // nothing half-filled reaches the host
                    return;
                }
            // An out parameter: whatever the VARIANT held is not ours to free.
            c->children->vt = VT_ARRAY | VT_UI8;
            c->children->parray = array;
            c->result = kRkTrue16;
        },
        &collect);
    return collect.result;
}

LONG CrkQtBaseObjectManager::ChildAt(QWidget* widget, int x, int y, QWidget** child)
{
    if (child == nullptr)
        return 0;
    *child = nullptr;
    if (!IsWidgetObject(widget))
        return 0;
    QWidget* found = widget->childAt(widget->mapFromGlobal(QPoint(x, y)));
    if (found == nullptr || !IsEmbedded(found))
        return 0;
    *child = found;
    return kRkTrue32;
}

LONG CrkQtBaseObjectManager::GetFocusWidget(QWidget* widget, QWidget** focus)
{
    if (focus == nullptr)
        return 0;
    *focus = nullptr;
    if (!IsWidgetObject(widget))
        return 0;
    QWidget* found = widget->focusWidget();
    if (found == nullptr || !IsEmbedded(found))
        return 0;
    *focus = found;
    return kRkTrue32;
}

HRESULT CrkQtBaseObjectManager::GetText(QWidget* widget, BSTR* text)
{
    if (text == nullptr)
        return E_POINTER;
    *text = nullptr;
    if (IsObject(widget) == 0 || !IsWidgetObject(widget))
        return E_FAIL;
    // Editors show their content, not a caption: they are named by their window title.
    QString caption = widget->windowTitle();
    if (!widget->inherits("QLineEdit") && !widget->inherits("QTextEdit") && !widget->inherits("QAbstractSpinBox")) {
        const QMetaObject* meta = widget->metaObject();
        const int index = meta->indexOfProperty("text");
        if (index >= 0) {
            const QMetaProperty property = meta->property(index);
            if (property.isReadable() && property.type() == QVariant::String) {
                const QVariant value = property.read(widget);
                if (value.isValid())
                    caption = value.toString();
            }
        }
    }
    *text = QStringToBSTR(caption);
    return S_OK;
}

LONG CrkQtBaseObjectManager::HasSiblingWithSameName(QWidget* widget)
{
    QWidget* parent = IsWidgetObject(widget) ? widget->parentWidget() : nullptr;
    if (parent == nullptr)
        return 0;
    const QString name = widget->objectName();
    for (QObject* child : parent->children())
        if (child != nullptr && child != widget && child->isWidgetType() && SameUpperCaseName(child->objectName(), name))
            return kRkTrue16;
    return 0;
}
