// Critical sections as a futex lock kept in the record itself, so initialising one allocates nothing and
// cannot fail. The lock word takes three values (0 free, 1 held, 2 held and someone may sleep) so that an
// uncontended enter and leave are one atomic operation each and never enter the kernel. The owner's
// thread id makes the section re-entrant.
#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "kernel.h"

namespace {

constexpr LONG kFree = 0;
constexpr LONG kHeld = 1;
constexpr LONG kContended = 2;

void FutexWait(LONG* word, LONG expected)
{
    syscall(SYS_futex, word, FUTEX_WAIT_PRIVATE, expected, nullptr, nullptr, 0);
}

void FutexWakeOne(LONG* word) { syscall(SYS_futex, word, FUTEX_WAKE_PRIVATE, 1, nullptr, nullptr, 0); }

DWORD Owner(const CRITICAL_SECTION* cs)
{
    HANDLE owner = __atomic_load_n(&cs->OwningThread, __ATOMIC_RELAXED);
    return static_cast<DWORD>(reinterpret_cast<uintptr_t>(owner));
}

void SetOwner(CRITICAL_SECTION* cs, DWORD tid)
{
    HANDLE owner = reinterpret_cast<HANDLE>(static_cast<uintptr_t>(tid));
    __atomic_store_n(&cs->OwningThread, owner, __ATOMIC_RELAXED);
}

bool TryLock(CRITICAL_SECTION* cs)
{
    LONG expected = kFree;
    return __atomic_compare_exchange_n(&cs->LockCount, &expected, kHeld, false, __ATOMIC_ACQUIRE,
                                       __ATOMIC_RELAXED);
}

void Lock(CRITICAL_SECTION* cs)
{
    for (ULONG_PTR spin = cs->SpinCount; spin > 0; --spin) {
        if (TryLock(cs))
            return;
        __builtin_ia32_pause();
    }
    if (TryLock(cs))
        return;
    // Mark the lock contended before sleeping, so the holder's leave knows to wake someone.
    while (__atomic_exchange_n(&cs->LockCount, kContended, __ATOMIC_ACQUIRE) != kFree)
        FutexWait(&cs->LockCount, kContended);
}

// Only the owner reads its own id back, so a relaxed load cannot mistake another thread for the owner.
bool OwnedByCaller(const CRITICAL_SECTION* cs) { return Owner(cs) == GetCurrentThreadId(); }

}  // namespace

void InitializeCriticalSection(LPCRITICAL_SECTION lpCriticalSection)
{
    InitializeCriticalSectionAndSpinCount(lpCriticalSection, 0);
}

BOOL InitializeCriticalSectionAndSpinCount(LPCRITICAL_SECTION lpCriticalSection, DWORD dwSpinCount)
{
    if (!lpCriticalSection) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    *lpCriticalSection = CRITICAL_SECTION{};
    lpCriticalSection->SpinCount = dwSpinCount;
    return TRUE;
}

void EnterCriticalSection(LPCRITICAL_SECTION lpCriticalSection)
{
    if (!lpCriticalSection)
        return;
    if (OwnedByCaller(lpCriticalSection)) {
        ++lpCriticalSection->RecursionCount;
        return;
    }
    Lock(lpCriticalSection);
    SetOwner(lpCriticalSection, GetCurrentThreadId());
    lpCriticalSection->RecursionCount = 1;
}

BOOL TryEnterCriticalSection(LPCRITICAL_SECTION lpCriticalSection)
{
    if (!lpCriticalSection)
        return FALSE;
    if (OwnedByCaller(lpCriticalSection)) {
        ++lpCriticalSection->RecursionCount;
        return TRUE;
    }
    if (!TryLock(lpCriticalSection))
        return FALSE;
    SetOwner(lpCriticalSection, GetCurrentThreadId());
    lpCriticalSection->RecursionCount = 1;
    return TRUE;
}

void LeaveCriticalSection(LPCRITICAL_SECTION lpCriticalSection)
{
    if (!lpCriticalSection || !OwnedByCaller(lpCriticalSection))
        return;
    if (--lpCriticalSection->RecursionCount > 0)
        return;
    SetOwner(lpCriticalSection, 0);
    if (__atomic_exchange_n(&lpCriticalSection->LockCount, kFree, __ATOMIC_RELEASE) == kContended)
        FutexWakeOne(&lpCriticalSection->LockCount);
}

void DeleteCriticalSection(LPCRITICAL_SECTION lpCriticalSection)
{
    if (lpCriticalSection)
        *lpCriticalSection = CRITICAL_SECTION{};
}
