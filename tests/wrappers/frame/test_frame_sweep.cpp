// Every member of every wrapper chain, called as a careless or hostile host calls it: no arguments, the
// right count of empty or null values, wrong types, null and foreign objects, boxes over null, the integer
// limits, huge counts, empty and long strings. Each type name is boxed over null, and over a default
// value or a new object where this program can make one. Members run in child processes (several at a
// time), each member under a time limit; a member passes when its calls come back normally, that is,
// without a signal, a sanitizer report (an exit code of its own) or a hang.
//
// A child runs a stretch of members one after another, which spares a process start for each. When one of
// them fails, the rest of the stretch goes to a new child, and a member that failed after others in the
// same child runs again alone: only what a member does by itself counts against it.
//
// Members that run an event loop by design are ended by a timer in the child; members that block without
// one, and members still known to fail, are listed in kExcluded with the reason and are not run.
//
// Each member runs once over null and once over an object (on the first type whose chain holds it). On the
// 32-bit build (run under an emulator) the argument sets are fewer (kLeanSets), under the sanitizers fewer
// again and without the integer limits (kSanitizedSets), and in both a member that runs over an object does
// not run over null.
// RK_SWEEP_JOBS sets the number of children at a time (default: the processors), RK_SWEEP_VERBOSE=1 keeps
// the children's output, RK_SWEEP_TYPES=<regex> sweeps only the type names it matches.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <deque>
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

#if defined(__SANITIZE_ADDRESS__)
// The children leak by design (the objects they make for the calls are never freed) and leave by _exit.
extern "C" __attribute__((visibility("default"), used)) const char* __asan_default_options()
{
    return "detect_leaks=0:allocator_may_return_null=1";
}
#endif

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
constexpr bool kLean = sizeof(void*) == 4 || kSanitized;
constexpr unsigned kTimeLimitSeconds = kLean ? 60 : 20;

// Members not run, each with why: crashes and hangs that a host can still cause, found by this sweep and
// not yet mended. A member leaves the list when its body checks what Qt needs.
const std::map<std::string, const char*> kExcluded = {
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

// Every argument set; each run sends the sets its list below names.
const ArgumentSet kSets[] = {
    {"no arguments", true, Kind::Zero, 0, false},                          // 0
    {"VT_EMPTY", false, Kind::Empty, 0, false},                            // 1
    {"VT_NULL", false, Kind::Null, 0, false},                              // 2
    {"wrong types", false, Kind::WrongType, 0, false},                     // 3
    {"zero, null objects, empty text", false, Kind::Zero, 0, false},       // 4
    {"-1, foreign objects, long text", false, Kind::MinusOne, 1, true},    // 5
    {"minimum, boxes over null", false, Kind::Min, 2, false},              // 6
    {"maximum, boxes over null, long text", false, Kind::Max, 2, true},    // 7
    {"huge counts, null objects", false, Kind::Huge, 0, true},             // 8
    {"maximum, null objects", false, Kind::Max, 0, true},                  // 9
};
const size_t kFullSets[] = {0, 1, 2, 3, 4, 5, 6, 7, 8};
const size_t kLeanSets[] = {0, 2, 5, 6, 9};
// Under the sanitizers the integer limits are left out: Qt's inline arithmetic (QRect's edges, for one)
// overflows on them, which the undefined-behaviour checks stop at; the word-size runs send them.
const size_t kSanitizedSets[] = {0, 2, 4, 5, 8};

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

// What a child shares with the parent: the work item it runs (the first it has not finished) and the
// argument set it is at.
struct Progress {
    int item;
    int set;
};

// A child stops early, at an item's end, once it holds this much: the objects that members grow are never
// freed in a child, and the next child starts small.
constexpr long kChildResidentLimit = 768L << 20;

// The process's size and resident size in bytes.
std::pair<long, long> Sizes()
{
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            pages = resident = 0;
        std::fclose(f);
    }
    return {pages * sysconf(_SC_PAGESIZE), resident * sysconf(_SC_PAGESIZE)};
}

