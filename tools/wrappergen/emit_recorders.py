"""Writes recording wrapper classes for the layout tests of the embedded type library: only when the
generator is given the classes to record (--record).

For each named class, Recorder_<Class> implements every member of Iwrp_<Class> by noting the member's index
in member order (MemberRecorder, tests/wrappers/recorder.h), and kMembers_<Class> lists each member's name
with the virtual-table slot the compiler gave it. A test that invokes a DISPID through the type library can
then tell which compiled member ran and compare its slot with the offset the library records.
"""
from emit_common import EmitError, banner, cpp_string, parameters

OUTPUT = 'recorded_interfaces.h'


def render(lib, classes):
    out = banner('emit_recorders.py', 'Recording implementations of %d interfaces, for the layout tests.'
                 % len(classes))
    out += ['#pragma once', '', '#include "generated/iwrp_interfaces.h"', '#include "wrappers/recorder.h"', '']
    for i in classes:
        out.append('class Recorder_%s final : public MemberRecorder<%s, Recorder_%s> {' % (i.cls, i.name, i.cls))
        out.append('public:')
        out += ['    HRESULT STDMETHODCALLTYPE %s(%s) override { return Ran(%d); }'
                % (m.name, parameters(m, named=False), n) for n, m in enumerate(i.members)]
        out += ['};', '']
        out.append('inline const RecordedMember kMembers_%s[] = {' % i.cls)
        out += ['    {%s, StaticVtableSlot(&%s::%s)},' % (cpp_string(m.name), i.name, m.name) for m in i.members]
        out += ['    {nullptr, -1}};', '']
    out.append('inline const RecorderClass kRecorderClasses[] = {')
    out += ['    {"%s", &%s::iid, kMembers_%s, %d, &CreateRecorder<Recorder_%s>},'
            % (i.cls, i.name, i.cls, len(i.members), i.cls) for i in classes]
    out += ['};', '']
    return '\n'.join(out)


def outputs(options):
    return [OUTPUT] if options.record else []


def files(lib, options):
    if not options.record:
        return {}
    classes = [lib.interface(cls) for cls in options.record]
    unknown = [cls for cls, i in zip(options.record, classes) if i is None]
    if unknown:
        raise EmitError('no interface Iwrp_%s' % unknown[0])
    return {OUTPUT: render(lib, classes)}
