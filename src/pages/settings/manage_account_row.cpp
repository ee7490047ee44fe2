#include "pages/settings/manage_account_row.h"

#include "pages/settings/connection_settings_page.h"
#include "pages/settings/connector_routes.h"
#include "services/rest/connections/oauth_asset_picker.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/control_styles.h"
#include "theme/text_styles.h"
#include "theme/ui/clean_button.h"
#include "theme/ui/elegant/elegant_sheet_surface.h"
#include "theme/ui/elegant/surfaces/elegant_tone_chip.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/shell/router_navigator.h"
#include "theme/ui/shell/shell_navigator.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/toasts.h"
#include "theme/ui/top_bar_icon_button.h"
#include "theme/zoom_scope.h"
#include "utils/async_errors.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QResizeEvent>
#include <QTimer>
#include <QVBoxLayout>

namespace ManageAccountRowDetail {

bool isCancelled(const QString& text)
{
    return text.contains(QLatin1String("CANCELED")) || text.contains(QLatin1String("cancelled"));
}

// The sheet places itself from its content's height only when shown or resized; a row grows
// after its stream arrives, so a resize event of the same size re-places the sheet once the
// new part is laid out.
void refitSheet(QWidget* row)
{
    QPointer<QWidget> guard(row);
    QTimer::singleShot(0, row, [guard] {
        for (QWidget* up = guard ? guard->parentWidget() : nullptr; up; up = up->parentWidget()) {
            if (auto* surface = qobject_cast<ElegantSheetSurface*>(up)) {
                QResizeEvent event(surface->size(), surface->size());
                QCoreApplication::sendEvent(surface, &event);
                return;
            }
        }
    });
}

} // namespace ManageAccountRowDetail

ManageAccountRow::ManageAccountRow(Params params, QWidget* parent)
    : QWidget(parent)
    , m_params(std::move(params))
    , m_controller(std::make_unique<ManageAccountController>(m_params.account.id()))
{
    setObjectName(QStringLiteral("manage-account-") + m_params.account.id());
    ManageAccountController* c = m_controller.get();
    connect(c, &ManageAccountController::changed, this, [this] {
        rebuild();
        if (m_reloadPageAfterRead && !m_controller->isReadingStatus()) {
            m_reloadPageAfterRead = false;
            if (m_params.onChanged) {
                AsyncErrors::detach(m_params.onChanged());
            }
        }
    });
    connect(c, &ManageAccountController::syncEnded, this,
            [this](bool synced) { ConnectionSettingsPage::showSyncOutcome(this, synced); });
    connect(c, &ManageAccountController::signedIn, this,
            [this](const QMap<QString, QString>& result) {
                const QString message = result.value(QStringLiteral("message"));
                if (result.value(QStringLiteral("status")) == QLatin1String("success")) {
                    AsyncErrors::detach(afterSignIn(result));
                } else if (!ManageAccountRowDetail::isCancelled(message)) {
                    showError(this, QStringLiteral("Reconnect didn't complete"), message);
                }
            });
    connect(c, &ManageAccountController::signInFailed, this, [this](const QString& error) {
        if (!ManageAccountRowDetail::isCancelled(error)) {
            showError(this, QStringLiteral("Reconnect didn't complete"),
                      QStringLiteral("Please try again."));
        }
    });
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, ZoomScope::pxi(this, 10), 0, ZoomScope::pxi(this, 10));
    rebuild();
    AsyncErrors::detach(loadStreamStatus());
}

ManageAccountRow::~ManageAccountRow() = default;

bool ManageAccountRow::isFailed() const
{
    const std::optional<ConnectionStreamSettings>& stream = m_controller->stream();
    return stream && stream->status() == QLatin1String("FAILED");
}

QCoro::Task<void> ManageAccountRow::loadStreamStatus()
{
    return m_controller->loadStatus();
}

QCoro::Task<void> ManageAccountRow::syncNow()
{
    return m_controller->sync();
}

QCoro::Task<void> ManageAccountRow::reconnect()
{
    return m_controller->signIn();
}

QCoro::Task<void> ManageAccountRow::afterSignIn(QMap<QString, QString> result)
{
    QPointer<ManageAccountRow> self(this);
    QCoro::Task<OAuthAssetPickerResult> picking =
        maybePresentOAuthAssetPickerForResult(this, result);
    co_await picking;
    if (!self) {
        co_return;
    }
    showSuccess(this, QStringLiteral("Back online"));
    m_reloadPageAfterRead = true;
    AsyncErrors::detach(m_controller->loadStatus());
}

void ManageAccountRow::openSettings()
{
    // Taken first: closing the sheet destroys this row.
    QPointer<RouterNavigator> navigator(shellNavigatorOf(this));
    ConnectionSettingsPage::Params params;
    params.displayName = m_params.title;
    params.connectionId = m_params.account.id();
    params.isConnected = true;
    params.isFirstTimeSetup = false;
    const std::function<void()> close = m_params.closeSheet;
    QWidget* anchor = navigator ? static_cast<QWidget*>(navigator.data()) : window();
    if (close) {
        close();
    }
    if (anchor) {
        ConnectorRoutes::open(anchor, new ConnectionSettingsPage(params),
                              QString::fromLatin1(ConnectorRoutes::kConnectionSettings));
    }
}

