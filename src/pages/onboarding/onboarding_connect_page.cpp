#include "pages/onboarding/onboarding_connect_page.h"

#include "data/persona_catalogue.h"
#include "pages/onboarding/onboarding_step_controls.h"
#include "services/oauth_asset_picker.h"
#include "services/oauth_connection_service.h"
#include "services/onboarding_walker_api.h"
#include "state/onboarding/onboarding_scheduler.h"
#include "state/vertical_onboarding_provider.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/ui/clamped_text_label.h"
#include "theme/ui/elegant/elegant_confirm_dialog.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/elegant/surfaces/elegant_tone_chip.h"
#include "theme/ui/indeterminate_spinner.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/pagination/shimmer_loader.h"
#include "theme/ui/shell/onboarding_chrome_shell.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/text_action_button.h"
#include "theme/ui/wrap_layout.h"
#include "utils/async_errors.h"
#include "utils/json_read.h"
#include "widgets/common/context_utils.h"
#include "widgets/onboarding/connection_plan_rows.h"
#include "widgets/onboarding/onboarding_skeleton.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

namespace OnboardingConnectChrome {

QString fallbackName(const QString& provider)
{
    if (provider.isEmpty()) {
        return QStringLiteral("Account");
    }
    return provider.left(1).toUpper() + provider.mid(1);
}

QString label(const QString& provider)
{
    static const QList<std::pair<QString, QString>> labels{
        {QStringLiteral("twitter"), QStringLiteral("X")},
        {QStringLiteral("linkedin"), QStringLiteral("LinkedIn")},
        {QStringLiteral("linkedinCommunity"), QStringLiteral("LinkedIn Community")},
        {QStringLiteral("facebook"), QStringLiteral("Facebook")},
        {QStringLiteral("instagram"), QStringLiteral("Instagram")},
        {QStringLiteral("youtube"), QStringLiteral("YouTube")},
        {QStringLiteral("tiktok"), QStringLiteral("TikTok")},
        {QStringLiteral("whatsapp"), QStringLiteral("WhatsApp")},
        {QStringLiteral("reddit"), QStringLiteral("Reddit")},
        {QStringLiteral("snapchat"), QStringLiteral("Snapchat")},
        {QStringLiteral("google"), QStringLiteral("Google")},
        {QStringLiteral("google_workspace"), QStringLiteral("Google Workspace")},
        {QStringLiteral("microsoft"), QStringLiteral("Microsoft")},
    };
    for (const auto& [key, text] : labels) {
        if (key == provider) {
            return text;
        }
    }
    return fallbackName(provider);
}

QString achievementLabel(const QString& type)
{
    QString text = type;
    text.replace(u'-', u' ').replace(u'_', u' ');
    return text.isEmpty() ? text : text.left(1).toUpper() + text.mid(1);
}

} // namespace OnboardingConnectChrome

std::optional<OnboardingOAuthTarget> OnboardingOAuthTarget::of(const QString& personaProvider)
{
    if (personaProvider == QLatin1String("whatsapp")) {
        return OnboardingOAuthTarget{QStringLiteral("facebook"), QStringLiteral("meta_whatsapp"),
                                     QStringLiteral("meta_whatsapp")};
    }
    if (personaProvider == QLatin1String("instagram")) {
        return OnboardingOAuthTarget{QStringLiteral("facebook"), QStringLiteral("meta_facebook"),
                                     QStringLiteral("meta_instagram")};
    }
    if (personaProvider == QLatin1String("youtube")) {
        return OnboardingOAuthTarget{QStringLiteral("google"), QStringLiteral("google_youtube"),
                                     QStringLiteral("google_youtube")};
    }
    return std::nullopt;
}

namespace OnboardingConnectUi {

using OnboardingPlanParts::Ink;
using namespace OnboardingStepControls;

QWidget* spinner()
{
    auto* busy = new IndeterminateSpinner(20, 2);
    busy->setColorSource([](const QWidget* w) {
        return AppTheme::accentAdapted(w, AppTheme::color(AppTheme::brandPrimary));
    });
    busy->setAccessibleName(QStringLiteral("Connecting"));
    busy->setObjectName(QStringLiteral("connect-spinner"));
    return busy;
}

QWidget* hero(const QString& title, const QString& line)
{
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 8);
    column->setSpacing(6);
    auto* heading = OnboardingPlanParts::text(title, TextStyles::headlineSmall);
    heading->setObjectName(QStringLiteral("connect-hero-title"));
    column->addWidget(heading);
    column->addWidget(OnboardingPlanParts::text(line, TextStyles::cardText, Ink::secondary));
    return box;
}

// A tile: glyph, the name column and the action at the end.
QWidget* tile(QWidget* glyph, QWidget* texts, QWidget* action, const QString& name)
{
    auto* inner = new QWidget;
    auto* row = hbox(inner, 14);
    row->addWidget(glyph, 0, Qt::AlignTop);
    row->addWidget(texts, 1, Qt::AlignVCenter);
    row->addWidget(action, 0, Qt::AlignVCenter);
    auto* card = new ElegantCard(inner);
    card->setObjectName(QStringLiteral("connect-tile"));
    card->setAccessibleName(name);
    return card;
}

QVBoxLayout* textColumn(QWidget* box)
{
    auto* column = vbox(box, 4);
    return column;
}

