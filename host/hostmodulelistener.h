// The host's module listener: records every OnModuleUnload it receives into a log that several
// listeners may share, so a test sees the order in which the listeners were told.
//
// Threading: the log may be written from any thread and read by the test at any time.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "hostobject.h"
#include "hostinterfaces.h"

struct ModuleUnloadRecord {
    std::string listener;      // the name the test gave the listener
    std::string moduleName;    // the BSTR it was given, as UTF-8
    IlvModuleIntf* module;     // the module interface it was given
};

class CHostUnloadLog {
public:
    void Add(ModuleUnloadRecord record);
    std::vector<ModuleUnloadRecord> Records() const;

private:
    mutable std::mutex m_mutex;
    std::vector<ModuleUnloadRecord> m_records;
};

class CHostModuleListener : public CHostObject<IlvModuleListener> {
public:
    CHostModuleListener(std::string name, std::shared_ptr<CHostUnloadLog> log);

    HRESULT OnModuleUnload(BSTR name, IlvModuleIntf* module) override;

private:
    std::string m_name;
    std::shared_ptr<CHostUnloadLog> m_log;
};