// A child may grow this much beyond its size at the start: a huge count then fails its allocation at once
// (Qt throws, the member answers E_OUTOFMEMORY) instead of filling a gigabyte of pages. Where the address
// space is not the program's own to limit (under AddressSanitizer's shadow, under the 32-bit emulator), the
// argument sets hold no huge counts.
constexpr long kChildGrowthLimit = 512L << 20;

void LimitGrowth()
{
    if (kLean)
        return;
    const long size = Sizes().first;
    if (size <= 0)
        return;
    rlimit limit = {rlim_t(size + kChildGrowthLimit), rlim_t(size + kChildGrowthLimit)};
    setrlimit(RLIMIT_AS, &limit);
}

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

const std::vector<ArgumentSet>& Sets()
{
    static const std::vector<ArgumentSet> sets = [] {
        std::vector<ArgumentSet> chosen;
        auto take = [&](const auto& list) {
            for (size_t index : list)
                chosen.push_back(kSets[index]);
        };
        if (kSanitized)
            take(kSanitizedSets);
        else if (kLean)
            take(kLeanSets);
        else
            take(kFullSets);
        return chosen;
    }();
    return sets;
}

// Calls one member with every argument set.
void RunMember(const Work& work, IDispatch* foreign, Progress* progress)
{
    const WrapperFactoryEntry& entry = kWrapperFactory[work.row];
    QObject loopEnder;
    EndLoopsSoon(&loopEnder);
    CStaticWrappersManager manager;
    ATL::CComPtr<IDispatch> overNull;
    manager.CreateWrapper(FactoryName(entry), nullptr, &overNull);
    int metaType = QMetaType::UnknownType;
    Maker maker = MakerOf(FactoryName(entry), &metaType);
    for (size_t s = 0; s < Sets().size(); ++s) {
        progress->set = static_cast<int>(s);
        const ArgumentSet& set = Sets()[s];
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
                v.pdispVal = set.object == 1 ? foreign : set.object == 2 ? overNull.p : nullptr;
                if (v.pdispVal)
                    v.pdispVal->AddRef();
            } else if (param.vt == VT_PTR) {
                unsigned char* buffer = g_buffers[p % 8];
                std::memset(buffer, 0, sizeof g_buffers[0]);
                if (set.longText)
                    std::memset(buffer, 'x', sizeof g_buffers[0] - 2);
                const bool scalar = param.pointee != VT_PTR && param.pointee != VT_VOID &&
                                    param.pointee != VT_USERDEFINED && param.pointee != 0;
                v.vt = VT_BYREF | (scalar ? param.pointee : VARTYPE(VT_UI1));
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
}

// A child runs the items [first, last) one after another, each under its own time limit, and leaves
// early when it has grown large.
void RunChild(const std::vector<Work>& work, size_t first, size_t last, IDispatch* foreign, Progress* progress)
{
    LimitGrowth();
    for (size_t i = first; i < last; ++i) {
        progress->item = static_cast<int>(i);
        progress->set = -1;
        alarm(kTimeLimitSeconds);
        RunMember(work[i], foreign, progress);
        if (Sizes().second > kChildResidentLimit)
            break;
    }
    progress->item = static_cast<int>(last);
}

std::string Describe(const Work& work, int status, int set)
{
    std::string text = Narrow(FactoryName(kWrapperFactory[work.row])) + (work.live ? " (object) " : " (null) ") + work.member;
    if (WIFSIGNALED(status))
        text += WTERMSIG(status) == SIGALRM ? ": hangs" : ": signal " + std::to_string(WTERMSIG(status));
    else
        text += ": exit code " + std::to_string(WEXITSTATUS(status));
    text += set >= 0 ? std::string(" with ") + Sets()[set].what : std::string(" after its calls");
    return text;
}

// Consecutive work items for one child. A child that fails in the middle of a stretch leaves the rest
// to a new child; a member that fails after others in the same child is tried again alone, so that only
// what a member does by itself is counted against it.
struct Stretch {
    size_t first, last;
};
constexpr size_t kStretchLength = 32;

TEST(HostileSweep, EveryMemberOfEveryChainAnswersWithoutACrashOrAHang)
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
    work.erase(std::remove_if(work.begin(), work.end(), [](const Work& w) {
                                  return kExcluded.count(w.member);
                              }),
               work.end());
    if (kLean) {
        // Over an object a member also runs what it would run over null, but the test of the box: the
        // lean runs leave out the null run of a member that runs over an object.
        std::set<std::string> live;
        for (const Work& w : work)
            if (w.live)
                live.insert(w.member);
        work.erase(std::remove_if(work.begin(), work.end(), [&](const Work& w) { return !w.live && live.count(w.member); }),
                   work.end());
    }
    ASSERT_FALSE(work.empty());

    const char* jobsText = getenv("RK_SWEEP_JOBS");
    const unsigned jobs = std::max(1u, jobsText ? unsigned(atoi(jobsText)) : std::thread::hardware_concurrency());
    const bool verbose = getenv("RK_SWEEP_VERBOSE") != nullptr;
    auto* progress = static_cast<Progress*>(
        mmap(nullptr, sizeof(Progress) * jobs, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
    ASSERT_NE(progress, MAP_FAILED);
    PlainDispatch foreign;
    std::deque<Stretch> queue;
    for (size_t first = 0; first < work.size(); first += kStretchLength)
        queue.push_back({first, std::min(work.size(), first + kStretchLength)});
    std::map<pid_t, std::pair<Stretch, unsigned>> running;  // child -> (its run, its slot)
    std::vector<unsigned> freeSlots;
    for (unsigned s = 0; s < jobs; ++s)
        freeSlots.push_back(s);
    std::vector<std::string> failures;
    std::fflush(nullptr);
    while (!queue.empty() || !running.empty()) {
        while (!queue.empty() && !freeSlots.empty()) {
            const unsigned slot = freeSlots.back();
            freeSlots.pop_back();
            const Stretch run = queue.front();
            queue.pop_front();
            progress[slot] = {static_cast<int>(run.first), -1};
            const pid_t pid = fork();
            ASSERT_GE(pid, 0);
            if (pid == 0) {
                if (!verbose) {
                    const int null = open("/dev/null", O_WRONLY);
                    dup2(null, 1);
                    dup2(null, 2);
                }
                RunChild(work, run.first, run.last, &foreign, &progress[slot]);
                _exit(0);
            }
            running[pid] = {run, slot};
        }
        int status = 0;
        const pid_t done = wait(&status);
        ASSERT_GT(done, 0);
        auto found = running.find(done);
        if (found == running.end())
            continue;
        const auto [run, slot] = found->second;
        running.erase(found);
        freeSlots.push_back(slot);
        const size_t reached = static_cast<size_t>(progress[slot].item);
        const bool passed = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        if (passed) {
            if (reached < run.last)  // left early: the rest goes to a fresh child
                queue.push_front({reached, run.last});
            continue;
        }
        // A child that fails once its calls are done (a thread or a timer a member left behind) fails for
        // its last member.
        const size_t culprit = std::min(reached, run.last - 1);
        const int set = reached < run.last ? progress[slot].set : -1;
        if (culprit + 1 < run.last)
            queue.push_front({culprit + 1, run.last});
        if (culprit > run.first) {  // try again alone what failed after others
            queue.push_front({culprit, culprit + 1});
            if (verbose)
                std::fprintf(stderr, "again alone: %s\n", Describe(work[culprit], status, set).c_str());
            continue;
        }
        failures.push_back(Describe(work[culprit], status, set));
        std::fprintf(stderr, "%s\n", failures.back().c_str());  // as it happens: a long run can be cut short
    }
    munmap(progress, sizeof(Progress) * jobs);
    std::sort(failures.begin(), failures.end());
    std::string list;
    for (const std::string& f : failures)
        list += f + "\n";
    EXPECT_TRUE(failures.empty()) << failures.size() << " of " << work.size() << " members failed:\n" << list;
}

}  // namespace
