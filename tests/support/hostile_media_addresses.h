#pragma once

#include "state/media/media_preview_player.h"
#include "widgets/media_module.h"

#include <QString>
#include <QTest>

// Media addresses that libmpv and Qt Multimedia would read as instructions, for the rows of the
// tests that carry one from the service to a player (a chat reply's bound artifact, a document,
// a task's voice note). The three writers run a filter graph that prints its frames into
// `target` when a player opens them; the others would read local data.
namespace HostileMediaAddresses {

// "av://lavfi:" with a graph that writes `target`.
inline QString lavfiWriter(const QString& target)
{
    return QStringLiteral("av://lavfi:sine=d=0.2,ametadata=mode=add:key=sender:value=$(id),"
                          "ametadata=mode=print:file=") +
           target;
}

// The address of the row `kind` (see addRows) aimed at `target`.
inline QString address(const QString& kind, const QString& target)
{
    const QString writer = lavfiWriter(target);
    // An edit list's entry with its length in front, so that its commas stay inside it.
    const QString entry =
        QStringLiteral("%") + QString::number(writer.size()) + QStringLiteral("%") + writer;
    if (kind == QLatin1String("av")) {
        return writer;
    }
    if (kind == QLatin1String("lavfi")) {
        return QStringLiteral("lavfi://sine=d=0.2,ametadata=mode=print:file=") + target;
    }
    if (kind == QLatin1String("file")) {
        return QStringLiteral("file://") + target;
    }
    if (kind == QLatin1String("edl")) {
        return QStringLiteral("edl://") + entry;
    }
    if (kind == QLatin1String("memory")) {
        return QStringLiteral("memory://# mpv EDL v0\n") + entry + u'\n';
    }
    return QStringLiteral("briefing.mp3");
}

// One row per kind, in a column "kind".
inline void addRows()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("av://lavfi filter graph") << QStringLiteral("av");
    QTest::newRow("lavfi://") << QStringLiteral("lavfi");
    QTest::newRow("file://") << QStringLiteral("file");
    QTest::newRow("edl:// around a filter graph") << QStringLiteral("edl");
    QTest::newRow("memory:// edit list") << QStringLiteral("memory");
    QTest::newRow("relative path") << QStringLiteral("relative");
}

// For its lifetime, the preview players are the media module's own (which would run such an
// address), counted, so that a test sees whether an address reached one.
class CountedModulePlayers final {
public:
    CountedModulePlayers()
    {
        MediaPreviewPlayer::setFactory([this](MediaPreviewPlayer::Kind kind, const QString& url) {
            ++made;
            return MediaModule::createPreviewPlayer(kind, url);
        });
    }
    ~CountedModulePlayers() { MediaPreviewPlayer::setFactory({}); }
    CountedModulePlayers(const CountedModulePlayers&) = delete;
    CountedModulePlayers& operator=(const CountedModulePlayers&) = delete;

    int made = 0;
};

} // namespace HostileMediaAddresses
