#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// What a media player may be handed. libmpv and Qt Multimedia read far more than web addresses:
// mpv's "av://lavfi:" runs a filter graph (which can write files), "edl://" and "memory://" build
// a source out of the text itself, "file://" and any plain path read the local disk. An address
// from the service (a bound artifact, a document, a task's voice note) passes this rule before
// any player is made of it, and the platform players check it again when they are built.
//
// Allowed: an http or https address with a host; or the absolute path of a regular file (not a
// link) directly inside a folder the app stages media in itself, the folder compared after
// resolving links, so that neither "..", a linked folder nor a link in the folder leads out.
// Everything else is refused. UI thread only.
namespace MediaSourcePolicy {

// The address in its fully encoded form, or the file's canonical path; none when refused.
// `ownFolders` are the folders whose files may be played.
[[nodiscard]] std::optional<QString> playable(const QString& source, const QStringList& ownFolders);
// The same over ownFolders().
[[nodiscard]] std::optional<QString> playable(const QString& source);

// The media edits' staging folder and every folder added below.
[[nodiscard]] QStringList ownFolders();
// Adds a folder that the app writes playable files into itself (the spoken replies'); kept for
// the rest of the run.
void addOwnFolder(const QString& path);

// The failure a refused source reports.
[[nodiscard]] QString refusalText();

} // namespace MediaSourcePolicy
