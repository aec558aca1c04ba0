"""The loader rejects faulty data with an exact message naming file and line."""
import io
import sys
import unittest

from fixture import CORE, FACTORY, WINDOWS, Fixture, load


class LoaderAccepts(Fixture):
    def test_valid_fixture_and_defaults(self):
        lib = load.load(self.write())
        self.assertEqual([i.name for i in lib.interfaces], ['Iwrp_A', 'Iwrp_B', 'Iwrp_C'])
        a_set = lib.interface('A').members[1]
        self.assertEqual([(p.type, p.inout) for p in a_set.params], [('INT', False), ('UI1*', True)])
        self.assertEqual((a_set.ret, a_set.result, a_set.native), (None, None, '`A::set`(int, const char*)'))
        self.assertEqual((lib.interface('B').members[0].result, lib.interface('B').members[0].boxing),
                         ('copy', 'QString'))
        self.assertEqual([e.chain for e in lib.factory], [['A'], ['A', 'B'], ['C']])

    def test_dump_is_deterministic(self):
        path = self.write()
        outputs = []
        for _ in range(2):
            out = io.StringIO()
            load.dump(load.load(path), out)
            outputs.append(out.getvalue())
        self.assertEqual(outputs[0], outputs[1])
        self.assertIn('T: 3 interfaces, 4 members, 0 interfaces without members\n', outputs[0])
        self.assertIn('factory: 3 names, 1 with chains longer than one\n', outputs[0])


class LoaderRejects(Fixture):
    def test_faults(self):
        cases = (
            ('duplicate IID',
             dict(core=CORE.replace('0000000000B1', '0000000000A1')),
             '{d}/core.txt:4: duplicate IID {{00000000-0000-0000-0000-0000000000A1}} (first at {d}/core.txt:1)'),
            ('duplicate interface name',
             dict(windows=WINDOWS.replace('Iwrp_C', 'Iwrp_A').replace('C_get', 'A_get')),
             '{d}/windows.txt:1: duplicate interface name Iwrp_A (first at {d}/core.txt:1)'),
            ('DISPID out of order within a run',
             dict(core=CORE.replace('0x0D001003 B_name', '0x0D001002 B_name')),
             '{d}/core.txt:5: DISPID 0x0D001002 of B_name is not above 0x0D001002 of A_set in run 1'),
            ('malformed member',
             dict(core=CORE.replace('A_get () -> INT', 'A_get -> INT')),
             '{d}/core.txt:2: malformed member record: 0x0D001000 A_get -> INT value | `A::get`()'),
            ('inout on a non-pointer',
             dict(core=CORE.replace('(INT, UI1* inout)', '(INT inout, UI1* inout)')),
             '{d}/core.txt:3: A_set: parameter 0: exactly the pointer types are inout'),
            ('unknown interface in a chain',
             dict(factory=FACTORY.replace('2 "B" A B', '2 "B" Z B')),
             '{d}/factory.txt:2: chain of "B" names unknown interface Iwrp_Z'),
            ('DISPID twice in a chain',
             dict(factory=FACTORY.replace('3 "C"', '3 "C" A C')),
             '{d}/factory.txt:3: chain of "C" holds DISPID 0x0D001000 twice: A_get and C_get'),
            ('name twice in a chain, ignoring case',
             dict(windows='interface 3 Iwrp_a {00000000-0000-0000-0000-0000000000C1}\n0x0D001009 a_GET () -> INT\n',
                  factory=FACTORY.replace('3 "C"', '3 "a" A a')),
             '{d}/factory.txt:3: chain of "a" holds the name a_GET twice (ignoring case)'),
            ('derived IID that is not uuid5 of the name',
             dict(windows=WINDOWS.replace('Iwrp_C', 'Iwrp_D').replace('C_get', 'D_get'),
                  factory=FACTORY.replace('"C"', '"D"')),
             '{d}/windows.txt:1: derived IID of Iwrp_D is not uuid5 of its name'),
        )
        for title, files, message in cases:
            with self.subTest(title):
                self.assertRejected(message, **files)


if __name__ == '__main__':
    unittest.main()
