// Images, pixmaps, the pixmap cache, image files, pictures, icons, cursors, fonts and font metrics through
// IDispatch, as a host calls them, against the same calls made directly on twin objects. Includes the
// places where the host sees Qt 4's answer rather than Qt 5's: bold fonts, raw font names and pixmaps
// filled with a widget's background.
#include <QBitmap>
#include <QBuffer>
#include <QCursor>
#include <QFile>
#include <QFontInfo>
#include <QFontMetrics>
#include <QIcon>
#include <QImageReader>
#include <QImageWriter>
#include <QMovie>
#include <QPicture>
#include <QPictureFormatPlugin>
#include <QPixmapCache>
#include <QTemporaryDir>
#include <QWidget>

#include <algorithm>
#include <climits>

#include "support/qt_test_app.h"
#include "wrappers/members/paint_test_support.h"
#include "wrappers/wrapper_test_support.h"  // the program's module object, which every live wrapper locks

namespace test_member_imaging {

using namespace dispatch_call;
using paint_test::BoxedAs;
using paint_test::None;
using paint_test::Objects;

// A raw pointer result's address.
const void* Address(const Answer& answer) { return answer.result.v.byref; }

// A 12x9 ARGB32 image in which every channel depends on x or y, so a wrong coordinate, channel or
// row gives a different pixel. Pixel (3,4) is qRgba(60,100,225,168), and every channel stays
// within 0..255 for x up to 11 and y up to 8.
QImage Swatch()
{
    QImage image(12, 9, QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgba(20 * x, 25 * y, 255 - 10 * x, 128 + 10 * y));
    return image;
}

// Pixels by point and by coordinates; the pixel buffer handed out after the image left data it shared;
// lines outside the image refused; the colour table as a vector of colour values.
TEST(Imaging, ImagePixelsAndTables)
{
    RecordingManager manager;
    Objects box;
    QImage image = Swatch();
    const QImage shared = image;  // shares its pixels until the wrapped image detaches
    // The wrapper holds the image by pointer, so calls through it act on image, and image is what
    // detaches from shared.
    ATL::CComPtr<IDispatch> wrapper = Wrap(Create_wrp_QImage, &image, &manager);
    const QPoint inside(3, 4), outside(-1, 0);
    // (-1,0) lies outside the image, so valid gives 0 for it, while (3,4) gives 1 and pixel
    // matches the shared copy's pixel.
    paint_test::Run(wrapper, {
        {u"QImage_pixel", {box(&inside)}, [&] { return UInt(shared.pixel(3, 4)); }},
        {u"QImage_valid", {box(&inside)}, [&] { return I4(1); }},
        {u"QImage_valid", {box(&outside)}, [&] { return I4(0); }},
    });

    // Handing out writable bits must detach image first; otherwise the address would also be
    // shared's, which 373 rules out.
    Answer bits = Call(wrapper, u"QImage_bits");
    ASSERT_EQ(bits.member, S_OK);
    EXPECT_TRUE(image.isDetached());
    EXPECT_EQ(Address(bits), image.constBits());
    EXPECT_NE(Address(bits), shared.constBits());
    // bits_2 must return the same address: once detached, the image is not copied again.
    EXPECT_EQ(Address(Call(wrapper, u"QImage_bits_2")), Address(bits));
    // The first, a middle and the last line are checked against the image's own line addresses for
    // both scanLine overloads.
    for (int line : {0, 5, image.height() - 1}) {
        EXPECT_EQ(Address(Call(wrapper, u"QImage_scanLine", {Int(line)})), image.constScanLine(line)) << line;
        EXPECT_EQ(Address(Call(wrapper, u"QImage_scanLine_2", {Int(line)})), image.constScanLine(line)) << line;
    }
    // A write through the handed-out buffer changes the wrapped image only.
    static_cast<QRgb*>(const_cast<void*>(Address(bits)))[0] = qRgba(1, 2, 3, 4);
    // The write lands in image only; shared still shows the pixel of a fresh Swatch, which is
    // built the same way each time.
    EXPECT_EQ(image.pixel(0, 0), qRgba(1, 2, 3, 4));
    EXPECT_EQ(shared.pixel(0, 0), Swatch().pixel(0, 0));
    // Valid lines run from 0 to height-1 (0 to 8 here). The height itself, -1 and INT_MAX are
    // refused with DISP_E_BADINDEX.
    paint_test::Refused(wrapper, {{u"QImage_scanLine", {Int(image.height())}, DISP_E_BADINDEX},
                                  {u"QImage_scanLine", {Int(-1)}, DISP_E_BADINDEX},
                                  {u"QImage_scanLine_2", {Int(INT_MAX)}, DISP_E_BADINDEX}});
    QImage null;
    ATL::CComPtr<IDispatch> nullWrapper = Wrap(Create_wrp_QImage, &null, &manager);
    EXPECT_EQ(Call(nullWrapper, u"QImage_scanLine", {Int(0)}).member, DISP_E_BADINDEX);

    // twin starts equal to indexed and takes the direct calls; the closing check requires the two
    // to stay equal.
    QImage indexed = Swatch().convertToFormat(QImage::Format_Indexed8), twin = indexed;
    ATL::CComPtr<IDispatch> indexedWrapper = Wrap(Create_wrp_QImage, &indexed, &manager);
    QVector<QRgb> table = twin.colorTable();
    // The reversed table makes setColorTable change what pixel returns at (7,2), while pixelIndex
    // stays the same.
    std::reverse(table.begin(), table.end());
    const QPoint at(7, 2);
    paint_test::Run(indexedWrapper, {
        {u"QImage_pixelIndex", {box(&at)}, [&] { return Int(twin.pixelIndex(7, 2)); }},
        {u"QImage_colorTable", {}, [&] { return differential::Text(twin.colorTable()); }, BoxedAs<QVector<QRgb>>()},
        {u"QImage_setColorTable", {box(&table)}, [&] { return twin.setColorTable(table), None(); }},
        {u"QImage_pixel", {box(&at)}, [&] { return UInt(twin.pixel(at)); }},
    }, [&] { EXPECT_EQ(indexed, twin); });

    // Loading from the bytes of a PNG file.
    QByteArray png;
    // The buffer writes the encoded PNG into png, which is then passed as the bytes to load.
    QBuffer buffer(&png);
    ASSERT_TRUE(buffer.open(QIODevice::WriteOnly) && Swatch().save(&buffer, "PNG"));
    // The format is passed by reference as a null-terminated byte array.
    BYTE format[] = "PNG";
    QImage loaded;
    ATL::CComPtr<IDispatch> loadedWrapper = Wrap(Create_wrp_QImage, &loaded, &manager);
    EXPECT_EQ(Call(loadedWrapper, u"QImage_loadFromData_2", {box(&png), ByRef(VT_UI1, format)}).result, I4(1));
    // PNG is lossless, so the loaded image must equal Swatch pixel for pixel.
    EXPECT_EQ(loaded, Swatch());
}

// Qt 4 filled a pixmap with what the widget paints behind its children from the given offset on: what the
// widget renders there, window brush and its own background brush included.
TEST(Imaging, PixmapFilledWithWidgetBackground)
{
    RecordingManager manager;
    Objects box;
    QWidget widget;
    widget.resize(60, 40);
    QPalette palette = widget.palette();
    // The Window colour and the patterned Base brush differ, so a fill that takes the wrong role
    // shows.
    palette.setColor(QPalette::Window, QColor(10, 200, 30));
    palette.setBrush(QPalette::Base, QBrush(QColor(200, 0, 0), Qt::Dense5Pattern));
    widget.setPalette(palette);
    const struct {
        bool autoFill;
        QPoint offset;
    } cases[] = {{false, {0, 0}}, {false, {7, 3}}, {true, {0, 0}}, {true, {5, 6}}};
    for (const auto& c : cases) {
        widget.setAutoFillBackground(c.autoFill);
        // With auto-fill the background role is the patterned Base brush; without it the Window
        // colour shows.
        widget.setBackgroundRole(c.autoFill ? QPalette::Base : QPalette::Window);
        // Both pixmaps start black, so any pixel the fill leaves untouched shows as black.
        QPixmap pixmap(20, 12), other(20, 12);
        pixmap.fill(Qt::black);
        other.fill(Qt::black);
        ATL::CComPtr<IDispatch> wrapper = Wrap(Create_wrp_QPixmap, &pixmap, &manager);
        ATL::CComPtr<IDispatch> otherWrapper = Wrap(Create_wrp_QPixmap, &other, &manager);
        // fill takes x and y; fill_3 takes a point. Both must give the same result.
        ASSERT_EQ(Call(wrapper, u"QPixmap_fill", {box(&widget), Int(c.offset.x()), Int(c.offset.y())}).member, S_OK);
        ASSERT_EQ(Call(otherWrapper, u"QPixmap_fill_3", {box(&widget), box(&c.offset)}).member, S_OK);
        // The expected pixels are the widget grabbed over the same rectangle at the same offset.
        // Both sides are converted to RGB32, so only colour is compared.
        const QImage rendered = widget.grab(QRect(c.offset, pixmap.size())).toImage().convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(pixmap.toImage().convertToFormat(QImage::Format_RGB32), rendered) << c.autoFill << ' ' << c.offset.x();
        EXPECT_EQ(other.toImage(), pixmap.toImage());
    }
    QPixmap pixmap(4, 4);
    ATL::CComPtr<IDispatch> wrapper = Wrap(Create_wrp_QPixmap, &pixmap, &manager);
    // A null dispatch argument gives E_INVALIDARG; a boxed null widget gives E_POINTER.
    paint_test::Refused(wrapper, {{u"QPixmap_fill", {Dispatch(nullptr), Int(0), Int(0)}, E_INVALIDARG},
                                  {u"QPixmap_fill", {box(nullptr), Int(0), Int(0)}, E_POINTER}});
}

// Pixmaps and bitmaps through their operators; the pixmap cache's entries found as pointers and copies.
TEST(Imaging, PixmapsBitmapsAndCache)
{
    RecordingManager manager;
    Objects box;
    QPixmap null, picture = QPixmap::fromImage(Swatch());
    // operator_NOT gives 1 for a null pixmap and 0 for one with pixels.
    EXPECT_EQ(Call(Wrap(Create_wrp_QPixmap, &null, &manager), u"QPixmap_operator_NOT").result, I4(1));
    EXPECT_EQ(Call(Wrap(Create_wrp_QPixmap, &picture, &manager), u"QPixmap_operator_NOT").result, I4(0));

    QBitmap bitmap, source = QBitmap::fromImage(Swatch().createAlphaMask());
    ATL::CComPtr<IDispatch> bitmapWrapper = Wrap(Create_wrp_QBitmap, &bitmap, &manager);
    // After ASSIGMENT_3 the bitmap has source's cacheKey, and the boxed result holds a bitmap with
    // the same pixels.
    Answer assigned = Call(bitmapWrapper, u"QBitmap_operator_ASSIGMENT_3", {box(&source)});
    ASSERT_EQ(assigned.member, S_OK);
    EXPECT_EQ(bitmap.cacheKey(), source.cacheKey());
    ASSERT_NE(Unbox<QBitmap>(assigned.result), nullptr);
    EXPECT_EQ(Unbox<QBitmap>(assigned.result)->toImage(), source.toImage());

    // The pixmap cache is global, so it is cleared first; otherwise entries from earlier code
    // could answer find. The cache object exists only to be wrapped.
    QPixmapCache::clear();
    QPixmapCache cache;
    ATL::CComPtr<IDispatch> wrapper = Wrap(Create_wrp_QPixmapCache, &cache, &manager);
    QString key = QStringLiteral("swatch"), missing = QStringLiteral("missing");
    EXPECT_EQ(Call(wrapper, u"QPixmapCache_insert", {box(&key), box(&picture)}).result, I4(1));
    // find boxes a pointer to the cached pixmap, not a copy, with the same cacheKey as picture.
    Answer found = Call(wrapper, u"QPixmapCache_find", {box(&key)});
    ASSERT_EQ(found.member, S_OK);
    EXPECT_FALSE(manager.calls.back().copy);
    ASSERT_NE(Unbox<QPixmap>(found.result), nullptr);
    EXPECT_EQ(Unbox<QPixmap>(found.result)->cacheKey(), picture.cacheKey());
    QPixmap written;
    // find_2 writes the entry into the given pixmap and returns 1; for a missing key it returns 0.
    EXPECT_EQ(Call(wrapper, u"QPixmapCache_find_2", {box(&key), box(&written)}).result, I4(1));
    EXPECT_EQ(written.cacheKey(), picture.cacheKey());
    EXPECT_EQ(Call(wrapper, u"QPixmapCache_find_2", {box(&missing), box(&written)}).result, I4(0));
    ASSERT_EQ(Call(wrapper, u"QPixmapCache_remove", {box(&key)}).member, S_OK);
    // After remove, find still succeeds but boxes a null pointer.
    Answer gone = Call(wrapper, u"QPixmapCache_find", {box(&key)});
    EXPECT_EQ(gone.member, S_OK);
    EXPECT_EQ(Unbox<QPixmap>(gone.result), nullptr);
}

// An image written to a file through the writer's members reads back through the reader's, as the same
// calls made directly read it.
TEST(Imaging, ReaderAndWriterRoundTrip)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    RecordingManager manager;
    Objects box;
    const QImage image = Swatch();
    QString path = folder.filePath(QStringLiteral("swatch.png")), key = QStringLiteral("Author"),
            value = QStringLiteral("host");
    QByteArray format("png");
    QImageWriter writer;
    ATL::CComPtr<IDispatch> writerWrapper = Wrap(Create_wrp_QImageWriter, &writer, &manager);
    // File name, format and text are set through the wrapper in this order, and each must succeed
    // before canWrite and write are checked.
    for (const auto& [member, arguments] : std::vector<std::pair<const char16_t*, std::vector<Value>>>{
             {u"QImageWriter_setFileName", {box(&path)}},
             {u"QImageWriter_setFormat", {box(&format)}},
             {u"QImageWriter_setText", {box(&key), box(&value)}}})
        EXPECT_EQ(Call(writerWrapper, member, arguments).member, S_OK) << paint_test::Utf8(member);
    EXPECT_EQ(Call(writerWrapper, u"QImageWriter_canWrite").result, I4(1));
    EXPECT_EQ(Call(writerWrapper, u"QImageWriter_write", {box(&image)}).result, I4(1));

