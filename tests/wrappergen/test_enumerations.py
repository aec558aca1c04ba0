"""The enumeration rule: the enumerators read from Qt's headers, which enumerations are left alone, and the
test that a generated body makes of an enumeration argument before anything is called."""
import os
from argparse import Namespace

from fixture import Fixture, load

import emit_enumerations  # noqa: E402
import emit_written  # noqa: E402
import enumerations  # noqa: E402
import member_bodies  # noqa: E402

# Headers in Qt's layout: a forwarding header per class, Qt's namespace in qnamespace.h.
HEADERS = {
    'QtGui/QPalette': '#include "qpalette.h"\n',
    'QtGui/qpalette.h': """class QBrush { enum Role { Other }; };
class Q_GUI_EXPORT QPalette
{
public:
    enum ColorGroup { Active, Disabled, Inactive, NColorGroups, Current, All, Normal = Active };
    enum ColorRole { WindowText, Button, /* Light, */ Dark = Button
                     + 2,
#if QT_DEPRECATED_SINCE(5, 13)
                     Background Q_DECL_ENUMERATOR_DEPRECATED_X("Use Window, please") = 10,
#endif
                     NColorRoles = Dark + 1  // the count
                   };
    enum class Kind : int { Plain, Fancy };
    typedef int Resolve;
};
""",
    'QtCore/qnamespace.h': """namespace
#ifdef Q_MOC_RUN
Qt {
#else
class Q_CORE_EXPORT
#endif
Qt {
    enum PenStyle { NoPen, SolidLine, MPenStyle = 0x0f };
    enum AlignmentFlag { AlignLeft = 0x1, AlignRight = 0x2 };
    Q_DECLARE_FLAGS(Alignment, AlignmentFlag)
    enum WidgetAttribute { WA_Disabled, WA_UnderMouse, WA_AttributeCount };
}
""",
}

CORE = """interface 1 Iwrp_QPalette {00000000-0000-0000-0000-0000000000A1}
0x0D001000 QPalette_color_2 (I4, I4) -> DISPATCH copy "QColor" | `QPalette::color`(QPalette::ColorGroup, QPalette::ColorRole) const
0x0D001001 QPalette_setPen (I4, DISPATCH) | `QPalette::setPen`(Qt::PenStyle, const QBrush&)
0x0D001002 QPalette_align (DISPATCH) | `QPalette::align`(QFlags<Qt::AlignmentFlag>)
0x0D001003 QPalette_resolve (UINT) | `QPalette::resolve`(uint)
0x0D001004 QPalette_written (I4) | `QPalette::written`(Qt::WidgetAttribute)
interface 2 Iwrp_B {00000000-0000-0000-0000-0000000000B1}
"""
FACTORY = '1 "QPalette"\n'


class Headers(Fixture):
    def setUp(self):
        super().setUp()
        self.include = os.path.join(self.dir.name, 'qt5')
        for name, text in HEADERS.items():
            os.makedirs(os.path.dirname(os.path.join(self.include, name)), exist_ok=True)
            with open(os.path.join(self.include, name), 'w') as f:
                f.write(text)
        self.enums = enumerations.Enumerations([self.include])


