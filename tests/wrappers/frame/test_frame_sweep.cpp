// Every member of every wrapper chain, called as a careless or hostile host calls it: no arguments, the
// right count of empty or null values, wrong types, null and foreign objects, boxes over null, boxes of
// another class, null references, small valid numbers with null objects, the integer limits, huge counts
// (past the data of every buffer), empty and long strings. Then one parameter at a time: every argument
// valid (an object of the class its parameter names, 8 readable bytes before an unmapped page for each
// pointer, one for each number), once for each object or pointer parameter a box over null or a null
// reference there with valid arguments elsewhere, so that a refusal at one parameter cannot hide a missing
// test at another, and for each parameter that takes model indexes valid indexes of other models there.
// Each type name is boxed over null, and over an object where this program can make one: one that holds
// content where that matters to Qt (texts with text, an image with a colour table, items with children,
// containers and layouts with entries, a picture with a recording, a document with a table and a list, a
// painter on an image, sizes and rectangles that are not empty, views and selection models over a model
// that reads the node of any index), else a default value or a new object. Members run in child processes
// (several at a time), each member under a time limit; a member passes when its calls come back normally,
// that is, without a signal, a sanitizer report (an exit code of its own) or a hang.
//
// A child runs a stretch of members one after another, which spares a process start for each. When one of
// them fails, the rest of the stretch goes to a new child, and a member that failed after others in the
// same child runs again alone: only what a member does by itself counts against it.
//
// Members that run an event loop by design are ended by a timer in the child; members that block without
// one, and members still known to fail, are listed in kExcluded with the reason and are not run.
//
// Each member runs once over null and once over an object (on the first type whose chain holds it). On the
// 32-bit build (run under an emulator) the argument sets are fewer (kLeanSets), under the sanitizers
// another selection (kSanitizedSets), and in both a member that runs over an object does not run over
// null; the calls one parameter at a time are made in every run, before the argument sets. The sanitizer
// run sends the integer limits too, and tells a fault of the member from one of Qt's own inline arithmetic
// by the child's report: an undefined-behaviour report whose place is in a Qt header, with no
// AddressSanitizer report, is Qt's arithmetic on a limit that Qt accepts (QRect's edges, for one); it is
// listed, and the member's remaining argument sets are not sent.
//
// The members are swept in kShares tests, each taking an even share of the list, so that ctest runs them
// side by side and no one of them comes near its time limit on a loaded machine or under the emulator.
// RK_SWEEP_JOBS sets the number of children at a time (default: the processors), RK_SWEEP_VERBOSE=1 keeps
// the children's output, RK_SWEEP_TYPES=<regex> sweeps only the type names it matches.
#include <fcntl.h>
#include <malloc.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <deque>
#include <functional>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "boxing/factory_tables.h"
#include "boxing/staticwrappersmanager.h"
#include "support/node_tree_model.h"
#include "support/qt_test_app.h"
#include "wrappers/frame/frame_test_support.h"
#include "wrappers/members/member_test_support.h"

// After the platform's types, whose APIENTRY Qt's OpenGL header keeps.
#include <QtWidgets>
#include <QtCore/private/qmetaobjectbuilder_p.h>

// Some swept classes are ones Qt 5 keeps only as deprecated: the sweep makes objects of them too.
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

#if defined(__SANITIZE_ADDRESS__)
// The children leak by design (the objects they make for the calls are never freed) and leave by _exit.
extern "C" __attribute__((visibility("default"), used)) const char* __asan_default_options()
{
    return "detect_leaks=0:allocator_may_return_null=1";
}
#endif

namespace test_frame_sweep {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
constexpr bool kLean = sizeof(void*) == 4 || kSanitized;
// Generous: a loaded machine slows the sanitized and emulated runs several times over.
constexpr unsigned kTimeLimitSeconds = kLean ? 120 : 30;

// Members not run, each with why: waits that nothing in the child ends, and crashes and hangs that a host
// can still cause, found by this sweep and not yet mended. A crash leaves the list when its body checks
// what Qt needs.
const std::map<std::string, const char*> kExcluded = {
    {"QSemaphore_acquire", "waits for resources that no other thread of the child releases"},
    {"QSemaphore_tryAcquire_2", "waits up to the time-out given (the largest one included) for resources that "
                                "no other thread of the child releases"},
};


// Objects this program makes for a type name: a new QObject of the class, an object with content, or a
// default value of a type that Qt's meta-type system knows.
//
// Type names of the factory that get no object on purpose (their members run over null only), by why:
// - abstract: QFactoryInterface, QTextCodecFactoryInterface, QPictureFormatPlugin, QSyntaxHighlighter,
//   QIconEngine, QImageIOHandler. (The abstract QPaintEngine and QAbstractTextDocumentLayout, which members
//   hand out, are a painter's engine and a document's layout here; QCoreApplication is the program's own.)
// - no public constructor: QSessionManager, QTextInlineObject, QPaintEngineState, QMetaCallEvent.
// - Qt's private classes: QObjectPrivate, QObjectPrivate::ExtraData, QCoreApplicationPrivate, QFilePrivate,
//   QVariant::Private, QVariant::PrivateShared, QListData, QThreadStorageData, QBoolBlocker, QSettingsKey,
//   QFlags<enum QAbstractFileEngine::FileFlag>, QForeachContainer<QVector<void *> >, the hashes inside
//   sets (QHash<K,QHashDummyValue>), and containers of private classes (QMap<QSettingsKey,...>,
//   QVector/QStack<QSettingsGroup>, QVector<QPersistentModelIndexData *>, QMap<QString,QLibraryPrivate *>,
//   QList<QLibraryPrivate *>, QVector/QStack<QAbstractFileEngineIterator *>,
//   QList<QAbstractFileEngineHandler *>).
// - static members only, which need no object: QDesktopServices, QStyleFactory, QPixmapCache, QWhatsThis,
//   QToolTip, QLibraryInfo, QMetaTypeId2<QRect>, QMetaTypeId2<QSize>, QMetaTypeId2<QPoint>, and
//   qLess<QString> (a comparison without state).
// - another platform's types: QList<QWinEventNotifier *>, QList<tagMSG>, QVarLengthArray<tagMSG,256>, and
//   another compiler's library internals (std::_String_iterator, std::_String_const_iterator,
//   std::_Vector_val).
// - iterators and hash nodes (QList/QSet/QHash/QMap<...>::iterator and ::const_iterator, QHashNode<...>):
//   not yet made, their stepping past the container's end not yet refused: the wrapper cannot see the end.
// A type name whose every member runs over an object of another type made here (an abstract base such as
// QAbstractButton, a class whose members its base declares) needs no object of its own.
typedef void* (*Maker)();
#define RK_OBJECT(T) {u"" #T, []() -> void* { return new T; }}
#define RK_CONTENT(T, ...) {u"" #T, []() -> void* { return __VA_ARGS__; }}
#define RK_NAMED(name, ...) {u"" name, []() -> void* { return __VA_ARGS__; }}

QStandardItem* ItemWithChildren()
{
    auto* item = new QStandardItem(QStringLiteral("parent"));
    for (int row = 0; row < 3; ++row)
        item->appendRow({new QStandardItem(QStringLiteral("a")), new QStandardItem(QStringLiteral("b"))});
    return item;
}

QTreeWidgetItem* TreeItemWithChildren()
{
    auto* item = new QTreeWidgetItem(QStringList{QStringLiteral("parent"), QStringLiteral("second")});
    for (int n = 0; n < 3; ++n)
        item->addChild(new QTreeWidgetItem(QStringList{QStringLiteral("child")}));
    return item;
}

QTextDocument* DocumentWithTableAndList()
{
    auto* document = new QTextDocument;
    QTextCursor cursor(document);
    cursor.insertText(QStringLiteral("text before"));
    cursor.insertTable(3, 3);
    cursor.movePosition(QTextCursor::End);
    cursor.insertList(QTextListFormat::ListDisc);
    cursor.insertText(QStringLiteral("an entry"));
    return document;
}

QTextTable* TableInDocument()
{
    QTextCursor cursor(new QTextDocument);
    return cursor.insertTable(2, 3);
}

QTextList* ListInDocument()
{
    QTextCursor cursor(new QTextDocument);
    QTextList* list = cursor.insertList(QTextListFormat::ListDecimal);
    cursor.insertText(QStringLiteral("first"));
    cursor.insertBlock();
    cursor.insertText(QStringLiteral("second"));
    return list;
}

// A meta-object with class information and an enumeration: looking either up by name compares the name
// with each entry, which QWidget's meta-object (it has neither) never does.
QMetaObject* DescribedMetaObject()
{
    QMetaObjectBuilder builder;
    builder.setClassName("Described");
    builder.setSuperClass(&QWidget::staticMetaObject);
    builder.addClassInfo("Author", "the sweep");
    builder.addEnumerator("Kind").addKey("One", 1);
    return builder.toMetaObject();
}

QImage* IndexedImage()
{
    auto* image = new QImage(8, 8, QImage::Format_Indexed8);
    image->setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    image->fill(1);
    return image;
}

// A device of its own for each painter: a device takes one active painter at a time.
QPainter* PainterOnImage()
{
    return new QPainter(new QImage(32, 32, QImage::Format_ARGB32));
}

QTextTableCell* CellOfTable()
{
    return new QTextTableCell(TableInDocument()->cellAt(1, 1));
}

QTextFragment* FragmentOfBlock()
{
    return new QTextFragment(DocumentWithTableAndList()->firstBlock().begin().fragment());
}

QTextLine* LineOfLayout()
{
    auto* layout = new QTextLayout(QStringLiteral("a line of text that wraps, and more of it"));
    layout->beginLayout();
    for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine())
        line.setLineWidth(40);
    layout->endLayout();
    return new QTextLine(layout->lineAt(0));
}

