// The file information, resource and model index wrappers called as a host calls them, through
// IDispatch, beside the same calls made directly on a twin: results and the objects' state afterwards must
// agree. Then what the wrappers must do beyond a plain call: Qt 4's model index destructor and signed
// internal id, the orderings of indexes, bad object arguments and boxes over null.
#include <QAbstractTableModel>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QPersistentModelIndex>
#include <QResource>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QtEndian>

#include <climits>
#include <string>
#include <new>
#include <tuple>
#include <vector>

#include "frame/wrappersmanager.h"
#include "frame/wrappersmodule.h"
#include "generated/wrappers_core.h"
#include "wrappers/members/differential.h"
#include "wrappers/members/dispatch_call.h"
#include "wrappers/members/member_test_support.h"
#include "wrappers/wrapper_test_support.h"
#include "support/callable.h"
#include "wrappers/wrappers_module.h"

// Some wrapped operations are ones Qt 5 keeps only as deprecated; the twins call them too.
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

namespace test_member_fileindex {

using namespace dispatch_call;
using namespace differential;

using Creator = HRESULT (*)(void*, CStaticWrappersManager*, IDispatch**);

// A call without arguments of the named member.
rk_test::Callable<Answer(IDispatch*)> Member(const char16_t* name)
{
    // Captures only the pointer, so the name must outlive the callable; every caller here passes a
    // string literal or an entry of the static tables.
    return [name](IDispatch* w) { return Call(w, name); };
}

// ---- File information ----

class FileInfoMembers : public ::testing::Test {
protected:
    // Rebuilt before each test: a 12-byte file with a double suffix, a directory, a symbolic link
    // to the file and a dot-named file, so the readers meet a file, a directory, a link and a
    // hidden entry.
    void SetUp() override
    {
        // Creating the temporary directory can fail; the assert stops the setup before files are
        // written to an invalid path.
        ASSERT_TRUE(dir.isValid());
        QFile file(dir.filePath("archive.tar.gz"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("twelve bytes");
        file.close();
        ASSERT_TRUE(QDir(dir.path()).mkdir("sub"));
        // The link points at the archive so readLink, symLinkTarget and isSymLink have a target to
        // report.
        ASSERT_TRUE(QFile::link(dir.filePath("archive.tar.gz"), dir.filePath("link")));
        // Opening for writing creates the file empty; the temporary QFile closes it at the end of
        // the statement.
        QFile(dir.filePath(".hidden")).open(QIODevice::WriteOnly);
    }

    // Removed with its contents when the fixture is destroyed.
    QTemporaryDir dir;
    RecordingManager manager;
};

using TextReader = QString (QFileInfo::*)() const;
using FlagReader = bool (QFileInfo::*)() const;
using TimeReader = QDateTime (QFileInfo::*)() const;

// Pairs each QString-returning member with the QFileInfo reader the twin calls through a pointer
// to member.
const struct {
    const char16_t* member;
    TextReader read;
} kTexts[] = {
    {u"QFileInfo_absoluteFilePath", &QFileInfo::absoluteFilePath},
    {u"QFileInfo_absolutePath", &QFileInfo::absolutePath},
    {u"QFileInfo_baseName", &QFileInfo::baseName},
    {u"QFileInfo_bundleName", &QFileInfo::bundleName},
    {u"QFileInfo_canonicalFilePath", &QFileInfo::canonicalFilePath},
    {u"QFileInfo_canonicalPath", &QFileInfo::canonicalPath},
    {u"QFileInfo_completeBaseName", &QFileInfo::completeBaseName},
    {u"QFileInfo_completeSuffix", &QFileInfo::completeSuffix},
    {u"QFileInfo_fileName", &QFileInfo::fileName},
    {u"QFileInfo_filePath", &QFileInfo::filePath},
    {u"QFileInfo_group", &QFileInfo::group},
    {u"QFileInfo_owner", &QFileInfo::owner},
    {u"QFileInfo_path", &QFileInfo::path},
    {u"QFileInfo_readLink", &QFileInfo::readLink},
    {u"QFileInfo_suffix", &QFileInfo::suffix},
    {u"QFileInfo_symLinkTarget", &QFileInfo::symLinkTarget},
};

// Boolean readers, whose answers are compared as I4.
const struct {
    const char16_t* member;
    FlagReader read;
} kFlags[] = {
    {u"QFileInfo_caching", &QFileInfo::caching},       {u"QFileInfo_exists", &QFileInfo::exists},
    {u"QFileInfo_isAbsolute", &QFileInfo::isAbsolute}, {u"QFileInfo_isBundle", &QFileInfo::isBundle},
    {u"QFileInfo_isDir", &QFileInfo::isDir},           {u"QFileInfo_isExecutable", &QFileInfo::isExecutable},
    {u"QFileInfo_isFile", &QFileInfo::isFile},         {u"QFileInfo_isHidden", &QFileInfo::isHidden},
    {u"QFileInfo_isReadable", &QFileInfo::isReadable}, {u"QFileInfo_isRelative", &QFileInfo::isRelative},
    {u"QFileInfo_isRoot", &QFileInfo::isRoot},         {u"QFileInfo_isSymLink", &QFileInfo::isSymLink},
    {u"QFileInfo_isWritable", &QFileInfo::isWritable},
};

// Time readers, whose answers come back as boxed QDateTime values.
const struct {
    const char16_t* member;
    TimeReader read;
} kTimes[] = {
    {u"QFileInfo_created", &QFileInfo::created},
    {u"QFileInfo_lastModified", &QFileInfo::lastModified},
    {u"QFileInfo_lastRead", &QFileInfo::lastRead},
};

// Compared after every row: the path, whether caching is on, and whether the entry exists.
auto FileInfoState(const QFileInfo& i) { return std::make_tuple(i.filePath(), i.caching(), i.exists()); }

TEST_F(FileInfoMembers, ReadersMatchTheTwin)
{
    // Changes the process's current directory, so that the relative "archive.tar.gz" names the
    // fixture file.
    QDir::setCurrent(dir.path());  // so that a relative name resolves into the fixture
    // Covers a file, a directory, a link, a hidden file, a relative name, a missing file, the root
    // and an empty name.
    const QString paths[] = {dir.filePath("archive.tar.gz"), dir.filePath("sub"), dir.filePath("link"),
                             dir.filePath(".hidden"), "archive.tar.gz", dir.filePath("missing.txt"), "/", ""};
    for (const QString& path : paths) {
        QFileInfo info(path), twin(path);
        auto wrapper = Wrap(Create_wrp_QFileInfo, &info, &manager);
        std::vector<Row> rows;
        for (const auto& c : kTexts)
            rows.push_back({"text", Boxed<QString>(Member(c.member)), [&twin, &c] { return Text((twin.*c.read)()); }});
        for (const auto& c : kFlags)
            rows.push_back({"flag", Member(c.member), [&twin, &c] { return I4((twin.*c.read)()); }});
        for (const auto& c : kTimes)
            rows.push_back({"time", Boxed<QDateTime>(Member(c.member)), [&twin, &c] { return Text((twin.*c.read)()); }});
        // Owner and group ids are unsigned, so they compare as UInt, and the size is 64-bit, so it
        // compares as I8.
        rows.push_back({"ownerId", Member(u"QFileInfo_ownerId"), [&] { return UInt(twin.ownerId()); }});
        rows.push_back({"groupId", Member(u"QFileInfo_groupId"), [&] { return UInt(twin.groupId()); }});
        rows.push_back({"size", Member(u"QFileInfo_size"), [&] { return I8(twin.size()); }});
        // Permission flags come back boxed and are compared as text.
        rows.push_back({"permissions", Boxed<QFile::Permissions>(Member(u"QFileInfo_permissions")),
                        [&] { return Text(twin.permissions()); }});
        // Failures inside Compare are labelled with the path being read.
        SCOPED_TRACE(path.toStdString());
        Compare(wrapper, rows, [&](const char* what) { EXPECT_EQ(FileInfoState(info), FileInfoState(twin)) << what; });
    }
}

TEST_F(FileInfoMembers, ChangesMatchTheTwin)
{
    QDir::setCurrent(dir.path());
    // A relative name makes the two makeAbsolute rows differ: the first turns the path absolute,
    // the repeat finds nothing left to change.
    QFileInfo info("archive.tar.gz"), twin("archive.tar.gz");
    auto wrapper = Wrap(Create_wrp_QFileInfo, &info, &manager);
    QString sub = dir.filePath("sub");
    // The directory path is boxed for setFile later in the sequence.
    FakeBox subName(&sub);
    QFileInfo other(dir.filePath("link"));
    FakeBox otherInfo(&other);
    // Several permissions in one flags value: Qt gives one answer for all of them.
    QFile::Permissions readWrite = QFile::ReadOwner | QFile::WriteOwner, withExe = readWrite | QFile::ExeOwner;
    FakeBox readWriteBox(&readWrite), withExeBox(&withExe);
    // Rows run in order and change state: setCaching(2) turns caching on as any nonzero does,
    // setFile(sub) switches the object to the directory before isDir and refresh read it, and the
    // final assignment takes on the link's information.
    std::vector<Row> rows = {
        {"setCaching(2)", [](IDispatch* w) { return Call(w, u"QFileInfo_setCaching", {I4(2)}); },
         [&] { return twin.setCaching(2), Value(); }},
        {"caching", Member(u"QFileInfo_caching"), [&] { return I4(twin.caching()); }},
        {"setCaching(0)", [](IDispatch* w) { return Call(w, u"QFileInfo_setCaching", {I4(0)}); },
         [&] { return twin.setCaching(0), Value(); }},
        {"permission(rw)", [&](IDispatch* w) { return Call(w, u"QFileInfo_permission", {Dispatch(&readWriteBox)}); },
         [&] { return I4(twin.permission(readWrite)); }},
        {"permission(rwx)", [&](IDispatch* w) { return Call(w, u"QFileInfo_permission", {Dispatch(&withExeBox)}); },
         [&] { return I4(twin.permission(withExe)); }},
        {"makeAbsolute", Member(u"QFileInfo_makeAbsolute"), [&] { return I4(twin.makeAbsolute()); }},
        {"makeAbsolute again", Member(u"QFileInfo_makeAbsolute"), [&] { return I4(twin.makeAbsolute()); }},
        {"operator== link", [&](IDispatch* w) { return Call(w, u"QFileInfo_operator_EQUAL", {Dispatch(&otherInfo)}); },
         [&] { return I4(twin == other); }},
        {"operator!= link",
         [&](IDispatch* w) { return Call(w, u"QFileInfo_operator_NOTEQUAL", {Dispatch(&otherInfo)}); },
         [&] { return I4(twin != other); }},
        {"setFile(sub)", [&](IDispatch* w) { return Call(w, u"QFileInfo_setFile", {Dispatch(&subName)}); },
         [&] { return twin.setFile(sub), Value(); }},
        {"isDir", Member(u"QFileInfo_isDir"), [&] { return I4(twin.isDir()); }},
        {"refresh", Member(u"QFileInfo_refresh"), [&] { return twin.refresh(), Value(); }},
        {"operator=", Boxed<QFileInfo>([&](IDispatch* w) {
             // The assignment returns a boxed QFileInfo, which is why the last manager record is
             // expected to be "QFileInfo".
             return Call(w, u"QFileInfo_operator_ASSIGMENT", {Dispatch(&otherInfo)});
         }),
         [&] { return Text(twin = other); }},
    };
    Compare(wrapper, rows, [&](const char* what) { EXPECT_EQ(FileInfoState(info), FileInfoState(twin)) << what; });
    EXPECT_EQ(manager.calls.back().name, u"QFileInfo");
    // The argument boxes checked here get back every reference taken on them.
    EXPECT_EQ(subName.refs() + otherInfo.refs() + readWriteBox.refs(), 0);
}

TEST_F(FileInfoMembers, ComparisonPairsAgree)
{
    const QString a = dir.filePath("archive.tar.gz");
    QFileInfo left(a);
    // The same path, the same file reached through "sub/..", a different entry, and an empty
    // QFileInfo; the expected answers come from the direct comparison, whatever it decides for
    // each.
    const QFileInfo rights[] = {QFileInfo(a), QFileInfo(dir.filePath("sub/../archive.tar.gz")),
                                QFileInfo(dir.filePath("sub")), QFileInfo()};
    auto wrapper = Wrap(Create_wrp_QFileInfo, &left, &manager);
    for (const QFileInfo& right : rights) {
        QFileInfo copy(right);
        FakeBox box(&copy);
        // Both overloads of == must give this value, and both overloads of != must give its
        // negation.
        const LONG equal = left == right;
        for (const char16_t* member : {u"QFileInfo_operator_EQUAL", u"QFileInfo_operator_EQUAL_2"})
            EXPECT_EQ(Call(wrapper, member, {Dispatch(&box)}).result, I4(equal)) << right.filePath().toStdString();
        for (const char16_t* member : {u"QFileInfo_operator_NOTEQUAL", u"QFileInfo_operator_NOTEQUAL_2"})
            EXPECT_EQ(Call(wrapper, member, {Dispatch(&box)}).result, I4(!equal)) << right.filePath().toStdString();
    }
}

// ---- Resources ----

// A resource tree in the resource compiler's binary format (version 1): the root, one directory, one file
// of uncompressed bytes.
QByteArray ResourceData(const QString& directory, const QString& file, const QByteArray& contents)
{
    // Appends a value in big-endian order: the assignment inside the address-of swaps v in place
    // before its bytes are copied, so be32(out, 1) appends 00 00 00 01.
    auto be32 = [](QByteArray& out, quint32 v) { out.append(reinterpret_cast<const char*>(&(v = qToBigEndian(v))), 4); };
    auto be16 = [](QByteArray& out, quint16 v) { out.append(reinterpret_cast<const char*>(&(v = qToBigEndian(v))), 2); };
    // names collects every name entry; name() returns each entry's offset for the tree nodes to
    // refer to.
    QByteArray names;
    // An entry is a 16-bit length in UTF-16 units, a 32-bit qt_hash of the text, then the units:
    // "dir" takes 2 + 4 + 6 = 12 bytes, so "file.txt" starts at offset 12.
    auto name = [&](const QString& text) {
        quint32 at = quint32(names.size());
        be16(names, quint16(text.size()));
        be32(names, qt_hash(text));
        for (QChar c : text)
            be16(names, c.unicode());
        return at;
    };
    // The directory's name is written first, so it sits at offset 0.
    const quint32 directoryName = name(directory), fileName = name(file);
    // The payload is a 32-bit length followed by the bytes; the file node points at offset 0 in
    // it.
    QByteArray payload;
    be32(payload, quint32(contents.size()));
    payload.append(contents);
    QByteArray tree;
    // Each node is 4 + 2 + 4 + 4 = 14 bytes: name offset, flags, then two 32-bit fields.
    auto node = [&](quint32 nameAt, quint16 flags, quint32 a, quint32 b) {
        be32(tree, nameAt);
        be16(tree, flags);
        be32(tree, a);  // a directory: its child count; a file: its territory and language
        be32(tree, b);  // a directory: its first child; a file: where its bytes are
    };
    // Flag 2 marks a directory node; the file node gets flags 0, which leaves it uncompressed.
    const quint16 isDirectory = 2;
    // Children are referenced by node index: the root has one child starting at node 1, and the
    // directory has one child starting at node 2.
    node(0, isDirectory, 1, 1);
    node(directoryName, isDirectory, 1, 2);
    // The file node carries QLocale::C as its territory and language value, and its bytes start at
    // payload offset 0.
    node(fileName, 0, QLocale::C, 0);
    // The header is the "qres" magic, version 1, then the offsets of the tree, the payload and the
    // names; it is 4 + 4 × 4 = 20 bytes long, so the tree starts at 20 and three 14-byte nodes put
    // the payload at 62.
    QByteArray out("qres");
    be32(out, 1);
    be32(out, 20);
    be32(out, quint32(20 + tree.size()));
    be32(out, quint32(20 + tree.size() + payload.size()));
    return out + tree + payload + names;
}

class ResourceMembers : public ::testing::Test {
protected:
    // Built per test: the 14-byte contents give an 18-byte payload, so the names start at 62 + 18
    // = 80. Each test unregisters the buffer before the fixture frees it.
    QByteArray data = ResourceData("dir", "file.txt", "resource bytes");
    // The same buffer pointer serves for registering and unregistering the resource and for the
    // by-reference byte argument.
    const uchar* bytes() const { return reinterpret_cast<const uchar*>(data.constData()); }
    RecordingManager manager;
};

TEST_F(ResourceMembers, ReadersAndSettersMatchTheTwin)
{
    // Mounts the tree under "/fixture", so the file appears as ":/fixture/dir/file.txt".
    ASSERT_TRUE(QResource::registerResource(bytes(), "/fixture"));
    QResource resource(":/fixture/dir/file.txt"), twin(":/fixture/dir/file.txt");
    ASSERT_TRUE(twin.isValid());
    auto wrapper = Wrap(Create_wrp_QResource, &resource, &manager);
    // After setFileName the readers also run on a directory and on a name that resolves to
    // nothing.
    QString other = ":/fixture/dir", missing = ":/fixture/none";
    FakeBox otherName(&other), missingName(&missing);
    // A locale other than the one the resource carries, so setLocale has something to change.
    QLocale german(QLocale::German);
    FakeBox locale(&german);
    // Builds the reader rows with the given phase as their label; each twin call runs when its row
    // runs, so it sees the twin's state at that point.
    auto readers = [&](const char* after) {
        return std::vector<Row>{
            {after, Boxed<QString>(Member(u"QResource_absoluteFilePath")), [&] { return Text(twin.absoluteFilePath()); }},
            {after, Boxed<QString>(Member(u"QResource_fileName")), [&] { return Text(twin.fileName()); }},
            {after, Member(u"QResource_isCompressed"), [&] { return I4(twin.isCompressed()); }},
            {after, Member(u"QResource_isValid"), [&] { return I4(twin.isValid()); }},
            {after, Member(u"QResource_size"), [&] { return I8(twin.size()); }},
            {after, Address(Member(u"QResource_data")), [&] { return Raw(twin.data()); }},
            {after, Boxed<QLocale>(Member(u"QResource_locale")), [&] { return Text(twin.locale()); }},
        };
    };
    // Only the absolute paths are compared after each row.
    auto same = [&](const char* what) { EXPECT_EQ(resource.absoluteFilePath(), twin.absoluteFilePath()) << what; };
    Compare(wrapper, readers("file"), same);
    // The locale reader, the last row, boxes a QLocale.
    EXPECT_EQ(manager.calls.back().name, u"QLocale");
    // data() and size() read back exactly the 14 payload bytes.
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(resource.data()), int(resource.size())), "resource bytes");

