"""The rule for model indexes: an index given to a member whose object has a model must be the invalid index
(the root) or an index of that model, and so must each index of a persistent index, a list of indexes and a
selection. A model takes the pointer that an index holds for its own node, and many models read it without
asking whose index it is; an index of another model is refused with DISP_E_BADINDEX before Qt sees it.

The model is the object itself for a model, and the model that it shows or selects in for a view, a
selection model, a combo box and a completer (MODELS). Two tags of a row adjust the rule for one parameter:
index-of names the other model whose indexes it takes (a proxy's source model, or the model of a view that
another parameter names), and valid-index refuses the root too, for a member that reads the node of any
index. Members of a class without a model (an index itself, a selection, a delegate) take indexes of any
model, unless their row names one.
"""
import re

import row_tags
from native_ops import Unsupported

# The native types that hold model indexes, named as the check reads them.
CARRIERS = {'QModelIndex', 'QPersistentModelIndex', 'QModelIndexList', 'QList<QModelIndex>', 'QItemSelection'}
# A class whose members take model indexes -> the expression of its model (%s: the object), or None where
# the class has no model. The generation stops at a member that takes indexes on a class not listed.
MODELS = {
    'QStringListModel': '%s', 'QDirModel': '%s', 'QAbstractProxyModel': '%s', 'QSortFilterProxyModel': '%s',
    'QAbstractItemView': '%s->model()', 'QListView': '%s->model()', 'QTreeView': '%s->model()',
    'QTableView': '%s->model()', 'QItemSelectionModel': '%s->model()', 'QComboBox': '%s->model()',
    'QCompleter': '%s->model()',
    'QModelIndex': None, 'QPersistentModelIndex': None, 'QItemSelection': None, 'QAbstractItemDelegate': None,
    'QItemDelegate': None,
}


def _carrier(native):
    """The index-holding type that a native parameter type passes by value or reference, or None."""
    base = re.sub(r'^const\s+', '', native.strip().rstrip('&').strip())
    return base if base in CARRIERS else None


def _object_class(native):
    return re.sub(r'^const\s+', '', native.strip().rstrip('&*').strip())


def _model(cls, n, named, op):
    """The model expression that parameter n's indexes must belong to, and the test that an argument naming
    it is there ('' when it always is); (None, '') where no model is known."""
    if named == 'source':
        if MODELS.get(cls) != '%s':
            raise Unsupported('Par%d takes indexes of the source model, but %s is no model' % (n, cls))
        return 'self->sourceModel()', ''
    if named is not None:
        holder = _object_class(op.params[named])
        if not MODELS.get(holder):
            raise Unsupported('Par%d takes indexes of the model of Par%d, which has none: %s'
                              % (n, named, op.params[named]))
        pointer = op.params[named].strip().endswith('*')
        return MODELS[holder] % ('static_cast<%s*>(a%d)' % (holder, named)), 'a%d && ' % named if pointer else ''
    if cls not in MODELS:
        raise Unsupported('Par%d takes model indexes, but the model of %s is not known' % (n, cls))
    return (MODELS[cls] % 'self' if MODELS[cls] else None), ''


def checks(cls, member, op):
    """The statements that refuse an index of another model than the one that parameter takes, in parameter
    order, after the object arguments are resolved (parameter n's object is a<n>)."""
    if op.kind == 'flags' or len(op.params) != len(member.params):
        return []
    named = {t.args[0]: t.args[1] for t in member.tags if t.name == 'index-of'}
    valid = row_tags.find(member.tags, 'valid-index')
    valid = set(valid.args) if valid else set()
    out = []
    for n, native in enumerate(op.params):
        carrier = _carrier(native)
        if carrier is None or (n in valid and carrier != 'QModelIndex'):
            if n in named or n in valid:
                raise Unsupported('Par%d is no model index: %s' % (n, native.strip()))
            continue
        model, present = _model(cls, n, named.get(n), op)
        if model is None:
            if n in valid:
                raise Unsupported('Par%d must be a valid index, but %s has no model' % (n, cls))
            continue
        test = 'rkw::IsIndexOf' if n in valid else 'rkw::BelongsTo'
        out.append('if (%s!%s(*static_cast<const %s*>(a%d), %s)) return DISP_E_BADINDEX;'
                   % (present, test, carrier, n, model))
    return out
