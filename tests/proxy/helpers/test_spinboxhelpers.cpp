// The spin box, double spin box and date-time edit helpers through the loaded library, from the host's
// thread: values and ranges, stepping through the shared interface (an application's override
// included), OLE dates in both directions, the calendar popup as view port, and calls that could not run.
#include <QCalendarWidget>
#include <QDateTimeEdit>
#include <QDoubleSpinBox>
#include <QSpinBox>
#include <QThread>
#include <QVBoxLayout>

#include "support/helper_test.h"

namespace test_spinboxhelpers {

// Steps twice as far as asked and records where it ran.
class CDoublingSpinBox : public QSpinBox {
public:
    using QSpinBox::QSpinBox;
    // Records whether it runs on the application's main thread, then steps twice as far. From 10
    // in the range 0 to 20, a step of -3 lands on 10 - 6 = 4, where the plain QSpinBox would land
    // on 7.
    void stepBy(int steps) override
    {
        onGuiThread = QThread::currentThread() == QCoreApplication::instance()->thread();
        QSpinBox::stepBy(2 * steps);
    }
    // Atomic because it is written on the GUI thread and read on the test thread.
    std::atomic<bool> onGuiThread{false};
};

// Every box is laid out in one window. Adding them to the layout reparents them, so deleting
// window in TearDownTestSuite also deletes the boxes.
struct Fixture {
    QWidget* window;
    QSpinBox* spin;
    CDoublingSpinBox* doubling;
    QDoubleSpinBox* real;
    QDateTimeEdit* edit;
    QDateTimeEdit* popupEdit;  // with a calendar popup
};

// Built and torn down on the GUI thread. The tests read its pointers from the host thread but
// touch the widgets only through helpers or GUI-thread calls.
Fixture* g_fixture = nullptr;

// 31 December 1999 is day 36525 after 30 December 1899.
constexpr double kLastDayOf1999 = 36525.0;

class SpinBoxHelpers : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        g_fixture = CallOnGuiThread([] {
            auto* f = new Fixture;
            f->window = new QWidget;
            auto* layout = new QVBoxLayout(f->window);
            f->spin = new QSpinBox;
            f->doubling = new CDoublingSpinBox;
            // The cast gives the initializer list one element type, since doubling is a
            // CDoublingSpinBox.
            for (QSpinBox* spin : {f->spin, static_cast<QSpinBox*>(f->doubling)})
                spin->setRange(0, 20);
            f->real = new QDoubleSpinBox;
            f->real->setRange(-1.0, 10.0);
            // With a step of 0.5, DoubleSpinBox checks that StepBy counts steps rather than units.
            f->real->setSingleStep(0.5);
            f->edit = new QDateTimeEdit;
            // The display format includes seconds, and DateTimesAsOleDates puts this same format
            // back after its milliseconds case.
            f->edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
            f->popupEdit = new QDateTimeEdit;
            f->popupEdit->setCalendarPopup(true);
            for (QWidget* widget : std::initializer_list<QWidget*>{f->spin, f->doubling, f->real, f->edit, f->popupEdit})
                layout->addWidget(widget);
            f->window->show();
            return f;
        });
    }
    static void TearDownTestSuite()
    {
        RunOnGuiThread([] {
            delete g_fixture->window;
            delete g_fixture;
        });
    }
    // Tests change these values, so each test starts from 10, 10, 1.0 and 15 June 2000 08:30 local
    // time. popupEdit is not reset because no test sets its value.
    void SetUp() override
    {
        RunOnGuiThread([] {
            g_fixture->spin->setValue(10);
            g_fixture->doubling->setValue(10);
            g_fixture->real->setValue(1.0);
            g_fixture->edit->setDateTime(QDateTime(QDate(2000, 6, 15), QTime(8, 30), Qt::LocalTime));
        });
    }

    template <class I>
    ATL::CComPtr<I> Helper()
    {
        return HostHelper<I>();
    }
    // Reads the edit's date-time on the GUI thread.
    static QDateTime EditValue()
    {
        return CallOnGuiThread([] { return g_fixture->edit->dateTime(); });
    }
};

