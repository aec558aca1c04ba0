"""Writes the list of the members that return E_NOTIMPL because their native operation has no counterpart
on this platform, each with the reason its status record gives (unavailable_members.txt)."""
from emit_common import banner, wrapped_interfaces

OUTPUT = 'unavailable_members.txt'


def render(lib):
    out = banner('emit_unavailable.py', 'Members that return E_NOTIMPL because their native operation has '
                 'no counterpart on this platform.')
    for i in wrapped_interfaces(lib):
        for m in i.members:
            record = lib.records.get(m.name)
            if record is not None and record.kind == 'unavailable':
                out.append('%s: %s' % (m.name, record.reason))
    return '\n'.join(out) + '\n'


def outputs(options):
    return [OUTPUT]


def files(lib, options):
    return {OUTPUT: render(lib)}