    // reader starts empty and gets its file through the wrapper; twin is opened on the path
    // directly.
    QImageReader reader, twin(path);
    ATL::CComPtr<IDispatch> readerWrapper = Wrap(Create_wrp_QImageReader, &reader, &manager);
    // Each reader row matches a direct call on twin; read_2 compares only whether the image read
    // equals the one written.
    paint_test::Run(readerWrapper, {
        {u"QImageReader_setFileName", {box(&path)}, [] { return None(); }},
        {u"QImageReader_canRead", {}, [&] { return I4(twin.canRead()); }},
        {u"QImageReader_format", {}, [&] { return differential::Text(twin.format()); }, BoxedAs<QByteArray>()},
        {u"QImageReader_size", {}, [&] { return differential::Text(twin.size()); }, BoxedAs<QSize>()},
        {u"QImageReader_text", {box(&key)}, [&] { return differential::Text(twin.text(key)); }, BoxedAs<QString>()},
        {u"QImageReader_read_2", {}, [&] { return differential::Text(twin.read() == image); },
         [&](const Value& result) {
             // A null result gives false, which cannot match the twin's true.
             const QImage* read = Unbox<QImage>(result);
             return differential::Text(read && *read == image);
         }},
        {u"QImageReader_error", {}, [&] { return I4(twin.error()); }},
    });