// The name in bold, ellipsised, with `badge` after it.
QWidget* nameRow(const QString& name, QWidget* badge)
{
    auto* box = new QWidget;
    auto* row = hbox(box, 8);
    auto* label = new ClampedTextLabel(name, TextStyles::rowHeading, &AppTheme::txtPrimary, 1);
    label->setObjectName(QStringLiteral("connect-tile-name"));
    row->addWidget(label, 0, Qt::AlignVCenter);
    if (badge) {
        row->addWidget(badge, 0, Qt::AlignVCenter);
    }
    row->addStretch(1);
    return box;
}

QWidget* neededFor(const QStringList& types)
{
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("connect-needed-for"));
    auto* flow = new WrapLayout(box, 6, 6);
    auto* lead = OnboardingPlanParts::text(QStringLiteral("Needed for:"), TextStyles::note, Ink::tertiary);
    lead->setWordWrap(false);
    flow->addWidget(lead);
    for (qsizetype i = 0; i < types.size() && i < 2; ++i) {
        auto* chip = new ElegantToneChip(OnboardingConnectChrome::achievementLabel(types.at(i)), ElegantTone::neutral);
        chip->setObjectName(QStringLiteral("connect-needed-chip"));
        flow->addWidget(chip);
    }
    return box;
}

QWidget* connectButton(const QString& text, std::function<void()> action, const QString& name)
{
    PrimaryButton* button = primary(text, std::move(action), QStringLiteral("connect-action"));
    button->setHeight(36);
    button->setAccessibleName(text + QStringLiteral(" ") + name);
    return button;
}

// The end of a tile: `settled` when set, the spinner while `running`, else the button `label`,
// which stays disabled while `enabled` is false.
QWidget* tileAction(QWidget* settled, bool running, const QString& label, bool enabled, std::function<void()> act,
                    const QString& name)
{
    if (settled) {
        return settled;
    }
    if (running) {
        return spinner();
    }
    return connectButton(label, enabled ? std::move(act) : std::function<void()>(), name);
}

// The name column of a gap's tile: the name, its rationale and what it is needed for.
QVBoxLayout* gapColumn(QWidget* texts, const QString& name, const ConditionalConnectionGap& gap)
{
    QVBoxLayout* column = textColumn(texts);
    column->addWidget(nameRow(name, nullptr));
    if (!gap.rationale.isEmpty()) {
        column->addWidget(OnboardingPlanParts::text(gap.rationale, TextStyles::cardText, Ink::secondary));
    }
    if (!gap.achievementTypes.isEmpty()) {
        column->addWidget(neededFor(gap.achievementTypes));
    }
    return column;
}

bool isLinkedIn(const QString& provider)
{
    return provider == QLatin1String("linkedin") || provider == QLatin1String("linkedinCommunity");
}

} // namespace OnboardingConnectUi

using namespace OnboardingConnectUi;

// ==== shared ====================================================================================

OnboardingConnectStepPage::OnboardingConnectStepPage(Params params, QWidget* parent)
    : OnboardingPlanStepPage(std::move(params), parent)
{
    refreshOnForeground(this, [this] { refreshConnections(); });
}

void OnboardingConnectStepPage::refreshConnections()
{
    if (m_loading) {
        return;
    }
    AsyncErrors::detach(runRefresh());
}

void OnboardingConnectStepPage::handleConnect(const QString& provider)
{
    if (m_connecting) {
        return;
    }
    AsyncErrors::detach(runConnect(provider));
}

QCoro::Task<void> OnboardingConnectStepPage::commitStep(std::function<QCoro::Task<void>()> commit, QString failure)
{
    QPointer<OnboardingConnectStepPage> self(this);
    m_committing = true;
    render();
    QCoro::Task<bool> committing = succeeded(commit());
    const bool landed = co_await std::move(committing);
    if (!self) {
        co_return;
    }
    if (landed) {
        if (m_params.go) {
            const auto go = m_params.go;
            go(QStringLiteral("/onboarding/walker"));
        }
        co_return;
    }
    // The step stays as it was, so that the user can try again.
    m_committing = false;
    render();
    ContextUtils::safeShowSnackBar(this, failure, ToastVariant::error);
}

// ==== connect ===================================================================================

OnboardingConnectPage::OnboardingConnectPage(Params params, QWidget* parent)
    : OnboardingConnectStepPage(params, parent)
    , m_provider(params.provider)
{
    setObjectName(QStringLiteral("OnboardingConnectPage"));
    OnboardingPlanParts::Frame frame = OnboardingPlanParts::frame(
        m_walkerApi, true, [this] { goBack(); }, true, m_params.theme,
        QStringLiteral("Let's make sure I've got you right"));
    m_shell = frame.shell;
    m_column = frame.column;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_shell);
    bootstrap();
}

OnboardingConnectPage::~OnboardingConnectPage()
{
    if (m_clearHandle) {
        scheduler().cancel(m_clearHandle);
    }
}

OnboardingConnectPage::View OnboardingConnectPage::view() const
{
    if (m_loading) {
        return View::loading;
    }
    if (m_loadError && m_entries.isEmpty()) {
        return View::loadFailed;
    }
    return m_entries.isEmpty() ? View::empty : View::ready;
}

QString OnboardingConnectPage::professionType() const
{
    if (m_provider) {
        if (const std::optional<QString> role = m_provider->state().selection(QStringLiteral("role"))) {
            if (const PersonaRole* found = findRoleById(*role)) {
                return QString(found->professionType);
            }
        }
    }
    return QStringLiteral("OTHER");
}

