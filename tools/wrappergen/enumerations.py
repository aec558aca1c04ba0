"""The enumerators of the Qt enumerations that members take as numbers, read from Qt's own headers.

Qt indexes tables with many enumeration arguments (widget and application attributes, colour roles and
groups, icon modes, writing systems, global colours, image formats) and asserts or reads past the table
for a value outside the enumeration. A generated body therefore refuses such a value with E_INVALIDARG
before anything is called (member_bodies.py; a hand-written body checks its own arguments, and may give
an unknown value a meaning). The set of accepted values is the enumeration's enumerators
as the Qt headers declare them; the generator copies their names (under the headers' own preprocessor
conditions) and the compiler gives their values, so no value is restated here.

Left alone, since Qt accepts values beyond the enumerators:
  - the enumeration of a flag set (the header declares Q_DECLARE_FLAGS for it): its values combine;
  - OPEN: enumerations whose other values Qt gives a meaning to (see the reasons).
Enumerators that count the others (NColorRoles, WA_AttributeCount) and masks of an enumeration's bits
(MPenStyle of PenStyle) are not values: Qt indexes past its tables with them too.
"""
import os
import re

# Enumerations that Qt takes beyond their enumerators, with why.
OPEN = {
    'QVariant::Type': 'user types follow UserType',
    'QChar::SpecialCharacter': 'any UTF-16 code unit makes a character',
    'QFont::StyleStrategy': 'strategies combine as bits',
    'QMetaObject::Call': "Qt's meta-calls skip a call they do not know",
}
# Every QStyle element, metric, hint and pixmap enumeration has a custom range from its *_CustomBase on.
OPEN_OWNERS = {'QStyle': 'custom elements follow the custom bases'}

# Owners whose enumerations live in a header of another name.
HEADERS = {'Qt': os.path.join('QtCore', 'qnamespace.h')}
# An enumerator that counts the enumerators before it.
COUNTING = re.compile(r'^(N[A-Z]\w*s|\w*Count)$')
COMMENTS = re.compile(r'//[^\n]*|/\*.*?\*/', re.S)


class EnumerationError(Exception):
    """A closed enumeration whose definition the headers do not give."""


def enumerator_lines(body, enum=None):
    """The body of an enumeration as lines: preprocessor lines as they stand, and enumerator names. An
    item's initializer may span lines; the next name follows a comma outside parentheses and strings."""
    out, expecting, depth = [], True, 0
    for line in body.split('\n'):
        if line.strip().startswith('#'):
            out.append(line.strip())
            continue
        for m in re.finditer(r'"(?:\\.|[^"\\])*"|[A-Za-z_]\w*|\S', line):
            token = m.group(0)
            if token.startswith('"'):
                continue
            if token in '()':
                depth += 1 if token == '(' else -1
            elif token == ',' and depth == 0:
                expecting = True
            elif expecting and re.match(r'[A-Za-z_]', token):
                expecting = False
                if not COUNTING.match(token) and token != 'M' + str(enum):
                    out.append(token)
    return out


class Enumerations:
    """Looks up enumerations in the Qt headers under the given folders (module folders, or their parent)."""

    def __init__(self, include_dirs):
        self.dirs = list(include_dirs)
        self.texts = {}

    def _header(self, owner):
        relative = HEADERS.get(owner)
        for d in self.dirs:
            candidates = [os.path.join(d, relative), os.path.join(os.path.dirname(d), relative)] if relative \
                else [os.path.join(d, owner)] + [os.path.join(d, m, owner) for m in ('QtCore', 'QtGui', 'QtWidgets')]
            for path in candidates:
                if os.path.isfile(path):
                    return self._follow(path)
        return None

    def _follow(self, path):
        """The text of a header without comments; a forwarding header ("#include "qicon.h"") is followed."""
        if path not in self.texts:
            with open(path, encoding='utf-8', errors='replace') as f:
                text = COMMENTS.sub('', f.read())
            m = re.fullmatch(r'\s*#include\s+"([^"]+)"\s*', text)
            self.texts[path] = self._follow(os.path.join(os.path.dirname(path), m.group(1))) if m else text
        return self.texts[path]

    def closed(self, name):
        """The lines of the closed enumeration `name` ("Owner::Enum"): its enumerators' qualified names and the
        header's preprocessor lines around them; None for an enumeration left alone or a type that is none."""
        if not self.dirs or name in OPEN or not re.fullmatch(r'\w+::\w+', name):
            return None
        owner, enum = name.split('::')
        if owner in OPEN_OWNERS:
            return None
        text = self._header(owner)
        if text is None:
            raise EnumerationError('%s: no header of %s in %s' % (name, owner, ', '.join(self.dirs)))
        # "class Q_GUI_EXPORT QIcon {", and Qt's namespace, whose keyword depends on the preprocessor.
        scope = re.search(r'\b(?:class|struct|namespace)\b(?:\s+(?:#\w+[^\n]*|class|Q_\w+))*\s+%s\b[^;{]*\{'
                          % re.escape(owner), text)
        if scope is None:
            raise EnumerationError('%s: the header declares no %s' % (name, owner))
        if re.search(r'\bQ_DECLARE_FLAGS\(\s*\w+\s*,\s*%s\s*\)' % re.escape(enum), text):
            return None
        m = re.compile(r'\benum\s+(class\s+|struct\s+)?%s\s*(?::\s*[\w ]+)?\{([^}]*)\}' % re.escape(enum)) \
            .search(text, scope.end())
        if m is None:
            if re.search(r'\b(?:typedef\b[^;]*\b%s\s*;|using\s+%s\b|Q_DECLARE_FLAGS\(\s*%s\s*,)' % ((enum,) * 3),
                         text[scope.end():]):
                return None  # a type name or a flag set, not an enumeration
            raise EnumerationError('%s: %s declares no enumeration %s' % (name, owner, enum))
        scope_name = name if m.group(1) else owner
        return [line if line.startswith('#') else '%s::%s' % (scope_name, line)
                for line in enumerator_lines(m.group(2), enum)]


def identifier(name):
    """The C++ name of an enumeration's value table: "QPalette::ColorRole" gives QPalette_ColorRole."""
    return name.replace('::', '_')