    // The same file as a movie of one frame.
    QMovie movie, twinMovie(path);
    // movie gets its file through the wrapper, and twinMovie is opened on the same path directly.
    ATL::CComPtr<IDispatch> movieWrapper = Wrap(Create_wrp_QMovie, &movie, &manager);
    auto sameImage = [&](const QImage& frame) { return differential::Text(frame == image); };
    paint_test::Run(movieWrapper, {
        {u"QMovie_setFileName", {box(&path)}, [] { return None(); }},
        {u"QMovie_isValid", {}, [&] { return I4(twinMovie.isValid()); }},
        {u"QMovie_frameCount", {}, [&] { return Int(twinMovie.frameCount()); }},
        {u"QMovie_jumpToFrame", {Int(0)}, [&] { return I4(twinMovie.jumpToFrame(0)); }},
        {u"QMovie_currentFrameNumber", {}, [&] { return Int(twinMovie.currentFrameNumber()); }},
        {u"QMovie_frameRect", {}, [&] { return differential::Text(twinMovie.frameRect()); }, BoxedAs<QRect>()},
        {u"QMovie_currentImage", {}, [&] { return sameImage(twinMovie.currentImage()); },
         [&](const Value& result) {
             const QImage* frame = Unbox<QImage>(result);
             // An empty Value for a null frame cannot match the twin's answer.
             return frame ? sameImage(*frame) : Value();
         }},
    });

