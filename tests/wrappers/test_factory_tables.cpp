// The generated factory table: every name's chain makes wrapper objects that find their type information,
// and the chain ends with the wrapper of the name's own interface, Iwrp_<Class> by the naming rule.
#include <string_view>
#include <vector>

#include "boxing/factory_tables.h"
#include "wrappers/wrapper_test_support.h"

namespace {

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
        EXPECT_EQ(entry.chain[k](nullptr, nullptr, &wrapper), S_OK);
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
        SCOPED_TRACE(Ascii16(entry.name));
        ASSERT_GE(entry.chainLength, 1u);
        const std::vector<std::string> chain = ChainOf(entry);
        const std::string own = Ascii16(entry.name) == "QWorkspace" ? "QWidget" : Identifier(entry.name);
        EXPECT_EQ(chain.back(), "Iwrp_" + own);
    }
}

TEST(FactoryTables, OrderAndChains)
{
    const std::pair<uint32_t, const char16_t*> rows[] = {
        {0, u"QGenericArgument"}, {142, u"QFlags<enum Qt::DropAction>"}, {130, u"QList<void (__cdecl*)(void)>"},
        {335, u"QColor"}, {569, u"QActionGroup"}};
    for (auto [row, name] : rows)
        EXPECT_EQ(Ascii16(kWrapperFactory[row].name), Ascii16(name)) << row;

    auto find = [](const char16_t* name) -> const WrapperFactoryEntry& {
        for (uint32_t row = 0; row < kWrapperFactorySize; ++row)
            if (std::u16string_view(kWrapperFactory[row].name) == name)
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

}  // namespace
