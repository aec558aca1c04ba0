// The directory model and the file icon provider called as a host calls them, through IDispatch, on a
// temporary folder, beside the same calls made directly on a twin model of the same folder: the answers
// must agree. Then the members that change the file system, a path that does not exist, and the icon
// provider that a model cannot be left without.
#include <QDirModel>
#include <QFile>
#include <QFileIconProvider>
#include <QTemporaryDir>

#include <functional>
#include <vector>

#include "generated/wrappers_itemviews.h"
#include "support/qt_test_app.h"
#include "wrappers/members/differential.h"
#include "wrappers/members/dispatch_call.h"
#include "wrappers/members/member_test_support.h"
#include "wrappers/wrapper_test_support.h"

// Some wrapped operations are ones Qt 5 keeps only as deprecated; the twins call them too.
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

namespace test_member_dirmodel {

using namespace dispatch_call;
using namespace differential;

// A folder with two files, a hidden file and a subfolder holding one file.
class DirModelMembers : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        for (const char* name : {"notes.txt", "image.png", ".hidden", "sub/inner.txt"}) {
            QDir().mkpath(QFileInfo(TopPath(name)).path());
            QFile file(TopPath(name));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(name);
        }
    }

    // A QModelIndex's place and file name, which the twin's index of the same file shares.
    static Value Place(const QDirModel& model, const QModelIndex& index)
    {
        return Text(QString("%1,%2:%3").arg(index.row()).arg(index.column()).arg(model.filePath(index)));
    }

    // The folder under test lies one level below the temporary folder, so that its row in its parent does
    // not change while other programs add to the system's temporary folder.
    QString Top() const { return dir.filePath("top"); }
    QString TopPath(const QString& name) const { return dir.filePath("top/" + name); }

    QTemporaryDir dir;
    RecordingManager manager;
};