    // A file that is not there: the reader says so as Qt does.
    QString absent = folder.filePath(QStringLiteral("absent.png"));
    // The absent path is read the same way, so canRead, error and errorString must match Qt's own
    // answers for a missing file.
    QImageReader none, twinNone(absent);
    ATL::CComPtr<IDispatch> noneWrapper = Wrap(Create_wrp_QImageReader, &none, &manager);
    paint_test::Run(noneWrapper, {
        {u"QImageReader_setFileName", {box(&absent)}, [] { return None(); }},
        {u"QImageReader_canRead", {}, [&] { return I4(twinNone.canRead()); }},
        {u"QImageReader_error", {}, [&] { return I4(twinNone.error()); }},
        {u"QImageReader_errorString", {}, [&] { return differential::Text(twinNone.errorString()); }, BoxedAs<QString>()},
    });
}

// A picture records painting; its data pointer is its own, and it saves and loads back what it recorded.
TEST(Imaging, PictureRecordsSavesAndLoads)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    RecordingManager manager;
    Objects box;
    QPicture picture;
    {
        // The painter's scope ends recording: its destructor finishes painting before the picture
        // is wrapped.
        QPainter painter(&picture);
        painter.setPen(QPen(Qt::blue, 2));
        painter.drawEllipse(3, 4, 40, 20);
        painter.drawText(5, 40, QStringLiteral("pic"));
    }
    ATL::CComPtr<IDispatch> wrapper = Wrap(Create_wrp_QPicture, &picture, &manager);
    EXPECT_EQ(Call(wrapper, u"QPicture_size").result, UInt(picture.size()));
    // data hands out the picture's own buffer address, not a copy.
    EXPECT_EQ(Address(Call(wrapper, u"QPicture_data")), picture.data());

    QString path = folder.filePath(QStringLiteral("drawing.pic")), text = folder.filePath(QStringLiteral("note.txt"));
    // A null format pointer is passed for both save and load, and both must return 1.
    EXPECT_EQ(Call(wrapper, u"QPicture_save", {box(&path), ByRef(VT_UI1, static_cast<BYTE*>(nullptr))}).result, I4(1));
    QPicture loaded;
    ATL::CComPtr<IDispatch> loadedWrapper = Wrap(Create_wrp_QPicture, &loaded, &manager);
    EXPECT_EQ(Call(loadedWrapper, u"QPicture_load", {box(&path), ByRef(VT_UI1, static_cast<BYTE*>(nullptr))}).result, I4(1));
    EXPECT_EQ(loaded.size(), picture.size());
    // The loaded bytes and bounding rectangle must match what was recorded.
    EXPECT_EQ(QByteArray(loaded.data(), int(loaded.size())), QByteArray(picture.data(), int(picture.size())));
    EXPECT_EQ(loaded.boundingRect(), picture.boundingRect());

    QFile note(text);
    // A text file that is not a picture, so pictureFormat must succeed and hand out a null
    // pointer.
    ASSERT_TRUE(note.open(QIODevice::WriteOnly) && note.write("not a picture") > 0);
    note.close();
    Answer format = Call(wrapper, u"QPicture_pictureFormat", {box(&text)});
    EXPECT_EQ(format.member, S_OK);
    EXPECT_EQ(Address(format), nullptr);
}

