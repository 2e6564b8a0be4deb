// The floor of the start-up benchmark: an empty Qt window of the main
// window's size, painted in its background colour.
//
//   kvel_bench_empty_window [--sleep-before-paint MS]
//
// With --sleep-before-paint the window waits that long before it paints
// the first time: a slow start planted for the benchmark to see.
#include <QApplication>
#include <QPainter>
#include <QWidget>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

namespace {

class EmptyWindow final : public QWidget {
public:
    explicit EmptyWindow(std::chrono::milliseconds sleep) : sleep_(sleep) {}

protected:
    void paintEvent(QPaintEvent*) override {
        if (!painted_) std::this_thread::sleep_for(sleep_);
        painted_ = true;
        QPainter(this).fillRect(rect(), palette().window());
    }

private:
    std::chrono::milliseconds sleep_;
    bool painted_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    std::chrono::milliseconds sleep{0};
    if (argc == 3 && std::string(argv[1]) == "--sleep-before-paint") {
        sleep = std::chrono::milliseconds(std::stoi(argv[2]));
    } else if (argc != 1) {
        std::fprintf(stderr, "usage: kvel_bench_empty_window [--sleep-before-paint MS]\n");
        return 2;
    }
    QApplication app(argc, argv);
    EmptyWindow window(sleep);
    window.setFixedSize(1023, 767);
    window.show();
    return app.exec();
}
