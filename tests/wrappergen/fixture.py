"""A tiny, valid type-library data set that the loader and generator tests vary."""
import os
import sys
import tempfile
import unittest
import uuid

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'tools', 'wrappergen'))
import load  # noqa: E402

NAMESPACE = '{7EE70136-2A09-44EC-AED0-870FC0FDBD99}'
LIBRARY = """name T
libid {00000000-0000-0000-0000-000000000001}
version 1.0
lcid 0x409
helpstring test
custdata {00000000-0000-0000-0000-000000000002} Qt
iid-namespace %s
run 1 1 2 0x0D001000 0x0D0010FF
run 2 3 3 0x0D001000 0x0D0010FF
""" % NAMESPACE
# A small valid library: two interfaces in run 1, one in run 2 that reuses run 1's DISPIDs.
CORE = """interface 1 Iwrp_A {00000000-0000-0000-0000-0000000000A1}
0x0D001000 A_get () -> INT value | `A::get`()
0x0D001002 A_set (INT, UI1* inout) | `A::set`(int, const char*)
interface 2 Iwrp_B {00000000-0000-0000-0000-0000000000B1}
0x0D001003 B_name () -> DISPATCH copy "QString" | `B::name`()
"""
WINDOWS = """interface 3 Iwrp_C %s derived
0x0D001000 C_get () -> INT value | `C::get`()
""" % ('{%s}' % str(uuid.uuid5(uuid.UUID(NAMESPACE), 'Iwrp_C')).upper())
FACTORY = """1 "A"
2 "B" A B
3 "C"
"""


class Fixture(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.addCleanup(self.dir.cleanup)

    def write(self, **files):
        contents = dict(library=LIBRARY, core=CORE, windows=WINDOWS, factory=FACTORY)
        contents.update(files)
        for family in load.FAMILIES + ('library', 'factory'):
            with open(os.path.join(self.dir.name, family + '.txt'), 'w') as f:
                f.write(contents.get(family, '# empty\n'))
        return self.dir.name

    def write_body(self, family, text):
        """A source of hand-written bodies of a family, under the folder that the tests also give as the
        bodies' folder."""
        os.makedirs(os.path.join(self.dir.name, family), exist_ok=True)
        with open(os.path.join(self.dir.name, family, 'bodies.cpp'), 'w') as f:
            f.write(text)

    def assertRejected(self, message, **files):
        path = self.write(**files)
        with self.assertRaises(load.LoadError) as caught:
            load.load(path)
        self.assertEqual(str(caught.exception), message.format(d=path))
