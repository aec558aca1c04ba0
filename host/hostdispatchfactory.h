// The host's IDispatchFactory: records every CreateDispatch call and answers with a new instance
// object (hostinstanceobject.h) for the native pointer and context, which gives the pointer back through
// IrkInstanceProxy, or with the failure set by the test. The native pointer passes to the host, as the
// libraries expect; the factory does not free it.
//
// Threading: any thread; the records are guarded.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "hostobject.h"
#include "hostinterfaces.h"

struct CreateDispatchRecord {
    void* native;
    INT_PTR context;
    std::string typeName;  // UTF-8
    VARIANT_BOOL flags[3];
};

class CHostDispatchFactory : public CHostObject<IDispatchFactory> {
public:
    HRESULT CreateDispatch(void* native, INT_PTR context, LPCWSTR typeName, VARIANT_BOOL flag1,
                           VARIANT_BOOL flag2, VARIANT_BOOL flag3, IDispatch** result) override;

    // Later calls fail with hr and write no object.
    void Fail(HRESULT hr);
    std::vector<CreateDispatchRecord> Records() const;

private:
    mutable std::mutex m_mutex;
    HRESULT m_result = S_OK;
    std::vector<CreateDispatchRecord> m_records;
};
