// One deliverable: hands its edition to the shared program.
#include "app/qt_main.h"

int main(int argc, char** argv) {
    return kvel::run_desktop_program(argc, argv, KVEL_EDITION);
}
