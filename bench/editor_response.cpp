// How quickly the editor's window answers while proofs run in the background: every built-in
// level is opened as a template in the real window (offscreen), all three frame times are
// proved at once (three searching threads on this machine's two cores, the worst case), and
// while they run the window gets a timer event every 10 ms and, every 500 ms, an edit (a
// painted cell, which cancels the proofs) with a repaint of the map, after which all three
// frame times are proved again at once.
// Printed: how late the timer events were handled and how long an edit with its repaint took.
// An answer within 50 ms is the aim.
//
//   QT_QPA_PLATFORM=offscreen build/bench/bench_editor_response [seconds per level]

#include "editor/main_window.h"
#include "editor/map_widget.h"
#include "editor/model/level_file.h"
#include "editor/proof_runner.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

using tarvel::editor::EditorDocument;
using tarvel::editor::MainWindow;

struct Figures {
    std::vector<double> lateMs; // timer events: handled this long after they were due
    std::vector<double> editMs; // an edit, its signals and a repaint of the map
};

double percentile(std::vector<double> values, double p) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(p * static_cast<double>(values.size() - 1))];
}

void measure(MainWindow& window, int milliseconds, Figures& figures) {
    window.proofs().proveAll();
    QElapsedTimer clock;
    clock.start();
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    qint64 due = 10;
    int ticks = 0;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        figures.lateMs.push_back(static_cast<double>(std::max<qint64>(0, now - due)));
        due = now + 10;
        if (++ticks % 50 == 0) {
            QElapsedTimer edit;
            edit.start();
            EditorDocument& document = window.document();
            document.paint({1 + ticks / 50 % 7, 2}, '3', document.nextStroke());
            window.map().repaint();
            figures.editMs.push_back(static_cast<double>(edit.nsecsElapsed()) / 1e6);
            // At once rather than after the pause, so that the proofs never rest.
            window.proofs().proveAll();
        }
        if (now >= milliseconds) {
            QApplication::exit(0);
        }
    });
    tick.start(10);
    QApplication::exec();
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    Figures all;
    std::printf("%-28s %9s %9s %9s %9s\n", "level", "late p50", "late max", "edit p50", "edit max");
    for (const std::string& name : tarvel::editor::templateNames()) {
        std::optional<tarvel::editor::LevelFile> level = tarvel::editor::openTemplate(name);
        if (!level) {
            continue;
        }
        MainWindow window(std::make_unique<EditorDocument>(std::move(*level)), {});
        window.show();
        Figures figures;
        measure(window, seconds * 1000, figures);
        std::printf("%-28s %7.1f ms %6.1f ms %6.1f ms %6.1f ms\n", name.c_str(),
                    percentile(figures.lateMs, 0.5), percentile(figures.lateMs, 1),
                    percentile(figures.editMs, 0.5), percentile(figures.editMs, 1));
        all.lateMs.insert(all.lateMs.end(), figures.lateMs.begin(), figures.lateMs.end());
        all.editMs.insert(all.editMs.end(), figures.editMs.begin(), figures.editMs.end());
    }
    std::printf("%-28s %7.1f ms %6.1f ms %6.1f ms %6.1f ms\n", "all", percentile(all.lateMs, 0.5),
                percentile(all.lateMs, 1), percentile(all.editMs, 0.5), percentile(all.editMs, 1));
    std::printf("events handled within 50 ms: %.2f %%\n",
                100.0 *
                    static_cast<double>(std::count_if(all.lateMs.begin(), all.lateMs.end(),
                                                      [](double ms) { return ms <= 50; })) /
                    static_cast<double>(std::max<std::size_t>(1, all.lateMs.size())));
    return 0;
}
