// The type library's virtual-table offsets against the compiler's: for recorded interfaces (the first and
// last of each run, the largest of each run, and those that carry the rarer parameter and result types),
// invoking every DISPID through ITypeInfo::Invoke runs exactly the member of that name, and the offset the
// library records is the slot the compiler gave it.
#include <vector>

#include "generated/recorded_interfaces.h"
#include "wrappers/wrapper_test_support.h"

namespace test_typelib_layout {

// An argument that every parameter of its declared type accepts: a pointer parameter gets VT_BYREF of
// its pointee type over a zeroed buffer, an object null, a number 0.
class Arguments {
public:
    explicit Arguments(const FUNCDESC& desc)
    {
        for (SHORT p = 0; p < desc.cParams; ++p) {
            const ELEMDESC& param = desc.lprgelemdescParam[p];
            if (param.paramdesc.wParamFlags & PARAMFLAG_FRETVAL)
                continue;
            VARIANT v;
            VariantInit(&v);
            const TYPEDESC* type = &param.tdesc;
            if (type->vt == VT_PTR) {
                while (type->vt == VT_PTR)
                    type = type->lptdesc;
                v.vt = VT_BYREF | (type->vt == VT_VOID ? VARTYPE(VT_UI1) : type->vt);
                v.byref = buffers_.emplace_back(4, 0).data();
            } else if (type->vt == VT_DISPATCH) {
                v.vt = VT_DISPATCH;
                v.pdispVal = nullptr;
            } else {
                v.vt = VT_I4;
                v.lVal = 0;
            }
            args_.insert(args_.begin(), v);  // rgvarg holds the last argument first
        }
        params_.rgvarg = args_.data();
        params_.cArgs = static_cast<UINT>(args_.size());
    }

    DISPPARAMS* get() { return &params_; }

private:
    std::vector<std::vector<ULONGLONG>> buffers_;
    std::vector<VARIANT> args_;
    DISPPARAMS params_ = {};
};

class Layout : public ::testing::TestWithParam<RecorderClass> {};

TEST_P(Layout, EveryDispidRunsItsMemberAtTheCompilersSlot)
{
    const RecorderClass& recorded = GetParam();
    RecorderState* state = nullptr;
    ATL::CComPtr<IDispatch> recorder;
    recorder.Attach(recorded.create(&state));
    ASSERT_TRUE(recorder);

    ATL::CComPtr<ITypeInfo> info;
    ASSERT_EQ(LoadModuleTypeInfo(*recorded.iid, &info), S_OK);
    TYPEATTR* attr = nullptr;
    ASSERT_EQ(info->GetTypeAttr(&attr), S_OK);
    EXPECT_EQ(attr->cFuncs, recorded.count);
    EXPECT_EQ(attr->cbSizeVft, (7 + recorded.count) * sizeof(void*));
    info->ReleaseTypeAttr(attr);

    for (UINT f = 0; f < recorded.count; ++f) {
        FUNCDESC* desc = nullptr;
        ASSERT_EQ(info->GetFuncDesc(f, &desc), S_OK);
        const RecordedMember& member = recorded.members[f];
        const std::string name(member.name, member.name + std::char_traits<char16_t>::length(member.name));
        SCOPED_TRACE(name);
        EXPECT_EQ(NameOf(info, desc->memid), name);
        EXPECT_EQ(desc->oVft, member.slot * static_cast<SHORT>(sizeof(void*)));

        Arguments args(*desc);
        VARIANT result;
        VariantInit(&result);
        EXCEPINFO error = {};
        UINT argError = 0;
        state->ran = -1;
        EXPECT_EQ(info->Invoke(static_cast<IDispatch*>(recorder), desc->memid, DISPATCH_METHOD, args.get(),
                               &result, &error, &argError),
                  S_OK);
        EXPECT_EQ(state->ran, static_cast<int>(f));
        VariantClear(&result);
        info->ReleaseFuncDesc(desc);
    }
}

TEST_P(Layout, ADispidOutsideTheInterfaceRunsNothing)
{
    const RecorderClass& recorded = GetParam();
    RecorderState* state = nullptr;
    ATL::CComPtr<IDispatch> recorder;
    recorder.Attach(recorded.create(&state));
    ATL::CComPtr<ITypeInfo> info;
    ASSERT_EQ(LoadModuleTypeInfo(*recorded.iid, &info), S_OK);
    DISPPARAMS none = {};
    for (DISPID id : {DISPID(0x0D000FFF), DISPID(0x0D002A00), DISPID(0), DISPID(-1)})
        EXPECT_EQ(info->Invoke(static_cast<IDispatch*>(recorder), id, DISPATCH_METHOD, &none, nullptr, nullptr,
                               nullptr),
                  DISP_E_MEMBERNOTFOUND);
    EXPECT_EQ(state->ran, -1);
}

INSTANTIATE_TEST_SUITE_P(Recorded, Layout, ::testing::ValuesIn(kRecorderClasses),
                         [](const ::testing::TestParamInfo<RecorderClass>& info) { return info.param.name; });

}  // namespace
