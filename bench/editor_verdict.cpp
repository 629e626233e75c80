// How long the editor takes from an edit to the verdict it shows, at the default 25 ms, in the
// real window (offscreen) with its pause after the last edit: every built-in level opened as a
// template, then made unwinnable by a cut (16 rows of empty space across all lanes, as
// bench_proof cuts it) at a quarter, a half and three quarters of its length, each cut undone
// again (back to the level as built: that verdict is timed too). The aim is at most 1 s from
// the last edit, either way, on a machine with two cores.
//
//   QT_QPA_PLATFORM=offscreen build/bench/bench_editor_verdict [NAME]
//
// With a NAME, only the levels whose names contain it.

#include "editor/main_window.h"
#include "editor/model/level_file.h"
#include "editor/proof_runner.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using tarvel::editor::CellRange;
using tarvel::editor::EditorDocument;
using tarvel::editor::MainWindow;
using tarvel::levelcheck::Proof;
using tarvel::levelcheck::Verdict;

constexpr int kCutRows = 16;
constexpr double kAimMs = 1000;

struct Shown {
    double ms = 0;
    bool winnable = false;
    bool unchanged = false;
};

// Makes the edit, then waits for the verdict at the chosen frame time: the time from the edit
// to the verdict. With `opened` (and no edit), the window's first proof, of the level it opened.
template <typename Edit> Shown timeVerdict(MainWindow& window, Edit edit, bool opened = false) {
    Shown shown;
    QEventLoop loop;
    QElapsedTimer clock;
    const QMetaObject::Connection connection =
        QObject::connect(&window.proofs(), &tarvel::editor::ProofRunner::finished,
                         [&](int msPerFrame, const Proof& proof) {
                             if (msPerFrame != window.proofs().frameTime()) {
                                 return;
                             }
                             shown.ms = static_cast<double>(clock.nsecsElapsed()) / 1e6;
                             shown.winnable = proof.verdict == Verdict::Winnable;
                             loop.quit();
                         });
    const int before = window.document().undoStack().index();
    clock.start();
    edit();
    // An edit that changes nothing (a cut where the level already has empty space) starts no
    // proof; the one before it stands.
    if (opened || window.document().undoStack().index() != before) {
        loop.exec();
    } else {
        shown.unchanged = true;
    }
    QObject::disconnect(connection);
    return shown;
}

void print(const std::string& name, const char* variant, const Shown& shown) {
    if (shown.unchanged) {
        std::printf("%-28s %-11s the level already has this gap: no edit\n", name.c_str(), variant);
        return;
    }
    std::printf("%-28s %-11s %-13s %7.0f ms%s\n", name.c_str(), variant,
                shown.winnable ? "winnable" : "not winnable", shown.ms,
                shown.ms > kAimMs ? "  over" : "");
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    const std::string only = argc > 1 ? argv[1] : "";
    std::vector<double> all;
    for (const std::string& name : tarvel::editor::templateNames()) {
        if (name.find(only) == std::string::npos) {
            continue;
        }
        std::optional<tarvel::editor::LevelFile> level = tarvel::editor::openTemplate(name);
        if (!level) {
            continue;
        }
        MainWindow window(std::make_unique<EditorDocument>(std::move(*level)), {});
        window.show();
        // The proof of the level as opened, before the edits.
        timeVerdict(
            window, [] {}, true);
        EditorDocument& document = window.document();
        const int length = static_cast<int>(document.content().lanes[0].size());
        const struct {
            const char* variant;
            int first;
        } cuts[] = {
            {"cut at 1/4", length / 4}, {"cut at 1/2", length / 2}, {"cut at 3/4", length * 3 / 4}};
        for (const auto& cut : cuts) {
            const int before = document.undoStack().index();
            const Shown cutShown = timeVerdict(window, [&] {
                // Where the gap runs past the end, the level grows first so that it is whole.
                if (cut.first + kCutRows > length) {
                    document.insertRows(length, cut.first + kCutRows - length);
                }
                document.eraseRange(CellRange{0, cut.first, tarvel::kLanes, kCutRows});
            });
            print(name, cut.variant, cutShown);
            if (cutShown.unchanged) {
                continue;
            }
            const Shown builtShown =
                timeVerdict(window, [&] { document.undoStack().setIndex(before); });
            print(name, "as built", builtShown);
            all.push_back(cutShown.ms);
            all.push_back(builtShown.ms);
        }
    }
    std::sort(all.begin(), all.end());
    if (all.empty()) {
        std::fprintf(stderr, "no level's name contains \"%s\"\n", only.c_str());
        return 2;
    }
    const auto over = std::count_if(all.begin(), all.end(), [](double ms) { return ms > kAimMs; });
    std::printf("%zu verdicts at 25 ms: median %.0f ms, slowest %.0f ms, %td over %.0f ms\n",
                all.size(), all[all.size() / 2], all.back(), over, kAimMs);
    return over == 0 ? 0 : 1;
}
