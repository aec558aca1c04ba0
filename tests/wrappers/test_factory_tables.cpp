// The generated factory table: every name's chain makes wrapper objects that find their type information,
// and the chain ends with the wrapper of the name's own interface, Iwrp_<Class> by the naming rule.
#include <string_view>
#include <vector>

#include "boxing/factory_index.h"
#include "boxing/factory_tables.h"
#include "dispatch/module_typelib.h"
#include "wrappers/wrapper_test_support.h"

namespace test_factory_tables {

// "QHash<QObject *,int>::const_iterator" -> "QHash_QObject___int__const_iterator".
std::string Identifier(const char16_t* name)
{
    std::string out;
    for (const char16_t* c = name; *c; ++c) {
        if (c[0] == u':' && c[1] == u':') {
            out += '_';
            ++c;
            continue;
        }
        out += std::u16string_view(u"<> *,&()").find(*c) != std::u16string_view::npos ? '_' : char(*c);
    }
    return out;
}

std::vector<std::string> ChainOf(const WrapperFactoryEntry& entry)
{
    std::vector<std::string> names;
    for (uint32_t k = 0; k < entry.chainLength; ++k) {
        ATL::CComPtr<IDispatch> wrapper;
        ITypeInfo* info = nullptr;
        EXPECT_EQ(FactoryChain(entry)[k](nullptr, nullptr, &wrapper), S_OK);
        EXPECT_EQ(wrapper->GetTypeInfo(0, 0, &info), S_OK);
        names.push_back(info ? NameOf(info) : "<none>");
        if (info)
            info->Release();
    }
    return names;
}

std::string Ascii16(const char16_t* text)
{
    return std::string(text, text + std::char_traits<char16_t>::length(text));
}

TEST(FactoryTables, EveryChainEndsWithItsOwnInterface)
{
    ASSERT_EQ(kWrapperFactorySize, 570u);
    for (uint32_t row = 0; row < kWrapperFactorySize; ++row) {
        const WrapperFactoryEntry& entry = kWrapperFactory[row];
        SCOPED_TRACE(Ascii16(FactoryName(entry)));
        ASSERT_GE(entry.chainLength, 1u);
        const std::vector<std::string> chain = ChainOf(entry);
        const std::string own = Ascii16(FactoryName(entry)) == "QWorkspace" ? "QWidget" : Identifier(FactoryName(entry));
        EXPECT_EQ(chain.back(), "Iwrp_" + own);
    }
}

TEST(FactoryTables, OrderAndChains)
{
    const std::pair<uint32_t, const char16_t*> rows[] = {
        {0, u"QGenericArgument"}, {142, u"QFlags<enum Qt::DropAction>"}, {130, u"QList<void (__cdecl*)(void)>"},
        {335, u"QColor"}, {569, u"QActionGroup"}};
    for (auto [row, name] : rows)
        EXPECT_EQ(Ascii16(FactoryName(kWrapperFactory[row])), Ascii16(name)) << row;

    auto find = [](const char16_t* name) -> const WrapperFactoryEntry& {
        for (uint32_t row = 0; row < kWrapperFactorySize; ++row)
            if (std::u16string_view(FactoryName(kWrapperFactory[row])) == name)
                return kWrapperFactory[row];
        ADD_FAILURE() << "no entry";
        return kWrapperFactory[0];
    };
    using Chain = std::vector<std::string>;
    EXPECT_EQ(ChainOf(find(u"QGenericReturnArgument")),
              (Chain{"Iwrp_QGenericArgument", "Iwrp_QGenericReturnArgument"}));
    EXPECT_EQ(ChainOf(find(u"QListWidget")),
              (Chain{"Iwrp_QWidget", "Iwrp_QFrame", "Iwrp_QAbstractScrollArea", "Iwrp_QAbstractItemView",
                     "Iwrp_QListView", "Iwrp_QListWidget"}));
    EXPECT_EQ(ChainOf(find(u"QWorkspace")), Chain{"Iwrp_QWidget"});
    EXPECT_EQ(ChainOf(find(u"QHash<QObject *,int>::const_iterator")),
              Chain{"Iwrp_QHash_QObject___int__const_iterator"});
}

// The generator's hashes agree with the library's, and each chain's index finds every member of the chain
// (by its name in any case, and by its DISPID) in the wrapper that owns it, and nothing else.
TEST(FactoryTables, ChainIndexesFindEveryMemberInItsOwner)
{
    const StaticTypeLibData& lib = kWrappersTypeLib;
    for (uint32_t row = 0; row < kWrapperFactorySize; ++row) {
        const WrapperFactoryEntry& entry = kWrapperFactory[row];
        SCOPED_TRACE(Ascii16(FactoryName(entry)));
        EXPECT_EQ(kWrapperFactoryKeys[row], FactoryNameKey(FactoryName(entry), entry.nameLength));
        const WrapperChainIndex index = FactoryChainIndex(entry);
        const std::vector<std::string> chain = ChainOf(entry);
        for (uint32_t w = 0; w < entry.chainLength; ++w) {
            const StaticType& type = lib.types[index.types[w]];
            EXPECT_EQ(Ascii16(lib.strings + type.name), chain[w]);
            for (uint32_t f = type.firstFunc; f < type.firstFunc + type.funcCount; ++f) {
                std::u16string name = lib.strings + lib.funcs[f].name;
                EXPECT_EQ(lib.funcNameHashes[f], StaticNameHash(name.c_str()));
                for (char16_t& c : name)
                    c = c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 0x20) : c;
                uint32_t owner = ~0u;
                DISPID id = DISPID_UNKNOWN;
                ASSERT_TRUE(index.FindName(name.c_str(), &owner, &id)) << Ascii16(name.c_str());
                EXPECT_EQ(owner, w);
                EXPECT_EQ(id, lib.funcs[f].memid);
                owner = ~0u;
                ASSERT_TRUE(index.FindId(lib.funcs[f].memid, &owner));
                EXPECT_EQ(owner, w);
            }
        }
        uint32_t owner = 0;
        DISPID id = 0;
        EXPECT_FALSE(index.FindName(u"NoSuchMember", &owner, &id));
        EXPECT_FALSE(index.FindName(u"", &owner, &id));
        EXPECT_FALSE(index.FindId(0x7FFFFFFF, &owner));
    }
}

