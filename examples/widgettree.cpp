/*
 * Walks the widget tree depth first from the application's main window and prints one indented
 * line per widget. PrintWidgetTree turns the main window handle into a QWidget through the widgets
 * helper. PrintWidget then reads each widget's class, object name, text, index and geometry,
 * prints them and frees the BSTRs. It recurses into the children that ChildWidgets unpacks from a
 * SAFEARRAY of pointer-sized integers.
 */
#include "widgettree.h"

#include <string>
#include <vector>

#include <QString>
#include <QWidget>

#include "oleauto.h"
#include "safearray.h"

namespace {

std::string ToUtf8(BSTR text)
{
    // A null BSTR becomes an empty string, and the length comes from SysStringLen rather than a
    // terminator.
    return text == nullptr ? std::string() : QString::fromUtf16(text, SysStringLen(text)).toStdString();
}

std::vector<QWidget*> ChildWidgets(IrkQtWidgetsHelper* widgets, QWidget* widget)
{
    std::vector<QWidget*> children;
    VARIANT list;
    VariantInit(&list);
    // A result of zero returns the empty list without reading the variant.
    if (widgets->GetChildWidgets(widget, &list) == 0)
        return children;
    // The bounds start as 0 and -1, so if the bound calls leave them unset the loop runs zero
    // times.
    LONG lower = 0, upper = -1;
    SafeArrayGetLBound(list.parray, 1, &lower);
    SafeArrayGetUBound(list.parray, 1, &upper);
    for (LONG i = lower; i <= upper; ++i) {
        ULONGLONG element = 0;
        // Each element is read as a 64-bit integer and cast back to a pointer; an element that
        // cannot be read is skipped.
        if (SUCCEEDED(SafeArrayGetElement(list.parray, &i, &element)))
            children.push_back(reinterpret_cast<QWidget*>(static_cast<uintptr_t>(element)));
    }
    // Releases the array held by the variant once the pointers have been copied out.
    VariantClear(&list);
    return children;
}

void PrintWidget(const CHostProxySession& session, QWidget* widget, int depth, std::FILE* out)
{
    IrkQtWidgetsHelper* widgets = session.Widgets();
    BSTR className = nullptr, objectName = nullptr, text = nullptr;
    session.ObjectsHelper()->GetClassName(static_cast<QObject*>(widget), &className);
    session.ObjectsHelper()->GetObjectName(static_cast<QObject*>(widget), &objectName);
    widgets->GetText(widget, &text);
    int index = 0, x = 0, y = 0, width = 0, height = 0;
    widgets->GetIndex(widget, &index);
    widgets->GetX(widget, &x);
    widgets->GetY(widget, &y);
    widgets->GetWidth(widget, &width);
    widgets->GetHeight(widget, &height);
    // "%*s" pads an empty string to 2 * depth characters, so depth 3 indents six spaces.
    std::fprintf(out, "%*s%s \"%s\" [%d] text=\"%s\" at %d,%d size %dx%d\n", 2 * depth, "",
                 ToUtf8(className).c_str(), ToUtf8(objectName).c_str(), index, ToUtf8(text).c_str(), x, y,
                 width, height);
    SysFreeString(className);
    SysFreeString(objectName);
    SysFreeString(text);
    for (QWidget* child : ChildWidgets(widgets, widget))
        PrintWidget(session, child, depth + 1, out);
}

}  // namespace

HRESULT PrintWidgetTree(const CHostProxySession& session, std::FILE* out)
{
    HWND handle = nullptr;
    HRESULT hr = session.Widgets()->GetMainWindowHandle(&handle);
    if (FAILED(hr))
        return hr;
    QWidget* main = nullptr;
    if (FAILED(hr = session.Widgets()->FindWidget(handle, &main)))
        return hr;
    // A successful FindWidget that finds no widget is still reported as E_FAIL.
    if (main == nullptr)
        return E_FAIL;
    std::fprintf(out, "main window handle 0x%llx\n", static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(handle)));
    PrintWidget(session, main, 0, out);
    return S_OK;
}
