// The sample application on its own: a Qt widgets program that knows nothing of the libraries, as the
// programs a host drives are. The guide's smallest host (smallhost.cpp) is loaded into it at its start.
// Headless (offscreen) unless a display is available.
#include <QApplication>
#include <QMainWindow>

#include <memory>

#include "samplewindow.h"

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setStyle(QStringLiteral("Fusion"));
    const std::unique_ptr<QMainWindow> window(CreateSampleWindow());
    window->show();
    return QApplication::exec();
}
