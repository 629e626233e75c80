#include "editor/proof_view.h"

#include <QLocale>

namespace tarvel::editor {

namespace {
QString seconds(double s) {
    return QLocale(QLocale::German).toString(s, 'f', 1) + QStringLiteral(" s");
}
} // namespace

QString verdictText(const levelcheck::Proof& proof) {
    switch (proof.verdict) {
    case levelcheck::Verdict::Winnable:
        return QStringLiteral("Gewinnbar – %1 Spielzeit").arg(seconds(proof.gameSeconds));
    case levelcheck::Verdict::NotWinnable:
        return QStringLiteral("Nicht gewinnbar: %1")
            .arg(QString::fromStdString(levelcheck::describeDeathGerman(proof)));
    case levelcheck::Verdict::Cancelled:
        break;
    }
    return QStringLiteral("Abgebrochen");
}

QString shortVerdict(int msPerFrame, const levelcheck::Proof& proof) {
    const QString head = QStringLiteral("%1 ms: ").arg(msPerFrame);
    if (proof.verdict == levelcheck::Verdict::Winnable) {
        return head + QStringLiteral("gewinnbar (%1)").arg(seconds(proof.gameSeconds));
    }
    if (proof.verdict == levelcheck::Verdict::NotWinnable) {
        return head + QStringLiteral("nicht gewinnbar (Reihe %1)")
                          .arg(proof.death ? proof.death->row : proof.furthestRow);
    }
    return head + QStringLiteral("abgebrochen");
}

MapOverlay overlayOf(const levelcheck::Proof& proof) {
    MapOverlay overlay;
    for (const levelcheck::PathPoint& point : proof.path) {
        overlay.path.push_back({point.row - 1, point.lane, point.height});
    }
    if (proof.verdict == levelcheck::Verdict::NotWinnable) {
        if (proof.death) {
            overlay.death = CellPos{proof.death->lane, proof.death->row - 1};
        }
        if (proof.impassableRow > 0) {
            overlay.wallRow = proof.impassableRow - 1;
        }
    }
    return overlay;
}

} // namespace tarvel::editor
