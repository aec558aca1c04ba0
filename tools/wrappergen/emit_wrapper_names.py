"""Writes the header of the wrapper names (wrapper_names.h): for every class that a generated body wraps,
rkw::WrapperNameOf<Class>() is its native type name as the factory spells it. A member body checks an object
argument against the class its parameter names through it (rkw::ClassOf): a box must be of that class, and
the factory's name finds the class in the box's chain.

A class gets a name when it names a C++ type here: the compiler has seen it as the class that a generated
body works on (a back-inserter's, std::back_insert_iterator of its container, included), in the code of a hand-written body (outside its strings and comments), or it is the iterator
of a container that has a name. Two names may denote one type (Qt 5 made QStyleOptionFrameV2 a
name of QStyleOptionFrame): the first in library order, the base, is the type's name, so that a box of
either class passes for it.
"""
import glob
import os
import re

import load
from emit_common import banner, cpp_string, wrapped_interfaces
from member_bodies import BACK_INSERTER, Bodies, cpp_class

STRINGS_AND_COMMENTS = re.compile(r'u?"(?:\\.|[^"\\\n])*"|//[^\n]*|/\*.*?\*/', re.S)
ITERATORS = ('::iterator', '::const_iterator')

OUTPUT = 'wrapper_names.h'


def _squeezed(text):
    return re.sub(r'\s+', '', text)


def written_code(bodies_dir):
    """The code of the hand-written bodies and their helpers without strings, comments and spaces."""
    paths = sorted(glob.glob(os.path.join(bodies_dir, '*', '*.cpp')) + glob.glob(os.path.join(bodies_dir, '*', '*.h')))
    code = []
    for path in paths:
        with open(path, encoding='utf-8') as f:
            code.append(_squeezed(STRINGS_AND_COMMENTS.sub(' ', f.read())))
    return '\n'.join(code)


def named_classes(lib, bodies_dir=None):
    """(C++ type, factory name) of the classes with a name, in library order."""
    bodies = Bodies(lib)
    code = written_code(bodies_dir) if bodies_dir else ''
    named = set()
    for i in wrapped_interfaces(lib):
        name = bodies.names.get(i.cls)
        if name and (BACK_INSERTER.match(name) or
                     any('    using W = ' in (bodies.body(i, m) or '') for m in i.members)):
            named.add(name)
    for e in lib.factory:
        if re.search(r'(?<![\w:])%s(?![\w])' % re.escape(_squeezed(cpp_class(e.name))), code):
            named.add(e.name)
    containers = {n for n in named if not n.endswith(ITERATORS)}
    named |= {e.name for e in lib.factory if any(e.name == c + suffix for c in containers for suffix in ITERATORS)}
    return [(cpp_class(e.name), e.name) for e in lib.factory if e.name in named]


def render(lib, bodies_dir=None):
    classes = named_classes(lib, bodies_dir)
    out = banner('emit_wrapper_names.py', 'The factory names of the %d classes that generated bodies work on.'
                 % len(classes))
    out += ['#pragma once', '', '#include <type_traits>', '', 'namespace rkw {', '',
            'template <class T>', 'constexpr const char16_t* WrapperNameOf()', '{']
    for n, (cpp, name) in enumerate(classes):
        out.append('    %sif constexpr (std::is_same_v<T, %s>)' % ('' if n == 0 else 'else ', cpp))
        out.append('        return %s;' % cpp_string(name))
    out += ['    else' if classes else '', '        return nullptr;', '}', '', '}  // namespace rkw', '']
    return '\n'.join(out)


def outputs(options):
    return [OUTPUT]


def files(lib, options):
    return {OUTPUT: render(lib, getattr(options, 'bodies', load.DEFAULT_BODIES))}