bool OnboardingConnectPage::isConnected(const QString& provider) const
{
    if (const std::optional<OnboardingOAuthTarget> target = OnboardingOAuthTarget::of(provider)) {
        return productConnected(m_products, target->countedProduct);
    }
    return m_connections.value(provider, false);
}

QStringList OnboardingConnectPage::connectedProviders() const
{
    QStringList out;
    for (const PersonaConnectionEntry& entry : m_entries) {
        if (isConnected(entry.provider)) {
            out.append(entry.provider);
        }
    }
    return out;
}

namespace OnboardingConnectUi {
// The distinct "atLeastOneOf" groups in order of first appearance, and whether each has a
// connected member.
QList<std::pair<QString, bool>> connectGroups(const QList<PersonaConnectionEntry>& entries,
                                              const std::function<bool(const QString&)>& connected)
{
    QList<std::pair<QString, bool>> groups;
    for (const PersonaConnectionEntry& entry : entries) {
        const std::optional<QString> group = entry.atLeastOneOfGroup();
        if (!group) {
            continue;
        }
        auto found = std::find_if(groups.begin(), groups.end(),
                                  [&](const auto& pair) { return pair.first == *group; });
        if (found == groups.end()) {
            groups.append({*group, connected(entry.provider)});
        } else {
            found->second = found->second || connected(entry.provider);
        }
    }
    return groups;
}
} // namespace OnboardingConnectUi

bool OnboardingConnectPage::canContinue() const
{
    if (m_loading || m_committing) {
        return false;
    }
    if (connectedProviders().isEmpty()) {
        return false;
    }
    for (const PersonaConnectionEntry& entry : m_entries) {
        if (entry.isRequired() && !isConnected(entry.provider)) {
            return false;
        }
    }
    const auto connected = [this](const QString& p) { return isConnected(p); };
    for (const auto& [group, covered] : connectGroups(m_entries, connected)) {
        if (!covered) {
            return false;
        }
    }
    return !(m_companyNeeded && !m_companyConfirmed && !m_companyLoading);
}

QString OnboardingConnectPage::continueHint() const
{
    if (m_companyNeeded && !m_companyConfirmed && !m_companyLoading) {
        return QStringLiteral("Choose which LinkedIn page I should read.");
    }
    for (const PersonaConnectionEntry& entry : m_entries) {
        if (entry.isRequired() && !isConnected(entry.provider)) {
            return QStringLiteral("Connect the required account to continue.");
        }
    }
    const auto connected = [this](const QString& p) { return isConnected(p); };
    for (const auto& [group, covered] : connectGroups(m_entries, connected)) {
        if (!covered) {
            return QStringLiteral("Connect at least one highlighted account to continue.");
        }
    }
    return QStringLiteral("Connect one account so we have somewhere to start.");
}

// ---- loading ----------------------------------------------------------------------------------

void OnboardingConnectPage::bootstrap()
{
    m_loading = true;
    m_loadError.reset();
    render();
    AsyncErrors::detach(runBootstrap());
}

QCoro::Task<void> OnboardingConnectPage::runBootstrap()
{
    QPointer<OnboardingConnectPage> self(this);
    const std::shared_ptr<const OnboardingWalkerApi> api = m_walkerApi;
    const quint64 serial = ++m_statusSerial;
    QCoro::Task<QList<PersonaConnectionEntry>> entriesTask = api->listPersonaConnections(professionType());
    QCoro::Task<ConnectionStatus> statusTask = readConnectionStatus();
    std::optional<QList<PersonaConnectionEntry>> entries;
    std::exception_ptr failure;
    try {
        entries = co_await std::move(entriesTask);
    } catch (...) {
        failure = std::current_exception();
    }
    ConnectionStatus status = co_await std::move(statusTask);
    if (!self) {
        co_return;
    }
    m_loading = false;
    if (!entries) {
        m_loadError = AsyncErrors::describe(failure);
        render();
        co_return;
    }
    m_entries = std::move(*entries);
    if (serial == m_statusSerial) {
        m_connections = std::move(status.providers);
        m_products = std::move(status.products);
    }
    if (!m_scrapeStarted && !connectedProviders().isEmpty()) {
        m_scrapeStarted = true;
        AsyncErrors::detach(api->triggerScrape());
    }
    if (m_connections.value(QStringLiteral("linkedin")) || m_connections.value(QStringLiteral("linkedinCommunity"))) {
        fetchCompanies();
    }
    render();
}

QCoro::Task<void> OnboardingConnectPage::runRefresh()
{
    QPointer<OnboardingConnectPage> self(this);
    const quint64 serial = ++m_statusSerial;
    ConnectionStatus status = co_await readConnectionStatus();
    if (!self || serial != m_statusSerial) {
        co_return;
    }
    m_connections = std::move(status.providers);
    m_products = std::move(status.products);
    render();
}

// ---- connecting -------------------------------------------------------------------------------

