"""The records of the members whose body is not generated from their row: the hand-written bodies under
wrappers/bodies/<family>/, and the status records of wrappers/typelib/<family>.status.txt.

A hand-written body is C++ in a source of its family's folder, opened by the macro that names the member:

  RKW_MEMBER(<Member>)
  {
      ...the statements: they see Par0, Par1, ..., RetPar, m_pInstance and m_pManager, use the helpers of
      wrappers/bodies/helpers/, and return an HRESULT; the macro puts the exception guard around them
  }

A status file holds one record a line ("#" starts a comment line, blank lines are ignored):

  unavailable <Member>: <why>    the native operation has no counterpart here: E_NOTIMPL, no side effect,
                                 and the member is listed among what the system does not do here
  refused <Member>: <why>        the native operation would corrupt or lose data: E_NOTIMPL, no side effect
  pending <Member>: <why>        the row does not determine the body and none is written yet: E_NOTIMPL
  unavailable-class <Class>: <why>   every member of Iwrp_<Class> without a record of its own is unavailable
  pending-class <Class>: <why>       every member of Iwrp_<Class> without a record of its own is pending

A record names a member or class of its own family; each member has at most one record, a hand-written
body included. A hand-written body replaces the generated one.
"""
import glob
import os
import re
from dataclasses import dataclass

STATUS = re.compile(r'^(unavailable|refused|pending|unavailable-class|pending-class) (\w+): (\S.*)$')
WRITTEN = re.compile(r'^RKW_MEMBER\((\w+)\)$')
KINDS = ('written', 'unavailable', 'refused', 'pending')


class RecordError(Exception):
    """A fault in a status file or a hand-written body; the message starts with "<file>:<line>: "."""


@dataclass
class Record:
    kind: str       # written, unavailable, refused, pending
    reason: str     # the one-line reason of a status record; None for a written body
    where: str


def status_path(data_dir, family):
    return os.path.join(data_dir, '%s.status.txt' % family)


def _lines(path):
    with open(path, encoding='utf-8') as f:
        return f.read().split('\n')


def _add(records, members, name, record):
    if name not in members:
        raise RecordError('%s: no member %s in this family' % (record.where, name))
    if name in records:
        raise RecordError('%s: second record for %s (first at %s)' % (record.where, name, records[name].where))
    records[name] = record


def _load_status(path, interfaces, records):
    if not os.path.exists(path):
        return
    members = {m.name for i in interfaces for m in i.members}
    classes = {i.cls: i for i in interfaces}
    class_records = []
    for number, text in enumerate(_lines(path), 1):
        where = '%s:%d' % (path, number)
        if not text.strip() or text.startswith('#'):
            continue
        m = STATUS.match(text)
        if not m:
            raise RecordError('%s: malformed record: %s' % (where, text))
        kind, name, reason = m.groups()
        if kind.endswith('-class'):
            if name not in classes:
                raise RecordError('%s: no interface Iwrp_%s in this family' % (where, name))
            class_records.append((classes[name], Record(kind[:-len('-class')], reason, where)))
        else:
            _add(records, members, name, Record(kind, reason, where))
    return class_records


def _scan_written(folder, interfaces, wrapped, records):
    members = {m.name for i in interfaces for m in i.members}
    for path in sorted(glob.glob(os.path.join(folder, '*.cpp'))):
        for number, text in enumerate(_lines(path), 1):
            if 'RKW_MEMBER' not in text or text.lstrip().startswith('//'):
                continue
            where = '%s:%d' % (path, number)
            m = WRITTEN.match(text)
            if not m:
                raise RecordError('%s: RKW_MEMBER(<Member>) stands alone on its line: %s' % (where, text.strip()))
            name = m.group(1)
            _add(records, members, name, Record('written', None, where))
            if name not in wrapped:
                raise RecordError('%s: %s belongs to an interface that no wrapper class implements' % (where, name))


def load(data_dir, bodies_dir, families, interfaces, wrapped):
    """Member name -> Record over every family: the status records under data_dir and, when bodies_dir is
    given, the hand-written bodies under it. `wrapped` holds the names of the members of wrapper classes."""
    records = {}
    for family in families:
        own = [i for i in interfaces if i.family == family]
        if bodies_dir:
            _scan_written(os.path.join(bodies_dir, family), own, wrapped, records)
        class_records = _load_status(status_path(data_dir, family), own, records) or []
        for interface, record in class_records:
            for m in interface.members:
                records.setdefault(m.name, record)
    return records