    Compare(wrapper, {{"setLocale", [&](IDispatch* w) { return Call(w, u"QResource_setLocale", {Dispatch(&locale)}); },
                   [&] { return twin.setLocale(german), Value(); }}}, same);
    Compare(wrapper, readers("after setLocale"), same);
    // Each setFileName is followed by the full set of readers.
    for (FakeBox* name : {&otherName, &missingName}) {
        Compare(wrapper, {{"setFileName", [&](IDispatch* w) { return Call(w, u"QResource_setFileName", {Dispatch(name)}); },
                       [&] { return twin.setFileName(*static_cast<QString*>(name->instance())), Value(); }}}, same);
        Compare(wrapper, readers("after setFileName"), same);
    }
    // Unregisters with the same pointer and root used to register it.
    EXPECT_TRUE(QResource::unregisterResource(bytes(), "/fixture"));
}

// Registration acts on Qt's process-wide resource list: the static members answer on a box over null, and
// what one box registers, any other sees.
TEST_F(ResourceMembers, StaticMembersActOnTheProcessWideRegistry)
{
    // A box over a null instance, usable only for the static members.
    auto none = Wrap(Create_wrp_QResource, nullptr, &manager);
    // file starts empty and is filled in once the temporary directory exists; the box holds a
    // pointer, so the call sees the later value.
    QString root = "/viahost", file;
    FakeBox rootName(&root), fileName(&file);
    QTemporaryDir dir;
    file = dir.filePath("fixture.rcc");
    QFile rcc(file);
    ASSERT_TRUE(rcc.open(QIODevice::WriteOnly));
    rcc.write(data);
    rcc.close();
    auto valid = [](const char* path) { return QResource(path).isValid(); };
    // The in-memory tree is passed by reference as unsigned bytes.
    Value rccData = ByRef(VT_UI1, const_cast<uchar*>(bytes()));

    // After registering, the file is visible to a QResource created directly, not through the box.
    EXPECT_EQ(Call(none, u"QResource_registerResource_2", {rccData, Dispatch(&rootName)}).result, I4(1));
    EXPECT_TRUE(valid(":/viahost/dir/file.txt"));
    EXPECT_EQ(Call(none, u"QResource_unregisterResource_2", {rccData, Dispatch(&rootName)}).result, I4(1));
    EXPECT_FALSE(valid(":/viahost/dir/file.txt"));
    // A second unregister finds nothing registered and answers 0.
    EXPECT_EQ(Call(none, u"QResource_unregisterResource_2", {rccData, Dispatch(&rootName)}).result, I4(0));

    // The file-based overload reads the .rcc written above, which holds the same bytes.
    EXPECT_EQ(Call(none, u"QResource_registerResource", {Dispatch(&fileName), Dispatch(&rootName)}).result, I4(1));
    EXPECT_TRUE(valid(":/viahost/dir/file.txt"));
    EXPECT_EQ(Call(none, u"QResource_unregisterResource", {Dispatch(&fileName), Dispatch(&rootName)}).result, I4(1));
    EXPECT_FALSE(valid(":/viahost/dir/file.txt"));
    QString nowhere = dir.filePath("none.rcc");
    FakeBox nowhereName(&nowhere);
    // A path that names no file is refused with 0.
    EXPECT_EQ(Call(none, u"QResource_registerResource", {Dispatch(&nowhereName), Dispatch(&rootName)}).result, I4(0));

    // The search path is added to process-wide state, and nothing in this test removes it
    // afterwards.
    QString searchPath = "/wrapped-search-path";
    FakeBox searchName(&searchPath);
    EXPECT_EQ(Call(none, u"QResource_addSearchPath", {Dispatch(&searchName)}).member, S_OK);
    QResource somewhere;
    auto other = Wrap(Create_wrp_QResource, &somewhere, &manager);
    // A second box over an unrelated QResource reads the list, boxed as a QStringList, and agrees
    // with the static call.
    Compare(other, {{"searchPaths", Boxed<QStringList>(Member(u"QResource_searchPaths")),
                 [] { return Text(QResource::searchPaths()); }}});
    EXPECT_EQ(manager.calls.back().name, u"QStringList");
    EXPECT_TRUE(QResource::searchPaths().contains(searchPath));

    // The members that read the resource refuse the box over null.
    for (const char16_t* member : {u"QResource_isValid", u"QResource_size", u"QResource_data",
                                   u"QResource_fileName", u"QResource_DTOR_QResource"})
        EXPECT_EQ(Call(none, member).member, E_POINTER) << Utf8(member);
}

// Without a notificator the manager's static factory knows no "QLocale": no object, nothing kept.
TEST(ResourceExposers, LocaleHasNoStaticWrapper)
{
    ATL::CComObject<CrkQtStaticWrappersManager>* created = nullptr;
    ASSERT_EQ(ATL::CComObject<CrkQtStaticWrappersManager>::CreateInstance(&created), S_OK);
    ATL::CComPtr<IWrappersManager> manager(created);
    // Whether this path is valid depends on what the process has registered; isValid below is
    // compared with the direct call, so either outcome passes.
    QResource resource(":/qpdf/sRGB2014.icc");
    ATL::CComPtr<IDispatch> box;
    ASSERT_EQ(manager->CreateStaticWrapper(u"QResource", &resource, &box), S_OK);
    // The member fails with the manager's E_NOINTERFACE and leaves the result empty.
    Answer answer = Call(box, u"QResource_locale");
    EXPECT_EQ(answer.member, E_NOINTERFACE);
    EXPECT_EQ(answer.result.v.vt, VT_EMPTY);
    // After the failed member, the same box still answers others.
    EXPECT_EQ(Call(box, u"QResource_isValid").result, I4(resource.isValid()));
}

// ---- Model indexes ----

// A table model whose indexes carry any internal pointer, to build indexes field by field.
class FieldModel : public QAbstractTableModel {
public:
    // A fixed 4 by 6 table for any parent.
    int rowCount(const QModelIndex& = {}) const override { return 4; }
    int columnCount(const QModelIndex& = {}) const override { return 6; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        // Display data is row × 10 + column, so index (1,5) shows 15; every other role gives an
        // empty QVariant.
        return role == Qt::DisplayRole ? QVariant(index.row() * 10 + index.column()) : QVariant();
    }
    // Makes the protected createIndex callable from tests, so any row, column or id can be set,
    // including a negative row.
    QModelIndex make(int row, int column, quintptr id) const { return createIndex(row, column, id); }
};

class ModelIndexMembers : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Three rows of two "row,column" items; row 1 then gets one child row of two items.
        for (int row = 0; row < 3; ++row) {
            QList<QStandardItem*> items;
            for (int column = 0; column < 2; ++column)
                items << new QStandardItem(QString("%1,%2").arg(row).arg(column));
            tree.appendRow(items);
        }
        tree.item(1)->appendRow({new QStandardItem("child"), new QStandardItem("child 2")});
        // The first child keeps only ItemIsEnabled, so its flags differ from those of the default
        // items.
        tree.item(1)->child(0)->setFlags(Qt::ItemIsEnabled);
    }

    // The readers of both index classes, against the twin's own functions.
    template <class I>
    std::vector<Row> Readers(const char16_t* prefix, I& twin)
    {
        // Returns a callable for prefix plus member with up to two fixed arguments; the name and
        // arguments are captured by value, so the callable outlives this function.
        auto call = [prefix](const char* member, std::vector<Value> args) -> rk_test::Callable<Answer(IDispatch*)> {
            std::u16string name = std::u16string(prefix) + QString(member).toStdU16String();
            return [name, args](IDispatch* w) {
                // Zero or one argument is passed as given; anything longer passes only the first
                // two.
                switch (args.size()) {
                case 0: return Call(w, name.c_str());
                case 1: return Call(w, name.c_str(), {args[0]});
                default: return Call(w, name.c_str(), {args[0], args[1]});
                }
            };
        };
        // Rows capture twin by reference, so the twin must outlive the Compare that runs them. The
        // internalId row expects the pointer reinterpreted as a signed qintptr, so a set top bit
        // gives a negative id.
        return {
            {"row", call("row", {}), [&] { return Int(twin.row()); }},
            {"column", call("column", {}), [&] { return Int(twin.column()); }},
            {"isValid", call("isValid", {}), [&] { return I4(twin.isValid()); }},
            {"internalPointer", Address(call("internalPointer", {})), [&] { return Raw(twin.internalPointer()); }},
            {"internalId", call("internalId", {}),
             [&] { return I8(qint64(reinterpret_cast<qintptr>(twin.internalPointer()))); }},
            {"data", Boxed<QVariant>(call("data", {Int(Qt::DisplayRole)})),
             [&] { return Text(twin.data(Qt::DisplayRole)); }},
            {"data(tooltip)", Boxed<QVariant>(call("data", {Int(Qt::ToolTipRole)})),
             [&] { return Text(twin.data(Qt::ToolTipRole)); }},
            {"flags", Boxed<Qt::ItemFlags>(call("flags", {})), [&] { return Text(twin.flags()); }},
            {"parent", Boxed<QModelIndex>(call("parent", {})), [&] { return Text(twin.parent()); }},
            {"child", Boxed<QModelIndex>(call("child", {Int(0), Int(1)})), [&] { return Text(twin.child(0, 1)); }},
            {"child out of range", Boxed<QModelIndex>(call("child", {Int(-1), Int(9)})),
             [&] { return Text(twin.child(-1, 9)); }},
            {"sibling", Boxed<QModelIndex>(call("sibling", {Int(2), Int(1)})),
             [&] { return Text(twin.sibling(2, 1)); }},
        };
    }

    // Filled in SetUp before each test.
    QStandardItemModel tree;
    RecordingManager manager;
};

