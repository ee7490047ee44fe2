#include "pages/settings/connection_settings_page.h"

#include "config/vendor_tracking_surfaces.h"
#include "pages/settings/connector_routes.h"
#include "state/navigation_sink.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/control_styles.h"
#include "theme/text_styles.h"
#include "theme/ui/clean_button.h"
#include "theme/ui/elegant/bound_decision_row.h"
#include "theme/ui/elegant/surfaces/elegant_bullet_row.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/kit/state_parts.h"
#include "theme/ui/elegant/surfaces/elegant_divider.h"
#include "theme/ui/elegant/surfaces/elegant_section_label.h"
#include "theme/ui/indeterminate_spinner.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/scaled_gap.h"
#include "theme/ui/shell/app_scaffold.h"
#include "theme/ui/shell/screen_frame.h"
#include "theme/ui/shell/router_navigator.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/toasts.h"
#include "theme/zoom_scope.h"
#include "utils/async_errors.h"
#include "utils/clock.h"
#include "utils/uri_components.h"
#include "widgets/onboarding/manual_cadence_picker.h"
#include "widgets/settings/calendar_sync_section.h"
#include "widgets/settings/connection_settings_controls.h"
#include "widgets/settings/place_picker.h"

#include <QHBoxLayout>
#include <QSet>
#include <QVBoxLayout>

namespace ConnectionSettingsPageDetail {

constexpr double kMaxWidth = 720;
constexpr double kGap = 16;

QColor accentColour(const QWidget* w)
{
    return AppTheme::tokens(w).accent;
}

QColor greenColour(const QWidget* w)
{
    return AppTheme::tokens(w).toneSuccess;
}

StyledTextLabel* label(const QString& text, const TextStyle& style,
                       const LabelStyle& colour = LabelStyles::primary)
{
    auto* shown = new StyledTextLabel(text, style, colour);
    shown->setWordWrap(true);
    return shown;
}

QVBoxLayout* bare(QWidget* widget, double spacing)
{
    auto* column = new QVBoxLayout(widget);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(ZoomScope::pxi(widget, spacing));
    return column;
}

ElegantCard* card(std::optional<QColor> accent = std::nullopt)
{
    auto* shown = new ElegantCard;
    shown->setAccent(accent);
    shown->bodyLayout()->setSpacing(ZoomScope::pxi(shown, 10));
    return shown;
}

PrimaryButton* primary(const QString& text, const QString& name, std::function<void()> action)
{
    auto* button = new PrimaryButton(text, std::move(action));
    button->setObjectName(name);
    button->setAccessibleName(text);
    return button;
}

} // namespace ConnectionSettingsPageDetail

