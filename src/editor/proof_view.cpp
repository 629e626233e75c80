/*
 * Turns a levelcheck proof and the difficulty figures into what the editor window shows: the
 * verdict as localized text, a colour and a short line per frame time, an overlay of path, death
 * and impassable row on the map, and a per-row heat strip of deaths. The proof counts rows from 1
 * while the map counts from 0, so each row is shifted down by one here. The functions are
 * independent of each other and only share the seconds formatter.
 */
#include "editor/proof_view.h"

#include "editor/model/translated_text.h"

#include <QLocale>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace tarvel::editor {

namespace {
// Formats game time with one decimal in the editor's language, so 12.5 becomes "12,5 s" in German
// and "12.5 s" in English.
QString seconds(double s) {
    // The decimal mark of the language the editor speaks: 12,5 s or 12.5 s.
    const QLocale locale(language() == Language::German ? QLocale::German : QLocale::English);
    return locale.toString(s, 'f', 1) + QStringLiteral(" s");
}
} // namespace

QString verdictText(const levelcheck::Proof& proof) {
    switch (proof.verdict) {
    case levelcheck::Verdict::Winnable:
        return qTranslated("Gewinnbar – %1 Spielzeit").arg(seconds(proof.gameSeconds));
    case levelcheck::Verdict::NotWinnable:
        return qTranslated("Nicht gewinnbar: %1")
            .arg(QString::fromStdString(levelcheck::describeDeathInWords(proof)));
    // Undecided and NotWinnable share the death description; for Undecided it describes the
    // furthest run rather than a proven dead end.
    case levelcheck::Verdict::Undecided:
        return qTranslated("Unentschieden: kein Gewinnweg gefunden, aber auch nicht als "
                           "unmöglich bewiesen – der weiteste Lauf %1")
            .arg(QString::fromStdString(levelcheck::describeDeathInWords(proof)));
    case levelcheck::Verdict::Cancelled:
        break;
    }
    // Reached by Cancelled and by any verdict the switch does not return for.
    return qTranslated("Abgebrochen");
}

QString verdictColour(levelcheck::Verdict verdict) {
    switch (verdict) {
    case levelcheck::Verdict::Winnable:
        return QStringLiteral("#1a8a2a"); // green
    case levelcheck::Verdict::NotWinnable:
        return QStringLiteral("#c0201a"); // red
    case levelcheck::Verdict::Undecided:
        return QStringLiteral("#b36b00"); // amber
    case levelcheck::Verdict::Cancelled:
        break;
    }
    // Grey, for Cancelled and any other verdict.
    return QStringLiteral("#606060");
}

QString shortVerdict(int msPerFrame, const levelcheck::Proof& proof) {
    const QString head = QStringLiteral("%1 ms: ").arg(msPerFrame);
    if (proof.verdict == levelcheck::Verdict::Winnable) {
        return head + qTranslated("gewinnbar (%1)").arg(seconds(proof.gameSeconds));
    }
    if (proof.verdict == levelcheck::Verdict::NotWinnable) {
        // NotWinnable names the row no run passes, Undecided the furthest row reached.
        return head + qTranslated("nicht gewinnbar (Reihe %1)").arg(proof.impassableRow);
    }
    if (proof.verdict == levelcheck::Verdict::Undecided) {
        return head + qTranslated("unentschieden (bis Reihe %1)").arg(proof.furthestRow);
    }
    return head + qTranslated("abgebrochen");
}

MapOverlay overlayOf(const levelcheck::Proof& proof) {
    MapOverlay overlay;
    for (const levelcheck::PathPoint& point : proof.path) {
        overlay.path.push_back({point.row - 1, point.lane, point.height});
    }
    // A winning proof shows only its path; a death or wall would contradict the verdict.
    if (proof.verdict != levelcheck::Verdict::Winnable) {
        if (proof.death) {
            overlay.death = CellPos{proof.death->lane, proof.death->row - 1};
        }
        // An impassableRow of 0 means no such row, so nothing is drawn; row 12 becomes map row 11.
        if (proof.impassableRow > 0) {
            overlay.wallRow = proof.impassableRow - 1;
        }
    }
    return overlay;
}

QString difficultyText(const levelcheck::DifficultyFigures& figures) {
    QStringList parts;
    for (const levelcheck::Skill skill : levelcheck::kSkills) {
        const double share = figures.of(skill).winShare();
        parts.append(QStringLiteral("%1 %2 %")
                         .arg(qTranslated(levelcheck::skillName(skill)))
                         .arg(static_cast<int>(std::lround(share * 100))));
    }
    return parts.join(QStringLiteral(" · "));
}

HeatStrip heatOf(const levelcheck::DifficultyFigures& figures) {
    constexpr double kMarkedShare = 0.02;
    constexpr std::size_t kMarkedRows = 3;
    HeatStrip heat;
    // One slot per map row; a negative length gives an empty strip rather than a huge allocation.
    heat.deathShare.assign(static_cast<std::size_t>(std::max(0, figures.lengthRows)), 0.0);
    for (const levelcheck::Skill skill : levelcheck::kSkills) {
        const auto& byRow = figures.of(skill).deathShareByRow;
        // Entry 0 of each skill's table is skipped because rows start at 1, and rows past the
        // level's length are dropped.
        for (std::size_t row = 1; row < byRow.size() && row - 1 < heat.deathShare.size(); ++row) {
            // Dividing by the skill count makes the sum the average over skills: shares 0.03, 0.01
            // and 0.02 for three skills give 0.02.
            heat.deathShare[row - 1] += byRow[row] / levelcheck::kSkillCount;
        }
    }
    std::vector<int> rows;
    for (std::size_t row = 0; row < heat.deathShare.size(); ++row) {
        if (heat.deathShare[row] >= kMarkedShare) {
            rows.push_back(static_cast<int>(row));
        }
    }
    // Stable sort, highest share first, so equal shares keep the lower row first before the list
    // is cut to three.
    std::stable_sort(rows.begin(), rows.end(), [&](int a, int b) {
        return heat.deathShare[static_cast<std::size_t>(a)] >
               heat.deathShare[static_cast<std::size_t>(b)];
    });
    rows.resize(std::min(rows.size(), kMarkedRows));
    heat.worstRows = rows;
    return heat;
}

} // namespace tarvel::editor
