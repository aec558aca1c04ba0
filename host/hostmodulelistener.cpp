#include "hostmodulelistener.h"

#include "oleauto.h"
#include "textconv.h"

void CHostUnloadLog::Add(ModuleUnloadRecord record)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_records.push_back(std::move(record));
}

std::vector<ModuleUnloadRecord> CHostUnloadLog::Records() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_records;
}

CHostModuleListener::CHostModuleListener(std::string name, std::shared_ptr<CHostUnloadLog> log)
    : m_name(std::move(name)), m_log(std::move(log))
{
}

HRESULT CHostModuleListener::OnModuleUnload(BSTR name, IlvModuleIntf* module)
{
    m_log->Add({m_name, name ? Utf16ToUtf8(std::u16string_view(name, SysStringLen(name))) : std::string(), module});
    return S_OK;
}