ConnectionSettingsPage::ConnectionSettingsPage(Params params, QWidget* parent)
    : QWidget(parent)
    , m_controller(std::make_unique<ConnectionSettingsController>(std::move(params)))
{
    setObjectName(QStringLiteral("ConnectionSettingsPage"));
    m_frame = ScreenFrame::install(
        this,
        {.title = QStringLiteral("How I keep an eye on this"),
         .showBack = true,
         .maxContentWidth = ConnectionSettingsPageDetail::kMaxWidth,
         .scrollable = true,
         .states = {
             // A heading and a line of text over two blank cards.
             .loading =
                 [this] {
                     return phaseBody(partsOf([](QVBoxLayout* parts) {
                         const SkeletonStyle& skeleton = SkeletonStyles::settingsBlock;
                         auto* placeholder = new QWidget;
                         placeholder->setObjectName(QStringLiteral("connection-settings-skeleton"));
                         QVBoxLayout* column = ConnectionSettingsPageDetail::bare(placeholder, 12);
                         column->addWidget(new SkeletonLine(220, 22, skeleton));
                         column->addWidget(new SkeletonLine(360, 14, skeleton));
                         column->addWidget(new ScaledGap(8));
                         column->addWidget(new SkeletonLine(0, 120, skeleton));
                         column->addWidget(new SkeletonLine(0, 160, skeleton));
                         parts->addWidget(placeholder);
                     }));
                 },
             .empty =
                 [this] {
                     return phaseBody(partsOf([this](QVBoxLayout* parts) {
                         auto* shown = cardedStateCard(
                             {.title = QStringLiteral("I'm not watching this one yet"),
                              .message =
                                  QStringLiteral("Once ") + this->params().displayName +
                                  QStringLiteral(" starts sending me events, this is where you'll "
                                                 "tune how often I tell you about them.")},
                             StateCardStyles::connectionSettingsEmpty);
                         shown->setObjectName(QStringLiteral("connection-settings-empty"));
                         parts->addWidget(shown);
                     }));
                 },
             .error =
                 [this](const QString&, std::function<void()>) {
                     return phaseBody(partsOf([this](QVBoxLayout* parts) {
                         auto* shown = cardedStateCard(
                             {.title = QStringLiteral("I couldn't load this"),
                              .message = QStringLiteral("Please try again in a moment."),
                              .actionLabel = QStringLiteral("Try again"),
                              .action = [this] { m_controller->retry(); },
                              .actionName = QStringLiteral("connection-settings-retry")},
                             StateCardStyles::connectionSettingsError);
                         shown->setObjectName(QStringLiteral("connection-settings-error"));
                         parts->addWidget(shown);
                     }));
                 },
             .content =
                 [this] {
                     m_parts = nullptr;
                     m_contentBody = phaseBody(nullptr);
                     return m_contentBody.data();
                 },
         }});
    m_scaffold = m_frame->scaffold();
    PhaseSource phases;
    phases.phase = [this] {
        switch (view()) {
        case View::loading:
            return PageStates::Phase::loading;
        case View::error:
            return PageStates::Phase::error;
        case View::empty:
            return PageStates::Phase::empty;
        case View::notConnected:
        case View::form:
            break;
        }
        return PageStates::Phase::content;
    };
    phases.contentShown = [this] { fillContent(); };
    ConnectionSettingsController* c = m_controller.get();
    m_frame->bind(c, std::move(phases));
    connect(c, &ConnectionSettingsController::saveStateChanged, this,
            &ConnectionSettingsPage::refreshSaveRow);
    connect(c, &ConnectionSettingsController::saveSucceeded, this,
            [this](const QString& title, const QString& message) {
                showToast(this, title, message, ToastVariant::success,
                          message.isEmpty() ? std::chrono::seconds(4) : std::chrono::seconds(6));
                if (isVisible()) {
                    ConnectorRoutes::popWizardRoutes(this);
                }
            });
    connect(c, &ConnectionSettingsController::saveFailed, this, [this](const QString& message) {
        showError(this, QStringLiteral("Could not save"), message);
    });
    connect(c, &ConnectionSettingsController::syncUnknown, this, [this] {
        showWarning(this, QStringLiteral("I don't know which account to sync"),
                    QStringLiteral("Open this from the connections list so I can sync the right "
                                   "one."));
    });
    connect(c, &ConnectionSettingsController::syncEnded, this,
            [this](bool synced) { showSyncOutcome(this, synced); });
    connect(c, &ConnectionSettingsController::reconnected, this,
            [this] { showSuccess(this, QStringLiteral("Back online")); });
    connect(c, &ConnectionSettingsController::reconnectFailed, this,
            [this](const QString& message) {
                showError(this, QStringLiteral("Reconnect didn't complete"), message);
            });
    m_frame->refresh();
    AsyncErrors::detach(load());
}

ConnectionSettingsPage::~ConnectionSettingsPage()
{
    disconnect(m_controller.get(), nullptr, this, nullptr);
}

QWidget* ConnectionSettingsPage::content() const
{
    return m_frame->states()->current();
}

ConnectionSettingsPage::View ConnectionSettingsPage::view() const
{
    const ConnectionSettingsController& c = *m_controller;
    if (c.isLoading()) {
        return View::loading;
    }
    if (c.loadError()) {
        return View::error;
    }
    if (!c.settings()) {
        return View::empty;
    }
    return c.params().isConnected ? View::form : View::notConnected;
}

bool ConnectionSettingsPage::showsPlacePicker() const
{
    return isLocationScoped() && PlacePicker::shouldAsk(places());
}

bool ConnectionSettingsPage::placeAnswerMissing() const
{
    return params().isFirstTimeSetup && showsPlacePicker() && !placeSelection();
}

QList<TrackingSurface> ConnectionSettingsPage::surfaceCatalog() const
{
    if (!settings()) {
        return {};
    }
    return trackingSurfacesFor(params().product, settings()->provider());
}