QCoro::Task<void> OnboardingConnectPage::runConnect(QString provider)
{
    QPointer<OnboardingConnectPage> self(this);
    const std::shared_ptr<const OnboardingWalkerApi> api = m_walkerApi;
    m_connecting = provider;
    render();
    QString oauthProvider = provider;
    std::optional<QString> product;
    if (const std::optional<OnboardingOAuthTarget> target = OnboardingOAuthTarget::of(provider)) {
        oauthProvider = target->provider;
        product = target->product;
    }
    QCoro::Task<std::optional<QMap<QString, QString>>> signing =
        signIn(this, oauthProvider, product, QString::fromUtf8(kConnectFailed), [this] { return runRefresh(); },
               [this](bool) {
                   m_connecting.reset();
                   render();
               });
    const std::optional<QMap<QString, QString>> result = co_await std::move(signing);
    if (!self || !result) {
        co_return;
    }
    try {
        QCoro::Task<OAuthAssetPickerResult> picking = maybePresentOAuthAssetPickerForResult(this, *result);
        const OAuthAssetPickerResult picked = co_await std::move(picking);
        if (!self) {
            co_return;
        }
        if (picked.outcome == OAuthAssetPickerOutcome::attached) {
            co_await runRefresh();
            if (!self) {
                co_return;
            }
        }
        AsyncErrors::detach(api->triggerScrape());
        m_justConnected = provider;
        if (m_clearHandle) {
            scheduler().cancel(m_clearHandle);
        }
        m_clearHandle = scheduler().schedule(kJustConnectedFor, this, [this] {
            m_clearHandle = 0;
            m_justConnected.reset();
            render();
        });
        render();
        if (isLinkedIn(provider)) {
            fetchCompanies();
        }
    } catch (...) {
        if (!self) {
            co_return;
        }
        render();
        if (!isCancelled(AsyncErrors::describe(std::current_exception()))) {
            ContextUtils::safeShowSnackBar(this, QString::fromUtf8(kConnectFailed));
        }
    }
}

// ---- the LinkedIn page ------------------------------------------------------------------------

void OnboardingConnectPage::fetchCompanies()
{
    if (m_companyLoading) {
        return;
    }
    AsyncErrors::detach(runCompanies());
}

QCoro::Task<void> OnboardingConnectPage::runCompanies()
{
    QPointer<OnboardingConnectPage> self(this);
    const std::shared_ptr<const OnboardingWalkerApi> api = m_walkerApi;
    m_companyLoading = true;
    m_companyError.reset();
    render();
    std::optional<LinkedInCompanyAnchor> anchor;
    try {
        anchor = co_await api->getLinkedInCompanies();
    } catch (...) {
    }
    if (!self) {
        co_return;
    }
    m_companyLoading = false;
    if (anchor) {
        if (!anchor->needsSelection) {
            m_companyNeeded = false;
            m_companyOptions.clear();
        } else {
            m_companyNeeded = true;
            m_companyOptions = anchor->options;
            for (const LinkedInCompanyOption& option : m_companyOptions) {
                if (anchor->target && option.slug == *anchor->target) {
                    m_selectedSlug = option.slug;
                    m_companyConfirmed = true;
                }
            }
        }
    }
    render();
}

void OnboardingConnectPage::selectCompany(const QString& slug)
{
    m_selectedSlug = slug;
    m_companyError.reset();
    render();
}

void OnboardingConnectPage::confirmCompany()
{
    if (!m_selectedSlug || m_companySaving) {
        return;
    }
    AsyncErrors::detach(runConfirmCompany(*m_selectedSlug));
}

QCoro::Task<void> OnboardingConnectPage::runConfirmCompany(QString slug)
{
    QPointer<OnboardingConnectPage> self(this);
    const std::shared_ptr<const OnboardingWalkerApi> api = m_walkerApi;
    m_companySaving = true;
    m_companyError.reset();
    render();
    QCoro::Task<bool> saving = succeeded(api->selectLinkedInCompany(slug));
    const bool saved = co_await std::move(saving);
    if (!self) {
        co_return;
    }
    m_companySaving = false;
    if (saved) {
        m_companyConfirmed = true;
        m_companyNeeded = false;
        AsyncErrors::detach(api->triggerScrape());
    } else {
        m_companyError = QString::fromUtf8(kCompanySaveFailed);
    }
    render();
}

// ---- leaving ----------------------------------------------------------------------------------

void OnboardingConnectPage::onContinue()
{
    if (m_committing || !canContinue()) {
        return;
    }
    const QStringList providers = connectedProviders();
    if (providers.isEmpty()) {
        return;
    }
    AsyncErrors::detach(runCommit(providers, false));
}

void OnboardingConnectPage::onSkip()
{
    if (m_committing || m_loading) {
        return;
    }
    AsyncErrors::detach(runCommit({}, true));
}

QCoro::Task<void> OnboardingConnectPage::runCommit(QStringList providers, bool skipped)
{
    const std::shared_ptr<const OnboardingWalkerApi> api = m_walkerApi;
    return commitStep([api, providers, skipped] { return api->commitConnect(providers, skipped); },
                      QString::fromUtf8(kSaveFailed));
}

void OnboardingConnectPage::goBack()
{
    if (m_goingBack) {
        return;
    }
    AsyncErrors::detach(runGoBack());
}

QCoro::Task<void> OnboardingConnectPage::runGoBack()
{
    QPointer<OnboardingConnectPage> self(this);
    const std::shared_ptr<const OnboardingWalkerApi> api = m_walkerApi;
    m_goingBack = true;
    std::optional<bool> earlier;
    try {
        earlier = co_await api->goBack();
    } catch (...) {
    }
    if (!self) {
        co_return;
    }
    if (!earlier) {
        // A failed request says nothing about an earlier step: stay, and let the user retry.
        m_goingBack = false;
        ContextUtils::safeShowSnackBar(this, QString::fromUtf8(kBackFailed), ToastVariant::error);
        co_return;
    }
    if (m_params.go) {
        const auto go = m_params.go;
        go(*earlier ? QStringLiteral("/onboarding/walker") : QStringLiteral("/onboarding/persona-pick"));
    }
}

