// The static factory through a wrappers manager: every name of the data file gives an exposer with its
// chain in order, and only those exact names do; what an exposer answers; what a failed chain leaves.
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <regex>
#include <sstream>
#include <string_view>
#include <vector>

#include "boxing/staticfactory.h"
#include "frame/wrappersmanager.h"
#include "wrappers/frame/frame_test_support.h"

namespace test_frame_factory {

struct FactoryRow {
    std::u16string name;
    std::vector<std::string> chain;  // interface names, base first
};

// Class identifier of a native type name: "::" and each of "<> *,&()" become "_".
std::string ClassIdentifier(std::string name)
{
    for (size_t at; (at = name.find("::")) != std::string::npos;)
        name.replace(at, 2, "_");
    for (char& c : name)
        if (std::string("<> *,&()").find(c) != std::string::npos)
            c = '_';
    return name;
}

// The rows of wrappers/typelib/factory.txt, read independently of the generated tables.
std::vector<FactoryRow> ReadFactoryData()
{
    std::ifstream in(RK_FACTORY_DATA);
    EXPECT_TRUE(in) << RK_FACTORY_DATA;
    const std::regex row(R"re(^\d+ "([^"]+)"((?: \w+)*)$)re");
    std::vector<FactoryRow> rows;
    for (std::string line; std::getline(in, line);) {
        std::smatch m;
        if (!std::regex_match(line, m, row))
            continue;
        FactoryRow r;
        const std::string name = m[1];
        r.name.assign(name.begin(), name.end());
        std::istringstream chain(m[2]);
        for (std::string cls; chain >> cls;)
            r.chain.push_back("Iwrp_" + cls);
        if (r.chain.empty())
            r.chain.push_back("Iwrp_" + ClassIdentifier(name));
        rows.push_back(r);
    }
    return rows;
}

class FactoryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ATL::CComObject<CrkQtStaticWrappersManager>* created = nullptr;
        ASSERT_EQ(ATL::CComObject<CrkQtStaticWrappersManager>::CreateInstance(&created), S_OK);
        manager = created;
    }

    ATL::CComPtr<IDispatch> Create(const char16_t* name, void* object, HRESULT expected = S_OK)
    {
        ATL::CComPtr<IDispatch> exposer;
        EXPECT_EQ(manager->CreateStaticWrapper(name, object, &exposer), expected) << Utf8(name);
        return exposer;
    }

    ATL::CComPtr<ATL::CComObject<CrkQtStaticWrappersManager>> manager;
};

TEST_F(FactoryTest, EveryNameGivesItsChainInOrderAndItsObjectBack)
{
    const std::vector<FactoryRow> rows = ReadFactoryData();
    ASSERT_EQ(rows.size(), 570u);
    ASSERT_EQ(kWrapperFactorySize, 570u);
    const LONG locks = ModuleLockCount();
    for (const FactoryRow& row : rows) {
        SCOPED_TRACE(Utf8(row.name.c_str()));
        int native = 0;
        ATL::CComPtr<IDispatch> exposer = Create(row.name.c_str(), &native);
        ASSERT_TRUE(exposer);
        UINT count = 0;
        ASSERT_EQ(exposer->GetTypeInfoCount(&count), S_OK);
        ASSERT_EQ(count, row.chain.size());
        for (UINT i = 0; i < count; ++i) {
            ATL::CComPtr<ITypeInfo> info;
            ASSERT_EQ(exposer->GetTypeInfo(i, 0x409, &info), S_OK);
            EXPECT_EQ(InterfaceName(info), row.chain[i]);
        }
        ATL::CComQIPtr<IrkInstanceProxy> proxy(exposer);
        void* instance = nullptr;
        ASSERT_EQ(proxy->GetInstance(&instance), S_OK);
        EXPECT_EQ(instance, &native);
        // The exposer and one wrapper object per chain entry count in the module while they live.
        EXPECT_EQ(ModuleLockCount(), locks + 1 + static_cast<LONG>(count));
    }
    EXPECT_EQ(ModuleLockCount(), locks);
}

TEST_F(FactoryTest, OnlyExactNamesAreKnown)
{
    const char16_t* const unknown[] = {
        u"qstring", u"QString ", u" QString", u"class QString", u"QStrin", u"QStringX", u"",
        u"QFlags<Qt::DropAction>", u"QTransform", u"QLocale", u"QObject",
        nullptr, reinterpret_cast<const char16_t*>(uintptr_t{0x1234}),
    };
    IDispatch* const untouched = reinterpret_cast<IDispatch*>(uintptr_t{0x5A5A});
    for (const char16_t* name : unknown) {
        IDispatch* result = untouched;
        EXPECT_EQ(manager->CreateStaticWrapper(name, nullptr, &result), E_NOINTERFACE) << Utf8(name);
        EXPECT_EQ(result, untouched);
        EXPECT_EQ(FindWrapperFactoryEntry(name), nullptr);
    }
    EXPECT_TRUE(Create(u"QFlags<enum Qt::DropAction>", nullptr));
}

// The name key reads the length and the first, middle and last four code units: names that agree on
// all of them are told apart by the full comparison.
TEST_F(FactoryTest, NamesWithTheSameKeyAreToldApart)
{
    const char16_t* const twins[][2] = {
        {u"QHash<QObject *,QWidget *>", u"QHash<QObject *,QObject *>"},
        {u"QHashNode<QObject *,QWidget *>", u"QHashNode<QObject *,QObject *>"},
        {u"QHashNode<int,QHashDummyValue>", u"QHash<QString,QHashDummyValue>"},
    };
    for (const auto& pair : twins) {
        const WrapperFactoryEntry* first = FindWrapperFactoryEntry(pair[0]);
        const WrapperFactoryEntry* second = FindWrapperFactoryEntry(pair[1]);
        ASSERT_TRUE(first && second) << Utf8(pair[0]);
        EXPECT_EQ(std::u16string_view(FactoryName(*first)), pair[0]);
        EXPECT_EQ(std::u16string_view(FactoryName(*second)), pair[1]);
    }
}

// A host's name may end right before unreadable memory, and may start anywhere in a 16-byte block: the
// lookup reads nothing beyond the block that holds the terminator.
TEST_F(FactoryTest, NameEndingAtAnUnreadablePage)
{
    const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    char* pages = static_cast<char*>(mmap(nullptr, 2 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
    ASSERT_NE(pages, MAP_FAILED);
    ASSERT_EQ(mprotect(pages + page, page, PROT_NONE), 0);
    const std::u16string names[] = {u"QPoint", u"QWidget", u"QHash<QObject *,int>::const_iterator", u"QPoin"};
    for (const std::u16string& name : names) {
        for (size_t shift = 0; shift < 16; shift += 2) {
            char16_t* text = reinterpret_cast<char16_t*>(pages + page - shift - (name.size() + 1) * sizeof(char16_t));
            std::copy(name.begin(), name.end(), text);
            text[name.size()] = u'\0';
            const WrapperFactoryEntry* found = FindWrapperFactoryEntry(text);
            EXPECT_EQ(found != nullptr, name != u"QPoin") << Utf8(name.c_str()) << " " << shift;
            if (found) {
                EXPECT_EQ(std::u16string_view(FactoryName(*found)), name);
            }
        }
    }
    munmap(pages, 2 * page);
}

TEST_F(FactoryTest, LookupFindsEachRowByItsOwnName)
{
    for (uint32_t row = 0; row < kWrapperFactorySize; ++row)
        EXPECT_EQ(FindWrapperFactoryEntry(FactoryName(kWrapperFactory[row])), &kWrapperFactory[row])
            << Utf8(FactoryName(kWrapperFactory[row]));
}

TEST_F(FactoryTest, ExposerIdentity)
{
    int native = 0;
    ATL::CComPtr<IDispatch> exposer = Create(u"QString", &native);
    ASSERT_TRUE(exposer);
    ATL::CComPtr<IUnknown> unknown;
    ASSERT_EQ(exposer->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&unknown)), S_OK);
    EXPECT_EQ(static_cast<void*>(unknown.p), static_cast<void*>(exposer.p));
    ATL::CComPtr<IrkInstanceProxy> proxy;
    ASSERT_EQ(exposer->QueryInterface(__uuidof(IrkInstanceProxy), reinterpret_cast<void**>(&proxy)), S_OK);
    EXPECT_NE(static_cast<void*>(proxy.p), static_cast<void*>(exposer.p));
    EXPECT_EQ(proxy->GetInstance(nullptr), E_POINTER);
    ATL::CComPtr<IMarshal> marshal;
    EXPECT_EQ(exposer->QueryInterface(IID_IMarshal, reinterpret_cast<void**>(&marshal)), S_OK);
    void* other = reinterpret_cast<void*>(uintptr_t{1});
    EXPECT_EQ(exposer->QueryInterface(__uuidof(Iwrp_QString), &other), E_NOINTERFACE);
    EXPECT_EQ(other, nullptr);

    // Two exposers for one object are independent.
    ATL::CComPtr<IDispatch> second = Create(u"QString", &native);
    EXPECT_NE(second.p, exposer.p);
}

TEST_F(FactoryTest, NullResultGivesEPointerAndLeavesNothing)
{
    const LONG locks = ModuleLockCount();
    EXPECT_EQ(manager->CreateStaticWrapper(u"QListWidget", nullptr, nullptr), E_POINTER);
    EXPECT_EQ(ModuleLockCount(), locks);
}

TEST_F(FactoryTest, ShortenedChainsServeOnlyTheirOwnInterfaces)
{
    struct Case {
        const char16_t* type;
        const char16_t* member;
        bool found;
    } cases[] = {
        {u"QWorkspace", u"QWidget_show", true},
        {u"QWorkspace", u"QWorkspace_activateNextWindow", false},
        {u"QTreeWidget", u"QTreeView_expandAll", true},
        {u"QTreeWidget", u"QWidget_show", false},
        {u"QTreeView", u"QWidget_show", true},
        {u"QUndoView", u"QFrame_frameShadow", true},
        {u"QUndoView", u"QWidget_show", false},
        {u"QMouseEvent", u"QInputEvent_modifiers", true},
        {u"QMouseEvent", u"QEvent_type", false},
        {u"QTimerEvent", u"QEvent_type", true},
        {u"QListWidget", u"qwidget_SETVISIBLE", true},  // names compare without regard to case
    };
    for (const Case& c : cases) {
        ATL::CComPtr<IDispatch> exposer = Create(c.type, nullptr);
        ASSERT_TRUE(exposer);
        HRESULT hr = S_OK;
        IdOfName(exposer, c.member, &hr);
        EXPECT_EQ(hr, c.found ? S_OK : DISP_E_UNKNOWNNAME) << Utf8(c.type) << " " << Utf8(c.member);
    }
}

TEST_F(FactoryTest, MembersOfEveryChainEntryResolveToTheirOwnDispids)
{
    ATL::CComPtr<IDispatch> exposer = Create(u"QListWidget", nullptr);
    ASSERT_TRUE(exposer);
    UINT count = 0;
    ASSERT_EQ(exposer->GetTypeInfoCount(&count), S_OK);
    ASSERT_EQ(count, 6u);
    for (UINT i = 0; i < count; ++i) {
        ATL::CComPtr<ITypeInfo> info;
        ASSERT_EQ(exposer->GetTypeInfo(i, 0, &info), S_OK);
        FUNCDESC* func = nullptr;
        if (FAILED(info->GetFuncDesc(0, &func)))
            continue;  // an interface without members
        const MEMBERID expected = func->memid;
        info->ReleaseFuncDesc(func);
        BSTR name = nullptr;
        ASSERT_EQ(info->GetDocumentation(expected, &name, nullptr, nullptr, nullptr), S_OK);
        HRESULT hr = E_FAIL;
        EXPECT_EQ(IdOfName(exposer, name, &hr), expected) << InterfaceName(info);
        EXPECT_EQ(hr, S_OK);
        SysFreeString(name);
    }
    ATL::CComPtr<ITypeInfo> info;
    EXPECT_EQ(exposer->GetTypeInfo(count, 0, nullptr), E_INVALIDARG);
    EXPECT_EQ(exposer->GetTypeInfo(0, 0, nullptr), E_POINTER);
}

// A wrapper of the chain that cannot be created makes the whole exposer fail: nothing is handed out and
// every wrapper already made is released again.
TEST_F(FactoryTest, ChainWithAMissingWrapperFailsWhole)
{
    FakeWrapperState first, third;
    g_fakeStates[0] = &first;
    g_fakeStates[1] = nullptr;  // creation fails
    g_fakeStates[2] = &third;
    const WrapperCreator chain[] = {FakeCreator<0>, FakeCreator<1>, FakeCreator<2>};
    const FakeChainIndex index{&first, &third, &third};
    const LONG locks = ModuleLockCount();
    IDispatch* result = reinterpret_cast<IDispatch*>(uintptr_t{0x5A5A});
    EXPECT_EQ(CreateWrapperExposer(chain, 3, nullptr, manager, nullptr, &result, index.Index()), E_OUTOFMEMORY);
    EXPECT_EQ(result, reinterpret_cast<IDispatch*>(uintptr_t{0x5A5A}));
    EXPECT_EQ(first.alive, 0);
    EXPECT_EQ(third.alive, 0);
    EXPECT_EQ(ModuleLockCount(), locks);

    g_fakeStates[1] = &third;
    ATL::CComPtr<IDispatch> exposer;
    int native = 0;
    ASSERT_EQ(CreateWrapperExposer(chain, 2, &native, manager, nullptr, &exposer, index.Index()), S_OK);
    EXPECT_EQ(first.instance, &native);
    EXPECT_EQ(first.manager, static_cast<CStaticWrappersManager*>(manager));
    EXPECT_EQ(first.alive + third.alive, 2);
    exposer.Release();
    EXPECT_EQ(first.alive + third.alive, 0);
    EXPECT_EQ(ModuleLockCount(), locks);
}

}  // namespace