QMimeData* SomeMimeData()
{
    auto* data = new QMimeData;
    data->setText(QStringLiteral("dragged text"));
    return data;
}

QTreeWidgetItemIterator* IteratorOverTree()
{
    auto* tree = new QTreeWidget;
    tree->addTopLevelItem(TreeItemWithChildren());
    return new QTreeWidgetItemIterator(tree);
}

QStylePainter* StylePainterOnImage()
{
    auto* painter = new QStylePainter;
    painter->begin(new QImage(32, 32, QImage::Format_ARGB32), new QWidget);
    return painter;
}

// Three items, one of them spanning two rows: an index of an item is one Qt writes positions for.
QGridLayout* GridWithItems()
{
    auto* grid = new QGridLayout(new QWidget);
    grid->addWidget(new QLabel(QStringLiteral("a")), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("b")), 0, 1, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("c")), 1, 0);
    return grid;
}

// A picture that holds a recording: playing it paints.
QPicture* RecordedPicture()
{
    auto* picture = new QPicture;
    QPainter painter(picture);
    painter.drawLine(0, 0, 8, 8);
    painter.drawText(2, 10, QStringLiteral("a"));
    return picture;
}

// Three entries, each made by `add` from its text: items, tabs, pages, widgets, actions, buttons, commands.
template <typename T, typename Add>
T* WithThree(T* owner, Add add)
{
    for (const char* text : {"one", "two", "three"})
        add(owner, QString::fromLatin1(text));
    return owner;
}

// A view over a model that reads the node of any index it is given, as applications' models do.
template <typename View>
View* OverNodes(View* view)
{
    view->setModel(new NodeTreeModel);
    return view;
}

const auto AddLabel = [](auto* owner, const QString& text) { owner->addWidget(new QLabel(text)); };
const auto AddAction = [](auto* owner, const QString& text) { owner->addAction(new QAction(text, nullptr)); };

QStandardItemModel* ModelWithRows()
{
    auto* model = new QStandardItemModel;
    for (int row = 0; row < 3; ++row)
        model->appendRow({new QStandardItem(QStringLiteral("a")), new QStandardItem(QStringLiteral("b"))});
    return model;
}

QTableWidget* TableWithItems()
{
    auto* table = new QTableWidget(3, 3);
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            table->setItem(row, column, new QTableWidgetItem(QStringLiteral("cell")));
    return table;
}

QPainterPath* PathWithElements()
{
    auto* path = new QPainterPath(QPointF(1, 1));
    path->lineTo(8, 2);
    path->cubicTo(9, 9, 4, 9, 2, 6);
    path->closeSubpath();
    return path;
}

template <typename T>
T* Gradient(T* gradient)
{
    gradient->setStops({{0, Qt::black}, {0.5, Qt::red}, {1, Qt::white}});
    return gradient;
}

