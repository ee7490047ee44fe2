#include "widgets/onboarding/substeps/oauth_substep_card.h"

#include "models/in_place_connect_result.h"
#include "models/oauth_connection.h"
#include "services/rest/connections/oauth_asset_picker.h"
#include "services/rest/connections/oauth_connect_launcher.h"
#include "theme/app_theme.h"
#include "theme/connector_colours.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/styled_text_label.h"
#include "theme/zoom_scope.h"
#include "utils/async_errors.h"
#include "widgets/onboarding/substeps/oauth_provider_parts.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

#include <functional>

namespace {

using Json = nlohmann::ordered_json;

StyledTextLabel* oauthText(const QString& text, const TextStyle& style,
                           StyledTextLabel::ColorSource color)
{
    auto* label = new StyledTextLabel(text, style, std::move(color));
    label->setWordWrap(true);
    return label;
}

std::optional<QString> oauthConfigText(const Json& config, const char* key)
{
    if (!config.is_object()) {
        return std::nullopt;
    }
    const auto found = config.find(key);
    if (found == config.end() || !found->is_string()) {
        return std::nullopt;
    }
    return QString::fromStdString(found->get<std::string>());
}

} // namespace

std::optional<OauthSubstepCard::ProviderMeta> OauthSubstepCard::metaFor(const QString& provider)
{
    const QString key = provider.toLower();
    if (key == QStringLiteral("twitter") || key == QStringLiteral("x")) {
        return ProviderMeta{QStringLiteral("X"), AppTheme::color(ConnectorColours::kX),
                            QStringLiteral("assets/icons/x.svg")};
    }
    if (key == QStringLiteral("linkedin")) {
        return ProviderMeta{QStringLiteral("LinkedIn"),
                            AppTheme::color(ConnectorColours::kLinkedIn),
                            QStringLiteral("assets/icons/linkedin.svg")};
    }
    if (key == QStringLiteral("meta")) {
        return ProviderMeta{QStringLiteral("Meta"), AppTheme::color(ConnectorColours::kFacebook),
                            QStringLiteral("assets/icons/facebook.svg")};
    }
    return std::nullopt;
}

OauthSubstepCard::OauthSubstepCard(SubstepDescriptor descriptor, SubstepCommit onCommit,
                                   FetchConnections fetchConnections, QWidget* parent)
    : QWidget(parent)
    , m_onCommit(std::move(onCommit))
    , m_fetchConnections(std::move(fetchConnections))
{
    setObjectName(QStringLiteral("oauth-substep-") + descriptor.substepId);
    m_provider = oauthConfigText(descriptor.config, "provider").value_or(QString());
    m_question = oauthConfigText(descriptor.config, "question");
    m_rationale = oauthConfigText(descriptor.config, "rationale");
    m_meta = metaFor(m_provider);
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    rebuild();
}

void OauthSubstepCard::connectAccount()
{
    if (m_connecting || !m_meta) {
        return;
    }
    AsyncErrors::detach(runConnect());
}

void OauthSubstepCard::confirm()
{
    if (m_checking || !m_meta) {
        return;
    }
    AsyncErrors::detach(runConfirm());
}

QCoro::Task<void> OauthSubstepCard::runConnect()
{
    QPointer<OauthSubstepCard> self(this);
    const std::optional<OAuthConnectTarget> target = resolveOAuthConnectTarget(m_provider);
    if (!target) {
        co_return;
    }
    m_connecting = true;
    m_error.reset();
    m_info.reset();
    rebuild();
    // Named before the wait: a callback built inside the awaited call is freed twice by this
    // compiler.
    std::function<void()> onPendingSelection = [self] {
        if (self) {
            self->m_info = QStringLiteral("Connected. Choose which pages to bring in.");
            self->rebuild();
        }
    };
    const InPlaceConnectResult result =
        co_await runInPlaceConnect(this, *target, std::move(onPendingSelection));
    if (!self) {
        co_return;
    }
    m_connecting = false;
    m_launched = true;
    switch (result) {
    case InPlaceConnectResult::failed:
        m_error =
            QStringLiteral("Couldn't connect. Try again, or tap \"I've connected\" below if it "
                           "went through.");
        rebuild();
        break;
    case InPlaceConnectResult::success:
        rebuild();
        commit();
        break;
    case InPlaceConnectResult::cancelled:
        rebuild();
        break;
    }
}

QCoro::Task<void> OauthSubstepCard::runConfirm()
{
    QPointer<OauthSubstepCard> self(this);
    m_checking = true;
    m_info.reset();
    rebuild();
    const std::optional<OAuthConnectTarget> target = resolveOAuthConnectTarget(m_provider);
    const QString word = (target ? target->provider : m_provider).toLower();
    QList<OAuthConnection> connections;
    if (m_fetchConnections) {
        const FetchConnections fetch = m_fetchConnections;
        connections = co_await fetch();
    }
    if (!self) {
        co_return;
    }
    m_checking = false;
    const OAuthConnection* found = nullptr;
    for (const OAuthConnection& connection : connections) {
        if (connection.connected() && connection.provider().toLower() == word) {
            found = &connection;
            break;
        }
    }
    if (!found) {
        m_info = QStringLiteral("We could not find a connected ") + m_meta->label +
                 QStringLiteral(" account yet. Finish the connection first, or tap Connect.");
        rebuild();
        co_return;
    }
    if (found->pendingSelection()) {
        m_info = QStringLiteral("Connected. Choose which pages to bring in.");
        rebuild();
        (void)co_await presentOAuthAssetPicker(this, found->provider());
        if (!self) {
            co_return;
        }
    } else {
        rebuild();
    }
    commit();
}