TEST_F(ModelIndexMembers, IndexReadersMatchTheTwin)
{
    // A top-level cell, a second-column cell, the child under row 1, and an invalid index.
    const QModelIndex indexes[] = {tree.index(0, 0), tree.index(1, 1), tree.index(0, 0, tree.index(1, 0)),
                                   QModelIndex()};
    for (const QModelIndex& at : indexes) {
        // Separate copies: the wrapper works on index, the twin on its own.
        QModelIndex index(at), twin(at);
        auto wrapper = Wrap(Create_wrp_QModelIndex, &index, &manager);
        SCOPED_TRACE(QString("%1,%2").arg(at.row()).arg(at.column()).toStdString());
        Compare(wrapper, Readers(u"QModelIndex_", twin), [&](const char* what) { EXPECT_EQ(index, twin) << what; });
    }
}

TEST_F(ModelIndexMembers, PersistentIndexFollowsTheModelLikeItsTwin)
{
    // Both persistent indexes point at the child under row 1.
    QPersistentModelIndex index(tree.index(0, 0, tree.index(1, 0))), twin(index);
    auto wrapper = Wrap(Create_wrp_QPersistentModelIndex, &index, &manager);
    auto same = [&](const char* what) { EXPECT_EQ(QModelIndex(index), QModelIndex(twin)) << what; };
    Compare(wrapper, Readers(u"QPersistentModelIndex_", twin), same);
    // The check below sees row 1 because the inserted row comes before the child.
    tree.item(1)->insertRow(0, new QStandardItem("before"));  // both persistent indexes move down a row
    Compare(wrapper, Readers(u"QPersistentModelIndex_", twin), same);
    EXPECT_EQ(index.row(), 1);

    QModelIndex plain = tree.index(2, 1);
    QPersistentModelIndex persistent(tree.index(0, 1));
    FakeBox plainBox(&plain), persistentBox(&persistent);
    // Builds a call with one boxed argument; member and box are captured by value.
    auto with = [](const char16_t* member, FakeBox* box) {
        return [member, box](IDispatch* w) { return Call(w, member, {Dispatch(box)}); };
    };
    // The last two rows assign to both the twin and the wrapped index, first from the persistent
    // (0,1), then from the plain (2,1).
    Compare(wrapper,
        {
            {"== index", with(u"QPersistentModelIndex_operator_EQUAL_2", &plainBox), [&] { return I4(twin == plain); }},
            {"!= index", with(u"QPersistentModelIndex_operator_NOTEQUAL", &plainBox), [&] { return I4(twin != plain); }},
            {"== persistent", with(u"QPersistentModelIndex_operator_EQUAL", &persistentBox),
             [&] { return I4(twin == persistent); }},
            {"!= persistent", with(u"QPersistentModelIndex_operator_NOTEQUAL_2", &persistentBox),
             [&] { return I4(twin != persistent); }},
            {"< persistent", with(u"QPersistentModelIndex_operator_LESS", &persistentBox),
             [&] { return I4(twin < persistent); }},
            {"as index", Boxed<QModelIndex>(Member(u"QPersistentModelIndex_operator_QModelIndex_const__AND")),
             [&] { return Text(static_cast<const QModelIndex&>(twin)); }},
            {"= persistent", Boxed<QPersistentModelIndex>(with(u"QPersistentModelIndex_operator_ASSIGMENT", &persistentBox)),
             [&] { return Text(twin = persistent); }},
            {"= index", Boxed<QPersistentModelIndex>(with(u"QPersistentModelIndex_operator_ASSIGMENT_2", &plainBox)),
             [&] { return Text(twin = plain); }},
        },
        same);
    // The assignment's box is a second persistent index: equal to the wrapped one, and it follows the model.
    QPersistentModelIndex* copy = manager.last<QPersistentModelIndex>();
    // The last box requested came from the final assignment.
    EXPECT_EQ(manager.calls.back().name, u"QPersistentModelIndex");
    FakeBox copyBox(copy);
    EXPECT_EQ(Call(wrapper, u"QPersistentModelIndex_operator_EQUAL", {Dispatch(&copyBox)}).result, I4(1));
    // A new top-level row at 0 moves (2,1) to (3,1), and both the boxed copy and the wrapped index
    // follow it.
    tree.insertRow(0);
    EXPECT_EQ(copy->row(), 3);
    EXPECT_EQ(index.row(), 3);
    // All three argument boxes get back every reference taken on them.
    EXPECT_EQ(plainBox.refs() + persistentBox.refs() + copyBox.refs(), 0);
}

