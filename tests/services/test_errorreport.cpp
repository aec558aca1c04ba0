// Structured exceptions turned into C++ exceptions after the guarded call, and the reports they and the
// reporters write to the event log, seen through the platform's event-log sink.
#include <fenv.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "debugout.h"
#include "errorreport.h"
#include "eventlog.h"
#include "sehtranslator.h"

namespace test_errorreport {

using rkInprocHook::SEH_Exception;

// One report as the sink hands it over. The source and message are copied into owned strings, so
// they stay valid after the sink's call returns.
struct Event {
    std::u16string source;
    WORD type;
    std::u16string message;
};

// Collects the event-log reports made while it lives.
class EventCollector {
public:
    // Registers Collect with this object as its context, so each report made while the collector
    // lives is appended to events. The destructor passes nulls back, so the sink no longer points
    // at this object once it is gone.
    EventCollector() { SetEventLogSink(Collect, this); }
    ~EventCollector() { SetEventLogSink(nullptr, nullptr); }
    std::vector<Event> events;

private:
    // The context pointer is the collector registered in the constructor. Each call appends one
    // Event in arrival order, which lets tests index reports by position.
    static void Collect(const char16_t* source, WORD type, const char16_t* message, void* self)
    {
        static_cast<EventCollector*>(self)->events.push_back({source, type, message});
    }
};

// Converts each UTF-16 unit to one char, so ASCII text comes through unchanged and gtest prints
// readable strings on failure. Other characters do not survive the conversion.
std::string Narrow(const std::u16string& text) { return std::string(text.begin(), text.end()); }

// Formats the address the way the reports do: "0x", then 2 * sizeof(void*) zero-padded lowercase
// hex digits. On a 64-bit build, 0x1234 becomes "0x0000000000001234", which is 18 characters plus
// the terminator and fits in the 32-byte buffer.
std::u16string Hex(const void* address)
{
    char digits[32];
    std::snprintf(digits, sizeof digits, "0x%0*zx", int(2 * sizeof(void*)), reinterpret_cast<size_t>(address));
    return std::u16string(digits, digits + std::strlen(digits));
}

// The program's file name, without folder.
std::u16string ProgramName()
{
    std::string path(4096, '\0');
    // readlink returns the byte count and writes no terminator, so the 4096 NULs are cut back to
    // exactly the path.
    path.resize(readlink("/proc/self/exe", path.data(), path.size()));
    // rfind('/') + 1 starts just after the last slash; "/opt/t/tests" gives "tests".
    const std::string name = path.substr(path.rfind('/') + 1);
    return std::u16string(name.begin(), name.end());
}

// The sanitizer attribute keeps UBSan from intercepting the division, so the CPU raises the fault
// and the translator sees it.
__attribute__((no_sanitize("undefined"))) void DivideByZero(void* result)
{
    volatile int dividend = 7, zero = 0;  // both unknown, so the compiler emits the division itself
    *static_cast<int*>(result) = dividend / zero;
}

// The volatile pointer forces a real load from address 0, giving an access violation to call with
// no translator installed.
__attribute__((no_sanitize("undefined"))) void ReadNull(void*)
{
    volatile int* nowhere = nullptr;
    (void)*nowhere;
}

// A division by zero inside a scope arrives as an SEH_Exception; its report names the operation as
// text, a "%" in it included, and gives the address at full width.
TEST(StructuredExceptions, GuardedDivisionByZeroIsReported)
{
    // Declared before the scope, so the collector outlives it and still holds the report when the
    // scope ends.
    EventCollector log;
    CSEHTranslatorScope scope;
    int result = 0;
    bool caught = false;
    try {
        // The fault is turned into an SEH_Exception only after the guarded call has returned, so
        // the catch below runs on the normal C++ path.
        CallTranslated(DivideByZero, &result);
    } catch (const SEH_Exception& exception) {
        caught = true;
        EXPECT_EQ(exception.code, EXCEPTION_INT_DIVIDE_BY_ZERO);
        EXPECT_EQ(exception.record.ExceptionCode, EXCEPTION_INT_DIVIDE_BY_ZERO);
        // The operation text carries "%s", "%d" and a lone "%". The expected message shows it is
        // inserted as plain text and never used as a format string.
        scope.Report(u"Load %s %d 100%", exception);
        ASSERT_EQ(log.events.size(), 1u);
        EXPECT_EQ(log.events[0].source, u"Veritor");
        EXPECT_EQ(log.events[0].type, EVENTLOG_ERROR_TYPE);
        const std::u16string program = ProgramName();
        // The expected message quotes the operation and gives the fault address at full width. The
        // program name appears twice: once as the faulting module and once as the process.
        EXPECT_EQ(Narrow(log.events[0].message),
                  Narrow(u"Fatal error occurred in the \"Load %s %d 100%\" operation. First-chance exception at " +
                         Hex(exception.record.ExceptionAddress) + u" (" + program + u") in " + program +
                         u": 0xC0000094: Integer division by zero"));
    }
    // Checked outside the catch, so the test fails if no exception arrives at all.
    EXPECT_TRUE(caught);
    // Setting a translator returns the one it replaced. A null result shows Report reinstated the
    // translator that was there before the scope, and none was. This call also leaves none
    // installed.
    EXPECT_EQ(SetStructuredExceptionTranslator(nullptr), nullptr) << "Report put the previous translator back";
}

// Each case builds an exception record by hand and checks only the tail of the message, where the
// description goes. For access violations, information[0] selects reading (0) or writing (1), and
// information[1] gives the location shown.
TEST(StructuredExceptions, Descriptions)
{
    EventCollector log;
    // Static, so its address lies inside this program's image and the module lookup finds it,
    // unlike a stack address.
    static int inThisProgram = 0;
    const struct {
        const char* name;
        DWORD code;
        ULONG_PTR information[2];
        std::u16string ending;
    } cases[] = {
        {"reading address 0", EXCEPTION_ACCESS_VIOLATION, {0, 0},
         u"Access violation reading location " + Hex(nullptr)},
        {"writing", EXCEPTION_ACCESS_VIOLATION, {1, 0x1234}, u"Access violation writing location " +
                                                                  Hex(reinterpret_cast<void*>(0x1234))},
        {"table row", EXCEPTION_FLT_DENORMAL_OPERAND, {}, u"Floating-point denormal operand"},
        {"another row", EXCEPTION_NONCONTINUABLE_EXCEPTION, {}, u"Windows cannot continue from this exception"},
        {"breakpoint", EXCEPTION_BREAKPOINT, {}, u"Unknown exception"},
        {"stack overflow", EXCEPTION_STACK_OVERFLOW, {}, u"Unknown exception"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SEH_Exception exception = {c.code, {}};
        exception.record.ExceptionCode = c.code;
        exception.record.ExceptionAddress = &inThisProgram;
        exception.record.NumberParameters = 2;
        exception.record.ExceptionInformation[0] = c.information[0];
        exception.record.ExceptionInformation[1] = c.information[1];
        log.events.clear();
        // kNoTranslatorToRestore is the value Detach returns when it holds nothing. Passing it
        // keeps the report from reinstating any translator.
        ReportStructuredException(u"op", &exception, kNoTranslatorToRestore);
        ASSERT_EQ(log.events.size(), 1u);
        const std::u16string& message = log.events[0].message;
        // Guards the substr below: if the message were shorter than the ending, the unsigned
        // subtraction would wrap.
        ASSERT_GE(message.size(), c.ending.size());
        EXPECT_EQ(Narrow(message.substr(message.size() - c.ending.size())), Narrow(c.ending));
    }

    // An address outside every loaded image leaves the module unknown.
    SEH_Exception outside = {EXCEPTION_ACCESS_VIOLATION, {}};
    // Heap memory belongs to no loaded image, so the report names the module "<unknown>".
    std::vector<char> heap(16);
    outside.record.ExceptionAddress = heap.data();
    log.events.clear();
    ReportStructuredException(u"op", &outside, kNoTranslatorToRestore);
    ASSERT_EQ(log.events.size(), 1u);
    EXPECT_NE(log.events[0].message.find(Hex(heap.data()) + u" (<unknown>) in "), std::u16string::npos)
        << Narrow(log.events[0].message);
}

TEST(StructuredExceptions, ScopeRestoresOnce)
{
    // A captureless lambda converts to the plain function pointer the translator API takes.
    SETranslatorFunction outer = [](unsigned int, EXCEPTION_POINTERS*) {};
    SetStructuredExceptionTranslator(outer);
    {
        CSEHTranslatorScope scope;
        // Constructing the scope installed TranslateStructuredException, so setting it again
        // returns that same translator.
        EXPECT_EQ(SetStructuredExceptionTranslator(TranslateStructuredException), TranslateStructuredException);
        // End puts outer back. The next line confirms it is current, and the second End finds
        // nothing left to restore.
        scope.End();
        EXPECT_EQ(SetStructuredExceptionTranslator(outer), outer);
        scope.End();  // nothing more to do
        EXPECT_EQ(scope.Detach(), kNoTranslatorToRestore);
    }
    {
        CSEHTranslatorScope scope;
        // Detach hands the saved translator to the caller without reinstating it. A second Detach
        // finds nothing held.
        EXPECT_EQ(scope.Detach(), outer);
        EXPECT_EQ(scope.Detach(), kNoTranslatorToRestore);
        EXPECT_EQ(RestoreSEHTranslator(kNoTranslatorToRestore), kNoTranslatorToRestore);
        // Restore installs the given translator and returns the one it displaced, here the scope's
        // TranslateStructuredException.
        EXPECT_EQ(RestoreSEHTranslator(outer), TranslateStructuredException);  // the caller puts it back
    }
    // Clears the translator, so the two calls below run unguarded.
    SetStructuredExceptionTranslator(nullptr);

    // Without a translator the fault's code is the answer; a call that returns gives 0.
    EXPECT_EQ(CallTranslated(ReadNull, nullptr), EXCEPTION_ACCESS_VIOLATION);
    // CallTranslated returns 0 when the function returns normally.
    EXPECT_EQ(CallTranslated([](void*) {}, nullptr), 0u);
}

TEST(StructuredExceptions, FloatInvalidOperationMasked)
{
    // Enables traps for invalid operations and division by zero. MaskFloatInvalidException must
    // then clear only the first.
    feenableexcept(FE_INVALID | FE_DIVBYZERO);
    EXPECT_EQ(MaskFloatInvalidException(), 0);
    EXPECT_EQ(fegetexcept(), FE_DIVBYZERO) << "only the invalid-operation mask changes";
    // Disables every trap again, so later tests do not run with trapping floating point.
    fedisableexcept(FE_ALL_EXCEPT);
}

// The context is the vector passed to SetDebugOutputSink. Each output text is copied into it.
void CollectDebug(const char16_t* text, void* context)
{
    static_cast<std::vector<std::u16string>*>(context)->push_back(text);
}

TEST(Reporters, TypesFormatsAndDebuggerOutput)
{
    EventCollector log;
    // Formats are printf-style, with %s taking a UTF-16 string.
    ReportInformation(u"%s has %d items", u"list", 3);
    ReportWarning(u"warning");
    ReportError(u"error %u", 7u);
    ReportEventOfType(EVENTLOG_AUDIT_SUCCESS, u"audit");
    // A message containing %n is replaced by "<Invalid string data>" rather than formatted.
    ReportError(u"bad %n directive");
    const std::vector<std::pair<WORD, std::u16string>> expected = {
        {EVENTLOG_INFORMATION_TYPE, u"list has 3 items"}, {EVENTLOG_WARNING_TYPE, u"warning"},
        {EVENTLOG_ERROR_TYPE, u"error 7"},                {EVENTLOG_AUDIT_SUCCESS, u"audit"},
        {EVENTLOG_ERROR_TYPE, u"<Invalid string data>"},
    };
    ASSERT_EQ(log.events.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(log.events[i].source, u"Veritor");
        EXPECT_EQ(log.events[i].type, expected[i].first);
        EXPECT_EQ(Narrow(log.events[i].message), Narrow(expected[i].second));
    }

    std::vector<std::u16string> debug;
    // The sink is set just around the one call and removed before debug goes out of scope.
    SetDebugOutputSink(CollectDebug, &debug);
    OutputDebugFormat(u"%s=%d", u"x", 5);
    SetDebugOutputSink(nullptr, nullptr);
    ASSERT_EQ(debug.size(), 1u);
    EXPECT_EQ(Narrow(debug[0]), "x=5") << "no line break added";
}

}  // namespace
