// Events of subscribed controls: the notifier's interfaces, the event kinds a host subscribes under, the
// event ids it receives, and the records that some events pass as their extra argument.
//
// A host sets its IQtEventSink, then subscribes single objects, each under the kind of control it is.
// When a person (or a program) uses the control, the sink's OnEvent receives the object, its kind, the
// event id, a payload VARIANT (borrowed for the call: copy what you keep, never clear it) and an extra:
// null, QtEventExtra_DoubleClick, or the address of one of the records below, valid during the call only.
// OnEvent is called synchronously on the thread that emits the watched signal or delivers the watched
// input: the control's GUI thread when a person or the application's GUI code changes the control, but
// the host's own thread when the host changes it through a type description there, and an application's
// worker thread when that thread emits the signal. A signal's event comes once the control has changed; a
// mouse press's event (a combo box's popup, a tab's click) before the control handles the press.
#pragma once

#include <cstddef>
#include <cstdint>

#include "com.h"
#include "wintypes.h"

class QObject;
class QWidget;

// The host's way in: answered by the objects manager (the notifier is a COM object of its own).
// Threading: any thread. The listeners are created, attached and deleted on the subscribed object's
// thread; a call from another thread waits until that thread has done it.
struct IrkQtEventsNotifier : IUnknown {
    static constexpr IID iid = rk::GuidFromText("75719F05-8F5E-48E2-B193-BE4FC68FDA12");
    // E_FAIL for a null pointer or one that does not answer IQtEventSink (the current sink stays).
    virtual HRESULT SetSink(IUnknown* sink) = 0;
    // Watches the object under the kind, replacing a subscription under another kind. S_OK also for an
    // unknown kind, which only drops the object's current subscription. E_POINTER for a null kind,
    // E_INVALIDARG for a null object or one that is not of the kind's class; a failure of the call to the
    // object's thread is returned and changes nothing.
    virtual HRESULT Subscribe(QObject* object, const GUID* kind) = 0;
    // Drops every subscription. S_OK once no listener is left; a failure when a listener's thread could
    // not be reached (its subscriptions stay, and a later call may drop them). Like every call that needs
    // a listener's thread, it waits while that thread carries a marker (hostinterfaces.h); the proxy's
    // unload calls it for the subscriptions left, and so waits for the marker too.
    virtual HRESULT UnsubscribeAll() = 0;

protected:
    ~IrkQtEventsNotifier() = default;
};

// Where a listener reports: the events notifier, and the object-listener controller with its proxy.
// Called on the thread that emits the signal or delivers the input.
struct IrkQtEventsNotifierInternal : IUnknown {
    static constexpr IID iid = rk::GuidFromText("A3E72207-4590-497E-88F6-10C3C585A35D");
    // The payload is a shallow copy owned by the caller.
    virtual HRESULT FireEvent(QObject* object, const GUID* kind, const GUID* eventId, VARIANT payload,
                              void* extra) = 0;
    // The watched object is being destroyed; object is its pointer as it was.
    virtual void ObjectDestroyed(QObject* object) = 0;

protected:
    ~IrkQtEventsNotifierInternal() = default;
};

// ---- Event kinds ----------------------------------------------------------------------------------------
inline constexpr GUID QtEventKind_CheckBox = rk::GuidFromText("FA239074-F392-445B-BE4F-34F699019E36");
inline constexpr GUID QtEventKind_Slider = rk::GuidFromText("721549D0-CBC3-4463-AE38-D94603855F74");
inline constexpr GUID QtEventKind_Slider2 = rk::GuidFromText("6DB7CE33-B310-4452-8D60-4F8468EC41C6");
inline constexpr GUID QtEventKind_ListWidget = rk::GuidFromText("D9A3AEFE-5162-4959-83CB-5B1128B623F8");
inline constexpr GUID QtEventKind_TableWidget = rk::GuidFromText("34F93873-9998-4D8E-949D-F14E77C8D99D");
inline constexpr GUID QtEventKind_TreeWidget = rk::GuidFromText("30231B36-5FE7-4AF4-A1CB-8A13BAB91BC1");
inline constexpr GUID QtEventKind_HeaderView = rk::GuidFromText("5213CE4F-6802-4F1E-9907-AA28925274F6");
inline constexpr GUID QtEventKind_ComboBox = rk::GuidFromText("0798353A-04EB-42E7-B0D4-C0437FD7936B");
inline constexpr GUID QtEventKind_ToolButton = rk::GuidFromText("FE077305-1C3C-44D9-88BD-79EFA46A5C1E");
inline constexpr GUID QtEventKind_TabWidget = rk::GuidFromText("B83C4F79-32FC-4080-BEEE-241585B23EF6");
inline constexpr GUID QtEventKind_SpinBox = rk::GuidFromText("985CB441-99B9-4ED1-8AC5-980B1E663102");
inline constexpr GUID QtEventKind_DoubleSpinBox = rk::GuidFromText("AA482B65-79D6-46AD-A57D-99E254CD5AD8");
inline constexpr GUID QtEventKind_DateTimeEdit = rk::GuidFromText("5EEC2838-25F0-44A3-B842-AC98F3C7EACB");
inline constexpr GUID QtEventKind_Calendar = rk::GuidFromText("91B3F7CA-6FB2-4D2F-A064-66B0C39C246E");
// Only the object-listener controller watches under this kind; Subscribe does not know it.
inline constexpr GUID QtEventKind_ObjectLifetime = rk::GuidFromText("762C37F4-936D-4699-9AAE-F8B1871C482A");

