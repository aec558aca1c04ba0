// The named properties of text formats: the members of the text family whose bodies are written by hand.
#include "generated/bodies_text.h"

// The named properties read and write fixed property ids. Qt 4's defaults: a weight of 0 reads as 50, a span
// or a column count of 0 as 1 (Qt 5 tests whether the property is present instead).

RKW_MEMBER(QTextFormat_layoutDirection)
{
    // Each plain read goes through intProperty, boolProperty or doubleProperty, which return 0,
    // false or 0.0 when the property is absent or holds another type, so an unset property reads
    // as zero here.
    return rkw::ReadValue<QTextFormat>(m_pInstance, RetPar, [](const QTextFormat& f) { return f.intProperty(QTextFormat::LayoutDirection); });
}

RKW_MEMBER(QTextFormat_objectType)
{
    // An object type is read like any other int, so a format that was never given one reads 0.
    return rkw::ReadValue<QTextFormat>(m_pInstance, RetPar, [](const QTextFormat& f) { return f.intProperty(QTextFormat::ObjectType); });
}

RKW_MEMBER(QTextCharFormat_fontFixedPitch)
{
    // An absent FontFixedPitch reads false, the same as one explicitly set to false; the other
    // bool reads below behave alike.
    return rkw::ReadValue<QTextFormat>(m_pInstance, RetPar, [](const QTextFormat& f) { return f.boolProperty(QTextFormat::FontFixedPitch); });
}

RKW_MEMBER(QTextCharFormat_fontItalic)
{
    return rkw::ReadValue<QTextFormat>(m_pInstance, RetPar, [](const QTextFormat& f) { return f.boolProperty(QTextFormat::FontItalic); });
}

RKW_MEMBER(QTextCharFormat_fontOverline)
{
    return rkw::ReadValue<QTextFormat>(m_pInstance, RetPar, [](const QTextFormat& f) { return f.boolProperty(QTextFormat::FontOverline); });
}

RKW_MEMBER(QTextCharFormat_fontStrikeOut)
{
    return rkw::ReadValue<QTextFormat>(m_pInstance, RetPar, [](const QTextFormat& f) { return f.boolProperty(QTextFormat::FontStrikeOut); });
}

RKW_MEMBER(QTextCharFormat_isAnchor)
{
    return rkw::ReadValue<QTextFormat>(m_pInstance, RetPar, [](const QTextFormat& f) { return f.boolProperty(QTextFormat::IsAnchor); });
}

RKW_MEMBER(QTextCharFormat_fontPointSize)
{
    // The size is returned as stored; an unset size reads 0.0, not the point size of any font.
    return rkw::ReadValue<QTextFormat>(m_pInstance, RetPar, [](const QTextFormat& f) { return f.doubleProperty(QTextFormat::FontPointSize); });
}

RKW_MEMBER(QTextCharFormat_fontWeight)
{
    // ZeroAs replaces a 0 with 50. intProperty cannot tell an absent weight from one stored as 0,
    // so both read 50, while a stored weight of 75 reads 75.
    return rkw::ReadValue<QTextFormat>(m_pInstance, RetPar, [](const QTextFormat& f) { return rkw::ZeroAs(f.intProperty(QTextFormat::FontWeight), 50); });
}

RKW_MEMBER(QTextCharFormat_tableCellRowSpan)
{
    // The spans use the same rule with 1: an unset span reads 1 and a stored span of 3 reads 3.
    return rkw::ReadValue<QTextFormat>(m_pInstance, RetPar, [](const QTextFormat& f) { return rkw::ZeroAs(f.intProperty(QTextFormat::TableCellRowSpan), 1); });
}

RKW_MEMBER(QTextCharFormat_tableCellColumnSpan)
{
    return rkw::ReadValue<QTextFormat>(m_pInstance, RetPar, [](const QTextFormat& f) { return rkw::ZeroAs(f.intProperty(QTextFormat::TableCellColumnSpan), 1); });
}

