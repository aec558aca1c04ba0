// The temporary folder and folder creation.
#include <stdlib.h>
#include <sys/stat.h>

#include <cerrno>

#include "kernel/outbuffer.h"
#include "textconv.h"

DWORD GetTempPathW(DWORD nBufferLength, LPWSTR lpBuffer)
{
    const char* folder = getenv("TMPDIR");
    std::u16string path = Utf8ToUtf16(folder && *folder ? folder : "/tmp");
    if (path.back() != u'/')
        path += u'/';
    return rk::CopyOrMeasure<char16_t>(path, lpBuffer, nBufferLength);
}

BOOL CreateDirectoryW(LPCWSTR lpPathName, LPSECURITY_ATTRIBUTES)
{
    if (!lpPathName || !*lpPathName) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return FALSE;
    }
    if (mkdir(Utf16ToUtf8(lpPathName).c_str(), 0777) == 0)
        return TRUE;
    switch (errno) {
    case EEXIST: SetLastError(ERROR_ALREADY_EXISTS); break;
    case EACCES:
    case EPERM:
    case EROFS: SetLastError(ERROR_ACCESS_DENIED); break;
    case ENOMEM: SetLastError(ERROR_NOT_ENOUGH_MEMORY); break;
    default: SetLastError(ERROR_PATH_NOT_FOUND); break;
    }
    return FALSE;
}