TEST_F(SpinBoxHelpers, SpinBoxValuesAndSteps)
{
    ATL::CComPtr<IrkQtSpinBoxHelper> helper = Helper<IrkQtSpinBoxHelper>();
    // Stepping is reached through the shared base-spin-box interface, queried from the spin box
    // helper.
    ATL::CComPtr<IrkQtBaseSpinBoxHelper> stepper = QueryHelper<IrkQtBaseSpinBoxHelper>(helper);
    ASSERT_TRUE(helper && stepper);
    QSpinBox* spin = g_fixture->spin;
    int value = -7, minimum = -7, maximum = -7;
    EXPECT_EQ(helper->GetValue(spin, &value), S_OK);
    EXPECT_EQ(helper->GetMinimum(spin, &minimum), S_OK);
    EXPECT_EQ(helper->GetMaximum(spin, &maximum), S_OK);
    EXPECT_EQ(value, 10);
    EXPECT_EQ(minimum, 0);
    EXPECT_EQ(maximum, 20);

    const struct {
        bool step;  // StepBy, else SetValue
        int argument;
        int expected;  // from 10
    } rows[] = {{true, -3, 7}, {true, 4, 14}, {true, 100, 20}, {false, 15, 15}, {false, 99, 20}, {false, -5, 0}};
    for (const auto& row : rows) {
        // Reset on every row because SetUp runs only once per test.
        RunOnGuiThread([spin] { spin->setValue(10); });
        EXPECT_EQ(row.step ? stepper->StepBy(spin, row.argument) : helper->SetValue(spin, row.argument), S_OK);
        EXPECT_EQ(helper->GetValue(spin, &value), S_OK);
        EXPECT_EQ(value, row.expected) << (row.step ? "step " : "set ") << row.argument;
    }
}

TEST_F(SpinBoxHelpers, StepByRunsTheApplicationsOverrideOnTheGuiThread)
{
    ATL::CComPtr<IrkQtBaseSpinBoxHelper> stepper = QueryHelper<IrkQtBaseSpinBoxHelper>(Helper<IrkQtSpinBoxHelper>());
    EXPECT_EQ(stepper->StepBy(g_fixture->doubling, -3), S_OK);
    // A result of 4 rather than 7 shows the override ran, as worked out at stepBy.
    EXPECT_EQ(CallOnGuiThread([] { return g_fixture->doubling->value(); }), 4);
    // Read directly, without a GUI-thread call, because the flag is atomic.
    EXPECT_TRUE(g_fixture->doubling->onGuiThread);
    // A widget that is no spin box is refused.
    EXPECT_EQ(stepper->StepBy(g_fixture->window, 1), E_INVALIDARG);
    // A null widget is refused the same way as a widget that is no spin box.
    EXPECT_EQ(stepper->StepBy(nullptr, 1), E_INVALIDARG);
}

TEST_F(SpinBoxHelpers, DoubleSpinBox)
{
    ATL::CComPtr<IrkQtDoubleSpinBoxHelper> helper = Helper<IrkQtDoubleSpinBoxHelper>();
    ATL::CComPtr<IrkQtBaseSpinBoxHelper> stepper = QueryHelper<IrkQtBaseSpinBoxHelper>(helper);
    ASSERT_TRUE(helper && stepper);
    QDoubleSpinBox* real = g_fixture->real;
    double value = -7, minimum = -7, maximum = -7;
    EXPECT_EQ(helper->GetMinimum(real, &minimum), S_OK);
    EXPECT_EQ(helper->GetMaximum(real, &maximum), S_OK);
    EXPECT_EQ(minimum, -1.0);
    EXPECT_EQ(maximum, 10.0);
    EXPECT_EQ(helper->SetValue(real, 2.5), S_OK);
    EXPECT_EQ(stepper->StepBy(real, 2), S_OK);
    EXPECT_EQ(helper->GetValue(real, &value), S_OK);
    // 2.5 plus two steps of 0.5 is 3.5. Every value involved is exact in binary, so EXPECT_EQ on
    // doubles is exact.
    EXPECT_EQ(value, 3.5);
}