QString ConnectionSettingsPage::humanizeAgo(qint64 seconds)
{
    const auto plural = [](qint64 count, const char* unit) {
        return QString::number(count) + QLatin1Char(' ') + QLatin1String(unit) +
               (count == 1 ? QString() : QStringLiteral("s")) + QStringLiteral(" ago");
    };
    if (seconds < 30) {
        return QStringLiteral("just now");
    }
    if (seconds < 60) {
        return QString::number(seconds) + QStringLiteral(" seconds ago");
    }
    if (seconds < 3600) {
        return plural(seconds / 60, "minute");
    }
    if (seconds < 86400) {
        return plural(seconds / 3600, "hour");
    }
    return plural(seconds / 86400, "day");
}

void ConnectionSettingsPage::toggleSurface(const QString& key)
{
    m_controller->toggleSurface(key);
}

void ConnectionSettingsPage::setWebhookMode(const QString& mode)
{
    m_controller->setWebhookMode(mode);
}

void ConnectionSettingsPage::setAggregationWindow(int minutes)
{
    m_controller->setAggregationWindow(minutes);
}

void ConnectionSettingsPage::setCadence(int minutes)
{
    m_controller->setCadence(minutes);
}

void ConnectionSettingsPage::setPlaceSelection(const QStringList& selection)
{
    m_controller->setPlaceSelection(selection);
}

QCoro::Task<void> ConnectionSettingsPage::load()
{
    return m_controller->load();
}

QCoro::Task<void> ConnectionSettingsPage::save()
{
    if (!settings() || !canSave()) {
        co_return;
    }
    if (placeAnswerMissing()) {
        m_controller->showPlaceHint();
        co_return;
    }
    co_await m_controller->save();
}

QCoro::Task<void> ConnectionSettingsPage::syncNow()
{
    return m_controller->syncNow();
}

void ConnectionSettingsPage::showSyncOutcome(QWidget* context, bool synced)
{
    if (synced) {
        showSuccess(context, QStringLiteral("I'm pulling the latest now"));
    } else {
        showError(context, QStringLiteral("I couldn't kick off a sync"),
                  QStringLiteral("Please try again in a moment."));
    }
}

QCoro::Task<void> ConnectionSettingsPage::reconnect()
{
    return m_controller->reconnect();
}

void ConnectionSettingsPage::closePage()
{
    if (RouterNavigator* navigator = RouterNavigator::nearestOf(this)) {
        if (navigator->topWidget() == this && navigator->canPop()) {
            navigator->pop();
        }
    }
}

QWidget* ConnectionSettingsPage::partsOf(const std::function<void(QVBoxLayout*)>& fill)
{
    // The buttons of the parts before go with them.
    m_saveButton.clear();
    m_saveSpinner.clear();
    auto* parts = new QWidget;
    parts->setObjectName(QStringLiteral("connection-settings-parts"));
    QVBoxLayout* column =
        ConnectionSettingsPageDetail::bare(parts, ConnectionSettingsPageDetail::kGap);
    fill(column);
    column->addStretch(1);
    return parts;
}

QWidget* ConnectionSettingsPage::phaseBody(QWidget* parts)
{
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(ZoomScope::pxi(this, 16), ZoomScope::pxi(this, 16),
                               ZoomScope::pxi(this, 16), ZoomScope::pxi(this, 24));
    if (parts) {
        column->addWidget(parts);
    }
    return body;
}

void ConnectionSettingsPage::fillContent()
{
    if (!m_contentBody) {
        return;
    }
    // Built anew from the settings on every change; the old parts leave the tree at once, so
    // lookups and the accessibility tree see only the new ones.
    QWidget* parts = partsOf([this](QVBoxLayout* column) {
        if (!m_controller->params().isConnected) {
            column->addWidget(buildNotConnected());
            if (!settings()->boundDecisions().isEmpty()) {
                column->addWidget(buildBoundDecisionsSection());
            }
        } else {
            buildForm(column);
        }
    });
    ScreenFrame::swapPart(m_parts, parts, static_cast<QBoxLayout*>(m_contentBody->layout()));
}

void ConnectionSettingsPage::refreshSaveRow()
{
    if (m_saveButton) {
        m_saveButton->setVisible(!isSaving());
        m_saveButton->setOnPressed(
            canSave() ? std::function<void()>([this] { AsyncErrors::detach(save()); })
                      : std::function<void()>());
    }
    if (m_saveSpinner) {
        m_saveSpinner->setVisible(isSaving());
    }
}