// A plugin whose own loading and saving always succeed: the members run the base class's, which do not.
class AcceptingPlugin final : public QPictureFormatPlugin {
public:
    bool loadPicture(const QString&, const QString&, QPicture*) override { return true; }
    bool savePicture(const QString&, const QString&, const QPicture&) override { return true; }
    bool installIOHandler(const QString&) override { return true; }
};

// The direct side calls the base-qualified members, which bypass the overrides; the members'
// results must match those, and 612 checks that loading gives 0, not the override's true.
TEST(Imaging, PictureFormatPluginBase)
{
    RecordingManager manager;
    Objects box;
    AcceptingPlugin plugin;
    // The wrapper is given the base reference, so it sees the plugin only as a
    // QPictureFormatPlugin.
    QPictureFormatPlugin& base = plugin;
    QString format = QStringLiteral("svg"), file = QStringLiteral("drawing.svg");
    QPicture picture;
    ATL::CComPtr<IDispatch> wrapper = Wrap(Create_wrp_QPictureFormatPlugin, &base, &manager);
    paint_test::Run(wrapper, {
        {u"QPictureFormatPlugin_loadPicture", {box(&format), box(&file), box(&picture)},
         [&] { return I4(base.QPictureFormatPlugin::loadPicture(format, file, &picture)); }},
        {u"QPictureFormatPlugin_savePicture", {box(&format), box(&file), box(&picture)},
         [&] { return I4(base.QPictureFormatPlugin::savePicture(format, file, picture)); }},
    });
    EXPECT_EQ(Call(wrapper, u"QPictureFormatPlugin_loadPicture", {box(&format), box(&file), box(&picture)}).result, I4(0));
}