// ---- drawing ----------------------------------------------------------------------------------

QWidget* OnboardingConnectPage::providerTile(const PersonaConnectionEntry& entry)
{
    const QString name = OnboardingConnectChrome::label(entry.provider);
    QWidget* badge = nullptr;
    if (entry.isRequired()) {
        badge = new ElegantToneChip(QStringLiteral("Required"), ElegantTone::critical);
    } else if (entry.atLeastOneOfGroup()) {
        badge = new ElegantToneChip(QStringLiteral("One of these is enough"), ElegantTone::info);
    } else if (entry.recommended) {
        badge = new ElegantToneChip(QStringLiteral("Recommended"), ElegantTone::success);
    }
    if (badge) {
        badge->setObjectName(QStringLiteral("connect-badge"));
    }
    auto* texts = new QWidget;
    QVBoxLayout* column = textColumn(texts);
    column->addWidget(nameRow(name, badge));
    if (entry.rationale && !entry.rationale->isEmpty()) {
        column->addWidget(OnboardingPlanParts::text(*entry.rationale, TextStyles::cardText, Ink::secondary));
    }
    if (m_justConnected == entry.provider) {
        auto* reading = OnboardingPlanParts::text(QString::fromUtf8(kReadingPosts), TextStyles::note, Ink::tertiary);
        reading->setObjectName(QStringLiteral("connect-reading-posts"));
        column->addWidget(reading);
    }
    QWidget* action = tileAction(
        isConnected(entry.provider) ? ConnectionPlanRows::pill(QStringLiteral("Connected"), true, true) : nullptr,
        m_connecting == entry.provider, QStringLiteral("Connect"), !m_connecting,
        [this, provider = entry.provider] { handleConnect(provider); }, name);
    return tile(new ProviderGlyph(entry.provider), texts, action, name);
}

QWidget* OnboardingConnectPage::companyPicker()
{
    auto* inner = new QWidget;
    inner->setObjectName(QStringLiteral("connect-company-picker"));
    auto* column = vbox(inner, 10);
    if (m_companyConfirmed) {
        QString chosen = QStringLiteral("your page");
        for (const LinkedInCompanyOption& option : m_companyOptions) {
            if (m_selectedSlug && option.slug == *m_selectedSlug) {
                chosen = option.displayName;
            }
        }
        auto* row = new QWidget;
        auto* line = hbox(row, 8);
        line->addWidget(new LineIconView(AppIcons::circleCheck, 18,
                                         [](const QWidget* w) { return AppTheme::successClr(w); }));
        auto* text = OnboardingPlanParts::text(QStringLiteral("I'll read ") + chosen + u'.', TextStyles::cardText);
        text->setObjectName(QStringLiteral("connect-company-confirmed"));
        line->addWidget(text, 1);
        column->addWidget(row);
    } else if (m_companyLoading) {
        column->addWidget(new ShimmerLoader(std::nullopt, 14, 6));
    } else {
        column->addWidget(OnboardingPlanParts::text(QStringLiteral("Which LinkedIn page should I read?"),
                                                    TextStyles::rowHeading));
        column->addWidget(OnboardingPlanParts::text(
            QStringLiteral("I'll read this page's posts to learn your voice and track what's resonating."),
            TextStyles::cardText, Ink::secondary));
        auto* chips = new QWidget;
        auto* flow = new WrapLayout(chips, 8, 8);
        for (const LinkedInCompanyOption& option : m_companyOptions) {
            auto* chipBody = new QWidget;
            auto* chipRow = hbox(chipBody, 6);
            const bool selected = m_selectedSlug && *m_selectedSlug == option.slug;
            if (selected) {
                chipRow->addWidget(new LineIconView(AppIcons::check, 14,
                                                    [](const QWidget*) { return AppTheme::color(AppTheme::accent); }));
            }
            if (!option.isCompany) {
                chipRow->addWidget(new LineIconView(AppIcons::users, 14, &AppTheme::txtSecondary));
            }
            auto* label = OnboardingPlanParts::text(option.displayName,
                                                    selected ? TextStyles::rowTitle : TextStyles::cardText);
            label->setWordWrap(false);
            if (selected) {
                label->setColorSource([](const QWidget* w) {
                    return AppTheme::accentAdapted(w, AppTheme::color(AppTheme::accent));
                });
            }
            chipRow->addWidget(label);
            if (option.isCompany) {
                chipRow->addWidget(new ElegantToneChip(QStringLiteral("Page"), ElegantTone::neutral));
            }
            auto* chip = new ElegantCard(chipBody);
            chip->setObjectName(QStringLiteral("connect-company-chip"));
            chip->setAccessibleName(option.displayName);
            chip->setElevation(ElegantElevation::flat);
            chip->setAccent(selected ? AppTheme::color(AppTheme::accent) : AppTheme::bdrLight(chip));
            chip->setElevation(selected ? ElegantElevation::standard : ElegantElevation::flat);
            chip->setOnTap([this, slug = option.slug] { selectCompany(slug); });
            flow->addWidget(chip);
        }
        column->addWidget(chips);
        if (m_companyError) {
            auto* error = OnboardingPlanParts::text(*m_companyError, TextStyles::cardText);
            error->setColorSource([](const QWidget* w) { return AppTheme::color(AppTheme::errorRed); });
            error->setObjectName(QStringLiteral("connect-company-error"));
            column->addWidget(error);
        }
        std::function<void()> confirmIt;
        if (m_selectedSlug && !m_companySaving) {
            confirmIt = [this] { confirmCompany(); };
        }
        column->addWidget(endRow({primary(m_companySaving ? QStringLiteral("Saving…") : QStringLiteral("Confirm"),
                                          std::move(confirmIt), QStringLiteral("connect-company-confirm"))}));
    }
    return new ElegantCard(inner);
}