// ---- Event ids ------------------------------------------------------------------------------------------
inline constexpr GUID QtEvent_CheckBoxClicked = rk::GuidFromText("8AE8E002-C8AA-44D3-95E1-189E2BBC34A6");
inline constexpr GUID QtEvent_SliderValueChanged = rk::GuidFromText("E6B9203F-2507-453E-82F7-BF36CA29DF8D");
inline constexpr GUID QtEvent_ListItemClicked = rk::GuidFromText("17A74BD7-9283-40DC-909D-7505CBCE50D5");
inline constexpr GUID QtEvent_TableCellClicked = rk::GuidFromText("C824B277-414C-4CA7-99BA-2B432359056E");
inline constexpr GUID QtEvent_TreeItemClicked = rk::GuidFromText("B823ABBF-BB19-464C-8F9D-90F5B524AA53");
inline constexpr GUID QtEvent_TreeItemExpanded = rk::GuidFromText("C7C08E96-50DA-49BC-81DC-18F67353A9D0");
inline constexpr GUID QtEvent_TreeItemCollapsed = rk::GuidFromText("2CD27E46-2829-4360-9BB5-0B1328F16F51");
inline constexpr GUID QtEvent_HeaderSectionClicked = rk::GuidFromText("C24FFEA1-2863-49FC-A3F7-92E2C1FA848D");
inline constexpr GUID QtEvent_ComboActivated = rk::GuidFromText("27DCD44E-B772-4807-B00B-3387F950E0B0");
inline constexpr GUID QtEvent_ComboPopupOpen = rk::GuidFromText("A1F0A082-B1C6-441B-902D-6D3C47CFE521");
inline constexpr GUID QtEvent_ComboPopupClose = rk::GuidFromText("9B1A3337-8EA2-40EA-9AC6-4A9243120F9A");
inline constexpr GUID QtEvent_ToolButtonClicked = rk::GuidFromText("59944164-1F90-483A-B42B-9E610CAE4E5C");
inline constexpr GUID QtEvent_TabClicked = rk::GuidFromText("C774C77A-64E3-4B7B-868A-959AD24887C5");
inline constexpr GUID QtEvent_ValueChanged = rk::GuidFromText("A4C2CCF1-22A8-4C30-B6F0-A4659AD2D4D7");
inline constexpr GUID QtEvent_CalendarSelectionChanged =
    rk::GuidFromText("60AE2FB6-5569-48A9-BFDA-238CA554A287");

// ---- Extra records --------------------------------------------------------------------------------------
// A list item's double click passes this value itself (not an address).
inline void* const QtEventExtra_DoubleClick = reinterpret_cast<void*>(1);

// Table and tree clicks.
struct QtEventExtra_Click {
    VARIANT column;       // the column's identifier: caption, or index when the caption does not tell
    uint8_t doubleClick;  // 0 for a click, 1 for a double click
};
static_assert(offsetof(QtEventExtra_Click, doubleClick) == sizeof(VARIANT));

// Header sections of a table widget.
struct QtEventExtra_HeaderClick {
    uint8_t doubleClick;  // 0 for a press, 1 for a double click
    uint8_t vertical;     // 1 for the table's vertical header, 0 for its horizontal one
    uint8_t unused[2];
    GUID ownerKind;  // QtEventKind_TableWidget: the kind of the control that owns the header
};
static_assert(offsetof(QtEventExtra_HeaderClick, ownerKind) == 4 && sizeof(QtEventExtra_HeaderClick) == 20);

// The value of a scroll bar that belongs to an item view.
struct QtEventExtra_Viewport {
    QWidget* viewport;  // the view's viewport
};
