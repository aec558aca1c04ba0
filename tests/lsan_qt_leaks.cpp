// Linked into the test programs of the AddressSanitizer tree only. Leak checking runs whenever a program
// exits, also when ctest merely lists its tests, so the suppressions are built into the program instead
// of being passed through the environment. Only leaks that Qt makes by itself belong here, each with the
// reason; a leak in our code is a fault to fix.
#define RK_SANITIZER_HOOK extern "C" __attribute__((visibility("default")))

RK_SANITIZER_HOOK const char* __lsan_default_suppressions()
{
    // Qt 5.15's offscreen platform plugin, the tests' headless platform, never deletes the screen and
    // the cursor it makes when the application starts; what they hold leaks with them. Qt is built
    // without frame pointers, so a stack often ends in the Qt function that made the object, before the
    // plugin: those functions are named too (never a whole Qt library, which would hide our leaks from
    // inside Qt's event dispatch).
    return "leak:libqoffscreen.so\n"
           "leak:QScreen::QScreen\n"
           "leak:QPlatformScreen::QPlatformScreen\n"
           "leak:QWindowSystemInterface::handleScreenAdded\n";
}