void OnboardingConnectPage::render()
{
    OnboardingPlanParts::clear(m_column);
    switch (view()) {
    case View::loading:
        m_column->addWidget(new OnboardingSkeleton);
        break;
    case View::loadFailed:
        m_column->addWidget(errorView(QStringLiteral("We couldn't pull up your accounts to connect yet."),
                                      m_loadError.value_or(QString()), [this] { bootstrap(); }));
        break;
    case View::empty: {
        std::function<void()> skip;
        if (!m_committing) {
            skip = [this] { onSkip(); };
        }
        m_column->addWidget(emptyView(
            QStringLiteral("connect-empty"),
            QStringLiteral("Nothing to connect right now. We'll wire accounts in when we need them."),
            QStringLiteral("Keep going. When an account is needed to deliver an outcome you picked, we'll ask for it "
                           "then."),
            {primary(QStringLiteral("Keep going"), std::move(skip), QStringLiteral("connect-keep-going"))}));
        break;
    }
    case View::ready: {
        m_column->addWidget(hero(QStringLiteral("Let's make sure I've got you right"),
                                 QStringLiteral("Let me read your accounts to learn about you.")));
        auto* section = OnboardingPlanParts::text(QStringLiteral("Which of these do you use?"), TextStyles::rowHeading);
        m_column->addWidget(section);
        m_column->addWidget(OnboardingPlanParts::text(
            QStringLiteral("Connect the ones you use. I'll start learning from these right away."),
            TextStyles::cardText, Ink::secondary));
        qsizetype lastLinkedIn = -1;
        for (qsizetype i = 0; i < m_entries.size(); ++i) {
            if (isLinkedIn(m_entries.at(i).provider)) {
                lastLinkedIn = i;
            }
        }
        const bool showPicker = m_companyNeeded || m_companyLoading || m_companyConfirmed;
        for (qsizetype i = 0; i < m_entries.size(); ++i) {
            m_column->addWidget(providerTile(m_entries.at(i)));
            if (i == lastLinkedIn && showPicker) {
                m_column->addWidget(companyPicker());
            }
        }
        const bool allowed = canContinue();
        if (!allowed && !m_committing) {
            m_column->addWidget(hint(continueHint(), QStringLiteral("connect-hint")));
        }
        std::function<void()> next;
        if (allowed) {
            next = [this] { onContinue(); };
        }
        m_column->addWidget(endRow({primary(m_committing ? QStringLiteral("Saving…") : QStringLiteral("Continue"),
                                            std::move(next), QStringLiteral("connect-continue"))}));
        std::function<void()> skip;
        if (!m_committing) {
            skip = [this] { onSkip(); };
        }
        auto* skipRow = new QWidget;
        auto* skipLine = new QHBoxLayout(skipRow);
        skipLine->setContentsMargins(0, 0, 0, 0);
        skipLine->addWidget(textButton(QStringLiteral("Skip for now, I'll connect later"), std::move(skip),
                                       QStringLiteral("connect-skip")),
                            0, Qt::AlignHCenter);
        m_column->addWidget(skipRow);
        break;
    }
    }
    m_column->addStretch(1);
}

// ==== conditional connect =======================================================================

OnboardingConditionalConnectPage::OnboardingConditionalConnectPage(Params params, QWidget* parent)
    : OnboardingConnectStepPage(std::move(params), parent)
{
    setObjectName(QStringLiteral("OnboardingConditionalConnectPage"));
    installFrame(true, QStringLiteral("One last thing: these unlock what you asked for"), false);
    bootstrap();
}

OnboardingConditionalConnectPage::~OnboardingConditionalConnectPage() = default;

OnboardingConditionalConnectPage::View OnboardingConditionalConnectPage::view() const
{
    if (m_loading) {
        return View::loading;
    }
    if (m_loadError && m_gaps.isEmpty()) {
        return View::loadFailed;
    }
    if (m_gaps.isEmpty()) {
        return m_emptyCommitFailed ? View::emptyFailed : View::empty;
    }
    return View::ready;
}

bool OnboardingConditionalConnectPage::isConnected(const QString& provider) const
{
    return m_connections.value(provider, false);
}

QSet<QString> OnboardingConditionalConnectPage::satisfiedGroups() const
{
    QSet<QString> groups;
    for (const ConditionalConnectionGap& gap : m_gaps) {
        if (!gap.isAssisted() && gap.satisfyGroup && isConnected(gap.provider)) {
            groups.insert(*gap.satisfyGroup);
        }
    }
    return groups;
}

bool OnboardingConditionalConnectPage::isCovered(const ConditionalConnectionGap& gap) const
{
    return gap.satisfyGroup && satisfiedGroups().contains(*gap.satisfyGroup) && !isConnected(gap.provider);
}

