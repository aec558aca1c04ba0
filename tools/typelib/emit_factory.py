"""Writes the static factory's table: the native type names in factory order, each with its wrapper chain.

The chains lie back to back in one array of creators (base first, the type's own wrapper last); each entry
points at its own chain. wrappers/frame/factory_tables.h declares the records.
"""
from emit_common import banner, cpp_string, wrapped_interfaces

OUTPUT = 'factory_tables.cpp'


def render(lib):
    out = banner('emit_factory.py', 'The %d names of the static factory with their wrapper chains.'
                 % len(lib.factory))
    out += ['#include "boxing/factory_tables.h"', '']
    out += ['HRESULT Create_wrp_%s(void*, CStaticWrappersManager*, IDispatch**);' % i.cls
            for i in wrapped_interfaces(lib)]
    out += ['', 'namespace {', '', 'const WrapperCreator kChains[] = {']
    starts, at = [], 0
    for e in lib.factory:
        starts.append(at)
        at += len(e.chain)
        out.append('    %s,  // %d' % (', '.join('Create_wrp_' + cls for cls in e.chain), e.row))
    out += ['};', '', '}  // namespace', '', 'const WrapperFactoryEntry kWrapperFactory[] = {']
    out += ['    {%s, kChains + %d, %d},' % (cpp_string(e.name), start, len(e.chain))
            for e, start in zip(lib.factory, starts)]
    out += ['};', '', 'const uint32_t kWrapperFactorySize = %d;' % len(lib.factory), '']
    return '\n'.join(out)


def files(lib, options):
    return {OUTPUT: render(lib)}


def outputs(options):
    return [OUTPUT]
