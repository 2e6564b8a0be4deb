/*
 * Brings up the desktop program in order: process signals, window system preparation, QApplication
 * with the Fusion style, then a QtPlatform in the current folder running the chosen edition.
 */
#include "app/qt_main.h"

#include <QApplication>
#include <filesystem>

#include "platform/posix/process_start.h"
#include "platform/qt/qt_platform.h"
#include "race/program_main.h"

namespace kvel {

int run_desktop_program(int argc, char** argv, EditionId id) {
    prepare_process_signals();  // before Qt, which writes caches of its own
    QtPlatform::prepare_window_system();
    QApplication app(argc, argv);
    QApplication::setStyle(QStringLiteral("Fusion"));
    QtPlatform platform(std::filesystem::current_path());
    return run_program(platform, edition(id));
}

}  // namespace kvel