// A chain's name index compares names a word of four units at a time and folds only ASCII letters: a
// unit that differs only in the case bit of a non-letter, a unit outside ASCII, a prefix or an extension
// of a member name, and a name longer than any member's are not members.
TEST(FactoryTables, ChainIndexFoldsLettersOnly)
{
    const WrapperFactoryEntry* entry = nullptr;
    for (uint32_t row = 0; row < kWrapperFactorySize; ++row) {
        if (std::u16string_view(FactoryName(kWrapperFactory[row])) == u"QListWidget")
            entry = &kWrapperFactory[row];
    }
    ASSERT_NE(entry, nullptr);
    const WrapperChainIndex index = FactoryChainIndex(*entry);
    uint32_t owner = 0;
    DISPID known = DISPID_UNKNOWN;
    ASSERT_TRUE(index.FindName(u"QListWidget_isSortingEnabled", &owner, &known));
    EXPECT_EQ(owner, entry->chainLength - 1);
    const std::u16string longest(300, u'a');
    const struct {
        const char16_t* name;
        bool found;
    } cases[] = {
        {u"qlistwidget_ISSORTINGENABLED", true},
        {u"QLISTWIDGET_isSortingEnabled", true},
        {u"QListWidget\x7FisSortingEnabled", false},  // '_' | 0x20
        {u"QListWidget_isSortingEnable\u0064", true},  // 'd'
        {u"QListWidget_isSortingEnable\u0164", false},  // 'd' with a high byte
        {u"QListWidget_isSortingEnabl\u00C5d", false},
        {u"QListWidget_isSortingEnabled_", false},
        {u"QListWidget_isSortingEnable", false},
        {longest.c_str(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Ascii16(c.name));
        DISPID id = DISPID_UNKNOWN;
        EXPECT_EQ(index.FindName(c.name, &owner, &id), c.found);
        if (c.found)
            EXPECT_EQ(id, known);
    }
}

}  // namespace
