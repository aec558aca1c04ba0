"""Loads the hand-written member bodies of each family: wrappers/typelib/<family>.bodies.txt.

Records, one a line ("#" starts a comment line, blank lines are ignored):

  body <Member>                  the C++ statements of the member's body, verbatim, up to a line "end";
  <statements>                   they see Par0, Par1, ..., RetPar, m_pInstance and m_pManager, use the
  end                            helpers of wrappers/bodies/member_support.h, and return an HRESULT; the
                                 generator puts the signature and the exception guard around them
  unavailable <Member>: <why>    the native operation has no counterpart here: E_NOTIMPL, no side effect,
                                 and the member is listed among what the system does not do here
  refused <Member>: <why>        the native operation would corrupt or lose data: E_NOTIMPL, no side effect
  pending <Member>: <why>        the row does not determine the body and none is written yet: E_NOTIMPL
  unavailable-class <Class>: <why>   every member of Iwrp_<Class> without a record of its own is unavailable
  pending-class <Class>: <why>       every member of Iwrp_<Class> without a record of its own is pending

A record names a member or class of its own family; each member has at most one record. A body written
here replaces the generated one.
"""
import os
import re
import textwrap
from dataclasses import dataclass

import load

RECORD = re.compile(r'^(unavailable|refused|pending|unavailable-class|pending-class) (\w+): (\S.*)$')


class BodyError(Exception):
    """A fault in a hand-written body file; the message starts with "<file>:<line>: "."""


@dataclass
class Record:
    kind: str       # body, unavailable, refused, pending
    text: list      # the statements of a body, else the one-line reason
    where: str


def path(data_dir, family):
    return os.path.join(data_dir, '%s.bodies.txt' % family)


def load_family(file_path, interfaces):
    """Member name -> Record for one family file (absent file: no records)."""
    try:
        with open(file_path, encoding='utf-8') as f:
            lines = f.read().split('\n')
    except FileNotFoundError:
        return {}
    members = {m.name: i for i in interfaces for m in i.members}
    classes = {i.cls: i for i in interfaces}
    records, class_records, body = {}, [], None
    for number, text in enumerate(lines, 1):
        where = '%s:%d' % (file_path, number)
        if body is not None:
            if text == 'end':
                body.text = textwrap.dedent('\n'.join(body.text)).split('\n')
                body = None
            else:
                body.text.append(text)
            continue
        if not text.strip() or text.startswith('#'):
            continue
        if text.startswith('body '):
            name = text[5:].strip()
            body = Record('body', [], where)
            _add(records, members, name, body, where)
            continue
        m = RECORD.match(text)
        if not m:
            raise BodyError('%s: malformed record: %s' % (where, text))
        kind, name, reason = m.groups()
        if kind.endswith('-class'):
            if name not in classes:
                raise BodyError('%s: no interface Iwrp_%s in this family' % (where, name))
            class_records.append((classes[name], Record(kind[:-len('-class')], reason, where)))
        else:
            _add(records, members, name, Record(kind, reason, where), where)
    if body is not None:
        raise BodyError('%s: body of %s has no "end"' % (body.where, name))
    for interface, record in class_records:
        for m in interface.members:
            records.setdefault(m.name, record)
    return records


def _add(records, members, name, record, where):
    if name not in members:
        raise BodyError('%s: no member %s in this family' % (where, name))
    if name in records:
        raise BodyError('%s: second record for %s (first at %s)' % (where, name, records[name].where))
    records[name] = record


def load_all(data_dir, lib):
    """Member name -> Record over every family."""
    out = {}
    for family in load.FAMILIES:
        out.update(load_family(path(data_dir, family), [i for i in lib.interfaces if i.family == family]))
    return out
