// Shared by the paint family's member tests: boxes for the object arguments of a table; rendering tables
// that run one sequence of members through IDispatch on a painter over one image and the same calls
// directly on a painter over a twin image, which must stay byte-identical; probe tables that compare each
// member's result with the direct call's, and tables of calls that must fail.
#pragma once

#include <QImage>
#include <QPainter>
#include <QString>

#include <memory>
#include <string>
#include <vector>

#include "generated/wrappers_paint.h"
#include "wrappers/members/differential.h"
#include "wrappers/members/dispatch_call.h"
#include "wrappers/members/member_test_support.h"
#include "support/callable.h"

namespace paint_test {

using dispatch_call::Answer;
using dispatch_call::Value;

inline std::string Utf8(const char16_t* text) { return QString::fromUtf16(text).toStdString(); }

// The boxes of a table's object arguments: each call makes a FakeBox over a native object and hands it out
// as a VT_DISPATCH argument. The boxes live as long as this object, so declare it before the table.
class Objects {
public:
    Value operator()(const void* native)
    {
        boxes_.push_back(std::make_unique<FakeBox>(const_cast<void*>(native)));
        return dispatch_call::Dispatch(boxes_.back().get());
    }

private:
    std::vector<std::unique_ptr<FakeBox>> boxes_;
};

// One member call on the wrapped painter and what the twin painter does instead.
struct Stroke {
    const char16_t* member;
    std::vector<Value> arguments;
    rk_test::Callable<void(QPainter&)> direct;
};

// The number of pixels in which two images of one size differ (every pixel when the sizes differ).
inline int DifferingPixels(const QImage& a, const QImage& b)
{
    if (a.size() != b.size() || a.format() != b.format())
        return a.width() * a.height() + 1;
    int differing = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            differing += a.pixel(x, y) != b.pixel(x, y);
    return differing;
}

// Whether an image holds more than one colour: a table that drew nothing proves nothing.
inline bool HasDrawing(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != image.pixel(0, 0))
                return true;
    return false;
}

// Two white images, a painter on each, a wrapper over the first painter.
class Canvas {
public:
    explicit Canvas(QSize size = QSize(96, 72))
        : wrappedImage(size, QImage::Format_ARGB32_Premultiplied), twinImage(size, QImage::Format_ARGB32_Premultiplied)
    {
        wrappedImage.fill(Qt::white);
        twinImage.fill(Qt::white);
        wrapped.begin(&wrappedImage);
        twin.begin(&twinImage);
        wrapper = dispatch_call::Wrap(Create_wrp_QPainter, &wrapped, &manager);
    }

    // Runs the strokes in order; after each the two images must be equal.
    void Draw(const std::vector<Stroke>& strokes)
    {
        for (const Stroke& stroke : strokes) {
            SCOPED_TRACE(Utf8(stroke.member));
            Answer answer = dispatch_call::Call(wrapper, stroke.member, stroke.arguments);
            EXPECT_EQ(answer.member, S_OK);
            stroke.direct(twin);
            EXPECT_EQ(DifferingPixels(wrappedImage, twinImage), 0);
        }
    }

    QImage wrappedImage, twinImage;
    QPainter wrapped, twin;
    RecordingManager manager;
    ATL::CComPtr<IDispatch> wrapper;
};

// One member call and what the same call made directly gives: the result as the host sees it (VT_EMPTY
// for none), or for a boxed result the QDebug text of the object (differential::Text), read through
// `shown`.
struct Probe {
    const char16_t* member;
    std::vector<Value> arguments;
    rk_test::Callable<Value()> direct;
    rk_test::Callable<Value(const Value&)> shown = nullptr;
};

// Reads a boxed result of type T as the text of the object it holds.
template <class T>
rk_test::Callable<Value(const Value&)> BoxedAs()
{
    return [](const Value& result) {
        const T* object = dispatch_call::Unbox<T>(result);
        return object ? differential::Text(*object) : Value();
    };
}

// Runs the probes in order against `wrapper`; `same` compares the wrapped object with its twin after each.
inline void Run(IDispatch* wrapper, const std::vector<Probe>& probes, const rk_test::Callable<void()>& same = nullptr)
{
    for (const Probe& probe : probes) {
        SCOPED_TRACE(Utf8(probe.member));
        Answer answer = dispatch_call::Call(wrapper, probe.member, probe.arguments);
        EXPECT_EQ(answer.member, S_OK);
        EXPECT_EQ(probe.shown ? probe.shown(answer.result) : answer.result, probe.direct());
        if (same)
            same();
    }
}

// A failure case: the member, its arguments and the HRESULT it must give.
struct Refusal {
    const char16_t* member;
    std::vector<Value> arguments;
    HRESULT expected;
};

inline void Refused(IDispatch* wrapper, const std::vector<Refusal>& cases)
{
    for (const Refusal& c : cases) {
        SCOPED_TRACE(Utf8(c.member));
        EXPECT_EQ(dispatch_call::Call(wrapper, c.member, c.arguments).member, c.expected);
    }
}

inline Value None() { return Value(); }

}  // namespace paint_test
