// One QApplication for every test, on the offscreen platform unless the
// caller chose another, prepared as the programs prepare theirs.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>

#include "platform/qt/qt_platform.h"

namespace {

// The offscreen platform warns about window hints it cannot pass on (fixed
// sizes, raising); those say nothing about the code under test.
QtMessageHandler default_handler = nullptr;

void quiet_offscreen_hints(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtWarningMsg && message.startsWith(QLatin1String("This plugin does not support"))) return;
    default_handler(type, context, message);
}

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    default_handler = qInstallMessageHandler(quiet_offscreen_hints);
    kvel::QtPlatform::prepare_window_system();
    QApplication app(argc, argv);
    QApplication::setStyle(QStringLiteral("Fusion"));
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
