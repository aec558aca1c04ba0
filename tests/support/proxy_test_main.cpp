// The main() of the proxy's test programs (support/proxy_test_app.h): the main thread runs the Qt event
// loop, a second thread runs the tests as the host.
#include <thread>

#include "support/proxy_test_app.h"

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setStyle(QStringLiteral("Fusion"));
    QApplication::setQuitOnLastWindowClosed(false);  // tests close windows; the loop must outlive them
    testing::InitGoogleTest(&argc, argv);
    testing::AddGlobalTestEnvironment(new CProxySessionEnvironment);
    int result = 1;
    std::thread host([&result] {
        result = RUN_ALL_TESTS();
        QMetaObject::invokeMethod(qApp, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
    });
    QApplication::exec();
    host.join();
    return result;
}