TEST_F(DirModelMembers, ReadersMatchTheTwin)
{
    QDirModel model, twin;
    auto wrapper = Wrap(Create_wrp_QDirModel, &model, &manager);
    QString path = Top(), file = TopPath("notes.txt"), missing = TopPath("missing.txt");
    QModelIndex folder = model.index(path), notes = model.index(file), root;
    FakeBox pathBox(&path), fileBox(&file), missingBox(&missing), folderBox(&folder), notesBox(&notes), rootBox(&root);
    auto index = [&](const char16_t* name, std::vector<Value> args) {
        return [=, &model](IDispatch* w) {
            Answer a = Call(w, name, args);
            if (auto* i = Unbox<QModelIndex>(a.result))
                a.result = Place(model, *i);
            return a;
        };
    };
    auto t = [&](const QModelIndex& i) { return twin.index(model.filePath(i)); };  // the twin's index of the same file
    std::vector<Row> rows = {
        {"index_2 of the folder", index(u"QDirModel_index_2", {Dispatch(&pathBox), Int(0)}),
         [&] { return Place(twin, twin.index(path, 0)); }},
        {"index_2 of a file, column 1", index(u"QDirModel_index_2", {Dispatch(&fileBox), Int(1)}),
         [&] { return Place(twin, twin.index(file, 1)); }},
        // A path that does not exist gives an invalid index, boxed like any other.
        {"index_2 of no file", index(u"QDirModel_index_2", {Dispatch(&missingBox), Int(0)}),
         [&] { return Place(twin, QModelIndex()); }},
        {"rowCount", Named(u"QDirModel_rowCount", {Dispatch(&folderBox)}), [&] { return Int(twin.rowCount(twin.index(path))); }},
        {"columnCount", Named(u"QDirModel_columnCount", {Dispatch(&folderBox)}),
         [&] { return Int(twin.columnCount(twin.index(path))); }},
        {"hasChildren", Named(u"QDirModel_hasChildren", {Dispatch(&folderBox)}),
         [&] { return I4(twin.hasChildren(twin.index(path))); }},
        {"index", index(u"QDirModel_index", {Int(0), Int(0), Dispatch(&folderBox)}),
         [&] { return Place(twin, twin.index(0, 0, twin.index(path))); }},
        {"parent", index(u"QDirModel_parent", {Dispatch(&notesBox)}), [&] { return Place(twin, twin.parent(t(notes))); }},
        {"fileName", Boxed<QString>(Named(u"QDirModel_fileName", {Dispatch(&notesBox)})),
         [&] { return Text(twin.fileName(t(notes))); }},
        {"filePath", Boxed<QString>(Named(u"QDirModel_filePath", {Dispatch(&notesBox)})),
         [&] { return Text(twin.filePath(t(notes))); }},
        {"fileInfo", Boxed<QFileInfo>(Named(u"QDirModel_fileInfo", {Dispatch(&notesBox)})),
         [&] { return Text(twin.fileInfo(t(notes))); }},
        {"isDir", Named(u"QDirModel_isDir", {Dispatch(&folderBox)}), [&] { return I4(twin.isDir(twin.index(path))); }},
        {"isDir of a file", Named(u"QDirModel_isDir", {Dispatch(&notesBox)}), [&] { return I4(twin.isDir(t(notes))); }},
        {"data", Boxed<QVariant>(Named(u"QDirModel_data", {Dispatch(&notesBox), Int(Qt::DisplayRole)})),
         [&] { return Text(twin.data(t(notes), Qt::DisplayRole)); }},
        {"flags", Boxed<Qt::ItemFlags>(Named(u"QDirModel_flags", {Dispatch(&notesBox)})), [&] { return Text(twin.flags(t(notes))); }},
        {"headerData", Boxed<QVariant>(Named(u"QDirModel_headerData", {Int(1), I4(Qt::Horizontal), Int(Qt::DisplayRole)})),
         [&] { return Text(twin.headerData(1, Qt::Horizontal, Qt::DisplayRole)); }},
        {"mimeTypes", Boxed<QStringList>(Named(u"QDirModel_mimeTypes")), [&] { return Text(twin.mimeTypes()); }},
        {"supportedDropActions", Boxed<Qt::DropActions>(Named(u"QDirModel_supportedDropActions")),
         [&] { return Text(twin.supportedDropActions()); }},
        {"iconProvider", Pointee(Named(u"QDirModel_iconProvider")), [&] { return Raw(model.iconProvider()); }},
        // An icon's text names its cache key, which differs between the two models: whether it is null shows.
        {"fileIcon", [&](IDispatch* w) {
             Answer a = Call(w, u"QDirModel_fileIcon", {Dispatch(&notesBox)});
             if (auto* icon = Unbox<QIcon>(a.result))
                 a.result = Text(icon->isNull());
             return a;
         }, [&] { return Text(twin.fileIcon(t(notes)).isNull()); }},
        {"refresh", Named(u"QDirModel_refresh", {Dispatch(&folderBox)}), [&] { return twin.refresh(twin.index(path)), Value(); }},
    };
    Compare(wrapper, rows);
}

TEST_F(DirModelMembers, SettingsMatchTheTwin)
{
    QDirModel model, twin;
    auto wrapper = Wrap(Create_wrp_QDirModel, &model, &manager);
    QStringList filters{"*.txt"};
    QDir::Filters filter(QDir::Files | QDir::Hidden);
    QDir::SortFlags sorting(QDir::Size | QDir::Reversed);
    QModelIndex root;
    FakeBox filtersBox(&filters), filterBox(&filter), sortingBox(&sorting), rootBox(&root);
    QString path = Top();
    using M = QDirModel;
    auto names = [&](M& m) {  // the folder's entries as the model shows them
        QModelIndex folder = m.index(path);
        QStringList out;
        for (int row = 0; row < m.rowCount(folder); ++row)
            out << m.fileName(m.index(row, 0, folder));
        return Text(out);
    };
    std::vector<Setting<M>> settings = {
        {"nameFilters", Named(u"QDirModel_setNameFilters", {Dispatch(&filtersBox)}), [&](M& m) { m.setNameFilters(filters); },
         Boxed<QStringList>(Named(u"QDirModel_nameFilters")), [](M& m) { return Text(m.nameFilters()); }},
        {"filter", Named(u"QDirModel_setFilter", {Dispatch(&filterBox)}), [&](M& m) { m.setFilter(filter); },
         Boxed<QDir::Filters>(Named(u"QDirModel_filter")), [](M& m) { return Text(m.filter()); }},
        {"entries after the filters", Named(u"QDirModel_refresh", {Dispatch(&rootBox)}), [](M& m) { m.refresh(); },
         [&](IDispatch*) { return Answer{S_OK, S_OK, names(model)}; }, names},
        {"sorting", Named(u"QDirModel_setSorting", {Dispatch(&sortingBox)}), [&](M& m) { m.setSorting(sorting); },
         Boxed<QDir::SortFlags>(Named(u"QDirModel_sorting")), [](M& m) { return Text(m.sorting()); }},
        {"sort", Named(u"QDirModel_sort", {Int(0), I4(Qt::DescendingOrder)}), [](M& m) { m.sort(0, Qt::DescendingOrder); },
         [&](IDispatch*) { return Answer{S_OK, S_OK, names(model)}; }, names},
        {"resolveSymlinks", Named(u"QDirModel_setResolveSymlinks", {I4(0)}), [](M& m) { m.setResolveSymlinks(false); },
         Named(u"QDirModel_resolveSymlinks"), [](M& m) { return I4(m.resolveSymlinks()); }},
        {"lazyChildCount", Named(u"QDirModel_setLazyChildCount", {I4(2)}), [](M& m) { m.setLazyChildCount(true); },
         Named(u"QDirModel_lazyChildCount"), [](M& m) { return I4(m.lazyChildCount()); }},
        {"readOnly", Named(u"QDirModel_setReadOnly", {I4(0)}), [](M& m) { m.setReadOnly(false); },
         Named(u"QDirModel_isReadOnly"), [](M& m) { return I4(m.isReadOnly()); }},
    };
    CompareSettings<M>(wrapper, model, twin, settings);
}

