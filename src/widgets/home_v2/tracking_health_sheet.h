#pragma once

#include "models/home_widget_preview_item.h"
#include "state/dashboard/home_card_requests.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <qcorotask.h>

#include <memory>
#include <optional>

class QAbstractButton;
class StyledTextLabel;
namespace DecisionSheetParts {
class BusyPrimaryButton;
}

// What the tracker check-in closed with; a dismissed sheet gives nothing.
enum class TrackingHealthDecision { acknowledged, paused, reportedBroken };

// "Tracker check-in": what is wrong with one input stream, and three answers: it is fine (no
// request), report it broken, or pause it through the home cards' requests. While a request runs
// every button is disabled and a second press sends nothing; a failure keeps the sheet open and
// says so. Lives inside the sheet route that shows it.
class TrackingHealthSheet final : public QWidget {
    Q_OBJECT
public:
    struct Tracker {
        QString streamId;
        QString title;
        QString subtitle;
        // "broken", or anything else for a tracker that went quiet.
        QString severity;
        std::optional<QString> lastError = {};
    };

    // `requests` sends the decision (none: every decision fails).
    TrackingHealthSheet(Tracker tracker, std::shared_ptr<const HomeCardRequests> requests,
                        QWidget* parent = nullptr);
    ~TrackingHealthSheet() override;

    // The sheet's tracker for a card row: meta "severity" (else "quiet") and "lastError".
    [[nodiscard]] static Tracker trackerOf(const HomeWidgetPreviewItem& item);

    [[nodiscard]] bool isBroken() const { return m_tracker.severity == u"broken"; }
    [[nodiscard]] bool isBusy() const { return m_busy; }
    [[nodiscard]] const std::optional<QString>& error() const { return m_error; }
    [[nodiscard]] bool showsLastError() const { return m_lastErrorBox != nullptr; }
    // The three buttons from the top.
    [[nodiscard]] QList<QAbstractButton*> buttons() const { return m_buttons; }
    [[nodiscard]] QAbstractButton* button(const QString& name) const;

    void acknowledge();
    QCoro::Task<void> pause();
    QCoro::Task<void> reportBroken();

private:
    enum class Request { pause, reportBroken };
    QCoro::Task<void> send(Request request);
    void refresh();

    Tracker m_tracker;
    std::shared_ptr<const HomeCardRequests> m_requests;
    bool m_busy = false;
    std::optional<QString> m_error;
    QWidget* m_lastErrorBox = nullptr;
    StyledTextLabel* m_errorLine = nullptr;
    DecisionSheetParts::BusyPrimaryButton* m_primary = nullptr;
    QList<QAbstractButton*> m_buttons;
};

// Opens "Tracker check-in" over `context`'s window (a scrollable elegant sheet) and completes
// with the decision, or nothing when the sheet was dismissed.
QCoro::Task<std::optional<TrackingHealthDecision>>
showTrackingHealthSheet(QWidget* context, std::optional<QString> lastError, QString severity,
                        QString streamId, QString subtitle, QString title,
                        std::shared_ptr<const HomeCardRequests> requests);