// An icon's private data and a cursor's bitmaps are handed out as Qt holds them; a standard cursor has none.
TEST(Imaging, IconsAndCursors)
{
    RecordingManager manager;
    Objects box;
    QIcon icon(QPixmap::fromImage(Swatch()));
    ATL::CComPtr<IDispatch> iconWrapper = Wrap(Create_wrp_QIcon, &icon, &manager);
    ASSERT_EQ(Call(iconWrapper, u"QIcon_data_ptr").member, S_OK);
    // data_ptr boxes the icon's own private-data pointer, not a copy.
    EXPECT_EQ(manager.calls.back().object, static_cast<void*>(icon.data_ptr()));
    EXPECT_FALSE(manager.calls.back().copy);

    paint_test::Run(iconWrapper, {
        {u"QIcon_isNull", {}, [&] { return I4(icon.isNull()); }},
        {u"QIcon_pixmap", {Int(8), I4(QIcon::Disabled), I4(QIcon::Off)},
         [] { return differential::Text(true); },  // the same pixels as Qt's own disabled pixmap
         [&](const Value& result) {
             const QPixmap* pixmap = Unbox<QPixmap>(result);
             return pixmap ? differential::Text(pixmap->toImage() == icon.pixmap(8, QIcon::Disabled).toImage()) : Value();
         }},
    });

    QBitmap shape = QBitmap::fromImage(Swatch().createAlphaMask()), mask = shape;
    // The custom cursor has bitmaps with hot spot (2,3); the I-beam cursor has none.
    QCursor custom(shape, mask, 2, 3), standard(Qt::IBeamCursor);
    ATL::CComPtr<IDispatch> customWrapper = Wrap(Create_wrp_QCursor, &custom, &manager);
    ATL::CComPtr<IDispatch> standardWrapper = Wrap(Create_wrp_QCursor, &standard, &manager);
    for (const char16_t* member : {u"QCursor_bitmap", u"QCursor_mask"}) {
        SCOPED_TRACE(paint_test::Utf8(member));
        Answer own = Call(customWrapper, member);
        ASSERT_EQ(own.member, S_OK);
        // The expected pointer is the custom cursor's bitmap or mask, chosen by the member name.
        const QBitmap* expected = member == std::u16string(u"QCursor_bitmap") ? custom.bitmap() : custom.mask();
        EXPECT_EQ(Unbox<QBitmap>(own.result), expected);
        EXPECT_FALSE(manager.calls.back().copy);
        Answer none = Call(standardWrapper, member);
        EXPECT_EQ(none.member, S_OK);
        // A standard cursor's bitmap and mask box a null pointer.
        EXPECT_EQ(Unbox<QBitmap>(none.result), nullptr);
    }

    // The cursor moves where the direct call moves it.
    const QPoint target(12, 34);
    // After the wrapped setPos, the position is read, reset to (0,0) and set directly, so the two
    // results can be compared.
    ASSERT_EQ(Call(standardWrapper, u"QCursor_setPos", {box(&target)}).member, S_OK);
    const QPoint moved = QCursor::pos();
    QCursor::setPos(0, 0);
    QCursor::setPos(target);
    EXPECT_EQ(moved, QCursor::pos());
}