RKW_MEMBER(QTextCharFormat_underlineStyle)
{
    // Style and alignment are handed back as the stored int, with no mapping between enum
    // numberings.
    return rkw::ReadValue<QTextFormat>(m_pInstance, RetPar, [](const QTextFormat& f) { return f.intProperty(QTextFormat::TextUnderlineStyle); });
}

RKW_MEMBER(QTextCharFormat_verticalAlignment)
{
    return rkw::ReadValue<QTextFormat>(m_pInstance, RetPar, [](const QTextFormat& f) { return f.intProperty(QTextFormat::TextVerticalAlignment); });
}

RKW_MEMBER(QTextBlockFormat_topMargin)
{
    // Margins and the text indent are doubles; an unset one reads 0.0.
    return rkw::ReadValue<QTextFormat>(m_pInstance, RetPar, [](const QTextFormat& f) { return f.doubleProperty(QTextFormat::BlockTopMargin); });
}

RKW_MEMBER(QTextBlockFormat_bottomMargin)
{
    return rkw::ReadValue<QTextFormat>(m_pInstance, RetPar, [](const QTextFormat& f) { return f.doubleProperty(QTextFormat::BlockBottomMargin); });
}

RKW_MEMBER(QTextBlockFormat_leftMargin)
{
    return rkw::ReadValue<QTextFormat>(m_pInstance, RetPar, [](const QTextFormat& f) { return f.doubleProperty(QTextFormat::BlockLeftMargin); });
}

RKW_MEMBER(QTextBlockFormat_rightMargin)
{
    return rkw::ReadValue<QTextFormat>(m_pInstance, RetPar, [](const QTextFormat& f) { return f.doubleProperty(QTextFormat::BlockRightMargin); });
}

RKW_MEMBER(QTextBlockFormat_textIndent)
{
    return rkw::ReadValue<QTextFormat>(m_pInstance, RetPar, [](const QTextFormat& f) { return f.doubleProperty(QTextFormat::TextIndent); });
}

RKW_MEMBER(QTextBlockFormat_indent)
{
    // BlockIndent is read as an int, unlike the double textIndent above.
    return rkw::ReadValue<QTextFormat>(m_pInstance, RetPar, [](const QTextFormat& f) { return f.intProperty(QTextFormat::BlockIndent); });
}

RKW_MEMBER(QTextBlockFormat_nonBreakableLines)
{
    return rkw::ReadValue<QTextFormat>(m_pInstance, RetPar, [](const QTextFormat& f) { return f.boolProperty(QTextFormat::BlockNonBreakableLines); });
}

RKW_MEMBER(QTextListFormat_style)
{
    return rkw::ReadValue<QTextFormat>(m_pInstance, RetPar, [](const QTextFormat& f) { return f.intProperty(QTextFormat::ListStyle); });
}

RKW_MEMBER(QTextListFormat_indent)
{
    return rkw::ReadValue<QTextFormat>(m_pInstance, RetPar, [](const QTextFormat& f) { return f.intProperty(QTextFormat::ListIndent); });
}

RKW_MEMBER(QTextFrameFormat_border)
{
    return rkw::ReadValue<QTextFormat>(m_pInstance, RetPar, [](const QTextFormat& f) { return f.doubleProperty(QTextFormat::FrameBorder); });
}

RKW_MEMBER(QTextFrameFormat_margin)
{
    return rkw::ReadValue<QTextFormat>(m_pInstance, RetPar, [](const QTextFormat& f) { return f.doubleProperty(QTextFormat::FrameMargin); });
}

RKW_MEMBER(QTextFrameFormat_padding)
{
    return rkw::ReadValue<QTextFormat>(m_pInstance, RetPar, [](const QTextFormat& f) { return f.doubleProperty(QTextFormat::FramePadding); });
}

RKW_MEMBER(QTextFrameFormat_borderStyle)
{
    return rkw::ReadValue<QTextFormat>(m_pInstance, RetPar, [](const QTextFormat& f) { return f.intProperty(QTextFormat::FrameBorderStyle); });
}

RKW_MEMBER(QTextFrameFormat_position)
{
    // The position value is kept under the CssFloat id, so that is the id read here.
    return rkw::ReadValue<QTextFormat>(m_pInstance, RetPar, [](const QTextFormat& f) { return f.intProperty(QTextFormat::CssFloat); });
}