// The members that change the file system: refused by a read-only model, done by a writable one.
TEST_F(DirModelMembers, FileSystemChanges)
{
    QDirModel model;
    auto wrapper = Wrap(Create_wrp_QDirModel, &model, &manager);
    QModelIndex folder = model.index(Top());
    QString name("made");
    FakeBox folderBox(&folder), nameBox(&name);
    EXPECT_EQ(Call(wrapper, u"QDirModel_isReadOnly").result, I4(1));
    Answer refused = Call(wrapper, u"QDirModel_mkdir", {Dispatch(&folderBox), Dispatch(&nameBox)});
    ASSERT_EQ(refused.member, S_OK);
    EXPECT_FALSE(Unbox<QModelIndex>(refused.result)->isValid());
    EXPECT_FALSE(QDir(TopPath("made")).exists());

    EXPECT_EQ(Call(wrapper, u"QDirModel_setReadOnly", {I4(0)}).member, S_OK);
    Answer made = Call(wrapper, u"QDirModel_mkdir", {Dispatch(&folderBox), Dispatch(&nameBox)});
    ASSERT_EQ(made.member, S_OK);
    QModelIndex created = *Unbox<QModelIndex>(made.result);
    EXPECT_EQ(model.filePath(created), TopPath("made"));
    EXPECT_TRUE(QDir(TopPath("made")).exists());
    FakeBox createdBox(&created);
    EXPECT_EQ(Call(wrapper, u"QDirModel_rmdir", {Dispatch(&createdBox)}).result, I4(1));
    EXPECT_FALSE(QDir(TopPath("made")).exists());

    QModelIndex notes = model.index(TopPath("notes.txt"));
    FakeBox notesBox(&notes);
    EXPECT_EQ(Call(wrapper, u"QDirModel_rmdir", {Dispatch(&notesBox)}).result, I4(0));  // a file is no folder
    EXPECT_EQ(Call(wrapper, u"QDirModel_remove", {Dispatch(&notesBox)}).result, I4(1));
    EXPECT_FALSE(QFile::exists(TopPath("notes.txt")));

    // Renaming through setData, in the model's first column.
    model.refresh(folder);
    QModelIndex image = model.index(TopPath("image.png"));
    QVariant renamed("picture.png");
    FakeBox imageBox(&image), renamedBox(&renamed);
    EXPECT_EQ(Call(wrapper, u"QDirModel_setData", {Dispatch(&imageBox), Dispatch(&renamedBox), Int(Qt::EditRole)}).result, I4(1));
    EXPECT_TRUE(QFile::exists(TopPath("picture.png")));
}