// Qt 4 took every weight above 50 as bold (Qt 5's bold() starts above 57) and every style but normal as
// italic; raw fonts are gone, their names are the family.
TEST(Imaging, FontsAsQt4SawThem)
{
    RecordingManager manager;
    QFont font(QStringLiteral("Sans"), 11);
    ATL::CComPtr<IDispatch> wrapper = Wrap(Create_wrp_QFont, &font, &manager);
    // The weights around 50 and 57/58 are the two bold thresholds; for example, 51 and 57 are bold
    // here.
    for (int weight : {0, 25, 50, 51, 57, 58, 63, 75, 99}) {
        font.setWeight(weight);
        QFontInfo info(font);
        ATL::CComPtr<IDispatch> infoWrapper = Wrap(Create_wrp_QFontInfo, &info, &manager);
        EXPECT_EQ(Call(wrapper, u"QFont_bold").result, I4(weight > 50)) << weight;
        // QFontInfo is compared with the matched font's weight, which may differ from the weight
        // requested.
        EXPECT_EQ(Call(infoWrapper, u"QFontInfo_bold").result, I4(info.weight() > 50)) << weight;
    }
    for (QFont::Style style : {QFont::StyleNormal, QFont::StyleItalic, QFont::StyleOblique}) {
        font.setStyle(style);
        EXPECT_EQ(Call(wrapper, u"QFont_italic").result, I4(style != QFont::StyleNormal)) << style;
    }
    const struct {
        const char16_t* member;
        LONG on;
        int weight;
        QFont::Style style;
    } setters[] = {{u"QFont_setBold", 1, QFont::Bold, QFont::StyleOblique},
                   {u"QFont_setBold", 0, QFont::Normal, QFont::StyleOblique},
                   {u"QFont_setItalic", 1, QFont::Normal, QFont::StyleItalic},
                   {u"QFont_setItalic", 0, QFont::Normal, QFont::StyleNormal}};
    // Weight 63 is bold under both thresholds. The style is still Oblique from the loop above,
    // which the setBold rows expect to stay unchanged.
    font.setWeight(63);
    // setBold 1 gives Bold and setBold 0 gives Normal; setItalic 1 gives Italic, and setItalic 0
    // gives StyleNormal with the weight left Normal.
    for (const auto& s : setters) {
        EXPECT_EQ(Call(wrapper, s.member, {I4(s.on)}).member, S_OK);
        EXPECT_EQ(font.weight(), s.weight) << paint_test::Utf8(s.member) << s.on;
        EXPECT_EQ(font.style(), s.style) << paint_test::Utf8(s.member) << s.on;
    }

    Objects box;
    QString serif = QStringLiteral("Serif");
    // rawName gives the family, and setRawName sets it.
    EXPECT_EQ(*Unbox<QString>(Call(wrapper, u"QFont_rawName").result), font.family());
    ASSERT_EQ(Call(wrapper, u"QFont_setRawName", {box(&serif)}).member, S_OK);
    EXPECT_EQ(font.family(), serif);
    const QFont before = font;
    // Only raw mode off is accepted: turning it on gives E_NOTIMPL and leaves the font equal to
    // before.
    EXPECT_EQ(Call(wrapper, u"QFont_rawMode").result, I4(0));
    EXPECT_EQ(Call(wrapper, u"QFont_setRawMode", {I4(1)}).member, E_NOTIMPL);
    EXPECT_EQ(Call(wrapper, u"QFont_setRawMode", {I4(0)}).member, S_OK);
    EXPECT_EQ(font, before);
    EXPECT_EQ(Call(wrapper, u"QFont_rawMode").result, I4(0));

    // resolve_3 sets the resolve mask to 0x5, and resolve_2 reads it back.
    ASSERT_EQ(Call(wrapper, u"QFont_resolve_3", {UInt(0x5)}).member, S_OK);
    EXPECT_EQ(font.resolve(), 0x5u);
    EXPECT_EQ(Call(wrapper, u"QFont_resolve_2").result, UInt(0x5));
}