bool OnboardingConditionalConnectPage::allGapsSatisfied() const
{
    if (m_gaps.isEmpty()) {
        return false;
    }
    const QSet<QString> groups = satisfiedGroups();
    for (const ConditionalConnectionGap& gap : m_gaps) {
        if (gap.isAssisted()) {
            continue;
        }
        const bool satisfied = gap.satisfyGroup ? groups.contains(*gap.satisfyGroup) : isConnected(gap.provider);
        if (!satisfied) {
            return false;
        }
    }
    return true;
}

bool OnboardingConditionalConnectPage::isRequested(const ConditionalConnectionGap& gap) const
{
    return gap.requested || m_requested.contains(gap.category.value_or(QString()));
}

QStringList OnboardingConditionalConnectPage::selectedProviders() const
{
    QStringList out;
    for (const ConditionalConnectionGap& gap : m_gaps) {
        if (!gap.isAssisted() && isConnected(gap.provider)) {
            out.append(gap.provider);
        }
    }
    return out;
}

void OnboardingConditionalConnectPage::bootstrap()
{
    m_loading = true;
    m_loadError.reset();
    m_emptyCommitFailed = false;
    render();
    AsyncErrors::detach(runBootstrap());
}

QCoro::Task<void> OnboardingConditionalConnectPage::runBootstrap()
{
    QPointer<OnboardingConditionalConnectPage> self(this);
    const std::shared_ptr<const OnboardingWalkerApi> api = m_walkerApi;
    try {
        const WalkerState state = co_await api->getState();
        if (!self) {
            co_return;
        }
        QList<ConditionalConnectionGap> gaps;
        if (state.currentSubstep) {
            const nlohmann::ordered_json& config = state.currentSubstep->configObject();
            JsonRead::forEachObject(config, "gaps", [&](const nlohmann::ordered_json& item) {
                gaps.append(ConditionalConnectionGap::fromJson(item));
            });
        }
        const quint64 serial = ++m_statusSerial;
        QCoro::Task<QList<OAuthConnection>> reading = OAuthConnectionService::fetchConnections();
        const QList<OAuthConnection> connections = co_await std::move(reading);
        if (!self) {
            co_return;
        }
        m_requested.clear();
        for (const ConditionalConnectionGap& gap : gaps) {
            if (gap.isAssisted() && gap.requested && gap.category) {
                m_requested.insert(*gap.category);
            }
        }
        m_gaps = std::move(gaps);
        if (serial == m_statusSerial) {
            m_connections = mapConnections(connections);
        }
        m_loading = false;
        render();
        if (m_gaps.isEmpty()) {
            AsyncErrors::detach(runCommitEmpty());
        }
    } catch (...) {
        if (!self) {
            co_return;
        }
        m_loadError = AsyncErrors::describe(std::current_exception());
        m_loading = false;
        render();
    }
}

QCoro::Task<void> OnboardingConditionalConnectPage::runCommitEmpty()
{
    QPointer<OnboardingConditionalConnectPage> self(this);
    const std::shared_ptr<const OnboardingWalkerApi> api = m_walkerApi;
    QCoro::Task<bool> committing = succeeded(api->commitConditionalConnect({}, false));
    const bool landed = co_await std::move(committing);
    if (!self) {
        co_return;
    }
    if (!landed) {
        // Going back to the walker now would only bring the user here again.
        m_emptyCommitFailed = true;
        render();
        co_return;
    }
    if (m_params.go) {
        const auto go = m_params.go;
        go(QStringLiteral("/onboarding/walker"));
    }
}

QCoro::Task<void> OnboardingConditionalConnectPage::runRefresh()
{
    QPointer<OnboardingConditionalConnectPage> self(this);
    const quint64 serial = ++m_statusSerial;
    QCoro::Task<QList<OAuthConnection>> reading = OAuthConnectionService::fetchConnections();
    const QList<OAuthConnection> connections = co_await std::move(reading);
    if (!self || serial != m_statusSerial) {
        co_return;
    }
    m_connections = mapConnections(connections);
    render();
}

QCoro::Task<void> OnboardingConditionalConnectPage::runConnect(QString provider)
{
    QPointer<OnboardingConditionalConnectPage> self(this);
    m_connecting = provider;
    render();
    QCoro::Task<std::optional<QMap<QString, QString>>> signing =
        signIn(this, provider, std::nullopt, QString::fromUtf8(kConnectFailed), [this] { return runRefresh(); },
               [this](bool) {
                   m_connecting.reset();
                   render();
               });
    (void)co_await std::move(signing);
}

void OnboardingConditionalConnectPage::requestAssisted(const QString& category)
{
    if (m_requesting) {
        return;
    }
    AsyncErrors::detach(runAssisted(category));
}

QCoro::Task<void> OnboardingConditionalConnectPage::runAssisted(QString category)
{
    QPointer<OnboardingConditionalConnectPage> self(this);
    const std::shared_ptr<const OnboardingWalkerApi> api = m_walkerApi;
    ElegantConfirmOptions options;
    options.body = QStringLiteral("We'll send a request so a specialist can reach out and help you get this set up.");
    options.cancelLabel = QStringLiteral("Not now");
    QCoro::Task<std::optional<bool>> asking =
        showElegantConfirm(this, QStringLiteral("Get help connecting"), QStringLiteral("Yes, send for me"), options);
    const std::optional<bool> answer = co_await std::move(asking);
    if (!self || answer != true || m_requesting) {
        co_return;
    }
    m_requesting = category;
    render();
    QCoro::Task<bool> sending = succeeded(api->requestAssistedConnect(category));
    const bool sent = co_await std::move(sending);
    if (!self) {
        co_return;
    }
    m_requesting.reset();
    if (sent) {
        m_requested.insert(category);
    }
    render();
    if (!sent) {
        ContextUtils::safeShowSnackBar(this, QString::fromUtf8(kRequestFailed), ToastVariant::error);
    }
}

