// Finds, in a recording of the program's sound, each text it should have
// said, in order: the recording's loudness envelope against espeak-ng's own
// rendering of the text (the same engine, voice, pace and pauses as the
// program plays). A text counts as heard whole when its whole envelope and
// its last third both match closely; a text cut off loses its end.
//
// Usage: speech_heard RECORDING RATE ITEM...
//   RECORDING: 16-bit mono little-endian samples at RATE per second;
//   ITEM: the ways the text may have been said, "PACE:text|PACE:text|...",
//   or "checkin CALL NAME": the check-in in every way the announcer says
//   one; an ITEM beginning with "?" may be missing.
// Prints a line per text heard (its start and end in the recording, in s)
// and exits 1 at the first text not heard whole.
#include "platform/espeakspeech.h"
#include "round/announcementqueue.h"
#include "round/announcements.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringList>
#include <QVector>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

constexpr int FrameMs = 10;
constexpr double WholeMatch = 0.85;  // Pearson's r over the whole text
constexpr double EndMatch = 0.7;     // and over its last third (a cut text has none)
constexpr int Phases = 5;            // the recording's frames begin at 0, 2, 4, 6 and 8 ms
constexpr int NextWithinMs = 3000;   // a text follows the one before within this
constexpr int FirstWithinMs = 60000;

QVector<double> envelope(const QVector<qint16> &samples, int rate)
{
    const int frame = rate * FrameMs / 1000;
    QVector<double> levels;
    for (qsizetype at = 0; at + frame <= samples.size(); at += frame) {
        double sum = 0;
        for (int i = 0; i < frame; ++i)
            sum += double(samples[at + i]) * samples[at + i];
        levels << std::sqrt(sum / frame);
    }
    return levels;
}

double pearson(const QVector<double> &a, qsizetype from, const QVector<double> &b, qsizetype bFrom, qsizetype count)
{
    double sa = 0, sb = 0, saa = 0, sbb = 0, sab = 0;
    for (qsizetype i = 0; i < count; ++i) {
        const double x = a[from + i];
        const double y = b[bFrom + i];
        sa += x;
        sb += y;
        saa += x * x;
        sbb += y * y;
        sab += x * y;
    }
    const double n = double(count);
    const double cov = sab - sa * sb / n;
    const double va = saa - sa * sa / n;
    const double vb = sbb - sb * sb / n;
    return va <= 0 || vb <= 0 ? 0 : cov / std::sqrt(va * vb);
}

struct Match {
    QString text;
    int pace = 100;
    qsizetype at = -1;
    qsizetype length = 0;
    double whole = 0;
    double end = 0;
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 4) {
        std::fprintf(stderr, "usage: speech_heard RECORDING RATE ITEM...\n");
        return 2;
    }
    QFile file(args[1]);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(args[1]));
        return 2;
    }
    const QByteArray raw = file.readAll();
    QVector<qint16> recorded(raw.size() / 2);
    std::memcpy(recorded.data(), raw.constData(), size_t(recorded.size()) * 2);
    const int rate = args[2].toInt();
    // The frames of the recording, at several phases: a text seldom begins
    // on a frame's edge.
    QVector<QVector<double>> phases;
    for (int phase = 0; phase < Phases; ++phase)
        phases << envelope(recorded.mid(qsizetype(phase) * rate * FrameMs / 1000 / Phases), rate);
    const QVector<double> &heard = phases.last();   // the shortest

    qsizetype position = 0;
    bool first = true;
    for (int item = 3; item < args.size(); ++item) {
        QString wanted = args[item];
        const bool optional = wanted.startsWith('?');
        if (optional)
            wanted.remove(0, 1);
        QStringList ways = wanted.split('|');
        if (wanted.startsWith(QLatin1String("checkin "))) {
            ways.clear();
            const QString call = wanted.section(' ', 1, 1);
            const QString name = wanted.section(' ', 2);
            for (const ronde::AnnouncementQueue::Way &way : ronde::AnnouncementQueue::checkInWays())
                ways << QStringLiteral("%1:%2").arg(way.pacePercent).arg(ronde::checkInAnnouncement(call, name, way.form));
        }
        Match best;
        for (const QString &way : ways) {
            Match candidate;
            candidate.pace = way.section(':', 0, 0).toInt();
            candidate.text = way.section(':', 1);
            QVector<qint16> samples;
            int renderedRate = 0;
            QString reason;
            if (!platform::EspeakSpeech::render(candidate.text, platform::SpeechSettings(), candidate.pace, &samples,
                                                &renderedRate, &reason) || renderedRate != rate) {
                std::fprintf(stderr, "espeak-ng did not render \"%s\" at %d Hz: %s\n", qPrintable(candidate.text),
                             rate, qPrintable(reason));
                return 2;
            }
            QVector<double> expected = envelope(samples, rate);
            while (!expected.isEmpty() && expected.last() < 30)   // the pause after it
                expected.removeLast();
            candidate.length = expected.size();
            const qsizetype third = candidate.length / 3;
            const qsizetype last = std::min<qsizetype>(heard.size() - candidate.length,
                                                       position + (first ? FirstWithinMs : NextWithinMs) / FrameMs);
            for (qsizetype at = position; at <= last; ++at) {
                for (const QVector<double> &frames : phases) {
                    const double whole = pearson(frames, at, expected, 0, candidate.length);
                    if (whole <= candidate.whole)
                        continue;
                    candidate.whole = whole;
                    candidate.at = at;
                    candidate.end = pearson(frames, at + candidate.length - third, expected, candidate.length - third, third);
                }
                // The first place it matches well: a later, shorter way may
                // match the tail of a fuller one.
                if (candidate.whole >= WholeMatch && candidate.end >= EndMatch && at > candidate.at + 20)
                    break;
            }
            const auto heardWhole = [](const Match &m) { return m.whole >= WholeMatch && m.end >= EndMatch; };
            // The way heard earliest wins (a shorter way may match the tail of
            // a fuller one); ways beginning at the same place, the closer match
            // ("Alfa Alfa Alfa" and "Alfa Alfa Alfa, JAN" differ only at the end).
            const auto earlier = [](const Match &a, const Match &b) {
                return std::abs(a.at - b.at) <= 5 ? a.whole > b.whole : a.at < b.at;
            };
            if (best.at < 0 || (heardWhole(candidate) && !heardWhole(best)) ||
                (heardWhole(candidate) == heardWhole(best) &&
                 (heardWhole(candidate) ? earlier(candidate, best) : candidate.whole > best.whole)))
                best = candidate;
        }
        const bool whole = best.at >= 0 && best.whole >= WholeMatch && best.end >= EndMatch;
        if (!whole && optional) {
            std::printf("not heard (may be missing): %s\n", qPrintable(wanted));
            continue;
        }
        if (!whole) {
            std::printf("NOT HEARD WHOLE after %.2f s: %s (best: \"%s\" at %.2f s, r %.3f, end r %.3f)\n",
                        position * FrameMs / 1000.0, qPrintable(wanted), qPrintable(best.text),
                        best.at * FrameMs / 1000.0, best.whole, best.end);
            return 1;
        }
        std::printf("heard \"%s\" at %d %% from %.2f s to %.2f s (r %.3f, end r %.3f)\n", qPrintable(best.text),
                    best.pace, best.at * FrameMs / 1000.0, (best.at + best.length) * FrameMs / 1000.0, best.whole,
                    best.end);
        position = best.at + best.length;
        first = false;
    }
    return 0;
}
