#pragma once

#include "services/artifacts/document_format.h"

#include <QString>

#include <qcorotask.h>

#include <functional>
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
    // by the error. A link to a new chat with a question ("/conversation/new?query=…") opens
    // that chat with the question as its draft: a link never sends on the user's behalf.
    static void push(const QString& url, const QString& failurePrefix);
    // The question of a "/conversation/new?query=…" link (decoded), or nothing for any other
    // location.
    [[nodiscard]] static std::optional<QString> newConversationQuery(const QString& url);
    // Opens `url` in the artifact panel (the generation read first); on failure logs
    // "<tag> openFromUrl failed: <error>", closes the panel if no newer load began and, when
    // `fallBackToBrowser`, launches the URL. Without a panel controller it goes straight to the
    // fallback.
    static QCoro::Task<void> openInPanel(QString url, std::optional<QString> title,
                                         std::optional<DocumentFormat> format, QString tag,
                                         bool fallBackToBrowser);
    // Runs a tap's step that may throw; a failure is logged as `failurePrefix` followed by the
    // error's text ("unknown error" for one that is no std::exception) and goes no further.
    static void guarded(const QString& failurePrefix, const std::function<void()>& step);
    // The last non-empty path segment of `url`; empty when none or the URL does not parse.
    [[nodiscard]] static QString lastPathSegment(const QString& url);

    LinkCardActions() = delete;
};
