#pragma once

#include "models/connection_stream_settings.h"
#include "models/operator_place.h"
#include "state/settings/connection_settings_controller.h"

#include <QDateTime>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class AppScaffold;
class PrimaryButton;
class CleanButton;
class QVBoxLayout;
class ScreenFrame;
struct TrackingSurface;

// How the assistant keeps watch over one connected account: what is watched, when it speaks up
// (webhook streams) or how often it looks (polled streams), which places the account covers,
// which calendars are followed, and the account's health with "Reconnect" and "Sync now".
// In first-time mode (after a connect) it greets the account, saves with "Start watching",
// puts a card on the home dashboard and closes every "wizard:" route above the catalogue.
// Opened by other pages, not by a route: it makes its controller from its parameters.
class ConnectionSettingsPage final : public QWidget {
    Q_OBJECT
public:
    using Params = ConnectionSettingsController::Params;

    enum class View { loading, error, empty, notConnected, form };

    explicit ConnectionSettingsPage(Params params, QWidget* parent = nullptr);
    ~ConnectionSettingsPage() override;

    [[nodiscard]] ConnectionSettingsController& controller() const { return *m_controller; }
    [[nodiscard]] const Params& params() const { return m_controller->params(); }
    [[nodiscard]] View view() const;
    [[nodiscard]] const std::optional<ConnectionStreamSettings>& saved() const
    {
        return m_controller->saved();
    }
    [[nodiscard]] const std::optional<ConnectionStreamSettings>& settings() const
    {
        return m_controller->settings();
    }
    [[nodiscard]] const QList<OperatorPlace>& places() const { return m_controller->places(); }
    [[nodiscard]] const std::optional<QStringList>& placeSelection() const
    {
        return m_controller->placeSelection();
    }
    [[nodiscard]] bool showsPlaceHint() const { return m_controller->showsPlaceHint(); }
    [[nodiscard]] bool isSaving() const { return m_controller->isSaving(); }
    [[nodiscard]] bool isSyncing() const { return m_controller->isSyncing(); }
    [[nodiscard]] bool isReconnecting() const { return m_controller->isReconnecting(); }

    [[nodiscard]] bool isDirty() const { return m_controller->isDirty(); }
    [[nodiscard]] bool canSave() const { return m_controller->canSave(); }
    [[nodiscard]] bool isLocationScoped() const { return m_controller->isLocationScoped(); }
    [[nodiscard]] bool showsPlacePicker() const;
    [[nodiscard]] bool placeAnswerMissing() const;
    [[nodiscard]] QList<TrackingSurface> surfaceCatalog() const;
    // The connection whose calendars are offered, if the stream is a calendar's.
    [[nodiscard]] std::optional<QString> calendarConnectionId() const
    {
        return m_controller->calendarConnectionId();
    }

    // The user's edits, as the controls report them.
    void toggleSurface(const QString& key);
    void setWebhookMode(const QString& mode);
    void setAggregationWindow(int minutes);
    void setCadence(int minutes);
    void setPlaceSelection(const QStringList& selection);

    QCoro::Task<void> load();
    QCoro::Task<void> save();
    QCoro::Task<void> syncNow();
    QCoro::Task<void> reconnect();

    // The parts, for tests and pictures; null when not shown.
    [[nodiscard]] AppScaffold* scaffold() const { return m_scaffold; }
    [[nodiscard]] PrimaryButton* saveButton() const;
    // The body of the phase shown.
    [[nodiscard]] QWidget* content() const;

    // Elapsed seconds as words: "just now", "45 seconds ago", "1 minute ago", "3 hours ago"…
    [[nodiscard]] static QString humanizeAgo(qint64 seconds);
    // The toast after asking for a sync: "I'm pulling the latest now", or the failure's.
    static void showSyncOutcome(QWidget* context, bool synced);
    // Equal as sets of the same length.
    [[nodiscard]] static bool listEq(const QStringList& a, const QStringList& b)
    {
        return ConnectionSettingsController::listEq(a, b);
    }

private:
    // A column of the parts `fill` adds, then a stretch.
    [[nodiscard]] QWidget* partsOf(const std::function<void(QVBoxLayout*)>& fill);
    // A phase's body: the page's margins around `parts` (none: added later).
    [[nodiscard]] QWidget* phaseBody(QWidget* parts);
    // Puts the parts of the content (the form, or the way to connect) in its body anew.
    void fillContent();
    void refreshSaveRow();
    [[nodiscard]] QWidget* buildNotConnected();
    void buildForm(QVBoxLayout* column);
    [[nodiscard]] QWidget* buildFirstTimeIntro();
    [[nodiscard]] QWidget* buildHeader();
    [[nodiscard]] QWidget* buildSyncReconnectSection();
    [[nodiscard]] QWidget* buildWatchSection();
    [[nodiscard]] QWidget* buildWebhookModeSection();
    [[nodiscard]] QWidget* buildCadenceSection();
    [[nodiscard]] QWidget* buildMessagingCard();
    [[nodiscard]] QWidget* buildBoundDecisionsSection();
    [[nodiscard]] QWidget* buildSaveRow();
    void closePage();

    std::unique_ptr<ConnectionSettingsController> m_controller;
    ScreenFrame* m_frame = nullptr;
    AppScaffold* m_scaffold = nullptr;
    QPointer<QWidget> m_contentBody;
    QPointer<QWidget> m_parts;
    QPointer<PrimaryButton> m_saveButton;
    QPointer<QWidget> m_saveSpinner;
};