QWidget* ConnectionSettingsPage::buildNotConnected()
{
    using namespace ConnectionSettingsPageDetail;
    ElegantCard* shown = card();
    shown->setObjectName(QStringLiteral("connection-settings-not-connected"));
    const QString& name = params().displayName;
    shown->bodyLayout()->addWidget(
        label(QStringLiteral("You haven't connected ") + name + QStringLiteral(" yet"),
              TextStyles::rowHeading));
    const QString body =
        settings()->messagingBehavior()
            ? QStringLiteral("Connect ") + name +
                  QStringLiteral(" and I'll take it from there: urgent messages get flagged to you "
                                 "right away, everything else is drafted into one hourly summary, "
                                 "and no reply ever goes out without your approval.")
            : QStringLiteral("Connect ") + name +
                  QStringLiteral(" and I'll start keeping an eye on it for you.");
    shown->bodyLayout()->addWidget(label(body, TextStyles::cardText, LabelStyles::muted));
    shown->bodyLayout()->addWidget(primary(QStringLiteral("Take me there"),
                                           QStringLiteral("connection-settings-take-me-there"),
                                           [this] { closePage(); }),
                                   0, Qt::AlignLeft);
    return shown;
}

void ConnectionSettingsPage::buildForm(QVBoxLayout* column)
{
    const ConnectionStreamSettings& settings = *m_controller->settings();
    if (params().isFirstTimeSetup) {
        column->addWidget(buildFirstTimeIntro());
    }
    column->addWidget(buildHeader());
    if (!params().isFirstTimeSetup && settings.id()) {
        column->addWidget(buildSyncReconnectSection());
    }
    if (showsPlacePicker()) {
        auto* picker = new PlacePicker(
            places(), placeSelection(),
            [this](const QStringList& selection) { setPlaceSelection(selection); },
            showsPlaceHint());
        picker->setObjectName(QStringLiteral("connection-settings-places"));
        column->addWidget(picker);
    }
    if (!surfaceCatalog().isEmpty()) {
        column->addWidget(buildWatchSection());
    }
    if (const std::optional<QString> calendarId = calendarConnectionId()) {
        column->addWidget(
            new CalendarSyncSection(std::make_unique<CalendarSyncController>(*calendarId)));
    }
    if (settings.messagingBehavior()) {
        column->addWidget(buildMessagingCard());
        column->addWidget(buildBoundDecisionsSection());
    } else {
        if (settings.isWebhookKind()) {
            column->addWidget(buildWebhookModeSection());
        }
        if (settings.isPollKind()) {
            column->addWidget(buildCadenceSection());
        }
    }
    if (settings.id() && (!settings.messagingBehavior() || params().isFirstTimeSetup)) {
        column->addWidget(buildSaveRow());
    }
}

QWidget* ConnectionSettingsPage::buildFirstTimeIntro()
{
    using namespace ConnectionSettingsPageDetail;
    ElegantCard* shown = card(AppTheme::tokens(this).toneSuccess);
    shown->setObjectName(QStringLiteral("connection-settings-intro"));
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(ZoomScope::pxi(row, 12));
    line->addWidget(new LineIconView(AppIcons::checkCircle, 22, accentColour), 0, Qt::AlignTop);
    auto* texts = new QWidget;
    QVBoxLayout* column = bare(texts, 4);
    column->addWidget(
        label(QStringLiteral("Connected ") + params().displayName, TextStyles::rowHeading));
    column->addWidget(label(QStringLiteral("A couple of quick choices and I'll start watching "
                                           "this for you. You can tune any of it later from "
                                           "Connected Accounts."),
                            TextStyles::cardText, LabelStyles::muted));
    line->addWidget(texts, 1);
    shown->bodyLayout()->addWidget(row);
    return shown;
}

QWidget* ConnectionSettingsPage::buildHeader()
{
    using namespace ConnectionSettingsPageDetail;
    const ConnectionStreamSettings& settings = *m_controller->settings();
    auto* header = new QWidget;
    header->setObjectName(QStringLiteral("connection-settings-header"));
    QVBoxLayout* column = bare(header, 4);
    column->addWidget(label(params().displayName, TextStyles::headlineSmall));
    column->addWidget(label(settings.isWebhookKind()
                                ? QStringLiteral("Tell me how often I should tap you on the "
                                                 "shoulder when things happen here.")
                                : QStringLiteral("Tell me how often I should check in on this for "
                                                 "you."),
                            TextStyles::bodyMedium, LabelStyles::muted));
    if (settings.id()) {
        const QString caption =
            settings.source().isEmpty()
                ? settings.provider()
                : settings.provider() + QStringLiteral(" \u00B7 ") + settings.source();
        column->addWidget(label(caption, TextStyles::note, LabelStyles::muted));
    }
    return header;
}

