// The handler that an abstract class's virtual table names for each pure virtual member. The runtime
// library has one, but naming it from outside the library costs one symbol lookup per table entry when
// the library loads: the thousands of interface members reach the loader as thousands of lookups. This
// copy is the library's own and hidden, so the entries are resolved as plain offsets. It does what the
// runtime's does: a call through such an entry is a fault, and the process ends.
#include <exception>

extern "C" __attribute__((visibility("hidden"))) void __cxa_pure_virtual() { std::terminate(); }