void OnboardingConditionalConnectPage::onContinue()
{
    if (m_committing || !allGapsSatisfied()) {
        return;
    }
    AsyncErrors::detach(runCommit(false));
}

void OnboardingConditionalConnectPage::onSkip()
{
    if (m_committing) {
        return;
    }
    AsyncErrors::detach(runCommit(true));
}

QCoro::Task<void> OnboardingConditionalConnectPage::runCommit(bool skipped)
{
    const std::shared_ptr<const OnboardingWalkerApi> api = m_walkerApi;
    return commitStep(
        [this, api, skipped] { return api->commitConditionalConnect(selectedProviders(), skipped); },
        QString::fromUtf8(kSaveFailed));
}

QWidget* OnboardingConditionalConnectPage::gapTile(const ConditionalConnectionGap& gap)
{
    const QString name = gap.displayName.value_or(OnboardingConnectChrome::label(gap.provider));
    auto* texts = new QWidget;
    gapColumn(texts, name, gap);
    QWidget* settled = nullptr;
    if (isConnected(gap.provider)) {
        settled = ConnectionPlanRows::pill(QStringLiteral("Connected"), true, true);
    } else if (isCovered(gap)) {
        settled = ConnectionPlanRows::pill(QStringLiteral("Covered"), false, false);
    }
    QWidget* action = tileAction(settled, m_connecting == gap.provider, QStringLiteral("Connect"), !isBusy(),
                                 [this, provider = gap.provider] { handleConnect(provider); }, name);
    return tile(new ProviderGlyph(gap.provider), texts, action, name);
}

QWidget* OnboardingConditionalConnectPage::assistedTile(const ConditionalConnectionGap& gap)
{
    const QString key = gap.category.value_or(gap.provider);
    const QString name = gap.displayName.value_or(OnboardingConnectChrome::fallbackName(key));
    const bool requested = isRequested(gap);
    auto* texts = new QWidget;
    QVBoxLayout* column = gapColumn(texts, name, gap);
    auto* note = OnboardingPlanParts::text(
        requested ? QStringLiteral("A specialist will reach out within a day or two.")
                  : QStringLiteral("We don't have a one-click connection for this yet. Our team can set it up with you."),
        TextStyles::note, Ink::tertiary);
    note->setObjectName(QStringLiteral("connect-assisted-note"));
    column->addWidget(note);
    const QString category = gap.category.value_or(QString());
    QWidget* action = tileAction(requested ? ConnectionPlanRows::pill(QStringLiteral("On it"), true, false) : nullptr,
                                 m_requesting == category, QStringLiteral("Request setup"), !isBusy(),
                                 [this, category] { requestAssisted(category); }, name);
    const QString glyphKey = QStringLiteral("assisted:") +
                             (QStringList{QStringLiteral("erp"), QStringLiteral("crm"), QStringLiteral("pos"),
                                          QStringLiteral("camera_iot")}
                                      .contains(category)
                                  ? category
                                  : QStringLiteral("other"));
    return tile(new ProviderGlyph(glyphKey), texts, action, name);
}

void OnboardingConditionalConnectPage::render()
{
    OnboardingPlanParts::clear(m_column);
    switch (view()) {
    case View::loading:
    case View::empty:
        m_column->addWidget(new OnboardingSkeleton);
        break;
    case View::loadFailed:
        m_column->addWidget(errorView(QStringLiteral("We couldn't pull up the accounts you still need to connect."),
                                      m_loadError.value_or(QString()), [this] { bootstrap(); }));
        break;
    case View::emptyFailed:
        m_column->addWidget(errorView(QString::fromUtf8(kEmptyCommitFailed),
                                      QStringLiteral("Nothing else is needed here; try saving again."),
                                      [this] { bootstrap(); }));
        break;
    case View::ready: {
        m_column->addWidget(hero(QStringLiteral("One last thing: these unlock what you asked for"),
                                 QStringLiteral("The outcomes you picked rely on these accounts. Connect them now "
                                                "and we can deliver everything you asked for end-to-end.")));
        for (const ConditionalConnectionGap& gap : m_gaps) {
            m_column->addWidget(gap.isAssisted() ? assistedTile(gap) : gapTile(gap));
        }
        const bool allowed = allGapsSatisfied() && !m_committing;
        if (!allowed && !m_committing) {
            m_column->addWidget(hint(QStringLiteral("Wire each account so we can deliver what you asked for. If now "
                                                    "isn't the moment, skip and we'll nudge you later."),
                                     QStringLiteral("connect-hint")));
        }
        std::function<void()> skip;
        std::function<void()> next;
        if (!m_committing) {
            skip = [this] { onSkip(); };
        }
        if (allowed) {
            next = [this] { onContinue(); };
        }
        m_column->addWidget(skipAndContinue(QStringLiteral("connect"), m_committing, std::move(skip), std::move(next)));
        break;
    }
    }
    m_column->addStretch(1);
}