QWidget* ConnectionSettingsPage::buildSyncReconnectSection()
{
    using namespace ConnectionSettingsPageDetail;
    const bool failed = settings()->status() == QLatin1String("FAILED");
    ElegantCard* shown =
        card(failed ? std::optional<QColor>(AppTheme::tokens(this).accent) : std::nullopt);
    shown->setObjectName(QStringLiteral("connection-settings-health"));
    shown->bodyLayout()->addWidget(new ElegantSectionLabel(QStringLiteral("Account health")));
    QString status;
    if (isSyncing()) {
        status = QStringLiteral("Syncing\u2026");
    } else if (m_controller->lastSyncedAt()) {
        status = QStringLiteral("Synced ") +
                 humanizeAgo(Clock::nowSeconds() - *m_controller->lastSyncedAt());
    } else if (failed) {
        status = QStringLiteral("I can't reach this account right now");
    } else {
        status = QStringLiteral("I'm watching this account");
    }
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(ZoomScope::pxi(row, 8));
    line->addWidget(failed ? new LineIconView(AppIcons::circleExclamationPoint, 18, accentColour)
                           : new LineIconView(AppIcons::circleCheck, 18, greenColour));
    auto* statusLabel = label(status, TextStyles::cardText);
    statusLabel->setObjectName(QStringLiteral("connection-settings-status"));
    line->addWidget(statusLabel, 1);
    shown->bodyLayout()->addWidget(row);
    const bool busy = isSyncing() || isReconnecting();
    const auto sync = [this] { AsyncErrors::detach(syncNow()); };
    const QString syncText =
        isSyncing() ? QStringLiteral("Syncing\u2026") : QStringLiteral("Sync now");
    if (failed) {
        shown->bodyLayout()->addWidget(label(QStringLiteral("Re-grant access so I can keep "
                                                            "watching for you. I'll pick up where "
                                                            "I left off."),
                                             TextStyles::cardText, LabelStyles::muted));
        auto* buttons = new QWidget;
        auto* pair = new QHBoxLayout(buttons);
        pair->setContentsMargins(0, 0, 0, 0);
        pair->setSpacing(ZoomScope::pxi(buttons, 10));
        PrimaryButton* again = primary(
            isReconnecting() ? QStringLiteral("Opening\u2026") : QStringLiteral("Reconnect"),
            QStringLiteral("connection-settings-reconnect"),
            busy ? std::function<void()>()
                 : std::function<void()>([this] { AsyncErrors::detach(reconnect()); }));
        again->setWidth(PrimaryButton::kFill);
        pair->addWidget(again, 1);
        auto* outline =
            new CleanButton(syncText, CleanButtonVariant::outline,
                            busy ? std::function<void()>() : std::function<void()>(sync));
        outline->setObjectName(QStringLiteral("connection-settings-sync"));
        outline->setAccessibleName(syncText);
        outline->setPadding({24, 12, 24, 12});
        outline->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        pair->addWidget(outline, 1);
        shown->bodyLayout()->addWidget(buttons);
    } else {
        shown->bodyLayout()->addWidget(
            primary(syncText, QStringLiteral("connection-settings-sync"),
                    busy ? std::function<void()>() : std::function<void()>(sync)),
            0, Qt::AlignLeft);
    }
    return shown;
}

QWidget* ConnectionSettingsPage::buildWatchSection()
{
    using namespace ConnectionSettingsPageDetail;
    ElegantCard* shown = card();
    shown->setObjectName(QStringLiteral("connection-settings-watch"));
    shown->bodyLayout()->addWidget(new ElegantSectionLabel(QStringLiteral("What I'll watch")));
    shown->bodyLayout()->addWidget(label(QStringLiteral("Pick the things you want me to keep an "
                                                        "eye on. You can change this any time."),
                                         TextStyles::cardText, LabelStyles::muted));
    const QStringList& watched = settings()->watchedSurfaces();
    for (const TrackingSurface& surface : surfaceCatalog()) {
        const QString key = surface.key;
        auto* row =
            new SurfaceRow(surface, watched.contains(key), [this, key] { toggleSurface(key); });
        row->setObjectName(QStringLiteral("surface-") + key);
        shown->bodyLayout()->addWidget(row);
    }
    return shown;
}