// Equality and order compare the four fields: row, column, internal pointer, then model pointer.
TEST_F(ModelIndexMembers, ComparisonsFollowTheFields)
{
    // Two models, so two indexes can differ only in their model pointer.
    FieldModel first, second;
    // The top bit of a pointer-sized word: 1 shifted left by 63 on 64-bit, by 31 on 32-bit.
    const quintptr high = quintptr(1) << (sizeof(void*) * 8 - 1);
    // Many pairs differ in one field only: (1,5,0) and (1,5,8) in the id, and (1,5,8) from the
    // first and from the second model in the model.
    const QModelIndex indexes[] = {first.make(1, 5, 0),    first.make(2, 0, 0),   first.make(1, 5, 8),
                                   first.make(1, 5, high), second.make(1, 5, 8),  first.make(1, 4, 100),
                                   first.make(-1, 0, 0),   QModelIndex()};
    for (const QModelIndex& a : indexes) {
        QModelIndex left(a);
        auto wrapper = Wrap(Create_wrp_QModelIndex, &left, &manager);
        for (const QModelIndex& b : indexes) {
            QModelIndex right(b);
            FakeBox box(&right);
            // std::less gives a total order even on pointers to unrelated objects, which the
            // built-in < does not promise.
            const bool firstModel = std::less<const void*>()(a.model(), b.model());
            // Fields are compared in order until one differs: (1,5,0) against (1,5,8) is decided
            // by the ids, 0 < 8, and (1,5,8) in the first against the second model falls through
            // to the model order.
            const bool expectedLess = a.row() != b.row() ? a.row() < b.row()
                                      : a.column() != b.column() ? a.column() < b.column()
                                      : a.internalId() != b.internalId() ? a.internalId() < b.internalId()
                                                                          : firstModel;
            const bool expectedEqual = a.row() == b.row() && a.column() == b.column() &&
                                       a.internalId() == b.internalId() && a.model() == b.model();
            EXPECT_EQ(Call(wrapper, u"QModelIndex_operator_LESS", {Dispatch(&box)}).result, I4(expectedLess));
            EXPECT_EQ(Call(wrapper, u"QModelIndex_operator_EQUAL", {Dispatch(&box)}).result, I4(expectedEqual));
            EXPECT_EQ(Call(wrapper, u"QModelIndex_operator_NOTEQUAL", {Dispatch(&box)}).result, I4(!expectedEqual));
        }
    }
    // An internal pointer with its top bit set is a negative id, on either word size.
    QModelIndex top = first.make(0, 0, high);
    // The top bit read as signed: on 64-bit the id is LLONG_MIN, and on 32-bit the 32-bit value
    // widens with its sign to INT_MIN.
    EXPECT_EQ(Call(Wrap(Create_wrp_QModelIndex, &top, &manager), u"QModelIndex_internalId").result,
              I8(sizeof(void*) == 8 ? LLONG_MIN : LONGLONG(INT_MIN)));
    // A negative row or column makes the index invalid even though it has a model.
    QModelIndex invalidRow = first.make(-1, 2, 8), invalidColumn = first.make(2, -1, 8);
    for (QModelIndex* index : {&invalidRow, &invalidColumn})
        EXPECT_EQ(Call(Wrap(Create_wrp_QModelIndex, index, &manager), u"QModelIndex_isValid").result, I4(0));
}