TEST_F(SpinBoxHelpers, DateTimesAsOleDates)
{
    ATL::CComPtr<IrkQtDateTimeEditHelper> helper = Helper<IrkQtDateTimeEditHelper>();
    QDateTimeEdit* edit = g_fixture->edit;
    const struct {
        DATE value;
        QDateTime local;
    } rows[] = {
        {0.0, QDateTime(QDate(1899, 12, 30), QTime(0, 0), Qt::LocalTime)},
        {kLastDayOf1999 + 0.5, QDateTime(QDate(1999, 12, 31), QTime(12, 0), Qt::LocalTime)},
        {kLastDayOf1999 + 1.75, QDateTime(QDate(2000, 1, 1), QTime(18, 0), Qt::LocalTime)},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(helper->SetDateTime(edit, row.value), S_OK) << row.value;
        EXPECT_EQ(EditValue(), row.local) << row.value;
        DATE back = -7;
        EXPECT_EQ(helper->GetDateTime(edit, &back), S_OK);
        // Each row must convert both ways: setting a DATE gives the local date-time, and reading
        // it back gives the same DATE.
        EXPECT_DOUBLE_EQ(back, row.value);
    }

    // Milliseconds are not carried: 23:59:59.750 reads back as 23:59:59.
    RunOnGuiThread([edit] {
        // The format gains a milliseconds section before the value with 750 ms is set. The
        // seconds-only format is restored below.
        edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
        edit->setDateTime(QDateTime(QDate(1999, 12, 31), QTime(23, 59, 59, 750), Qt::LocalTime));
    });
    DATE value = -7;
    EXPECT_EQ(helper->GetDateTime(edit, &value), S_OK);
    // 86399 / 86400 is 23:59:59 as a fraction of a day. The 1e-9 day tolerance is far below the
    // 0.75 s that carried milliseconds would add.
    EXPECT_NEAR(value, kLastDayOf1999 + 86399.0 / 86400.0, 1e-9);
    RunOnGuiThread([edit] { edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd HH:mm:ss")); });

    // A DATE beyond year 9999 is no date-time: refused, nothing changes.
    const QDateTime before = EditValue();
    // 3.0e6 days is over 8000 years after 1899, so no date-time exists for it.
    EXPECT_EQ(helper->SetDateTime(edit, 3.0e6), E_INVALIDARG);
    EXPECT_EQ(EditValue(), before);

    RunOnGuiThread([edit] {
        edit->setDateTimeRange(QDateTime(QDate(2000, 1, 1), QTime(0, 0), Qt::LocalTime),
                               QDateTime(QDate(2001, 1, 1), QTime(12, 0), Qt::LocalTime));
    });
    DATE minimum = -7, maximum = -7;
    EXPECT_EQ(helper->GetMinimumDateTime(edit, &minimum), S_OK);
    EXPECT_EQ(helper->GetMaximumDateTime(edit, &maximum), S_OK);
    EXPECT_DOUBLE_EQ(minimum, kLastDayOf1999 + 1.0);
    // The range starts on 1 January 2000, one day after the last day of 1999. It ends at noon on 1
    // January 2001, 366 days later because 2000 is a leap year: 1 + 366 + 0.5 = 367.5.
    EXPECT_DOUBLE_EQ(maximum, kLastDayOf1999 + 367.5);
    RunOnGuiThread([edit] {
        // The range is cleared so later tests can set any date.
        edit->clearMinimumDateTime();
        edit->clearMaximumDateTime();
    });
}

TEST_F(SpinBoxHelpers, DateTimeEditStepsItsCurrentSection)
{
    ATL::CComPtr<IrkQtBaseSpinBoxHelper> stepper =
        QueryHelper<IrkQtBaseSpinBoxHelper>(Helper<IrkQtDateTimeEditHelper>());
    RunOnGuiThread([] { g_fixture->edit->setCurrentSection(QDateTimeEdit::DaySection); });
    EXPECT_EQ(stepper->StepBy(g_fixture->edit, -2), S_OK);
    // SetUp's 15 June with the day section current steps back two days to 13 June, and the time of
    // day is untouched.
    EXPECT_EQ(EditValue(), QDateTime(QDate(2000, 6, 13), QTime(8, 30), Qt::LocalTime));
}

TEST_F(SpinBoxHelpers, TheCalendarOfThePopupIsTheViewPort)
{
    ATL::CComPtr<IrkQtViewPortProviderHelper> viewports =
        QueryHelper<IrkQtViewPortProviderHelper>(Helper<IrkQtDateTimeEditHelper>());
    ASSERT_TRUE(viewports);
    // The out value is preset to a real widget so that writing null is visible.
    QWidget* viewport = g_fixture->window;
    EXPECT_EQ(viewports->GetViewPort(g_fixture->edit, 0, &viewport), S_OK);  // no popup at all
    EXPECT_EQ(viewport, nullptr);
    viewport = g_fixture->window;
    EXPECT_EQ(viewports->GetViewPort(g_fixture->popupEdit, 0, &viewport), S_OK);  // popup not made yet
    EXPECT_EQ(viewport, nullptr);

    // Once calendarWidget() has been asked for on the GUI thread, the same calendar is expected as
    // the view port.
    QCalendarWidget* calendar = CallOnGuiThread([] { return g_fixture->popupEdit->calendarWidget(); });
    ASSERT_NE(calendar, nullptr);
    EXPECT_EQ(viewports->GetViewPort(g_fixture->popupEdit, 0, &viewport), S_OK);
    EXPECT_EQ(viewport, calendar);
}

// Boxes that were never shown have no window, so nothing can run on their GUI thread: every action
// fails and the box keeps its value.
TEST_F(SpinBoxHelpers, ActionsThatCouldNotRunFail)
{
    // Members of one struct, never shown. The edit starts at the date-time checked at the end.
    struct Loose {
        QSpinBox spin;
        QDoubleSpinBox real;
        QDateTimeEdit edit{QDateTime(QDate(2000, 6, 15), QTime(8, 30), Qt::LocalTime)};
    };
    // Built on the GUI thread, and the spin boxes are given 5 so any change would show.
    Loose* loose = CallOnGuiThread([] {
        auto* boxes = new Loose;
        boxes->spin.setValue(5);
        boxes->real.setValue(5.0);
        return boxes;
    });
    ATL::CComPtr<IrkQtSpinBoxHelper> spins = Helper<IrkQtSpinBoxHelper>();
    ATL::CComPtr<IrkQtBaseSpinBoxHelper> stepper = QueryHelper<IrkQtBaseSpinBoxHelper>(spins);
    EXPECT_EQ(spins->SetValue(&loose->spin, 9), E_FAIL);
    EXPECT_EQ(stepper->StepBy(&loose->spin, 1), E_FAIL);
    EXPECT_EQ(Helper<IrkQtDoubleSpinBoxHelper>()->SetValue(&loose->real, 9.0), E_FAIL);
    // The DATE 0.0 would move the edit to 1899 if the call ran.
    EXPECT_EQ(Helper<IrkQtDateTimeEditHelper>()->SetDateTime(&loose->edit, 0.0), E_FAIL);
    EXPECT_TRUE(CallOnGuiThread([loose] {
        return loose->spin.value() == 5 && loose->real.value() == 5.0 &&
               loose->edit.dateTime() == QDateTime(QDate(2000, 6, 15), QTime(8, 30), Qt::LocalTime);
    }));
    // All three boxes go with the struct, deleted on the GUI thread.
    RunOnGuiThread([loose] { delete loose; });
}

}  // namespace