QWidget* ConnectionSettingsPage::buildWebhookModeSection()
{
    using namespace ConnectionSettingsPageDetail;
    ElegantCard* shown = card();
    shown->setObjectName(QStringLiteral("connection-settings-mode"));
    shown->bodyLayout()->addWidget(new ElegantSectionLabel(QStringLiteral("When I tell you")));
    shown->bodyLayout()->addWidget(new ModeToggle(
        settings()->webhookMode(), [this](const QString& mode) { setWebhookMode(mode); }));
    if (settings()->isAggregated()) {
        shown->bodyLayout()->addWidget(new ElegantDivider);
        shown->bodyLayout()->addWidget(
            label(QStringLiteral("How long I batch them up"), TextStyles::labelStrong));
        shown->bodyLayout()->addWidget(label(QStringLiteral("I'll roll everything into one update "
                                                            "each window. 1 to 1440 minutes."),
                                             TextStyles::cardText, LabelStyles::muted));
        shown->bodyLayout()->addWidget(
            new MinutesInput(&m_controller->windowText(), QStringLiteral("minutes"), 1, 1440,
                             [this](int minutes) { setAggregationWindow(minutes); }));
    }
    return shown;
}

QWidget* ConnectionSettingsPage::buildCadenceSection()
{
    using namespace ConnectionSettingsPageDetail;
    ElegantCard* shown = card();
    shown->setObjectName(QStringLiteral("connection-settings-cadence"));
    shown->bodyLayout()->addWidget(new ElegantSectionLabel(QStringLiteral("How often I check in")));
    shown->bodyLayout()->addWidget(label(QStringLiteral("I'll go look at this every so often and "
                                                        "tell you what's new. Pick a preset or set "
                                                        "your own."),
                                         TextStyles::cardText, LabelStyles::muted));
    shown->bodyLayout()->addWidget(new ManualCadencePicker(
        int(settings()->cadenceMinutes()), [this](int minutes) { setCadence(minutes); }, 5, 1440));
    return shown;
}

QWidget* ConnectionSettingsPage::buildMessagingCard()
{
    using namespace ConnectionSettingsPageDetail;
    ElegantCard* shown = card();
    shown->setObjectName(QStringLiteral("connection-settings-messaging"));
    shown->bodyLayout()->addWidget(
        new ElegantSectionLabel(QStringLiteral("How I handle messages here")));
    for (const char* line : {"Urgent messages are flagged to you right away.",
                             "Everything else is drafted and arrives as one hourly summary.",
                             "No reply goes out without your approval."}) {
        shown->bodyLayout()->addWidget(new ElegantBulletRow(QString::fromUtf8(line)));
    }
    return shown;
}

QWidget* ConnectionSettingsPage::buildBoundDecisionsSection()
{
    using namespace ConnectionSettingsPageDetail;
    ElegantCard* shown = card();
    shown->setObjectName(QStringLiteral("connection-settings-rules"));
    shown->bodyLayout()->addWidget(
        new ElegantSectionLabel(QStringLiteral("Rules that apply here")));
    const QList<BoundDecisionSummary>& decisions = settings()->boundDecisions();
    if (decisions.isEmpty()) {
        shown->bodyLayout()->addWidget(label(QStringLiteral("No rules yet. Ask me in chat to "
                                                            "create one for this channel."),
                                             TextStyles::cardText, LabelStyles::muted));
    }
    for (const BoundDecisionSummary& decision : decisions) {
        const QString location =
            QStringLiteral("/decisions/") + UriComponents::encodePathComponent(decision.id());
        shown->bodyLayout()->addWidget(new BoundDecisionRow(
            decision, [location] { NavigationSink::instance().push(location); }));
    }
    return shown;
}

QWidget* ConnectionSettingsPage::buildSaveRow()
{
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("connection-settings-save-row"));
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->addStretch(1);
    const QString text = params().isFirstTimeSetup ? QStringLiteral("Start watching")
                                                   : QStringLiteral("Save changes");
    auto* button =
        ConnectionSettingsPageDetail::primary(text, QStringLiteral("connection-settings-save"), {});
    button->setRadius(CornerRadii::all(8));
    line->addWidget(button);
    auto* spinner = new IndeterminateSpinner(20, 2, row);
    spinner->setColorSource([](const QWidget* w) { return AppTheme::tokens(w).accent; });
    line->addWidget(spinner);
    m_saveButton = button;
    m_saveSpinner = spinner;
    refreshSaveRow();
    return row;
}

PrimaryButton* ConnectionSettingsPage::saveButton() const
{
    return m_saveButton;
}
