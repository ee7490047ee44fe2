#pragma once

#include "state/mentions_report_view_model.h"

#include <QString>
#include <QUrl>
#include <QWidget>

#include <functional>

// The body both mentions pages show: a header card (the total, the counters strip when the
// synthesis has counters, one chip per platform, largest count first), the assistant's summary
// (or the page's notice, such as "Summary is being prepared."), then the mentions: a rich list of
// dossier rows (sorted negative, positive, neutral, other) or a simple list of live rows, or the
// page's empty state. Holds no state and asks for nothing; taps open a row's address (http and
// https only) or the row's conversation.
class MentionsReportBody final : public QWidget {
    Q_OBJECT
public:
    struct Environment {
        std::function<QWidget*()> emptyState;
        // Default: QDesktopServices.
        std::function<bool(const QUrl& url)> openExternal;
        // Default: NavigationSink::push.
        std::function<void(const QString& location)> push;
    };

    MentionsReportBody(MentionsReportViewModel model, Environment environment,
                       QWidget* parent = nullptr);

    [[nodiscard]] const MentionsReportViewModel& model() const { return m_model; }
    // "3 mentions", "1 mention".
    [[nodiscard]] static QString totalText(qint64 total);
    // The rich list's order: negative 0, positive 1, neutral 2, anything else 3.
    [[nodiscard]] static int sentimentRank(const std::optional<QString>& sentiment);
    // Every row has no title, and an author or a content.
    [[nodiscard]] static bool isRich(const QList<MentionRowItem>& rows);
    // Whether an outside link may leave the app: a valid http or https address with a host.
    [[nodiscard]] static bool isWebLink(const QUrl& url);
    // Opens a row: its address when it is an http(s) link the system opens, else its
    // conversation; false when nothing happened.
    bool openRow(const MentionRowItem& row);

private:
    MentionsReportViewModel m_model;
    Environment m_env;
};
