// The main() of the test programs whose tests need a running QApplication (support/qt_test_app.h): the
// tests run on the GUI thread, offscreen unless QT_QPA_PLATFORM says otherwise, in the Fusion style.
#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setStyle(QStringLiteral("Fusion"));
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