const std::map<std::u16string, Maker> kObjectMakers = {
    RK_OBJECT(QObject), RK_OBJECT(QWidget), RK_OBJECT(QFrame), RK_OBJECT(QLabel), RK_OBJECT(QPushButton),
    RK_OBJECT(QCheckBox), RK_OBJECT(QRadioButton), RK_OBJECT(QToolButton), RK_OBJECT(QLineEdit),
    RK_OBJECT(QTextEdit), RK_OBJECT(QPlainTextEdit), RK_OBJECT(QSpinBox),
    RK_OBJECT(QDoubleSpinBox), RK_OBJECT(QSlider), RK_OBJECT(QScrollBar), RK_OBJECT(QProgressBar),
    RK_OBJECT(QScrollArea), RK_OBJECT(QGroupBox),
    RK_OBJECT(QMainWindow), RK_OBJECT(QStatusBar), RK_OBJECT(QDialog), RK_OBJECT(QAction), RK_OBJECT(QTimer),
    RK_OBJECT(QItemSelection), RK_OBJECT(QUndoGroup), RK_OBJECT(QDockWidget),
    RK_OBJECT(QTextBrowser), RK_OBJECT(QFontComboBox), RK_OBJECT(QDateTimeEdit), RK_OBJECT(QDateEdit),
    RK_OBJECT(QTimeEdit), RK_OBJECT(QCalendarWidget), RK_OBJECT(QDial), RK_OBJECT(QLCDNumber),
    RK_OBJECT(QDialogButtonBox), RK_OBJECT(QMessageBox),
    RK_OBJECT(QInputDialog), RK_OBJECT(QProgressDialog),
    RK_OBJECT(QFileSystemModel),
    RK_CONTENT(QShortcut, new QShortcut(nullptr)),
    RK_OBJECT(QSystemTrayIcon), RK_OBJECT(QUndoView), RK_OBJECT(QMdiArea),
    RK_CONTENT(QPlainTextDocumentLayout, new QPlainTextDocumentLayout(new QTextDocument)), RK_OBJECT(QStyledItemDelegate),
    RK_OBJECT(QItemDelegate), RK_CONTENT(QRubberBand, new QRubberBand(QRubberBand::Line)), RK_CONTENT(QSizeGrip, new QSizeGrip(nullptr)),
    RK_CONTENT(QSpacerItem, new QSpacerItem(4, 4)), RK_CONTENT(QWidgetItem, new QWidgetItem(new QWidget)), RK_OBJECT(QTextOption),
    RK_OBJECT(QPainterPathStroker), RK_OBJECT(QTextCharFormat),
    RK_OBJECT(QTextBlockFormat), RK_OBJECT(QTextListFormat), RK_OBJECT(QTextTableFormat), RK_OBJECT(QTextFrameFormat),
    RK_OBJECT(QTextImageFormat), RK_CONTENT(QFontMetrics, new QFontMetrics(QFont())), RK_CONTENT(QFontMetricsF, new QFontMetricsF(QFont())),
    RK_CONTENT(QFontInfo, new QFontInfo(QFont())), RK_CONTENT(QCryptographicHash, new QCryptographicHash(QCryptographicHash::Md5)), RK_OBJECT(QMutex),
    RK_OBJECT(QReadWriteLock), RK_OBJECT(QSemaphore), RK_OBJECT(QWaitCondition), RK_OBJECT(QStringMatcher),
    RK_OBJECT(QByteArrayMatcher), RK_CONTENT(QTextStreamManipulator, new QTextStreamManipulator(&QTextStream::setFieldWidth, 4)), RK_OBJECT(QFileInfo),
    RK_OBJECT(QImageReader), RK_OBJECT(QImageWriter), RK_OBJECT(QTableWidgetSelectionRange),
    RK_OBJECT(QStyleOption), RK_OBJECT(QStyleOptionButton), RK_OBJECT(QStyleOptionViewItem),
    RK_OBJECT(QStyleOptionComboBox), RK_OBJECT(QStyleOptionSlider), RK_OBJECT(QStyleOptionFrame),
    RK_OBJECT(QStyleOptionTab), RK_OBJECT(QStyleOptionHeader), RK_OBJECT(QStyleOptionComplex),
    RK_OBJECT(QPersistentModelIndex), RK_OBJECT(QBasicTimer), RK_OBJECT(QTextDocumentFragment),
    // Containers with entries, on which Qt's calls by index or on the content do not return early.
    RK_CONTENT(QComboBox, WithThree(new QComboBox, [](QComboBox* box, const QString& text) { box->addItem(text); })),
    RK_CONTENT(QListWidget, WithThree(new QListWidget, [](QListWidget* list, const QString& text) { list->addItem(text); })),
    RK_CONTENT(QTabBar, WithThree(new QTabBar, [](QTabBar* bar, const QString& text) { bar->addTab(text); })),
    RK_CONTENT(QTabWidget,
               WithThree(new QTabWidget, [](QTabWidget* tabs, const QString& text) { tabs->addTab(new QLabel(text), text); })),
    RK_CONTENT(QToolBox,
               WithThree(new QToolBox, [](QToolBox* box, const QString& text) { box->addItem(new QLabel(text), text); })),
    RK_CONTENT(QButtonGroup, WithThree(new QButtonGroup,
                                       [](QButtonGroup* group, const QString& text) { group->addButton(new QPushButton(text)); })),
    RK_CONTENT(QUndoStack,
               WithThree(new QUndoStack, [](QUndoStack* stack, const QString& text) { stack->push(new QUndoCommand(text)); })),
    RK_CONTENT(QStackedWidget, WithThree(new QStackedWidget, AddLabel)), RK_CONTENT(QSplitter, WithThree(new QSplitter, AddLabel)),
    RK_CONTENT(QVBoxLayout, WithThree(new QVBoxLayout(new QWidget), AddLabel)),
    RK_CONTENT(QHBoxLayout, WithThree(new QHBoxLayout(new QWidget), AddLabel)),
    RK_CONTENT(QFormLayout, WithThree(new QFormLayout(new QWidget), AddLabel)),
    RK_CONTENT(QStackedLayout, WithThree(new QStackedLayout(new QWidget), AddLabel)), RK_CONTENT(QGridLayout, GridWithItems()),
    RK_CONTENT(QMenu, WithThree(new QMenu, AddAction)), RK_CONTENT(QMenuBar, WithThree(new QMenuBar, AddAction)),
    RK_CONTENT(QToolBar, WithThree(new QToolBar, AddAction)), RK_CONTENT(QActionGroup, WithThree(new QActionGroup(nullptr), AddAction)),
    RK_CONTENT(QTreeWidget, [] { auto* tree = new QTreeWidget; tree->addTopLevelItem(TreeItemWithChildren()); return tree; }()),
    RK_CONTENT(QTableWidget, TableWithItems()), RK_CONTENT(QStandardItemModel, ModelWithRows()),
    RK_CONTENT(QStringListModel, new QStringListModel({QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three")})),
    RK_CONTENT(QPainterPath, PathWithElements()), RK_CONTENT(QTextLayout, new QTextLayout(QStringLiteral("a text to lay out"))),
    // Views, selection models, proxies and completers over a model that reads the node of any index.
    RK_CONTENT(QListView, OverNodes(new QListView)), RK_CONTENT(QTreeView, OverNodes(new QTreeView)),
    RK_CONTENT(QTableView, OverNodes(new QTableView)), RK_CONTENT(QColumnView, OverNodes(new QColumnView)),
    RK_CONTENT(QHeaderView, OverNodes(new QHeaderView(Qt::Horizontal))),
    RK_NAMED("QAbstractItemView", static_cast<QAbstractItemView*>(OverNodes(new QTreeView))),
    RK_CONTENT(QItemSelectionModel, new QItemSelectionModel(new NodeTreeModel)),
    RK_CONTENT(QCompleter, new QCompleter(new NodeTreeModel)),
    RK_CONTENT(QSortFilterProxyModel, [] {
        auto* proxy = new QSortFilterProxyModel;
        proxy->setSourceModel(new NodeTreeModel);
        return proxy;
    }()),
    RK_CONTENT(QPicture, RecordedPicture()),
    // Objects with content, on which Qt's calls do not return early.
    RK_CONTENT(QByteArray, new QByteArray("some bytes, and more of them")),
    RK_CONTENT(QString, new QString(QStringLiteral("some text, and more of it"))),
    RK_CONTENT(QStringList, new QStringList{QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three")}),
    RK_CONTENT(QBitArray, new QBitArray(40, true)), RK_CONTENT(QImage, IndexedImage()),
    RK_CONTENT(QStandardItem, ItemWithChildren()), RK_CONTENT(QTreeWidgetItem, TreeItemWithChildren()),
    RK_CONTENT(QTextDocument, DocumentWithTableAndList()), RK_CONTENT(QPainter, PainterOnImage()),
    RK_CONTENT(QTextTable, TableInDocument()), RK_CONTENT(QTextList, ListInDocument()),
    RK_CONTENT(QMetaObject, DescribedMetaObject()),
    RK_CONTENT(QPolygon, new QPolygon(QVector<QPoint>{{1, 2}, {3, 4}, {5, 6}})),
    RK_CONTENT(QPolygonF, new QPolygonF(QVector<QPointF>{{1, 2}, {3, 4}, {5, 6}})),
    RK_CONTENT(QTextCursor, new QTextCursor(DocumentWithTableAndList())),
    RK_CONTENT(QTextBlock, new QTextBlock(DocumentWithTableAndList()->firstBlock())),
    RK_CONTENT(QListWidgetItem, new QListWidgetItem(QStringLiteral("an item"))),
    RK_CONTENT(QTableWidgetItem, new QTableWidgetItem(QStringLiteral("a cell"))),
    RK_CONTENT(QRegion, new QRegion(QRect(0, 0, 10, 10))),
    // Values that are not null or empty; a size with more than 8 bytes of one-bit rows (3 bytes a row, 4
    // rows), more than a short buffer holds.
    RK_CONTENT(QSize, new QSize(20, 4)), RK_CONTENT(QSizeF, new QSizeF(20, 4)),
    RK_CONTENT(QRect, new QRect(1, 2, 20, 4)), RK_CONTENT(QRectF, new QRectF(1, 2, 20, 4)),
    RK_CONTENT(QPixmap, [] { auto* pixmap = new QPixmap(8, 8); pixmap->fill(Qt::red); return pixmap; }()),
    RK_CONTENT(QBitmap, [] { auto* bitmap = new QBitmap(8, 8); bitmap->clear(); return bitmap; }()),
    RK_CONTENT(QDate, new QDate(2024, 1, 31)), RK_CONTENT(QTime, new QTime(12, 30, 15)),
    RK_CONTENT(QDateTime, new QDateTime(QDate(2024, 1, 31), QTime(12, 30, 15))),
    RK_CONTENT(QVariant, new QVariant(QStringLiteral("a value"))),
    // Events, with the values their constructors need.
    RK_CONTENT(QEvent, new QEvent(QEvent::User)), RK_CONTENT(QTimerEvent, new QTimerEvent(1)),
    RK_CONTENT(QChildEvent, new QChildEvent(QEvent::ChildAdded, new QObject)),
    RK_CONTENT(QDynamicPropertyChangeEvent, new QDynamicPropertyChangeEvent("aProperty")),
    RK_CONTENT(QInputEvent, new QInputEvent(QEvent::KeyPress)),
    RK_CONTENT(QMouseEvent,
               new QMouseEvent(QEvent::MouseButtonPress, QPointF(1, 2), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier)),
    RK_CONTENT(QHoverEvent, new QHoverEvent(QEvent::HoverMove, QPointF(1, 2), QPointF(0, 0))),
    RK_CONTENT(QWheelEvent, new QWheelEvent(QPointF(1, 2), QPointF(1, 2), QPoint(0, 0), QPoint(0, 120), Qt::NoButton,
                                            Qt::NoModifier, Qt::NoScrollPhase, false)),
    RK_CONTENT(QTabletEvent, new QTabletEvent(QEvent::TabletPress, QPointF(1, 2), QPointF(1, 2), QTabletEvent::Stylus,
                                              QTabletEvent::Pen, 0.5, 0, 0, 0, 0, 0, Qt::NoModifier, 1, Qt::LeftButton,
                                              Qt::LeftButton)),
    RK_CONTENT(QKeyEvent, new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"))),
    RK_CONTENT(QFocusEvent, new QFocusEvent(QEvent::FocusIn)), RK_CONTENT(QPaintEvent, new QPaintEvent(QRect(0, 0, 4, 4))),
    RK_CONTENT(QMoveEvent, new QMoveEvent(QPoint(1, 1), QPoint(0, 0))),
    RK_CONTENT(QResizeEvent, new QResizeEvent(QSize(4, 4), QSize(2, 2))),
    RK_OBJECT(QCloseEvent), RK_OBJECT(QIconDragEvent), RK_OBJECT(QShowEvent), RK_OBJECT(QHideEvent),
    RK_CONTENT(QContextMenuEvent, new QContextMenuEvent(QContextMenuEvent::Mouse, QPoint(1, 1))),
    RK_CONTENT(QDropEvent, new QDropEvent(QPointF(1, 1), Qt::CopyAction, SomeMimeData(), Qt::LeftButton, Qt::NoModifier)),
    RK_CONTENT(QDragMoveEvent, new QDragMoveEvent(QPoint(1, 1), Qt::CopyAction, SomeMimeData(), Qt::LeftButton, Qt::NoModifier)),
    RK_CONTENT(QDragEnterEvent, new QDragEnterEvent(QPoint(1, 1), Qt::CopyAction, SomeMimeData(), Qt::LeftButton, Qt::NoModifier)),
    RK_OBJECT(QDragLeaveEvent), RK_CONTENT(QHelpEvent, new QHelpEvent(QEvent::ToolTip, QPoint(1, 1), QPoint(1, 1))),
    RK_CONTENT(QStatusTipEvent, new QStatusTipEvent(QStringLiteral("a tip"))),
    RK_CONTENT(QWhatsThisClickedEvent, new QWhatsThisClickedEvent(QStringLiteral("a link"))),
    RK_CONTENT(QActionEvent, new QActionEvent(QEvent::ActionAdded, new QAction(nullptr))),
    RK_CONTENT(QFileOpenEvent, new QFileOpenEvent(QStringLiteral("a file"))),
    RK_CONTENT(QShortcutEvent, new QShortcutEvent(QKeySequence(QStringLiteral("Ctrl+A")), 1)),
    RK_CONTENT(QWindowStateChangeEvent, new QWindowStateChangeEvent(Qt::WindowNoState)),
    RK_CONTENT(QInputMethodEvent,
               new QInputMethodEvent(QStringLiteral("preedit"), {{QInputMethodEvent::Cursor, 1, 1, QVariant()}})),
    // Widgets, styles, validators, gradients and other objects of the application.
    RK_OBJECT(QErrorMessage), RK_OBJECT(QFocusFrame), RK_OBJECT(QSplashScreen), RK_OBJECT(QFontDialog),
    RK_OBJECT(QFileDialog), RK_OBJECT(QColorDialog), RK_CONTENT(QWidgetAction, new QWidgetAction(nullptr)),
    RK_OBJECT(QDesktopWidget), RK_CONTENT(QSplitterHandle, new QSplitterHandle(Qt::Horizontal, new QSplitter)),
    RK_OBJECT(QCommonStyle), RK_CONTENT(QDrag, new QDrag(new QObject)), RK_OBJECT(QDirModel), RK_OBJECT(QFileIconProvider),
    RK_OBJECT(QItemEditorFactory), RK_CONTENT(QUndoCommand, new QUndoCommand(QStringLiteral("a command"))),
    RK_CONTENT(QStylePainter, StylePainterOnImage()), RK_CONTENT(QClipboard, QGuiApplication::clipboard()),
    RK_CONTENT(QPaintEngine, PainterOnImage()->paintEngine()),
    RK_CONTENT(QAbstractTextDocumentLayout, DocumentWithTableAndList()->documentLayout()),
    RK_CONTENT(QCoreApplication, QCoreApplication::instance()),
    RK_CONTENT(QIntValidator, new QIntValidator(0, 100, nullptr)),
    RK_CONTENT(QDoubleValidator, new QDoubleValidator(0, 1, 2, nullptr)),
    RK_CONTENT(QRegExpValidator, new QRegExpValidator(QRegExp(QStringLiteral("a+b")), nullptr)),
    RK_CONTENT(QGradient, new QGradient(QGradient::WarmFlame)),
    RK_CONTENT(QLinearGradient, Gradient(new QLinearGradient(0, 0, 10, 10))),
    RK_CONTENT(QRadialGradient, Gradient(new QRadialGradient(5, 5, 5))),
    RK_CONTENT(QConicalGradient, Gradient(new QConicalGradient(5, 5, 0))),
    RK_OBJECT(QStyleOptionFocusRect), RK_OBJECT(QStyleOptionFrameV2), RK_OBJECT(QStyleOptionViewItemV2),
    RK_OBJECT(QStyleOptionGroupBox), RK_OBJECT(QStyleOptionToolBar), RK_OBJECT(QStyleOptionTabV2),
    RK_OBJECT(QStyleOptionProgressBar), RK_OBJECT(QStyleOptionProgressBarV2), RK_OBJECT(QStyleOptionMenuItem),
    RK_OBJECT(QStyleOptionSpinBox), RK_OBJECT(QStyleOptionDockWidget), RK_OBJECT(QStyleOptionToolButton),
    RK_OBJECT(QStyleOptionToolBox), RK_OBJECT(QStyleOptionRubberBand), RK_OBJECT(QStyleOptionTitleBar),
    RK_OBJECT(QStyleOptionTabWidgetFrame), RK_OBJECT(QStyleOptionTabBarBase), RK_OBJECT(QStyleOptionSizeGrip),
    RK_OBJECT(QStyleHintReturn), RK_OBJECT(QStyleHintReturnMask),
    RK_CONTENT(QTextTableCell, CellOfTable()), RK_CONTENT(QTextFragment, FragmentOfBlock()),
    RK_CONTENT(QTextLine, LineOfLayout()), RK_OBJECT(QTextBlockUserData), RK_OBJECT(QFontDatabase),
    RK_OBJECT(QMovie), RK_OBJECT(QPictureIO), RK_CONTENT(QColormap, new QColormap(QColormap::instance())),
    RK_CONTENT(QTreeWidgetItemIterator, IteratorOverTree()),
    // Core values: meta data, references into a container, lockers, small helpers.
    RK_CONTENT(QMetaType, new QMetaType(QMetaType::QString)),
    RK_CONTENT(QMetaMethod, new QMetaMethod(QWidget::staticMetaObject.method(QWidget::staticMetaObject.indexOfSlot("close()")))),
    RK_CONTENT(QMetaEnum, new QMetaEnum(QMetaEnum::fromType<QEvent::Type>())),
    RK_CONTENT(QMetaProperty, new QMetaProperty(QWidget::staticMetaObject.property(
                                  QWidget::staticMetaObject.indexOfProperty("windowTitle")))),
    RK_OBJECT(QMetaClassInfo), RK_OBJECT(QObjectUserData),
    RK_CONTENT(QGenericArgument, new QGenericArgument("int", new int(7))),
    RK_CONTENT(QGenericReturnArgument, new QGenericReturnArgument("int", new int(7))),
    RK_NAMED("QArgument<bool>", new QArgument<bool>("bool", *new bool(true))),
    RK_NAMED("QArgument<void *>", new QArgument<void*>("void*", *new void*(nullptr))),
    RK_CONTENT(QLatin1String, new QLatin1String("some latin text")), RK_CONTENT(QLatin1Char, new QLatin1Char('a')),
    RK_CONTENT(QFlag, new QFlag(3)),
    RK_CONTENT(QCharRef, new QCharRef((*new QString(QStringLiteral("some text")))[1])),
    RK_CONTENT(QBitRef, new QBitRef((*new QBitArray(8, true))[1])),
    RK_CONTENT(QDebug, new QDebug(new QString)), RK_OBJECT(QResource),
    RK_CONTENT(QMutexLocker, new QMutexLocker(new QMutex)), RK_CONTENT(QReadLocker, new QReadLocker(new QReadWriteLock)),
    RK_CONTENT(QWriteLocker, new QWriteLocker(new QReadWriteLock)),
    RK_NAMED("QTextCodec::ConverterState", new QTextCodec::ConverterState),
    RK_NAMED("QPointer<QObject>", new QPointer<QObject>(new QObject)),
    RK_NAMED("QMutableListIterator<QString>",
             new QMutableListIterator<QString>(*new QStringList{QStringLiteral("a"), QStringLiteral("b")})),
    RK_NAMED("std::logic_error", new std::logic_error("a logic error")),
    RK_NAMED("std::length_error", new std::length_error("a length error")), RK_NAMED("std::bad_alloc", new std::bad_alloc),
    // Flags, with a flag set.
    RK_NAMED("QFlags<enum QLibrary::LoadHint>", new QLibrary::LoadHints(QLibrary::ResolveAllSymbolsHint)),
    RK_NAMED("QFlags<enum QTextCodec::ConversionFlag>", new QTextCodec::ConversionFlags(QTextCodec::IgnoreHeader)),
    RK_NAMED("QFlags<enum QEventLoop::ProcessEventsFlag>", new QEventLoop::ProcessEventsFlags(QEventLoop::ExcludeUserInputEvents)),
    RK_NAMED("QFlags<enum Qt::DropAction>", new Qt::DropActions(Qt::CopyAction)),
    RK_NAMED("QFlags<enum Qt::MatchFlag>", new Qt::MatchFlags(Qt::MatchContains)),
    RK_NAMED("QFlags<enum Qt::ItemFlag>", new Qt::ItemFlags(Qt::ItemIsEnabled)),
    RK_NAMED("QFlags<enum QFile::Permission>", new QFile::Permissions(QFile::ReadOwner)),
    RK_NAMED("QFlags<enum QTextStream::NumberFlag>", new QTextStream::NumberFlags(QTextStream::ShowBase)),
    RK_NAMED("QFlags<enum QIODevice::OpenModeFlag>", new QIODevice::OpenMode(QIODevice::ReadOnly)),
    RK_NAMED("QFlags<enum QString::SectionFlag>", new QString::SectionFlags(QString::SectionSkipEmpty)),
    RK_NAMED("QFlags<enum QDir::Filter>", new QDir::Filters(QDir::Files)),
    RK_NAMED("QFlags<enum QDirIterator::IteratorFlag>", new QDirIterator::IteratorFlags(QDirIterator::Subdirectories)),
    RK_NAMED("QFlags<enum QDir::SortFlag>", new QDir::SortFlags(QDir::Name)),
    RK_NAMED("QFlags<enum QLocale::NumberOption>", new QLocale::NumberOptions(QLocale::OmitGroupSeparator)),
    // Containers of values, each with a few elements.
    RK_NAMED("QList<int>", new QList<int>{1, 2, 3}), RK_NAMED("QVector<int>", new QVector<int>{1, 2, 3}),
    RK_NAMED("QSet<int>", new QSet<int>{1, 2, 3}),
    RK_NAMED("QStack<QList<int> >", [] { auto* stack = new QStack<QList<int>>; stack->push({1, 2}); stack->push({3}); return stack; }()),
    RK_NAMED("QVector<unsigned int>", new QVector<unsigned int>{1, 2, 3}),
    RK_NAMED("QVector<unsigned long>", new QVector<unsigned long>{1, 2, 3}),
    RK_NAMED("QVector<QChar>", new QVector<QChar>{QLatin1Char('a'), QLatin1Char('b')}),
    RK_NAMED("QVector<QPoint>", new QVector<QPoint>{{1, 2}, {3, 4}, {5, 6}}),
    RK_NAMED("QVector<QPointF>", new QVector<QPointF>{{1, 2}, {3, 4}, {5, 6}}),
    RK_NAMED("QList<QPoint>", new QList<QPoint>{{1, 2}, {3, 4}}), RK_NAMED("QList<QPointF>", new QList<QPointF>{{1, 2}, {3, 4}}),
    RK_NAMED("QList<QVector<int> >", new QList<QVector<int>>{{1, 2}, {3}}),
    RK_NAMED("QList<QModelIndex>", new QList<QModelIndex>{QModelIndex(), QModelIndex()}),
    RK_NAMED("QList<QFileInfo>", new QList<QFileInfo>{QFileInfo(QStringLiteral("/tmp"))}),
    RK_NAMED("QList<QRegExp>", new QList<QRegExp>{QRegExp(QStringLiteral("a+"))}),
    RK_NAMED("QList<enum QLocale::Country>", new QList<QLocale::Country>{QLocale::France, QLocale::Japan}),
    RK_NAMED("QPair<QString,QString>", new QPair<QString, QString>(QStringLiteral("a"), QStringLiteral("b"))),
    RK_NAMED("QList<QPair<QString,QString> >", new QList<QPair<QString, QString>>{{QStringLiteral("a"), QStringLiteral("b")}}),
    RK_NAMED("QSet<QString>", new QSet<QString>{QStringLiteral("a"), QStringLiteral("b")}),
    RK_NAMED("QMap<int,int>", new QMap<int, int>{{1, 2}, {3, 4}}),
    RK_NAMED("QMap<int,QVariant>", new QMap<int, QVariant>{{1, 2}, {3, QStringLiteral("three")}}),
    RK_NAMED("QVector<QMap<int,QVariant> >", new QVector<QMap<int, QVariant>>{{{1, 2}}, {{3, 4}}}),
    RK_NAMED("QMap<QString,QString>", new QMap<QString, QString>{{QStringLiteral("a"), QStringLiteral("b")}}),
    RK_NAMED("QMap<QString,QStringList>", new QMap<QString, QStringList>{{QStringLiteral("a"), {QStringLiteral("b")}}}),
    RK_NAMED("QMap<QString,QMap<QString,QVariant> >",
             new QMap<QString, QMap<QString, QVariant>>{{QStringLiteral("a"), {{QStringLiteral("b"), 1}}}}),
    RK_NAMED("QHash<int,QString>", new QHash<int, QString>{{1, QStringLiteral("one")}, {2, QStringLiteral("two")}}),
    RK_NAMED("QVarLengthArray<int,256>", new QVarLengthArray<int, 256>{1, 2, 3}),
    RK_NAMED("QVarLengthArray<char,512>", new QVarLengthArray<char, 512>{'a', 'b'}),
    RK_NAMED("QVarLengthArray<char,260>", new QVarLengthArray<char, 260>{'a', 'b'}),
    RK_NAMED("QVarLengthArray<char,256>", new QVarLengthArray<char, 256>{'a', 'b'}),
    RK_NAMED("QVarLengthArray<unsigned short,260>", new QVarLengthArray<unsigned short, 260>{1, 2}),
    RK_NAMED("QList<QPair<int,int> >", new QList<QPair<int, int>>{{1, 2}, {3, 4}}),
    RK_NAMED("QList<QPointer<QObject> >", new QList<QPointer<QObject>>{new QObject, new QObject}),
    // Containers of pointers that they do not follow, each with a few (null or constant) elements.
    RK_NAMED("QVector<void *>", new QVector<void*>{nullptr, nullptr}), RK_NAMED("QList<void *>", new QList<void*>{nullptr}),
    RK_NAMED("QVector<char *>", new QVector<char*>{nullptr, nullptr}),
    RK_NAMED("QVector<char const *>", new QVector<const char*>{"one", "two"}),
    RK_NAMED("QHash<int,void *>", new QHash<int, void*>{{1, nullptr}, {2, nullptr}}),
    RK_NAMED("QHash<QString,void *>", new QHash<QString, void*>{{QStringLiteral("a"), nullptr}}),
    RK_NAMED("QVector<unsigned short *>", new QVector<unsigned short*>{new unsigned short[4]{}}),
    RK_NAMED("QSet<int *>", new QSet<int*>{new int(1), new int(2)}),
    RK_NAMED("QHash<void *,QByteArray>", new QHash<void*, QByteArray>{{nullptr, QByteArrayLiteral("a")}}),
    // Containers of objects and functions of the program, each with one or two.
    RK_NAMED("QList<QTextCodec *>", new QList<QTextCodec*>{QTextCodec::codecForName("UTF-8")}),
    RK_NAMED("QList<QTranslator *>", new QList<QTranslator*>{new QTranslator}),
    RK_NAMED("QVector<QObjectUserData *>", new QVector<QObjectUserData*>{new QObjectUserData}),
    RK_NAMED("QVector<QEventLoop *>", new QVector<QEventLoop*>{new QEventLoop}),
    RK_NAMED("QStack<QEventLoop *>", [] { auto* stack = new QStack<QEventLoop*>; stack->push(new QEventLoop); return stack; }()),
    RK_NAMED("QVector<QThread *>", new QVector<QThread*>{new QThread}),
    RK_NAMED("QSet<QObject *>", new QSet<QObject*>{new QObject, new QObject}),
    RK_NAMED("QHash<QObject *,int>", new QHash<QObject*, int>{{new QObject, 1}}),
    RK_NAMED("QHash<QObject *,QString>", new QHash<QObject*, QString>{{new QObject, QStringLiteral("a")}}),
    RK_NAMED("QHash<QObject *,QWidget *>", new QHash<QObject*, QWidget*>{{new QObject, new QWidget}}),
    RK_NAMED("QHash<QObject *,QObject *>", new QHash<QObject*, QObject*>{{new QObject, new QObject}}),
    RK_NAMED("QHash<QObject *,QObject * *>", new QHash<QObject*, QObject**>{{new QObject, new QObject*(new QObject)}}),
    RK_NAMED("QMultiHash<QObject *,QObject * *>", new QMultiHash<QObject*, QObject**>{{new QObject, new QObject*(new QObject)}}),
    RK_NAMED("QHash<QObject const *,int>", new QHash<const QObject*, int>{{new QObject, 1}}),
    RK_NAMED("QMultiHash<QObject const *,int>", new QMultiHash<const QObject*, int>{{new QObject, 1}, {new QObject, 2}}),
    RK_NAMED("QList<void (__cdecl*)(void)>", new QList<void (*)()>{[] {}}),
    RK_NAMED("QList<QObject * (__cdecl*)(void)>", new QList<QObject* (*)()>{[]() -> QObject* { return new QObject; }}),
    RK_NAMED("QList<bool (__cdecl*)(void * *)>", new QList<bool (*)(void**)>{[](void**) { return false; }}),
    RK_NAMED("QHash<int,void (__cdecl*)(void *)>", new QHash<int, void (*)(void*)>{{1, [](void*) {}}}),
    // Back-inserters into a container with elements.
    RK_NAMED("std::back_insert_iterator<QVector<QPoint> >",
             new std::back_insert_iterator<QVector<QPoint>>(*new QVector<QPoint>{{1, 2}})),
    RK_NAMED("std::back_insert_iterator<QVector<QPointF> >",
             new std::back_insert_iterator<QVector<QPointF>>(*new QVector<QPointF>{{1, 2}})),
    RK_NAMED("std::back_insert_iterator<std::vector<QPoint,std::allocator<QPoint> > >",
             new std::back_insert_iterator<std::vector<QPoint>>(*new std::vector<QPoint>{{1, 2}})),
    RK_NAMED("std::back_insert_iterator<std::vector<QPointF,std::allocator<QPointF> > >",
             new std::back_insert_iterator<std::vector<QPointF>>(*new std::vector<QPointF>{{1, 2}})),
};
#undef RK_OBJECT
#undef RK_CONTENT
#undef RK_NAMED

Maker MakerOf(const char16_t* name, int* metaType)
{
    auto found = kObjectMakers.find(name);
    if (found != kObjectMakers.end())
        return found->second;
    const QByteArray latin1 = QString::fromUtf16(name).toLatin1();
    const int id = QMetaType::type(latin1.constData());
    const bool value = id != QMetaType::UnknownType && id != QMetaType::Void && id < QMetaType::User &&
                       !(QMetaType::typeFlags(id) & (QMetaType::PointerToQObject | QMetaType::TrackingPointerToQObject | QMetaType::WeakPointerToQObject));
    *metaType = value ? id : QMetaType::UnknownType;
    return nullptr;
}

// The kind of value an argument set gives each parameter.
enum class Kind { Empty, Null, WrongType, Zero, One, Nine, MinusOne, Min, Max, Huge };

struct ArgumentSet {
    const char* what;
    bool none;       // no arguments at all
    Kind number;     // for numbers
    int object;      // for objects: 0 null, 1 foreign, 2 box over null, 3 a box of a point, 4 a box of a timer
    bool longText;   // for character buffers: a long text, else an empty one
    bool nullReferences = false;  // every pointer parameter a null reference
    bool shortBuffers = false;    // every pointer parameter at the last 8 bytes before an unmapped page
};

// Every argument set; each run sends the sets its list below names.
const ArgumentSet kSets[] = {
    {"no arguments", true, Kind::Zero, 0, false},                          // 0
    {"VT_EMPTY", false, Kind::Empty, 0, false},                            // 1
    {"VT_NULL", false, Kind::Null, 0, false},                              // 2
    {"wrong types", false, Kind::WrongType, 0, false},                     // 3
    {"zero, null objects, empty text", false, Kind::Zero, 0, false},       // 4
    {"-1, foreign objects, long text", false, Kind::MinusOne, 1, true},    // 5
    {"minimum, boxes over null", false, Kind::Min, 2, false},              // 6
    {"maximum, boxes over null, long text", false, Kind::Max, 2, true},    // 7
    {"huge counts, null objects", false, Kind::Huge, 0, true},             // 8
    {"maximum, null objects", false, Kind::Max, 0, true},                  // 9
    {"one, null objects", false, Kind::One, 0, true},                      // 10
    {"one, boxes of a point", false, Kind::One, 3, false},                 // 11
    {"one, boxes of a timer", false, Kind::One, 4, true},                  // 12
    {"one, null references", false, Kind::One, 0, false, true},            // 13
    // Counts past the data: 9 elements where a pointer has 8 bytes before an unmapped page, and an index
    // or count just past what the content objects hold (3 list entries, children, table rows, polygon
    // points; 2 colours, 8 pixels of a row).
    {"nine, 8 bytes behind each pointer", false, Kind::Nine, 0, false, false, true},  // 14
};
const size_t kFullSets[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 12, 13, 14};
const size_t kLeanSets[] = {0, 2, 5, 6, 9, 10, 11, 13, 14};
// The integer limits last: a member that Qt's own inline arithmetic stops there has had every other set.
const size_t kSanitizedSets[] = {0, 2, 4, 5, 8, 10, 11, 12, 13, 14, 6, 9};

struct Parameter {
    VARTYPE vt;       // the declared type; VT_PTR for a pointer
    VARTYPE pointee;  // for a pointer: what it points to
};

struct Work {
    uint32_t row;         // in kWrapperFactory
    bool live;            // over an object of this program, else over null
    DISPID dispid;
    std::string member;   // for messages and the exclusions
    std::vector<Parameter> params;
};

std::string Narrow(const char16_t* text)
{
    return QString::fromUtf16(text).toStdString();
}

// The members of a box's chain, each with its parameters (the result parameter left out).
void ListMembers(IDispatch* box, uint32_t row, bool live, std::set<std::pair<std::string, bool>>* seen,
                 std::vector<Work>* out)
{
    UINT count = 0;
    box->GetTypeInfoCount(&count);
    for (UINT i = 0; i < count; ++i) {
        ATL::CComPtr<ITypeInfo> info;
        if (FAILED(box->GetTypeInfo(i, 0, &info)))
            continue;
        TYPEATTR* attr = nullptr;
        if (FAILED(info->GetTypeAttr(&attr)))
            continue;
        for (UINT f = 0; f < attr->cFuncs; ++f) {
            FUNCDESC* desc = nullptr;
            if (FAILED(info->GetFuncDesc(f, &desc)))
                continue;
            BSTR name = nullptr;
            UINT names = 0;
            info->GetNames(desc->memid, &name, 1, &names);
            Work work{row, live, desc->memid, name ? std::string(name, name + SysStringLen(name)) : "?", {}};
            SysFreeString(name);
            // Each member runs once over null and once over an object: on the first type of the factory whose
            // chain holds it (over null a member behaves the same in every chain).
            if (seen->insert({work.member, live}).second) {
                for (SHORT p = 0; p < desc->cParams; ++p) {
                    const ELEMDESC& e = desc->lprgelemdescParam[p];
                    if (e.paramdesc.wParamFlags & PARAMFLAG_FRETVAL)
                        continue;
                    const VARTYPE vt = e.tdesc.vt;
                    work.params.push_back({vt, vt == VT_PTR && e.tdesc.lptdesc ? e.tdesc.lptdesc->vt : VARTYPE(0)});
                }
                out->push_back(std::move(work));
            }
            info->ReleaseFuncDesc(desc);
        }
        info->ReleaseTypeAttr(attr);
    }
}

// A number of `vt` for the kind, within what the type can hold.
VARIANT Number(VARTYPE vt, Kind kind)
{
    VARIANT v;
    VariantInit(&v);
    v.vt = vt;
    const bool minus = kind == Kind::MinusOne, low = kind == Kind::Min, high = kind == Kind::Max,
               huge = kind == Kind::Huge;
    const int one = kind == Kind::One ? 1 : kind == Kind::Nine ? 9 : 0;
    switch (vt) {
    case VT_I2: v.iVal = minus ? -1 : low ? SHRT_MIN : high ? SHRT_MAX : huge ? 0x3FFF : one; break;
    case VT_UI2: v.uiVal = minus || high ? USHRT_MAX : huge ? 0x3FFF : one; break;
    case VT_UI1: v.bVal = minus || high ? 0xFF : huge ? 0x7F : one; break;
    case VT_I4: case VT_INT: v.lVal = minus ? -1 : low ? INT_MIN : high ? INT_MAX : huge ? 0x3FFFFFFF : one; break;
    case VT_UI4: case VT_UINT: v.ulVal = minus || high ? UINT_MAX : huge ? 0x3FFFFFFF : one; break;
    case VT_I8: v.llVal = minus ? -1 : low ? INT_MIN : high ? INT_MAX : huge ? 0x3FFFFFFF : one; break;
    case VT_UI8: v.ullVal = minus || high ? ULLONG_MAX : huge ? 0x3FFFFFFF : one; break;
    case VT_R4: v.fltVal = minus ? -1.0f : low ? -3e38f : high ? 3e38f : huge ? 1e9f : float(one); break;
    case VT_R8: v.dblVal = minus ? -1.0 : low ? -1e300 : high ? 1e300 : huge ? 1e9 : double(one); break;
    default: v.vt = VT_I4, v.lVal = 0; break;
    }
    return v;
}

// The storage that pointer parameters point at: large enough for any element the member reads or writes.
alignas(16) unsigned char g_buffers[8][8192];

// For the short buffers: 8 bytes (any one value a pointer parameter names) at the end of a page, each
// followed by an unmapped page, so that reading or writing past them faults in every build.
unsigned char* ShortBuffer(size_t p)
{
    static unsigned char* const pages = [] {
        const size_t page = sysconf(_SC_PAGESIZE);
        auto* start = static_cast<unsigned char*>(
            mmap(nullptr, 16 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
        for (size_t n = 0; n < 8; ++n)
            mprotect(start + (2 * n + 1) * page, page, PROT_NONE);
        return start;
    }();
    const size_t page = sysconf(_SC_PAGESIZE);
    unsigned char* buffer = pages + (2 * (p % 8) + 1) * page - 8;
    std::memset(buffer, 0, 8);
    return buffer;
}

// What a child shares with the parent: the work item it runs (the first it has not finished) and the
// argument set it is at.
struct Progress {
    int item;
    int set;
};

// A child stops early, at an item's end, once it holds this much, or where its growth is limited, has grown
// by half that limit (objects that reserve much more than they touch, a file dialog, reach that one first): the objects that
// members grow are never freed in a child, and the next child starts small.
constexpr long kChildResidentLimit = 768L << 20;

// The process's size and resident size in bytes.
std::pair<long, long> Sizes()
{
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            pages = resident = 0;
        std::fclose(f);
    }
    return {pages * sysconf(_SC_PAGESIZE), resident * sysconf(_SC_PAGESIZE)};
}

// A child may grow this much beyond its size at the start: a huge count then fails its allocation at once
// (Qt throws, the member answers E_OUTOFMEMORY) instead of filling a gigabyte of pages. Where the address
// space is not the program's own to limit, no limit is set: the 32-bit run under its emulator sends no huge
// counts, and under AddressSanitizer (whose shadow takes the address space) an allocation its allocator
// cannot give returns null (allocator_may_return_null).
constexpr long kChildGrowthLimit = 512L << 20;

void LimitGrowth()
{
    if (kLean)
        return;
    const long size = Sizes().first;
    if (size <= 0)
        return;
    // A thread's own malloc arena reserves 64 MB of address space that it barely uses: objects that start
    // threads (a file dialog's model) would reach the limit without growing. One arena keeps the limit
    // about the memory that the members take.
    mallopt(M_ARENA_MAX, 1);
    rlimit limit = {rlim_t(size + kChildGrowthLimit), rlim_t(size + kChildGrowthLimit)};
    setrlimit(RLIMIT_AS, &limit);
}

// Ends event loops that a member runs by design (modal dialogs, menus, the application's loop).
void EndLoopsSoon(QObject* owner)
{
    auto* timer = new QTimer(owner);
    QObject::connect(timer, &QTimer::timeout, [] {
        if (QWidget* modal = QApplication::activeModalWidget())
            modal->close();
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
        QCoreApplication::exit(0);
    });
    timer->start(20);
}

const std::vector<ArgumentSet>& Sets()
{
    static const std::vector<ArgumentSet> sets = [] {
        std::vector<ArgumentSet> chosen;
        auto take = [&](const auto& list) {
            for (size_t index : list)
                chosen.push_back(kSets[index]);
        };
        if (kSanitized)
            take(kSanitizedSets);
        else if (kLean)
            take(kLeanSets);
        else
            take(kFullSets);
        return chosen;
    }();
    return sets;
}

// A pointer parameter's VT_BYREF type: the scalar it points at, else bytes.
VARTYPE ByRefType(const Parameter& param)
{
    const bool scalar = param.pointee != VT_PTR && param.pointee != VT_VOID && param.pointee != VT_USERDEFINED &&
                        param.pointee != 0;
    return VT_BYREF | (scalar ? param.pointee : VARTYPE(VT_UI1));
}

bool IsObject(const Parameter& param)
{
    return param.vt == VT_DISPATCH || param.vt == VT_UNKNOWN;
}

// Invokes the member with `args`, given last parameter first, and clears the values they own (byref arguments
// point at the buffers).
void Invoke(IDispatch* box, DISPID dispid, std::vector<VARIANT>& args)
{
    DISPPARAMS params = {args.data(), nullptr, static_cast<UINT>(args.size()), 0};
    VARIANT result;
    VariantInit(&result);
    EXCEPINFO error = {};
    UINT argError = 0;
    box->Invoke(dispid, IID_NULL, 0x409, DISPATCH_METHOD, &params, &result, &error, &argError);
    for (VARIANT& v : args)
        if (!(v.vt & VT_BYREF))
            VariantClear(&v);
    VariantClear(&result);
    SysFreeString(error.bstrSource);
    SysFreeString(error.bstrDescription);
    SysFreeString(error.bstrHelpFile);
}

// The class that an object parameter names, as a member checks a box against it.
struct ParameterClass {
    std::u16string name;  // the factory's name; empty where the factory does not know the class
    const QMetaObject* meta = nullptr;
};

// Asks a member for the class an object parameter names: a box that stands on an object of no class notes
// the class the member checks it against and answers that its object is not of it, so the member refuses it
// before anything reads the object.
struct ClassProbe {
    alignas(16) unsigned char object[64] = {};  // a parameter that takes any address may still read it
    FakeBox box{object};

    ClassProbe() { box.classAnswer = S_FALSE; }
    ParameterClass Asked() const { return {box.askedName, box.askedMeta}; }
};

// A box over a new object of the class, with content where this program makes it; null where it makes none.
ATL::CComPtr<IDispatch> ObjectOf(CStaticWrappersManager& manager, const ParameterClass& cls)
{
    std::u16string name = cls.name;
    if (name.empty() && cls.meta)
        name = QString::fromLatin1(cls.meta->className()).toStdU16String();
    ATL::CComPtr<IDispatch> box;
    int metaType = QMetaType::UnknownType;
    const Maker maker = name.empty() ? nullptr : MakerOf(name.c_str(), &metaType);
    if (void* object = maker ? maker() : metaType != QMetaType::UnknownType ? QMetaType::create(metaType) : nullptr)
        manager.CreateWrapper(name.c_str(), object, &box);
    return box;
}

// Valid indexes of models that no object here shows, each of which a model that takes it for its own reads
// in its own way: a list model's row (no pointer), a standard item model's child (its parent item), a tree
// widget's child (its item) and a directory model's folder (its node).
const char* const kForeignIndexes[] = {"a list model's row", "a standard item model's child", "a tree widget's child",
                                       "a directory model's folder"};
constexpr size_t kForeignKinds = std::size(kForeignIndexes);

const QModelIndex& ForeignIndexOf(size_t kind)
{
    static const std::vector<QModelIndex> indexes = [] {
        auto* list = new QStringListModel({QStringLiteral("one"), QStringLiteral("two")});
        QStandardItemModel* items = ModelWithRows();
        items->item(0)->appendRow(new QStandardItem(QStringLiteral("child")));
        auto* tree = new QTreeWidget;
        tree->addTopLevelItem(TreeItemWithChildren());
        QAbstractItemModel* treeModel = tree->model();
        auto* dir = new QDirModel;
        return std::vector<QModelIndex>{list->index(1), items->index(0, 0, items->index(0, 0)),
                                        treeModel->index(0, 0, treeModel->index(0, 0)), dir->index(QDir::tempPath())};
    }();
    return indexes[kind];
}

// The classes that hold model indexes, each made from one index.
const std::map<std::u16string, void* (*)(const QModelIndex&)> kIndexHolders = {
    {u"QModelIndex", [](const QModelIndex& index) -> void* { return new QModelIndex(index); }},
    {u"QPersistentModelIndex", [](const QModelIndex& index) -> void* { return new QPersistentModelIndex(index); }},
    {u"QList<QModelIndex>", [](const QModelIndex& index) -> void* { return new QList<QModelIndex>{index}; }},
    {u"QItemSelection", [](const QModelIndex& index) -> void* { return new QItemSelection(index, index); }},
};

// The calls one parameter at a time, as Progress::set counts them on from the last argument set's number:
// for each object parameter in turn the probe of its class, then one call with every argument valid, then
// one per object or pointer parameter with a box over null or a null reference there, then for each
// parameter that takes model indexes one per foreign index (kForeignIndexes) there.
struct Pass {
    enum Kind { Probe, Valid, OneParameter, ForeignIndex } kind;
    size_t parameter;
    size_t foreign = 0;
};

Pass PassOf(const Work& work, int set)
{
    const size_t n = work.params.size(), k = static_cast<size_t>(set) - Sets().size();
    if (k > 2 * n)
        return {Pass::ForeignIndex, (k - 2 * n - 1) / kForeignKinds, (k - 2 * n - 1) % kForeignKinds};
    return k < n ? Pass{Pass::Probe, k} : k == n ? Pass{Pass::Valid, 0} : Pass{Pass::OneParameter, k - n - 1};
}

std::string DescribePass(const Work& work, int set)
{
    const Pass pass = PassOf(work, set);
    const std::string at = " at Par" + std::to_string(pass.parameter);
    switch (pass.kind) {
    case Pass::Probe: return "the class probe" + at;
    case Pass::Valid: return "valid arguments, 8 bytes behind each pointer";
    case Pass::OneParameter:
        return (IsObject(work.params[pass.parameter]) ? "a box over null" : "a null reference") + at +
               ", valid arguments elsewhere";
    case Pass::ForeignIndex:
        return std::string("an index of ") + kForeignIndexes[pass.foreign] + at + ", valid arguments elsewhere";
    }
    return {};
}

// Calls one member one parameter at a time (Pass), then with every argument set.
void RunMember(const Work& work, IDispatch* foreign, Progress* progress)
{
    const WrapperFactoryEntry& entry = kWrapperFactory[work.row];
    QObject loopEnder;
    EndLoopsSoon(&loopEnder);
    CStaticWrappersManager manager;
    ATL::CComPtr<IDispatch> overNull;
    manager.CreateWrapper(FactoryName(entry), nullptr, &overNull);
    int metaType = QMetaType::UnknownType;
    Maker maker = MakerOf(FactoryName(entry), &metaType);
    // A fresh object for each call: the previous call may have changed or destroyed it.
    auto freshBox = [&](ATL::CComPtr<IDispatch>& box) {
        void* object = nullptr;
        if (work.live)
            object = maker ? maker() : QMetaType::create(metaType);
        return SUCCEEDED(manager.CreateWrapper(FactoryName(entry), object, &box));
    };
    const size_t n = work.params.size();

    // Valid arguments: an object of the class each object parameter names (as its probe found it), 8
    // readable bytes before an unmapped page for each pointer, and one for each number. A member resolves its
    // object arguments in parameter order, so the probe at one parameter meets valid objects before it.
    std::vector<ParameterClass> classes(n);
    auto call = [&](size_t pass, size_t at, IDispatch* atObject, bool nullReference) {
        progress->set = static_cast<int>(Sets().size() + pass);
        ATL::CComPtr<IDispatch> box;
        if (!freshBox(box))
            return;
        std::vector<VARIANT> args(n);
        for (size_t p = 0; p < n; ++p) {
            VARIANT& v = args[n - 1 - p];  // last parameter first
            VariantInit(&v);
            const Parameter& param = work.params[p];
            if (IsObject(param)) {
                v.vt = param.vt;
                v.pdispVal = p == at ? atObject : ObjectOf(manager, classes[p]).Detach();
                if (p == at && atObject)
                    atObject->AddRef();
            } else if (param.vt == VT_PTR) {
                v.vt = ByRefType(param);
                v.byref = p == at && nullReference ? nullptr : ShortBuffer(p);
            } else {
                v = Number(param.vt, Kind::One);
            }
        }
        Invoke(box, work.dispid, args);
    };
    for (size_t p = 0; p < n; ++p) {
        if (IsObject(work.params[p])) {
            ClassProbe probe;
            call(p, p, &probe.box, false);
            classes[p] = probe.Asked();
        }
    }
    call(n, SIZE_MAX, nullptr, false);
    for (size_t p = 0; p < n; ++p)
        if (IsObject(work.params[p]) || work.params[p].vt == VT_PTR)
            call(n + 1 + p, p, overNull, true);
    for (size_t p = 0; p < n; ++p) {
        auto holder = kIndexHolders.find(classes[p].name);
        for (size_t kind = 0; holder != kIndexHolders.end() && kind < kForeignKinds; ++kind) {
            ATL::CComPtr<IDispatch> foreignIndex;
            manager.CreateWrapper(classes[p].name.c_str(), holder->second(ForeignIndexOf(kind)), &foreignIndex);
            call(2 * n + 1 + p * kForeignKinds + kind, p, foreignIndex, false);
        }
    }

    // Boxes of another class than most parameters name: a value and a QObject.
    static QPoint point(1, 2);
    static QTimer timer;
    ATL::CComPtr<IDispatch> pointBox, timerBox;
    manager.CreateWrapper(u"QPoint", &point, &pointBox);
    manager.CreateWrapper(u"QTimer", &timer, &timerBox);
    IDispatch* const objects[] = {nullptr, foreign, overNull, pointBox, timerBox};
    for (size_t s = 0; s < Sets().size(); ++s) {
        progress->set = static_cast<int>(s);
        const ArgumentSet& set = Sets()[s];
        ATL::CComPtr<IDispatch> box;
        if (!freshBox(box))
            return;
        std::vector<VARIANT> args(set.none ? 0 : n);
        for (size_t p = 0; p < args.size(); ++p) {
            VARIANT& v = args[args.size() - 1 - p];  // last parameter first
            VariantInit(&v);
            const Parameter& param = work.params[p];
            if (set.number == Kind::Empty)
                continue;
            if (set.number == Kind::Null) {
                v.vt = VT_NULL;
            } else if (set.number == Kind::WrongType) {
                v.vt = VT_BSTR;
                v.bstrVal = SysAllocString(u"not what was asked for");
            } else if (IsObject(param)) {
                v.vt = param.vt;
                v.pdispVal = objects[set.object];
                if (v.pdispVal)
                    v.pdispVal->AddRef();
            } else if (param.vt == VT_PTR) {
                unsigned char* buffer = g_buffers[p % 8];
                std::memset(buffer, 0, sizeof g_buffers[0]);
                if (set.longText)
                    std::memset(buffer, 'x', sizeof g_buffers[0] - 2);
                v.vt = ByRefType(param);
                v.byref = set.nullReferences ? nullptr : set.shortBuffers ? ShortBuffer(p) : buffer;
            } else {
                v = Number(param.vt, set.number);
            }
        }
        Invoke(box, work.dispid, args);
    }
}

// A child runs the items [first, last) one after another, each under its own time limit, and leaves
// early when it has grown large.
void RunChild(const std::vector<Work>& work, size_t first, size_t last, IDispatch* foreign, Progress* progress)
{
    LimitGrowth();
    const long startSize = Sizes().first;
    for (size_t i = first; i < last; ++i) {
        progress->item = static_cast<int>(i);
        progress->set = -1;
        alarm(kTimeLimitSeconds);
        RunMember(work[i], foreign, progress);
        const auto [size, resident] = Sizes();
        if (resident > kChildResidentLimit || (!kLean && size - startSize > kChildGrowthLimit / 2))
            break;
    }
    progress->item = static_cast<int>(last);
}

// Whether a child's output shows only an undefined-behaviour report from Qt's own headers (its inline
// arithmetic), and no memory error.
bool OnlyQtInlineArithmetic(const std::string& output)
{
    if (output.find("AddressSanitizer") != std::string::npos)
        return false;
    const size_t report = output.find(": runtime error:");
    if (report == std::string::npos)
        return false;
    const size_t line = output.rfind('\n', report);
    const std::string place = output.substr(line == std::string::npos ? 0 : line + 1, report - line);
    return place.find("/qt5/Qt") != std::string::npos && place.find(".h:") != std::string::npos;
}

std::string ReadFile(const std::string& path)
{
    std::string text;
    if (FILE* f = std::fopen(path.c_str(), "r")) {
        char buffer[4096];
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;)
            text.append(buffer, n);
        std::fclose(f);
    }
    return text;
}

std::string Describe(const Work& work, int status, int set)
{
    std::string text = Narrow(FactoryName(kWrapperFactory[work.row])) + (work.live ? " (object) " : " (null) ") + work.member;
    if (WIFSIGNALED(status))
        text += WTERMSIG(status) == SIGALRM ? ": hangs" : ": signal " + std::to_string(WTERMSIG(status));
    else
        text += ": exit code " + std::to_string(WEXITSTATUS(status));
    if (set < 0)
        text += " after its calls";
    else
        text += " with " + (static_cast<size_t>(set) < Sets().size() ? std::string(Sets()[set].what) : DescribePass(work, set));
    return text;
}

// Consecutive work items for one child. A child that fails in the middle of a stretch leaves the rest
// to a new child; a member that fails after others in the same child is tried again alone, so that only
// what a member does by itself is counted against it.
struct Stretch {
    size_t first, last;
};
constexpr size_t kStretchLength = 32;

constexpr int kShares = 8;
class HostileSweep : public testing::TestWithParam<int> {};

TEST_P(HostileSweep, EveryMemberOfEveryChainAnswersWithoutACrashOrAHang)
{
    CStaticWrappersManager manager;
    std::vector<Work> work;
    std::set<std::pair<std::string, bool>> seen;
    const char* typesText = getenv("RK_SWEEP_TYPES");
    const std::regex types(typesText ? typesText : ".*");
    for (uint32_t row = 0; row < kWrapperFactorySize; ++row) {
        if (!std::regex_match(Narrow(FactoryName(kWrapperFactory[row])), types))
            continue;
        ATL::CComPtr<IDispatch> overNull;
        if (FAILED(manager.CreateWrapper(FactoryName(kWrapperFactory[row]), nullptr, &overNull)))
            continue;
        ListMembers(overNull, row, false, &seen, &work);
        int metaType = QMetaType::UnknownType;
        if (MakerOf(FactoryName(kWrapperFactory[row]), &metaType) || metaType != QMetaType::UnknownType)
            ListMembers(overNull, row, true, &seen, &work);
    }
    work.erase(std::remove_if(work.begin(), work.end(), [](const Work& w) {
                                  return kExcluded.count(w.member);
                              }),
               work.end());
    if (kLean) {
        // Over an object a member also runs what it would run over null, but the test of the box: the
        // lean runs leave out the null run of a member that runs over an object.
        std::set<std::string> live;
        for (const Work& w : work)
            if (w.live)
                live.insert(w.member);
        work.erase(std::remove_if(work.begin(), work.end(), [&](const Work& w) { return !w.live && live.count(w.member); }),
                   work.end());
    }
    ASSERT_FALSE(work.empty());
    // This test's share: every kShares-th member of the whole list, which every share's process makes
    // alike. Neighbours in the list are members of one class, and the slow ones (those that run an event
    // loop until a timer ends it) come together, so taking every kShares-th one spreads them evenly.
    std::vector<Work> share;
    for (size_t i = static_cast<size_t>(GetParam()); i < work.size(); i += kShares)
        share.push_back(std::move(work[i]));
    work = std::move(share);

    const char* jobsText = getenv("RK_SWEEP_JOBS");
    const unsigned jobs = std::max(1u, jobsText ? unsigned(atoi(jobsText)) : std::thread::hardware_concurrency());
    const bool verbose = getenv("RK_SWEEP_VERBOSE") != nullptr;
    auto* progress = static_cast<Progress*>(
        mmap(nullptr, sizeof(Progress) * jobs, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
    ASSERT_NE(progress, MAP_FAILED);
    PlainDispatch foreign;
    std::deque<Stretch> queue;
    for (size_t first = 0; first < work.size(); first += kStretchLength)
        queue.push_back({first, std::min(work.size(), first + kStretchLength)});
    std::map<pid_t, std::pair<Stretch, unsigned>> running;  // child -> (its run, its slot)
    std::vector<unsigned> freeSlots;
    for (unsigned s = 0; s < jobs; ++s)
        freeSlots.push_back(s);
    std::vector<std::string> failures, qtArithmetic;
    std::vector<std::string> outputs;  // each slot's child output
    for (unsigned s = 0; s < jobs; ++s)
        outputs.push_back(std::string(P_tmpdir) + "/rk_sweep_" + std::to_string(getpid()) + "_" + std::to_string(s));
    std::fflush(nullptr);
    while (!queue.empty() || !running.empty()) {
        while (!queue.empty() && !freeSlots.empty()) {
            const unsigned slot = freeSlots.back();
            freeSlots.pop_back();
            const Stretch run = queue.front();
            queue.pop_front();
            progress[slot] = {static_cast<int>(run.first), -1};
            const pid_t pid = fork();
            ASSERT_GE(pid, 0);
            if (pid == 0) {
                if (!verbose) {  // kept for the parent, which reads it when the child fails
                    const int log = open(outputs[slot].c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
                    dup2(log, 1);
                    dup2(log, 2);
                }
                RunChild(work, run.first, run.last, &foreign, &progress[slot]);
                _exit(0);
            }
            running[pid] = {run, slot};
        }
        int status = 0;
        const pid_t done = wait(&status);
        ASSERT_GT(done, 0);
        auto found = running.find(done);
        if (found == running.end())
            continue;
        const auto [run, slot] = found->second;
        running.erase(found);
        freeSlots.push_back(slot);
        const size_t reached = static_cast<size_t>(progress[slot].item);
        const bool passed = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        if (passed) {
            if (reached < run.last)  // left early: the rest goes to a fresh child
                queue.push_front({reached, run.last});
            continue;
        }
        // A child that fails once its calls are done (a thread or a timer a member left behind) fails for
        // its last member.
        const size_t culprit = std::min(reached, run.last - 1);
        const int set = reached < run.last ? progress[slot].set : -1;
        if (culprit + 1 < run.last)
            queue.push_front({culprit + 1, run.last});
        if (kSanitized && !verbose && WIFEXITED(status) && OnlyQtInlineArithmetic(ReadFile(outputs[slot]))) {
            qtArithmetic.push_back(Describe(work[culprit], status, set));
            continue;
        }
        if (culprit > run.first) {  // try again alone what failed after others
            queue.push_front({culprit, culprit + 1});
            if (verbose)
                std::fprintf(stderr, "again alone: %s\n", Describe(work[culprit], status, set).c_str());
            continue;
        }
        failures.push_back(Describe(work[culprit], status, set));
        std::fprintf(stderr, "%s\n", failures.back().c_str());  // as it happens: a long run can be cut short
    }
    munmap(progress, sizeof(Progress) * jobs);
    for (const std::string& output : outputs)
        unlink(output.c_str());
    for (const std::string& stopped : qtArithmetic)
        std::fprintf(stderr, "stopped by Qt's own inline arithmetic: %s\n", stopped.c_str());
    std::sort(failures.begin(), failures.end());
    std::string list;
    for (const std::string& f : failures)
        list += f + "\n";
    EXPECT_TRUE(failures.empty()) << failures.size() << " of " << work.size() << " members failed:\n" << list;
}

INSTANTIATE_TEST_SUITE_P(Share, HostileSweep, testing::Range(0, kShares));

}  // namespace