void OauthSubstepCard::commit()
{
    // A copy: the walker may delete the card inside the callback.
    const SubstepCommit commit = m_onCommit;
    if (commit) {
        commit(SubstepResult{Json{{"provider", m_provider.toStdString()}, {"connected", true}}});
    }
}

void OauthSubstepCard::rebuild()
{
    if (m_body) {
        m_body->hide();
        m_layout->removeWidget(m_body);
        m_body->deleteLater();
    }
    m_launch = nullptr;
    m_confirm = nullptr;
    auto* card = new ElegantCard;
    card->setRadius(14);
    QVBoxLayout* body = card->bodyLayout();
    body->setSpacing(ZoomScope::pxi(this, 12));
    m_body = card;
    m_layout->addWidget(card);
    if (!m_meta) {
        auto* panel = new OauthPanel(true);
        auto* inner = new QVBoxLayout(panel);
        inner->setContentsMargins(ZoomScope::pxi(this, 14), ZoomScope::pxi(this, 12),
                                  ZoomScope::pxi(this, 14), ZoomScope::pxi(this, 12));
        auto* line =
            oauthText(QStringLiteral("Unsupported provider: ") + m_provider, AppTheme::labelMedium,
                      [](const QWidget* w) { return AppTheme::tokens(w).statusDanger; });
        line->setObjectName(QStringLiteral("oauth-unsupported"));
        inner->addWidget(line);
        body->addWidget(panel);
        return;
    }
    if (m_question) {
        body->addWidget(oauthText(*m_question, AppTheme::headlineSmall,
                                  [](const QWidget* w) { return AppTheme::txtPrimary(w); }));
    }
    if (m_rationale && !m_rationale->isEmpty()) {
        body->addWidget(oauthText(*m_rationale, AppTheme::labelMedium,
                                  [](const QWidget* w) { return AppTheme::txtTertiary(w); }));
    }
    auto* panel = new OauthPanel(false);
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(ZoomScope::pxi(this, 14), ZoomScope::pxi(this, 12),
                            ZoomScope::pxi(this, 14), ZoomScope::pxi(this, 12));
    row->setSpacing(ZoomScope::pxi(this, 12));
    row->addWidget(new OauthProviderTile(m_meta->tile, m_meta->iconAsset), 0, Qt::AlignVCenter);
    auto* text = new QWidget;
    auto* column = new QVBoxLayout(text);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(ZoomScope::pxi(this, 2));
    column->addWidget(oauthText(QStringLiteral("Connect with ") + m_meta->label,
                                TextStyles::labelStrong,
                                [](const QWidget* w) { return AppTheme::txtPrimary(w); }));
    column->addWidget(oauthText(
        m_launched ? QStringLiteral("Authorize in your browser, then tap \"I've connected\" below.")
                   : QStringLiteral("Opens ") + m_meta->label +
                         QStringLiteral(" in your browser to authorize Quobel Keld."),
        AppTheme::labelSmall, [](const QWidget* w) { return AppTheme::txtSecondary(w); }));
    row->addWidget(text, 1);
    const QString launchLabel = m_connecting ? QStringLiteral("Connecting…")
                                : m_launched ? QStringLiteral("Open again")
                                             : QStringLiteral("Connect");
    m_launch = new PrimaryButton(
        launchLabel, m_connecting ? std::function<void()>()
                                  : std::function<void()>([this] { connectAccount(); }));
    m_launch->setObjectName(QStringLiteral("oauth-launch-button"));
    m_launch->setAccessibleName(launchLabel);
    row->addWidget(m_launch, 0, Qt::AlignVCenter);
    body->addWidget(panel);
    if (m_error) {
        auto* error = oauthText(*m_error, AppTheme::labelMedium,
                                [](const QWidget* w) { return AppTheme::tokens(w).statusDanger; });
        error->setObjectName(QStringLiteral("oauth-error"));
        body->addWidget(error);
    }
    if (m_info) {
        auto* info = oauthText(*m_info, AppTheme::labelMedium,
                               [](const QWidget* w) { return AppTheme::txtTertiary(w); });
        info->setObjectName(QStringLiteral("oauth-info"));
        body->addWidget(info);
    }
    if (m_launched) {
        const QString confirmLabel = m_checking ? QStringLiteral("Checking…")
                                                : QStringLiteral("I've connected ") + m_meta->label;
        m_confirm = new PrimaryButton(confirmLabel,
                                      m_checking ? std::function<void()>()
                                                 : std::function<void()>([this] { confirm(); }));
        m_confirm->setObjectName(QStringLiteral("oauth-confirm-button"));
        m_confirm->setAccessibleName(confirmLabel);
        auto* confirmRow = new QHBoxLayout;
        confirmRow->addStretch(1);
        confirmRow->addWidget(m_confirm);
        body->addLayout(confirmRow);
    }
}