// The file of an index is read from the node the index holds, without a test: an index that is not one of
// the model's (the invalid index, an index of another model) is refused.
TEST_F(DirModelMembers, FileOfAnIndexThatIsNotTheModels)
{
    QDirModel model, other;
    auto wrapper = Wrap(Create_wrp_QDirModel, &model, &manager);
    QModelIndex none, foreign = other.index(Top()), folder = model.index(Top());
    FakeBox noneBox(&none), foreignBox(&foreign), folderBox(&folder);
    ASSERT_TRUE(foreign.isValid());
    for (const char16_t* member : {u"QDirModel_fileInfo", u"QDirModel_isDir"}) {
        for (FakeBox* index : {&noneBox, &foreignBox})
            EXPECT_EQ(Call(wrapper, member, {Dispatch(index)}).member, DISP_E_BADINDEX) << QString::fromUtf16(member).toStdString();
    }
    EXPECT_TRUE(manager.calls.empty());
    EXPECT_EQ(Call(wrapper, u"QDirModel_isDir", {Dispatch(&folderBox)}).result, I4(1));
    Answer info = Call(wrapper, u"QDirModel_fileInfo", {Dispatch(&folderBox)});
    ASSERT_EQ(info.member, S_OK);
    EXPECT_EQ(Unbox<QFileInfo>(info.result)->filePath(), model.fileInfo(folder).filePath());
}

// The model dereferences its icon provider whenever it draws an icon: a missing provider is refused.
TEST_F(DirModelMembers, IconProviderMustBeAnObject)
{
    QDirModel model;
    QFileIconProvider* own = model.iconProvider();
    QFileIconProvider other;
    auto wrapper = Wrap(Create_wrp_QDirModel, &model, &manager);
    BadObjectArguments bad(&other);
    for (const auto& c : bad.cases())
        EXPECT_EQ(Call(wrapper, u"QDirModel_setIconProvider", {Dispatch(c.argument)}).member, c.expected) << c.what;
    EXPECT_EQ(bad.refs(), 0);
    EXPECT_EQ(model.iconProvider(), own);
    QModelIndex notes = model.index(TopPath("notes.txt"));
    EXPECT_TRUE(model.data(notes, Qt::DecorationRole).isValid());
    FakeBox otherBox(&other);
    EXPECT_EQ(Call(wrapper, u"QDirModel_setIconProvider", {Dispatch(&otherBox)}).member, S_OK);
    EXPECT_EQ(model.iconProvider(), &other);
    model.setIconProvider(own);
}

TEST_F(DirModelMembers, IconProviderAndTranslations)
{
    QFileIconProvider provider;
    auto wrapper = Wrap(Create_wrp_QFileIconProvider, &provider, &manager);
    QFileInfo notes(TopPath("notes.txt")), sub(TopPath("sub"));
    FakeBox notesBox(&notes), subBox(&sub);
    EXPECT_EQ(Boxed<QString>(Named(u"QFileIconProvider_type", {Dispatch(&notesBox)}))(wrapper).result,
              Text(provider.type(notes)));
    EXPECT_EQ(Boxed<QString>(Named(u"QFileIconProvider_type", {Dispatch(&subBox)}))(wrapper).result, Text(provider.type(sub)));
    auto isNull = [](const Answer& a) { return Unbox<QIcon>(a.result) ? Unbox<QIcon>(a.result)->isNull() : true; };
    EXPECT_EQ(isNull(Call(wrapper, u"QFileIconProvider_icon", {I4(QFileIconProvider::Folder)})),
              provider.icon(QFileIconProvider::Folder).isNull());
    EXPECT_EQ(isNull(Call(wrapper, u"QFileIconProvider_icon_2", {Dispatch(&subBox)})), provider.icon(sub).isNull());

    // This class numbers its translations the other way round: tr takes the count, tr_2 does not.
    QDirModel model;
    auto models = Wrap(Create_wrp_QDirModel, &model, &manager);
    char text[] = "%n files", context[] = "";
    EXPECT_EQ(Boxed<QString>(Named(u"QDirModel_tr", {ByRef(VT_UI1, text), ByRef(VT_UI1, context), Int(5)}))(models).result,
              Text(QDirModel::tr(text, context, 5)));
    EXPECT_EQ(Boxed<QString>(Named(u"QDirModel_tr_2", {ByRef(VT_UI1, text), ByRef(VT_UI1, context)}))(models).result,
              Text(QDirModel::tr(text, context)));
}

}  // namespace
