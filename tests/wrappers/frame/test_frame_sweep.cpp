// Every member of every wrapper chain, called as a careless or hostile host calls it: no arguments, the
// right count of empty or null values, wrong types, null and foreign objects, boxes over null, the integer
// limits, huge counts, empty and long strings. Each type name is boxed over null, and over a default
// value or a new object where this program can make one. Every member runs in a child process of its own
// (several at a time) under a time limit; it passes when the child comes back normally, that is, without
// a signal, a sanitizer report (an exit code of its own) or a hang.
//
// Members that run an event loop by design are ended by a timer in the child; members that block without
// one, and members still known to fail, are listed in kExcluded with the reason and are not run.
//
// Each member runs once over null and once over an object (on the first type whose chain holds it). On the
// 32-bit build (run under an emulator) the argument sets are fewer. RK_SWEEP_JOBS sets the number of children at a time (default: the
// processors), RK_SWEEP_VERBOSE=1 keeps the children's output, RK_SWEEP_TYPES=<regex> sweeps only the type names
// it matches.
//
// The sweep is disabled in the default run while kExcluded is still being completed (a whole run has not yet
// been made against it): run it with --gtest_also_run_disabled_tests.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "boxing/factory_tables.h"
#include "boxing/staticwrappersmanager.h"
#include "support/qt_test_app.h"
#include "wrappers/frame/frame_test_support.h"
#include "wrappers/members/member_test_support.h"

// After the platform's types, whose APIENTRY Qt's OpenGL header keeps.
#include <QtWidgets>