RKW_MEMBER(QTextTableFormat_cellPadding)
{
    return rkw::ReadValue<QTextFormat>(m_pInstance, RetPar, [](const QTextFormat& f) { return f.doubleProperty(QTextFormat::TableCellPadding); });
}

RKW_MEMBER(QTextTableFormat_cellSpacing)
{
    return rkw::ReadValue<QTextFormat>(m_pInstance, RetPar, [](const QTextFormat& f) { return f.doubleProperty(QTextFormat::TableCellSpacing); });
}

RKW_MEMBER(QTextTableFormat_columns)
{
    // Columns follow the span rule: an unset column count reads 1, not 0.
    return rkw::ReadValue<QTextFormat>(m_pInstance, RetPar, [](const QTextFormat& f) { return rkw::ZeroAs(f.intProperty(QTextFormat::TableColumns), 1); });
}

RKW_MEMBER(QTextTableFormat_headerRowCount)
{
    // headerRowCount has no such rule, so an unset count reads 0.
    return rkw::ReadValue<QTextFormat>(m_pInstance, RetPar, [](const QTextFormat& f) { return f.intProperty(QTextFormat::TableHeaderRowCount); });
}

RKW_MEMBER(QTextImageFormat_width)
{
    return rkw::ReadValue<QTextFormat>(m_pInstance, RetPar, [](const QTextFormat& f) { return f.doubleProperty(QTextFormat::ImageWidth); });
}

RKW_MEMBER(QTextImageFormat_height)
{
    return rkw::ReadValue<QTextFormat>(m_pInstance, RetPar, [](const QTextFormat& f) { return f.doubleProperty(QTextFormat::ImageHeight); });
}

RKW_MEMBER(QTextCharFormat_underlineColor)
{
    auto* self = rkw::Wrapped<const QTextFormat>(m_pInstance, RetPar);
    if (!self) return E_POINTER;
    // Colours and lengths come back as new boxed objects; colorProperty gives an invalid QColor
    // and lengthProperty a default QTextLength when the property is absent or of another type.
    return rkw::BoxCopy<QColor>(m_pManager, u"QColor", RetPar, [&] { return self->colorProperty(QTextFormat::TextUnderlineColor); });
}

RKW_MEMBER(QTextFrameFormat_width)
{
    auto* self = rkw::Wrapped<const QTextFormat>(m_pInstance, RetPar);
    if (!self) return E_POINTER;
    // Reads FrameWidth, the id setWidth below writes, so a width set there comes back here.
    return rkw::BoxCopy<QTextLength>(m_pManager, u"QTextLength", RetPar, [&] { return self->lengthProperty(QTextFormat::FrameWidth); });
}

RKW_MEMBER(QTextFrameFormat_height)
{
    auto* self = rkw::Wrapped<const QTextFormat>(m_pInstance, RetPar);
    if (!self) return E_POINTER;
    return rkw::BoxCopy<QTextLength>(m_pManager, u"QTextLength", RetPar, [&] { return self->lengthProperty(QTextFormat::FrameHeight); });
}

RKW_MEMBER(QTextFormat_setBackground)
{
    auto* self = rkw::Wrapped<QTextFormat>(m_pInstance);
    if (!self) return E_POINTER;
    return rkw::WithObjects<QBrush>([&](const QBrush& value) {
        // The brush is stored as a QVariant under BackgroundBrush, replacing any value already
        // there; clearBackground removes the property again.
        self->setProperty(QTextFormat::BackgroundBrush, QVariant(value));
        return S_OK;
    }, Par0);
}

RKW_MEMBER(QTextFormat_setForeground)
{
    auto* self = rkw::Wrapped<QTextFormat>(m_pInstance);
    if (!self) return E_POINTER;
    return rkw::WithObjects<QBrush>([&](const QBrush& value) {
        self->setProperty(QTextFormat::ForegroundBrush, QVariant(value));
        return S_OK;
    }, Par0);
}