// The index destructor clears the internal pointer and the model and keeps row and column; the persistent
// index's releases its hold on the model's persistent data.
TEST_F(ModelIndexMembers, DestructorsRunInPlace)
{
    FieldModel model;
    // Arbitrary row, column and id, so it is clear which fields the destructor keeps and which it
    // clears.
    QModelIndex index = model.make(2, 3, 0x40);
    auto wrapper = Wrap(Create_wrp_QModelIndex, &index, &manager);
    // The reads that follow go through the same box, on the index whose destructor has just run.
    EXPECT_EQ(Call(wrapper, u"QModelIndex_DTOR_QModelIndex").member, S_OK);
    EXPECT_EQ(Call(wrapper, u"QModelIndex_isValid").result, I4(0));
    EXPECT_EQ(Address(Member(u"QModelIndex_internalPointer"))(wrapper).result, Raw(nullptr));
    EXPECT_EQ(Call(wrapper, u"QModelIndex_row").result, Int(2));
    EXPECT_EQ(Call(wrapper, u"QModelIndex_column").result, Int(3));
    EXPECT_EQ(index.model(), nullptr);

    // Raw storage so the wrapper's call is the only destructor this index gets.
    alignas(QPersistentModelIndex) unsigned char memory[sizeof(QPersistentModelIndex)];
    auto* persistent = ::new (memory) QPersistentModelIndex(tree.index(1, 0));
    // A second handle on the same cell, whose position the model must keep updating.
    QPersistentModelIndex other(tree.index(1, 0));
    EXPECT_EQ(Call(Wrap(Create_wrp_QPersistentModelIndex, persistent, &manager),
                   u"QPersistentModelIndex_DTOR_QPersistentModelIndex").member, S_OK);
    // Removing row 0 moves the cell from row 1 to row 0, and the remaining handle follows it.
    tree.removeRow(0);  // the model still keeps the other handle up to date
    EXPECT_EQ(other.row(), 0);
}