class Enumerators(Headers):
    def test_closed_enumerations_list_their_enumerators(self):
        cases = (
            ('QPalette::ColorGroup', ['QPalette::Active', 'QPalette::Disabled', 'QPalette::Inactive', 'QPalette::Current',
                                      'QPalette::All', 'QPalette::Normal']),
            # An initializer over two lines, a comment, the header's conditions, an attribute with a string.
            ('QPalette::ColorRole', ['QPalette::WindowText', 'QPalette::Button', 'QPalette::Dark',
                                     '#if QT_DEPRECATED_SINCE(5, 13)', 'QPalette::Background', '#endif']),
            ('QPalette::Kind', ['QPalette::Kind::Plain', 'QPalette::Kind::Fancy']),
            ('Qt::PenStyle', ['Qt::NoPen', 'Qt::SolidLine']),
            ('Qt::WidgetAttribute', ['Qt::WA_Disabled', 'Qt::WA_UnderMouse']),
        )
        for name, lines in cases:
            with self.subTest(name):
                self.assertEqual(self.enums.closed(name), lines)

    def test_enumerations_left_alone(self):
        for name in ('Qt::AlignmentFlag', 'Qt::Alignment', 'QPalette::Resolve', 'QVariant::Type',
                     'QStyle::PixelMetric', 'QChar::SpecialCharacter', 'int', 'QList<T>::Node'):
            with self.subTest(name):
                self.assertIsNone(self.enums.closed(name))
        self.assertIsNone(enumerations.Enumerations([]).closed('QPalette::ColorRole'))

    def test_an_enumeration_the_headers_do_not_give_stops_the_generator(self):
        cases = (('QIcon::Mode', 'QIcon::Mode: no header of QIcon in %s' % self.include),
                 ('QPalette::Shape', 'QPalette::Shape: QPalette declares no enumeration Shape'))
        for name, message in cases:
            with self.subTest(name), self.assertRaises(enumerations.EnumerationError) as caught:
                self.enums.closed(name)
            self.assertEqual(str(caught.exception), message)


class Checks(Headers):
    def setUp(self):
        super().setUp()
        self.lib = load.load(self.write(core=CORE, factory=FACTORY))
        self.interface = self.lib.interfaces[0]

    def member(self, name):
        return next(m for m in self.interface.members if m.name == name)

    def body(self, name, enums):
        return member_bodies.Bodies(self.lib, enums).body(self.interface, self.member(name))

    def test_each_enumeration_argument_is_tested_before_the_call(self):
        text = self.body('QPalette_color_2', self.enums)
        group = 'if (!rkw::IsEnumerator(Par0, rkw::enumerators::QPalette_ColorGroup)) return E_INVALIDARG;'
        role = 'if (!rkw::IsEnumerator(Par1, rkw::enumerators::QPalette_ColorRole)) return E_INVALIDARG;'
        self.assertLess(text.index('if (!self) return E_POINTER;'), text.index(group))
        self.assertLess(text.index(group), text.index(role))
        self.assertLess(text.index(role), text.index('self->QPalette::color('))
        # After the object argument is resolved, so that a missing object still gives its own failure.
        text = self.body('QPalette_setPen', self.enums)
        self.assertLess(text.index('args.Get(Par1'), text.index('rkw::enumerators::Qt_PenStyle'))

    def test_flag_sets_plain_numbers_and_a_build_without_headers_are_not_tested(self):
        for name in ('QPalette_align', 'QPalette_resolve'):
            self.assertNotIn('IsEnumerator', self.body(name, self.enums))
        self.assertNotIn('IsEnumerator', self.body('QPalette_color_2', None))

    def test_a_hand_written_body_checks_its_own_arguments(self):
        # Such a body may give an unknown value a meaning (a time spec read as local time).
        macro = '\n'.join(emit_written.macro(self.interface, self.member('QPalette_written')))
        self.assertNotIn('IsEnumerator', macro)

    def test_the_tables_hold_the_used_enumerations_under_their_conditions(self):
        text = emit_enumerations.files(self.lib, Namespace(qt_include=[self.include]))[emit_enumerations.OUTPUT]
        self.assertIn('inline constexpr long long QPalette_ColorRole[] = {\n'
                      '    static_cast<long long>(QPalette::WindowText),\n'
                      '    static_cast<long long>(QPalette::Button),\n'
                      '    static_cast<long long>(QPalette::Dark),\n'
                      '#if QT_DEPRECATED_SINCE(5, 13)\n'
                      '    static_cast<long long>(QPalette::Background),\n'
                      '#endif\n'
                      '};\n', text)
        for name in ('QPalette_ColorGroup', 'Qt_PenStyle', 'Qt_WidgetAttribute'):
            self.assertIn('inline constexpr long long %s[]' % name, text)
        self.assertNotIn('AlignmentFlag', text)
