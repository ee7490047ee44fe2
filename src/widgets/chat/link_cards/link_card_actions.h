#pragma once

#include "services/artifact_panel/document_format.h"

#include <QString>

#include <qcorotask.h>

#include <optional>

// The taps the link cards share. Every step catches its own failures and logs them with the
// card's bracketed tag ("[FileLinkCard]"); nothing here shows a message.
class LinkCardActions final {
public:
    // Launches `url` in the outside application when it can be; logs "<tag> cannot launch "
    // and the URL when the platform refuses it, "<tag> launch failed for <url>: <error>" on an
    // error.
    static void launch(const QString& url, const QString& tag);
    // Pushes an in-app path onto the router; a failure is logged as `failurePrefix` followed
    // by the error.
    static void push(const QString& url, const QString& failurePrefix);
    // Opens `url` in the artifact panel (the generation read first); on failure logs
    // "<tag> openFromUrl failed: <error>", closes the panel if no newer load began and, when
    // `fallBackToBrowser`, launches the URL. Without a panel controller it goes straight to the
    // fallback.
    static QCoro::Task<void> openInPanel(QString url, std::optional<QString> title,
                                         std::optional<DocumentFormat> format, QString tag,
                                         bool fallBackToBrowser);
    // The last non-empty path segment of `url`; empty when none or the URL does not parse.
    [[nodiscard]] static QString lastPathSegment(const QString& url);

    LinkCardActions() = delete;
};