// Metrics of two fonts compared by all four equality members; text bounds in an integer rectangle.
TEST(Imaging, FontMetrics)
{
    RecordingManager manager;
    Objects box;
    // Two sizes make the metrics differ, so both the equal and the unequal case are reached.
    const QFont small(QStringLiteral("Sans"), 9), large(QStringLiteral("Sans"), 20);
    QFontMetrics metrics(small), same(small), other(large);
    QFontMetricsF metricsF(small), sameF(small), otherF(large);
    ATL::CComPtr<IDispatch> wrapper = Wrap(Create_wrp_QFontMetrics, &metrics, &manager);
    ATL::CComPtr<IDispatch> wrapperF = Wrap(Create_wrp_QFontMetricsF, &metricsF, &manager);
    // The plain members and their _2 overloads are each checked against the direct operators.
    for (const char16_t* suffix : {u"", u"_2"}) {
        for (bool equal : {true, false}) {
            const std::u16string eq = std::u16string(u"QFontMetrics_operator_EQUAL") + suffix;
            const std::u16string ne = std::u16string(u"QFontMetrics_operator_NOTEQUAL") + suffix;
            const std::u16string eqF = std::u16string(u"QFontMetricsF_operator_EQUAL") + suffix;
            const std::u16string neF = std::u16string(u"QFontMetricsF_operator_NOTEQUAL") + suffix;
            EXPECT_EQ(Call(wrapper, eq.c_str(), {box(equal ? &same : &other)}).result, I4(metrics == (equal ? same : other)));
            EXPECT_EQ(Call(wrapper, ne.c_str(), {box(equal ? &same : &other)}).result, I4(metrics != (equal ? same : other)));
            EXPECT_EQ(Call(wrapperF, eqF.c_str(), {box(equal ? &sameF : &otherF)}).result,
                      I4(metricsF == (equal ? sameF : otherF)));
            EXPECT_EQ(Call(wrapperF, neF.c_str(), {box(equal ? &sameF : &otherF)}).result,
                      I4(metricsF != (equal ? sameF : otherF)));
        }
    }

    QString text = QStringLiteral("one\ttwo\nthree");
    // The tab stops end with a 0, and twinTabs holds the same values as int for the direct call.
    INT tabs[] = {40, 0};
    int twinTabs[] = {40, 0};
    paint_test::Run(wrapper, {
        {u"QFontMetrics_boundingRect_6",
         {Int(2), Int(3), Int(80), Int(40), Int(Qt::AlignLeft | Qt::TextExpandTabs), box(&text), Int(0), ByRef(VT_INT, tabs)},
         [&] { return differential::Text(metrics.boundingRect(2, 3, 80, 40, Qt::AlignLeft | Qt::TextExpandTabs, text, 0, twinTabs)); },
         BoxedAs<QRect>()},
    });
    // An x of INT_MAX-5 plus a width of 10 goes beyond INT_MAX, so the call is refused with
    // DISP_E_OVERFLOW.
    paint_test::Refused(wrapper, {{u"QFontMetrics_boundingRect_6",
                                   {Int(INT_MAX - 5), Int(0), Int(10), Int(10), Int(0), box(&text), Int(0), ByRef(VT_INT, tabs)},
                                   DISP_E_OVERFLOW}});
}

}  // namespace