TEST_F(ModelIndexMembers, BadInputGivesAResultAndChangesNothing)
{
    QModelIndex index = tree.index(1, 1);
    auto wrapper = Wrap(Create_wrp_QModelIndex, &index, &manager);
    // bad is built over the wrapped index itself.
    BadObjectArguments bad(&index);
    // Every bad argument is tried on each of the three comparison members.
    for (const auto& c : bad.cases())
        for (const char16_t* member : {u"QModelIndex_operator_EQUAL", u"QModelIndex_operator_LESS",
                                       u"QModelIndex_operator_NOTEQUAL"}) {
            Answer answer = Call(wrapper, member, {Dispatch(c.argument)});
            EXPECT_EQ(answer.member, c.expected) << c.what << " " << Utf8(member);
            EXPECT_EQ(answer.result.v.vt, VT_EMPTY);
        }
    QPersistentModelIndex persistent(index);
    auto persistents = Wrap(Create_wrp_QPersistentModelIndex, &persistent, &manager);
    // A null IDispatch as the source of the assignment from a QModelIndex.
    EXPECT_EQ(Call(persistents, u"QPersistentModelIndex_operator_ASSIGMENT_2", {Dispatch(nullptr)}).member,
              E_INVALIDARG);
    // The refused assignment leaves the persistent index where it was.
    EXPECT_EQ(persistent, index);
    EXPECT_EQ(bad.refs(), 0);
    EXPECT_TRUE(manager.calls.empty());

    // Boxes over null: every member reads its index.
    struct {
        Creator create;
        const char16_t* member;
    } reads[] = {
        {Create_wrp_QModelIndex, u"QModelIndex_row"},
        {Create_wrp_QModelIndex, u"QModelIndex_internalId"},
        {Create_wrp_QModelIndex, u"QModelIndex_DTOR_QModelIndex"},
        {Create_wrp_QModelIndex, u"QModelIndex_parent"},
        {Create_wrp_QPersistentModelIndex, u"QPersistentModelIndex_internalId"},
        {Create_wrp_QPersistentModelIndex, u"QPersistentModelIndex_operator_QModelIndex_const__AND"},
        {Create_wrp_QFileInfo, u"QFileInfo_isAbsolute"},
        {Create_wrp_QFileInfo, u"QFileInfo_DTOR_QFileInfo"},
    };
    // Each listed member, destructors included, needs its instance, and none of them boxes a
    // result.
    for (const auto& c : reads)
        EXPECT_EQ(Call(Wrap(c.create, nullptr, &manager), c.member).member, E_POINTER) << Utf8(c.member);
    EXPECT_TRUE(manager.calls.empty());
}

TEST_F(FileInfoMembers, DestructorRunsInPlace)
{
    alignas(QFileInfo) unsigned char memory[sizeof(QFileInfo)];
    auto* info = ::new (memory) QFileInfo(dir.filePath("archive.tar.gz"));
    info->size();  // fills the cache that the destructor must free
    EXPECT_EQ(Call(Wrap(Create_wrp_QFileInfo, info, &manager), u"QFileInfo_DTOR_QFileInfo").member, S_OK);

    alignas(QResource) unsigned char resourceMemory[sizeof(QResource)];
    // The destructor has to succeed whether or not this path resolves to a registered resource.
    auto* resource = ::new (resourceMemory) QResource(":/qpdf/sRGB2014.icc");
    EXPECT_EQ(Call(Wrap(Create_wrp_QResource, resource, &manager), u"QResource_DTOR_QResource").member, S_OK);
}

}  // namespace
