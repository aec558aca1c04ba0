// Text documents, blocks, cells, lines and edits: the members of the text family whose bodies are written by hand.
#include "generated/bodies_text.h"

// Handles compared and assigned on their fields, with Qt's inline operators.

RKW_MEMBER(QTextBlock_isValid)
{
    return rkw::ReadValue<QTextBlock>(m_pInstance, RetPar, [](const QTextBlock& h) { return h.isValid(); });
}

RKW_MEMBER(QTextBlock_operator_EQUAL)
{
    auto* self = rkw::Wrapped<const QTextBlock>(m_pInstance, RetPar);
    if (!self) return E_POINTER;
    return rkw::WithObjects<QTextBlock>([&](const QTextBlock& other) {
        rkw::StoreValue(RetPar, *self == other);
        return S_OK;
    }, Par0);
}

RKW_MEMBER(QTextBlock_operator_NOTEQUAL)
{
    auto* self = rkw::Wrapped<const QTextBlock>(m_pInstance, RetPar);
    if (!self) return E_POINTER;
    return rkw::WithObjects<QTextBlock>([&](const QTextBlock& other) {
        rkw::StoreValue(RetPar, *self != other);
        return S_OK;
    }, Par0);
}

RKW_MEMBER(QTextBlock_operator_ASSIGMENT)
{
    auto* self = rkw::Wrapped<QTextBlock>(m_pInstance, RetPar);
    if (!self) return E_POINTER;
    return rkw::WithObjects<QTextBlock>([&](const QTextBlock& other) {
        return rkw::BoxCopy<QTextBlock>(m_pManager, u"QTextBlock", RetPar, [&]() -> QTextBlock& { return *self = other; });
    }, Par0);
}

RKW_MEMBER(QTextFragment_isValid)
{
    return rkw::ReadValue<QTextFragment>(m_pInstance, RetPar, [](const QTextFragment& h) { return h.isValid(); });
}

RKW_MEMBER(QTextFragment_operator_EQUAL)
{
    auto* self = rkw::Wrapped<const QTextFragment>(m_pInstance, RetPar);
    if (!self) return E_POINTER;
    return rkw::WithObjects<QTextFragment>([&](const QTextFragment& other) {
        rkw::StoreValue(RetPar, *self == other);
        return S_OK;
    }, Par0);
}

RKW_MEMBER(QTextFragment_operator_NOTEQUAL)
{
    auto* self = rkw::Wrapped<const QTextFragment>(m_pInstance, RetPar);
    if (!self) return E_POINTER;
    return rkw::WithObjects<QTextFragment>([&](const QTextFragment& other) {
        rkw::StoreValue(RetPar, *self != other);
        return S_OK;
    }, Par0);
}

RKW_MEMBER(QTextFragment_operator_ASSIGMENT)
{
    auto* self = rkw::Wrapped<QTextFragment>(m_pInstance, RetPar);
    if (!self) return E_POINTER;
    return rkw::WithObjects<QTextFragment>([&](const QTextFragment& other) {
        return rkw::BoxCopy<QTextFragment>(m_pManager, u"QTextFragment", RetPar, [&]() -> QTextFragment& { return *self = other; });
    }, Par0);
}

RKW_MEMBER(QTextTableCell_isValid)
{
    return rkw::ReadValue<QTextTableCell>(m_pInstance, RetPar, [](const QTextTableCell& h) { return h.isValid(); });
}

RKW_MEMBER(QTextTableCell_operator_EQUAL)
{
    auto* self = rkw::Wrapped<const QTextTableCell>(m_pInstance, RetPar);
    if (!self) return E_POINTER;
    return rkw::WithObjects<QTextTableCell>([&](const QTextTableCell& other) {
        rkw::StoreValue(RetPar, *self == other);
        return S_OK;
    }, Par0);
}

RKW_MEMBER(QTextTableCell_operator_NOTEQUAL)
{
    auto* self = rkw::Wrapped<const QTextTableCell>(m_pInstance, RetPar);
    if (!self) return E_POINTER;
    return rkw::WithObjects<QTextTableCell>([&](const QTextTableCell& other) {
        rkw::StoreValue(RetPar, *self != other);
        return S_OK;
    }, Par0);
}

RKW_MEMBER(QTextTableCell_operator_ASSIGMENT)
{
    auto* self = rkw::Wrapped<QTextTableCell>(m_pInstance, RetPar);
    if (!self) return E_POINTER;
    return rkw::WithObjects<QTextTableCell>([&](const QTextTableCell& other) {
        return rkw::BoxCopy<QTextTableCell>(m_pManager, u"QTextTableCell", RetPar, [&]() -> QTextTableCell& { return *self = other; });
    }, Par0);
}

RKW_MEMBER(QTextBlock_operator_LESS)
{
    auto* self = rkw::Wrapped<const QTextBlock>(m_pInstance, RetPar);
    if (!self) return E_POINTER;
    return rkw::WithObjects<QTextBlock>([&](const QTextBlock& other) {
        rkw::StoreValue(RetPar, self->position() < other.position());
        return S_OK;
    }, Par0);
}

RKW_MEMBER(QTextFragment_operator_LESS)
{
    auto* self = rkw::Wrapped<const QTextFragment>(m_pInstance, RetPar);
    if (!self) return E_POINTER;
    return rkw::WithObjects<QTextFragment>([&](const QTextFragment& other) {
        rkw::StoreValue(RetPar, self->position() < other.position());
        return S_OK;
    }, Par0);
}

