#include "boxing/staticwrappersmanager.h"

#include "boxing/staticfactory.h"
#include "exposers/basewrapperexposer.h"

HRESULT CStaticWrappersManager::CreateWrapper(LPCWSTR typeName, void* object, IDispatch** result)
{
    const WrapperFactoryEntry* entry = FindWrapperFactoryEntry(typeName);
    if (entry == nullptr)
        return E_NOINTERFACE;
    return CreateWrapperExposer(FactoryChain(*entry), entry->chainLength, object, this, nullptr, result,
                                FactoryChainIndex(*entry));
}

HRESULT CStaticWrappersManager::CreateCopyWrapper(LPCWSTR typeName, void* copy, NativeCopyDeleter deleter,
                                                  IDispatch** result)
{
    if (deleter == nullptr)
        return E_INVALIDARG;
    const WrapperFactoryEntry* entry = FindWrapperFactoryEntry(typeName);
    if (entry == nullptr) {
        deleter(copy);  // no box will hold it
        return E_NOINTERFACE;
    }
    return CreateWrapperExposer(FactoryChain(*entry), entry->chainLength, copy, this, deleter, result,
                                FactoryChainIndex(*entry));
}

HRESULT CStaticWrappersManager::CanBox(LPCWSTR typeName)
{
    return FindWrapperFactoryEntry(typeName) != nullptr ? S_OK : E_NOINTERFACE;
}