void ManageAccountRow::rebuild()
{
    if (m_parts) {
        // Out of the tree at once, so lookups and the accessibility tree see only the new parts.
        m_parts->hide();
        m_parts->setParent(nullptr);
        m_parts->deleteLater();
    }
    auto* parts = new QWidget(this);
    m_parts = parts;
    auto* column = new QVBoxLayout(parts);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(ZoomScope::pxi(parts, 6));
    const ProductConnectionAccount& account = m_params.account;
    const QString shownName = account.accountLabel().value_or(account.providerAccountId());

    auto* top = new QWidget;
    auto* line = new QHBoxLayout(top);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(ZoomScope::pxi(top, 8));
    auto* texts = new QWidget;
    auto* textColumn = new QVBoxLayout(texts);
    textColumn->setContentsMargins(0, 0, 0, 0);
    textColumn->setSpacing(ZoomScope::pxi(texts, 2));
    auto* nameRow = new QWidget;
    auto* nameLine = new QHBoxLayout(nameRow);
    nameLine->setContentsMargins(0, 0, 0, 0);
    nameLine->setSpacing(ZoomScope::pxi(nameRow, 8));
    auto* name = new StyledTextLabel(shownName, TextStyles::rowHeading, LabelStyles::primary);
    name->setObjectName(QStringLiteral("manage-account-name"));
    nameLine->addWidget(name);
    if (isFailed()) {
        auto* chip =
            new ElegantToneChip(QStringLiteral("Sync paused"), ElegantTone::warning, false);
        chip->setObjectName(QStringLiteral("manage-account-paused"));
        nameLine->addWidget(chip, 0, Qt::AlignVCenter);
    }
    nameLine->addStretch(1);
    textColumn->addWidget(nameRow);
    if (account.accountLabel() && *account.accountLabel() != account.providerAccountId()) {
        auto* id =
            new StyledTextLabel(account.providerAccountId(), TextStyles::note, LabelStyles::muted);
        id->setObjectName(QStringLiteral("manage-account-id"));
        textColumn->addWidget(id);
    }
    if (isFailed()) {
        auto* note =
            new StyledTextLabel(QStringLiteral("Re-grant access so I can keep watching for "
                                               "you. I'll pick up where I left off."),
                                TextStyles::note, LabelStyles::muted);
        note->setWordWrap(true);
        textColumn->addWidget(note);
    } else if (hasSynced()) {
        auto* fresh = new StyledTextLabel(QStringLiteral("Pulled fresh just now"), TextStyles::note,
                                          LabelStyles::muted);
        fresh->setObjectName(QStringLiteral("manage-account-fresh"));
        textColumn->addWidget(fresh);
    }
    line->addWidget(texts, 1);
    auto* settings =
        new TopBarIconButton(AppIcons::settings, QStringLiteral("How I watch this account"), this,
                             [this] { openSettings(); });
    settings->setObjectName(QStringLiteral("manage-account-settings"));
    line->addWidget(settings, 0, Qt::AlignTop);
    const std::function<void()> disconnect = m_params.onDisconnect;
    auto* remove = new TopBarIconButton(AppIcons::trash2, QStringLiteral("Disconnect this account"),
                                        [disconnect] {
                                            if (disconnect) {
                                                disconnect();
                                            }
                                        });
    remove->setObjectName(QStringLiteral("manage-account-disconnect"));
    remove->setIconColor([](const QWidget* w) { return AppTheme::tokens(w).statusDanger; });
    line->addWidget(remove, 0, Qt::AlignTop);
    column->addWidget(top);

    if (streamSettings()) {
        const QString syncText =
            isSyncing() ? QStringLiteral("Syncing\u2026") : QStringLiteral("Sync now");
        const auto sync = [this] { AsyncErrors::detach(syncNow()); };
        auto* buttons = new QWidget;
        auto* pair = new QHBoxLayout(buttons);
        pair->setContentsMargins(0, 0, 0, 0);
        pair->setSpacing(ZoomScope::pxi(buttons, 10));
        if (isFailed()) {
            const QString again =
                isReconnecting() ? QStringLiteral("Opening\u2026") : QStringLiteral("Reconnect");
            auto* reconnectButton = new PrimaryButton(
                again, isReconnecting() || isSyncing()
                           ? std::function<void()>()
                           : std::function<void()>([this] { AsyncErrors::detach(reconnect()); }));
            reconnectButton->setObjectName(QStringLiteral("manage-account-reconnect"));
            reconnectButton->setAccessibleName(again);
            reconnectButton->setWidth(PrimaryButton::kFill);
            pair->addWidget(reconnectButton, 1);
            auto* syncButton =
                new CleanButton(syncText, CleanButtonVariant::outline,
                                isSyncing() || isReconnecting() ? std::function<void()>()
                                                                : std::function<void()>(sync));
            syncButton->setObjectName(QStringLiteral("manage-account-sync"));
            syncButton->setAccessibleName(syncText);
            syncButton->setPadding({24, 12, 24, 12});
            syncButton->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
            pair->addWidget(syncButton, 1);
        } else {
            auto* syncButton = new PrimaryButton(
                syncText, isSyncing() ? std::function<void()>() : std::function<void()>(sync));
            syncButton->setObjectName(QStringLiteral("manage-account-sync"));
            syncButton->setAccessibleName(syncText);
            syncButton->setWidth(PrimaryButton::kFill);
            pair->addWidget(syncButton, 1);
        }
        column->addWidget(buttons);
    }
    while (m_column->count() > 0) {
        delete m_column->takeAt(0);
    }
    m_column->addWidget(parts);
    ManageAccountRowDetail::refitSheet(this);
}