namespace {

constexpr bool kLean = sizeof(void*) == 4;
constexpr unsigned kTimeLimitSeconds = kLean ? 60 : 20;

// Members not run, each with why: crashes and hangs that a host can still cause, found by this sweep and
// not yet mended. A member leaves the list when its body checks what Qt needs.
const std::map<std::string, const char*> kExcluded = {
    {"QBitArray_fill_2", "over an object: hangs with huge counts, null objects"},
    {"QBitArray_resize", "over an object: hangs with huge counts, null objects"},
    {"QBoxLayout_qt_metacall", "over an object: crashes (SIGSEGV) with zero, null objects, empty text"},
    {"QByteArray_count_4", "over an object: hangs with VT_EMPTY"},
    {"QByteArray_fill", "over an object: hangs with huge counts, null objects"},
    {"QByteArray_insert_2", "over an object: crashes (SIGSEGV) with maximum, boxes over null, long text"},
    {"QByteArray_insert_4", "over an object: crashes (SIGSEGV) with maximum, boxes over null, long text"},
    {"QByteArray_leftJustified", "over an object: hangs with huge counts, null objects"},
    {"QByteArray_number", "over null: crashes (SIGFPE) with VT_EMPTY"},
    {"QByteArray_number_2", "over null: crashes (SIGFPE) with VT_EMPTY"},
    {"QByteArray_number_3", "over null: crashes (SIGFPE) with VT_EMPTY"},
    {"QByteArray_number_4", "over null: crashes (SIGFPE) with VT_EMPTY"},
    {"QByteArray_number_5", "over null: aborts with maximum, boxes over null, long text"},
    {"QByteArray_replace_7", "over an object: crashes (SIGSEGV) with maximum, boxes over null, long text"},
    {"QByteArray_reserve", "over an object: crashes (SIGSEGV) with -1, foreign objects, long text"},
    {"QByteArray_rightJustified", "over an object: hangs with huge counts, null objects"},
    {"QByteArray_setNum", "over an object: crashes (SIGFPE) with VT_EMPTY"},
    {"QByteArray_setNum_2", "over an object: crashes (SIGFPE) with VT_EMPTY"},
    {"QByteArray_setNum_3", "over an object: aborts with maximum, boxes over null, long text"},
    {"QByteArray_setNum_4", "over an object: crashes (SIGFPE) with VT_EMPTY"},
    {"QByteArray_setNum_5", "over an object: crashes (SIGFPE) with VT_EMPTY"},
    {"QByteArray_setNum_6", "over an object: aborts with maximum, boxes over null, long text"},
    {"QByteArray_setNum_7", "over an object: crashes (SIGFPE) with VT_EMPTY"},
    {"QByteArray_setNum_8", "over an object: crashes (SIGFPE) with VT_EMPTY"},
    {"QGridLayout_qt_metacall", "over an object: crashes (SIGSEGV) with zero, null objects, empty text"},
    {"QHBoxLayout_qt_metacall", "over an object: crashes (SIGSEGV) with zero, null objects, empty text"},
    {"QImage_fromData", "over null: crashes (SIGSEGV) with -1, foreign objects, long text"},
    {"QImage_loadFromData", "over an object: crashes (SIGSEGV) with -1, foreign objects, long text"},
    {"QKeySequence_operator_INDEXING", "over an object: crashes (SIGSEGV) with -1, foreign objects, long text"},
    {"QLayout_qt_metacall", "over an object: crashes (SIGSEGV) with zero, null objects, empty text"},
    {"QMetaObject_checkConnectArgs", "over null: crashes (SIGSEGV) with zero, null objects, empty text"},
    {"QMetaType_destroy", "over null: aborts with zero, null objects, empty text"},
    {"QString_number_2", "over null: aborts with maximum, boxes over null, long text"},
    {"QString_setNum", "over an object: aborts with maximum, boxes over null, long text"},
    {"QString_setNum_10", "over an object: aborts with maximum, boxes over null, long text"},
    {"QString_setUtf16", "over an object: aborts with -1, foreign objects, long text"},
    {"QThreadStorageData_finish", "over null: crashes (SIGSEGV) with zero, null objects, empty text"},
    {"QVBoxLayout_qt_metacall", "over an object: crashes (SIGSEGV) with zero, null objects, empty text"},
    {"QWidget_qt_metacall", "over an object: crashes (SIGSEGV) with zero, null objects, empty text"},
};

// Objects this program makes for a type name: a new QObject of the class, or a default value of a type
// that Qt's meta-type system knows.
typedef void* (*Maker)();
#define RK_OBJECT(T) {u"" #T, []() -> void* { return new T; }}
const std::map<std::u16string, Maker> kObjectMakers = {
    RK_OBJECT(QObject), RK_OBJECT(QWidget), RK_OBJECT(QFrame), RK_OBJECT(QLabel), RK_OBJECT(QPushButton),
    RK_OBJECT(QCheckBox), RK_OBJECT(QRadioButton), RK_OBJECT(QToolButton), RK_OBJECT(QLineEdit),
    RK_OBJECT(QTextEdit), RK_OBJECT(QPlainTextEdit), RK_OBJECT(QComboBox), RK_OBJECT(QSpinBox),
    RK_OBJECT(QDoubleSpinBox), RK_OBJECT(QSlider), RK_OBJECT(QScrollBar), RK_OBJECT(QProgressBar),
    RK_OBJECT(QListView), RK_OBJECT(QTreeView), RK_OBJECT(QTableView), RK_OBJECT(QListWidget),
    RK_OBJECT(QTreeWidget), RK_OBJECT(QTableWidget), RK_OBJECT(QTabWidget), RK_OBJECT(QTabBar),
    RK_OBJECT(QStackedWidget), RK_OBJECT(QScrollArea), RK_OBJECT(QSplitter), RK_OBJECT(QGroupBox),
    RK_OBJECT(QMainWindow), RK_OBJECT(QMenu), RK_OBJECT(QMenuBar), RK_OBJECT(QToolBar), RK_OBJECT(QStatusBar),
    RK_OBJECT(QDialog), RK_OBJECT(QAction), RK_OBJECT(QTimer), RK_OBJECT(QStandardItemModel),
    RK_OBJECT(QStringListModel), RK_OBJECT(QVBoxLayout), RK_OBJECT(QHBoxLayout), RK_OBJECT(QGridLayout),
    RK_OBJECT(QButtonGroup), RK_OBJECT(QUndoStack), RK_OBJECT(QCompleter), RK_OBJECT(QTextDocument),
    RK_OBJECT(QStandardItem), RK_OBJECT(QTreeWidgetItem), RK_OBJECT(QListWidgetItem), RK_OBJECT(QTableWidgetItem),
    RK_OBJECT(QItemSelection), RK_OBJECT(QUndoGroup),
};
#undef RK_OBJECT

Maker MakerOf(const char16_t* name, int* metaType)
{
    auto found = kObjectMakers.find(name);
    if (found != kObjectMakers.end())
        return found->second;
    const QByteArray latin1 = QString::fromUtf16(name).toLatin1();
    const int id = QMetaType::type(latin1.constData());
    const bool value = id != QMetaType::UnknownType && id != QMetaType::Void && id < QMetaType::User &&
                       !(QMetaType::typeFlags(id) & (QMetaType::PointerToQObject | QMetaType::TrackingPointerToQObject | QMetaType::WeakPointerToQObject));
    *metaType = value ? id : QMetaType::UnknownType;
    return nullptr;
}

// The kind of value an argument set gives each parameter.
enum class Kind { Empty, Null, WrongType, Zero, MinusOne, Min, Max, Huge };

struct ArgumentSet {
    const char* what;
    bool none;       // no arguments at all
    Kind number;     // for numbers
    int object;      // for objects: 0 null, 1 foreign, 2 box over null
    bool longText;   // for character buffers: a long text, else an empty one
};

const ArgumentSet kFullSets[] = {
    {"no arguments", true, Kind::Zero, 0, false},
    {"VT_EMPTY", false, Kind::Empty, 0, false},
    {"VT_NULL", false, Kind::Null, 0, false},
    {"wrong types", false, Kind::WrongType, 0, false},
    {"zero, null objects, empty text", false, Kind::Zero, 0, false},
    {"-1, foreign objects, long text", false, Kind::MinusOne, 1, true},
    {"minimum, boxes over null", false, Kind::Min, 2, false},
    {"maximum, boxes over null, long text", false, Kind::Max, 2, true},
    {"huge counts, null objects", false, Kind::Huge, 0, true},
};
const ArgumentSet kLeanSets[] = {
    {"no arguments", true, Kind::Zero, 0, false},
    {"VT_NULL", false, Kind::Null, 0, false},
    {"-1, foreign objects, long text", false, Kind::MinusOne, 1, true},
    {"minimum, boxes over null", false, Kind::Min, 2, false},
    {"maximum, null objects", false, Kind::Max, 0, true},
};

struct Parameter {
    VARTYPE vt;       // the declared type; VT_PTR for a pointer
    VARTYPE pointee;  // for a pointer: what it points to
};

struct Work {
    uint32_t row;         // in kWrapperFactory
    bool live;            // over an object of this program, else over null
    DISPID dispid;
    std::string member;   // for messages and the exclusions
    std::vector<Parameter> params;
};

std::string Narrow(const char16_t* text)
{
    return QString::fromUtf16(text).toStdString();
}

// The members of a box's chain, each with its parameters (the result parameter left out).
void ListMembers(IDispatch* box, uint32_t row, bool live, std::set<std::pair<std::string, bool>>* seen,
                 std::vector<Work>* out)
{
    UINT count = 0;
    box->GetTypeInfoCount(&count);
    for (UINT i = 0; i < count; ++i) {
        ATL::CComPtr<ITypeInfo> info;
        if (FAILED(box->GetTypeInfo(i, 0, &info)))
            continue;
        TYPEATTR* attr = nullptr;
        if (FAILED(info->GetTypeAttr(&attr)))
            continue;
        for (UINT f = 0; f < attr->cFuncs; ++f) {
            FUNCDESC* desc = nullptr;
            if (FAILED(info->GetFuncDesc(f, &desc)))
                continue;
            BSTR name = nullptr;
            UINT names = 0;
            info->GetNames(desc->memid, &name, 1, &names);
            Work work{row, live, desc->memid, name ? std::string(name, name + SysStringLen(name)) : "?", {}};
            SysFreeString(name);
            // Each member runs once over null and once over an object: on the first type of the factory whose
            // chain holds it (over null a member behaves the same in every chain).
            if (seen->insert({work.member, live}).second) {
                for (SHORT p = 0; p < desc->cParams; ++p) {
                    const ELEMDESC& e = desc->lprgelemdescParam[p];
                    if (e.paramdesc.wParamFlags & PARAMFLAG_FRETVAL)
                        continue;
                    const VARTYPE vt = e.tdesc.vt;
                    work.params.push_back({vt, vt == VT_PTR && e.tdesc.lptdesc ? e.tdesc.lptdesc->vt : VARTYPE(0)});
                }
                out->push_back(std::move(work));
            }
            info->ReleaseFuncDesc(desc);
        }
        info->ReleaseTypeAttr(attr);
    }
}

// A number of `vt` for the kind, within what the type can hold.
VARIANT Number(VARTYPE vt, Kind kind)
{
    VARIANT v;
    VariantInit(&v);
    v.vt = vt;
    const bool minus = kind == Kind::MinusOne, low = kind == Kind::Min, high = kind == Kind::Max,
               huge = kind == Kind::Huge;
    switch (vt) {
    case VT_I2: v.iVal = minus ? -1 : low ? SHRT_MIN : high ? SHRT_MAX : huge ? 0x3FFF : 0; break;
    case VT_UI2: v.uiVal = minus || high ? USHRT_MAX : huge ? 0x3FFF : 0; break;
    case VT_UI1: v.bVal = minus || high ? 0xFF : huge ? 0x7F : 0; break;
    case VT_I4: case VT_INT: v.lVal = minus ? -1 : low ? INT_MIN : high ? INT_MAX : huge ? 0x3FFFFFFF : 0; break;
    case VT_UI4: case VT_UINT: v.ulVal = minus || high ? UINT_MAX : huge ? 0x3FFFFFFF : 0; break;
    case VT_I8: v.llVal = minus ? -1 : low ? INT_MIN : high ? INT_MAX : huge ? 0x3FFFFFFF : 0; break;
    case VT_UI8: v.ullVal = minus || high ? ULLONG_MAX : huge ? 0x3FFFFFFF : 0; break;
    case VT_R4: v.fltVal = minus ? -1.0f : low ? -3e38f : high ? 3e38f : huge ? 1e9f : 0.0f; break;
    case VT_R8: v.dblVal = minus ? -1.0 : low ? -1e300 : high ? 1e300 : huge ? 1e9 : 0.0; break;
    default: v.vt = VT_I4, v.lVal = 0; break;
    }
    return v;
}

// The storage that pointer parameters point at: large enough for any element the member reads or writes.
alignas(16) unsigned char g_buffers[8][8192];

struct Child {
    const Work* work;
    IDispatch* foreign;
    int* progress;  // shared with the parent: the argument set being run
};

// Ends event loops that a member runs by design (modal dialogs, menus, the application's loop).
void EndLoopsSoon(QObject* owner)
{
    auto* timer = new QTimer(owner);
    QObject::connect(timer, &QTimer::timeout, [] {
        if (QWidget* modal = QApplication::activeModalWidget())
            modal->close();
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
        QCoreApplication::exit(0);
    });
    timer->start(20);
}

void RunChild(const Child& child)
{
    const Work& work = *child.work;
    const WrapperFactoryEntry& entry = kWrapperFactory[work.row];
    QObject loopEnder;
    EndLoopsSoon(&loopEnder);
    CStaticWrappersManager manager;
    ATL::CComPtr<IDispatch> overNull;
    manager.CreateWrapper(FactoryName(entry), nullptr, &overNull);
    int metaType = QMetaType::UnknownType;
    Maker maker = MakerOf(FactoryName(entry), &metaType);
    const auto& sets = kLean ? std::vector<ArgumentSet>(std::begin(kLeanSets), std::end(kLeanSets))
                             : std::vector<ArgumentSet>(std::begin(kFullSets), std::end(kFullSets));
    for (size_t s = 0; s < sets.size(); ++s) {
        *child.progress = static_cast<int>(s);
        const ArgumentSet& set = sets[s];
        // A fresh object for each set: the previous call may have changed or destroyed it.
        void* object = nullptr;
        if (work.live)
            object = maker ? maker() : QMetaType::create(metaType);
        ATL::CComPtr<IDispatch> box;
        if (FAILED(manager.CreateWrapper(FactoryName(entry), object, &box)))
            return;
        std::vector<VARIANT> args(set.none ? 0 : work.params.size());
        for (size_t p = 0; p < args.size(); ++p) {
            VARIANT& v = args[args.size() - 1 - p];  // last parameter first
            VariantInit(&v);
            const Parameter& param = work.params[p];
            if (set.number == Kind::Empty)
                continue;
            if (set.number == Kind::Null) {
                v.vt = VT_NULL;
            } else if (set.number == Kind::WrongType) {
                v.vt = VT_BSTR;
                v.bstrVal = SysAllocString(u"not what was asked for");
            } else if (param.vt == VT_DISPATCH || param.vt == VT_UNKNOWN) {
                v.vt = param.vt;
                v.pdispVal = set.object == 1 ? child.foreign : set.object == 2 ? overNull.p : nullptr;
                if (v.pdispVal)
                    v.pdispVal->AddRef();
            } else if (param.vt == VT_PTR) {
                unsigned char* buffer = g_buffers[p % 8];
                std::memset(buffer, 0, sizeof g_buffers[0]);
                if (set.longText)
                    std::memset(buffer, 'x', sizeof g_buffers[0] - 2);
                const bool scalar = param.pointee != VT_PTR && param.pointee != VT_VOID &&
                                    param.pointee != VT_USERDEFINED && param.pointee != 0;
                v.vt = VT_BYREF | (scalar ? param.pointee : VT_UI1);
                v.byref = buffer;
            } else {
                v = Number(param.vt, set.number);
            }
        }
        DISPPARAMS params = {args.data(), nullptr, static_cast<UINT>(args.size()), 0};
        VARIANT result;
        VariantInit(&result);
        EXCEPINFO error = {};
        UINT argError = 0;
        box->Invoke(work.dispid, IID_NULL, 0x409, DISPATCH_METHOD, &params, &result, &error, &argError);
        // Byref arguments point at the buffers; only owned values are cleared.
        for (VARIANT& v : args)
            if (!(v.vt & VT_BYREF))
                VariantClear(&v);
        VariantClear(&result);
        SysFreeString(error.bstrSource);
        SysFreeString(error.bstrDescription);
        SysFreeString(error.bstrHelpFile);
    }
    *child.progress = -1;
}

struct Failure {
    std::string what;
};

std::string Describe(const Work& work, int status, int set)
{
    std::string text = Narrow(FactoryName(kWrapperFactory[work.row])) + (work.live ? " (object) " : " (null) ") + work.member;
    if (WIFSIGNALED(status))
        text += WTERMSIG(status) == SIGALRM ? ": hangs" : ": signal " + std::to_string(WTERMSIG(status));
    else
        text += ": exit code " + std::to_string(WEXITSTATUS(status));
    const ArgumentSet* sets = kLean ? kLeanSets : kFullSets;
    if (set >= 0)
        text += std::string(" with ") + sets[set].what;
    return text;
}

TEST(HostileSweep, DISABLED_EveryMemberOfEveryChainAnswersWithoutACrashOrAHang)
{
    CStaticWrappersManager manager;
    std::vector<Work> work;
    std::set<std::pair<std::string, bool>> seen;
    const char* typesText = getenv("RK_SWEEP_TYPES");
    const std::regex types(typesText ? typesText : ".*");
    for (uint32_t row = 0; row < kWrapperFactorySize; ++row) {
        if (!std::regex_match(Narrow(FactoryName(kWrapperFactory[row])), types))
            continue;
        ATL::CComPtr<IDispatch> overNull;
        if (FAILED(manager.CreateWrapper(FactoryName(kWrapperFactory[row]), nullptr, &overNull)))
            continue;
        ListMembers(overNull, row, false, &seen, &work);
        int metaType = QMetaType::UnknownType;
        if (MakerOf(FactoryName(kWrapperFactory[row]), &metaType) || metaType != QMetaType::UnknownType)
            ListMembers(overNull, row, true, &seen, &work);
    }
    work.erase(std::remove_if(work.begin(), work.end(), [](const Work& w) { return kExcluded.count(w.member); }),
               work.end());
    ASSERT_FALSE(work.empty());

    const char* jobsText = getenv("RK_SWEEP_JOBS");
    const unsigned jobs = std::max(1u, jobsText ? unsigned(atoi(jobsText)) : std::thread::hardware_concurrency());
    const bool verbose = getenv("RK_SWEEP_VERBOSE") != nullptr;
    int* progress = static_cast<int*>(
        mmap(nullptr, sizeof(int) * jobs, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
    ASSERT_NE(progress, MAP_FAILED);
    PlainDispatch foreign;
    std::map<pid_t, std::pair<size_t, unsigned>> running;  // child -> (work item, slot)
    std::vector<unsigned> freeSlots;
    for (unsigned s = 0; s < jobs; ++s)
        freeSlots.push_back(s);
    std::vector<std::string> failures;
    size_t next = 0;
    std::fflush(nullptr);
    while (next < work.size() || !running.empty()) {
        while (next < work.size() && !freeSlots.empty()) {
            const unsigned slot = freeSlots.back();
            freeSlots.pop_back();
            progress[slot] = -2;
            const pid_t pid = fork();
            ASSERT_GE(pid, 0);
            if (pid == 0) {
                if (!verbose) {
                    const int null = open("/dev/null", O_WRONLY);
                    dup2(null, 1);
                    dup2(null, 2);
                }
                alarm(kTimeLimitSeconds);
                RunChild({&work[next], &foreign, &progress[slot]});
                _exit(0);
            }
            running[pid] = {next++, slot};
        }
        int status = 0;
        const pid_t done = wait(&status);
        ASSERT_GT(done, 0);
        auto found = running.find(done);
        if (found == running.end())
            continue;
        const auto [item, slot] = found->second;
        running.erase(found);
        freeSlots.push_back(slot);
        if (!(WIFEXITED(status) && WEXITSTATUS(status) == 0)) {
            failures.push_back(Describe(work[item], status, progress[slot]));
            std::fprintf(stderr, "%s\n", failures.back().c_str());  // as it happens: a long run can be cut short
        }
    }
    munmap(progress, sizeof(int) * jobs);
    std::sort(failures.begin(), failures.end());
    std::string list;
    for (const std::string& f : failures)
        list += f + "\n";
    EXPECT_TRUE(failures.empty()) << failures.size() << " of " << work.size() << " members failed:\n" << list;
}

}  // namespace