RKW_MEMBER(QTextCharFormat_setTextOutline)
{
    auto* self = rkw::Wrapped<QTextFormat>(m_pInstance);
    if (!self) return E_POINTER;
    return rkw::WithObjects<QPen>([&](const QPen& value) {
        // The pen is stored whole under TextOutline as a QVariant.
        self->setProperty(QTextFormat::TextOutline, QVariant(value));
        return S_OK;
    }, Par0);
}

RKW_MEMBER(QTextCharFormat_setUnderlineColor)
{
    auto* self = rkw::Wrapped<QTextFormat>(m_pInstance);
    if (!self) return E_POINTER;
    return rkw::WithObjects<QColor>([&](const QColor& value) {
        // Written under TextUnderlineColor, the id underlineColor reads back.
        self->setProperty(QTextFormat::TextUnderlineColor, QVariant(value));
        return S_OK;
    }, Par0);
}

RKW_MEMBER(QTextFrameFormat_setBorderBrush)
{
    auto* self = rkw::Wrapped<QTextFormat>(m_pInstance);
    if (!self) return E_POINTER;
    return rkw::WithObjects<QBrush>([&](const QBrush& value) {
        self->setProperty(QTextFormat::FrameBorderBrush, QVariant(value));
        return S_OK;
    }, Par0);
}

RKW_MEMBER(QTextFrameFormat_setHeight_2)
{
    auto* self = rkw::Wrapped<QTextFormat>(m_pInstance);
    if (!self) return E_POINTER;
    return rkw::WithObjects<QTextLength>([&](const QTextLength& value) {
        // FrameHeight is the id the height member above reads, so a QTextLength stored here comes
        // back from it.
        self->setProperty(QTextFormat::FrameHeight, QVariant(value));
        return S_OK;
    }, Par0);
}

RKW_MEMBER(QTextFrameFormat_setWidth)
{
    auto* self = rkw::Wrapped<QTextFormat>(m_pInstance);
    if (!self) return E_POINTER;
    return rkw::WithObjects<QTextLength>([&](const QTextLength& value) {
        self->setProperty(QTextFormat::FrameWidth, QVariant(value));
        return S_OK;
    }, Par0);
}

RKW_MEMBER(QTextTableFormat_setColumnWidthConstraints)
{
    auto* self = rkw::Wrapped<QTextFormat>(m_pInstance);
    if (!self) return E_POINTER;
    return rkw::WithObjects<QVector<QTextLength>>([&](const QVector<QTextLength>& value) {
        // The vector goes straight to the setProperty overload that takes a QVector<QTextLength>;
        // clearColumnWidthConstraints below removes the property again.
        self->setProperty(QTextFormat::TableColumnWidthConstraints, value);
        return S_OK;
    }, Par0);
}

RKW_MEMBER(QTextFormat_clearBackground)
{
    auto* self = rkw::Wrapped<QTextFormat>(m_pInstance);
    if (!self) return E_POINTER;
    // Removing the property leaves the format without any background brush, rather than with an
    // empty one stored.
    self->clearProperty(QTextFormat::BackgroundBrush);
    return S_OK;
}

RKW_MEMBER(QTextFormat_clearForeground)
{
    auto* self = rkw::Wrapped<QTextFormat>(m_pInstance);
    if (!self) return E_POINTER;
    self->clearProperty(QTextFormat::ForegroundBrush);
    return S_OK;
}

RKW_MEMBER(QTextTableFormat_clearColumnWidthConstraints)
{
    auto* self = rkw::Wrapped<QTextFormat>(m_pInstance);
    if (!self) return E_POINTER;
    self->clearProperty(QTextFormat::TableColumnWidthConstraints);
    return S_OK;
}

RKW_MEMBER(QTextFormat_operator_QVariant)
{
    auto* self = rkw::Wrapped<const QTextFormat>(m_pInstance, RetPar);
    if (!self) return E_POINTER;
    // The QVariant is made from the whole format and boxed; since it holds its own copy, later
    // changes to the wrapped format do not reach it.
    return rkw::BoxCopy<QVariant>(m_pManager, u"QVariant", RetPar, [&] { return QVariant(*self); });
}
