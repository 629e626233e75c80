// How long the editor takes from an edit to the verdict it shows, at the default 25 ms, in the
// real window (offscreen) with its pause after the last edit: every built-in level opened as a
// template, then made unwinnable by a cut (16 rows of empty space across all lanes, as
// bench_proof cuts it) at a quarter, a half and three quarters of its length, each cut undone
// again (back to the level as built: that verdict is timed too), and cut by 12 rows at a third,
// near the edge of a jump at gravity 5. The aim, on a machine with two cores: 95 % of the
// verdicts at most 1 s from the last edit, none over 3 s (the editor says "undecided" when a
// search has not found a win in 2.5 s).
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
constexpr int kEdgeCutRows = 12;
constexpr double kAimMs = 1000;
constexpr double kLimitMs = 3000;

struct Shown {
    double ms = 0;
    Verdict verdict = Verdict::Undecided;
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
                             shown.verdict = proof.verdict;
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
                tarvel::levelcheck::verdictName(shown.verdict), shown.ms,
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
    int undecided = 0;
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
        // A gap of 16 rows, and one of 12 near the edge of a jump at the usual gravity of 5.
        const struct {
            const char* variant;
            int first;
            int rows;
        } cuts[] = {{"cut at 1/4", length / 4, kCutRows},
                    {"cut at 1/2", length / 2, kCutRows},
                    {"cut at 3/4", length * 3 / 4, kCutRows},
                    {"12 at 1/3", length / 3, kEdgeCutRows}};
        for (const auto& cut : cuts) {
            const int before = document.undoStack().index();
            const Shown cutShown = timeVerdict(window, [&] {
                // Where the gap runs past the end, the level grows first so that it is whole.
                if (cut.first + cut.rows > length) {
                    document.insertRows(length, cut.first + cut.rows - length);
                }
                document.eraseRange(CellRange{0, cut.first, tarvel::kLanes, cut.rows});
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
            undecided += cutShown.verdict == Verdict::Undecided ? 1 : 0;
            undecided += builtShown.verdict == Verdict::Undecided ? 1 : 0;
        }
    }
    std::sort(all.begin(), all.end());
    if (all.empty()) {
        std::fprintf(stderr, "no level's name contains \"%s\"\n", only.c_str());
        return 2;
    }
    const auto over = std::count_if(all.begin(), all.end(), [](double ms) { return ms > kAimMs; });
    const auto overLimit =
        std::count_if(all.begin(), all.end(), [](double ms) { return ms > kLimitMs; });
    std::printf("%zu verdicts at 25 ms: median %.0f ms, 95 %% within %.0f ms, slowest %.0f ms, "
                "%td over %.0f ms, %td over %.0f ms; %d undecided\n",
                all.size(), all[all.size() / 2], all[(all.size() - 1) * 95 / 100], all.back(), over,
                kAimMs, overLimit, kLimitMs, undecided);
    // The aim: 95 % within a second, none over three.
    return over * 20 <= static_cast<long>(all.size()) && overLimit == 0 ? 0 : 1;
}