// Qt's destructor of a cell handle is empty: nothing to run.

RKW_MEMBER(QTextTableCell_DTOR_QTextTableCell)
{
    return S_OK;
}

// The class holds no data, so assigning changes nothing; the box holds a plain QTextBlockUserData sliced
// from the argument, not a copy of the application's derived object.

RKW_MEMBER(QTextBlockUserData_operator_ASSIGMENT)
{
    if (!m_pInstance || !RetPar) return E_POINTER;
    return rkw::WithObjects<QTextBlockUserData>([&](const QTextBlockUserData& other) {
        return rkw::BoxCopy<QTextBlockUserData>(m_pManager, u"QTextBlockUserData", RetPar, [&]() -> const QTextBlockUserData& { return other; });
    }, Par0);
}

RKW_MEMBER(QTextList_isEmpty)
{
    return rkw::ReadValue<QTextList>(m_pInstance, RetPar, [](const QTextList& l) { return l.count() == 0; });
}

RKW_MEMBER(QTextInlineObject_isValid)
{
    return rkw::ReadValue<QTextInlineObject>(m_pInstance, RetPar, [](const QTextInlineObject& o) { return o.isValid(); });
}

RKW_MEMBER(QTextLine_isValid)
{
    return rkw::ReadValue<QTextLine>(m_pInstance, RetPar, [](const QTextLine& l) { return l.isValid(); });
}

RKW_MEMBER(QTextLine_lineNumber)
{
    return rkw::ReadValue<QTextLine>(m_pInstance, RetPar, [](const QTextLine& l) { return l.lineNumber(); });
}

// The position is read through Par0 and nothing is written back.

RKW_MEMBER(QTextLine_cursorToX)
{
    auto* self = rkw::Wrapped<const QTextLine>(m_pInstance, RetPar, Par0);
    if (!self) return E_POINTER;
    *RetPar = self->cursorToX(*Par0, rkw::Arg<QTextLine::Edge>(Par1));
    return S_OK;
}

RKW_MEMBER(QTextLayout_engine)
{
    auto* self = rkw::Wrapped<const QTextLayout>(m_pInstance, RetPar);
    if (!self) return E_POINTER;
    return rkw::BoxPointer(m_pManager, u"QTextEngine", RetPar, self->engine());
}

// These act on the edit's current document.

RKW_MEMBER(QTextEdit_isUndoRedoEnabled)
{
    return rkw::ReadValue<QTextEdit>(m_pInstance, RetPar, [](const QTextEdit& e) { return e.document()->isUndoRedoEnabled(); });
}

RKW_MEMBER(QTextEdit_setUndoRedoEnabled)
{
    auto* self = rkw::Wrapped<QTextEdit>(m_pInstance);
    if (!self) return E_POINTER;
    self->document()->setUndoRedoEnabled(Par0 != 0);
    return S_OK;
}

RKW_MEMBER(QTextEdit_setDocumentTitle)
{
    auto* self = rkw::Wrapped<QTextEdit>(m_pInstance);
    if (!self) return E_POINTER;
    return rkw::WithObjects<QString>([&](const QString& value) {
        self->document()->setMetaInformation(QTextDocument::DocumentTitle, value);
        return S_OK;
    }, Par0);
}

// Qt's compile-time check: only the argument is resolved.

RKW_MEMBER(QTextEdit_qt_check_for_QOBJECT_macro_QTextEdit_)
{
    return rkw::WithObjects<QObject>([](QObject&) { return S_OK; }, Par0);
}

RKW_MEMBER(QTextBrowser_qt_check_for_QOBJECT_macro_QTextBrowser_)
{
    return rkw::WithObjects<QObject>([](QObject&) { return S_OK; }, Par0);
}

// Text tables. Qt inserts a table's cells one at a time: a count that would make more cells than
// kLargestTextTable holds is refused, since Qt would work on it for minutes.
namespace {

constexpr long long kLargestTextTable = 1LL << 20;  // cells

bool TableFits(long long rows, long long columns)
{
    return rows >= 0 && columns >= 0 && rows * columns <= kLargestTextTable;
}

}  // namespace

RKW_MEMBER(QTextTable_insertColumns)
{
    auto* self = rkw::Wrapped<QTextTable>(m_pInstance);
    if (!self) return E_POINTER;
    if (Par1 > 0 && !TableFits(self->rows(), static_cast<long long>(self->columns()) + Par1)) return E_INVALIDARG;
    self->insertColumns(Par0, Par1);
    return S_OK;
}

RKW_MEMBER(QTextTable_insertRows)
{
    auto* self = rkw::Wrapped<QTextTable>(m_pInstance);
    if (!self) return E_POINTER;
    if (Par1 > 0 && !TableFits(static_cast<long long>(self->rows()) + Par1, self->columns())) return E_INVALIDARG;
    self->insertRows(Par0, Par1);
    return S_OK;
}

// A size with no rows or no columns removes the whole table, as Qt's resize does first; Qt then goes on to
// resize the other dimension of the table it has just deleted, so the member stops after the removal. The
// table object is gone then, and its box with it (the README lists the members that delete their object).
RKW_MEMBER(QTextTable_resize)
{
    auto* self = rkw::Wrapped<QTextTable>(m_pInstance);
    if (!self) return E_POINTER;
    if (!TableFits(Par0, Par1)) return E_INVALIDARG;
    if (Par0 == 0 || Par1 == 0) {
        self->removeRows(0, self->rows());
        return S_OK;
    }
    self->resize(Par0, Par1);
    return S_OK;
}
