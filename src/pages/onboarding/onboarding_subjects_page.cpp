#include "pages/onboarding/onboarding_subjects_page.h"

#include "pages/onboarding/onboarding_step_controls.h"
#include "pages/settings/connectors/app_store_connect_setup_page.h"
#include "pages/settings/connectors/google_play_console_setup_page.h"
#include "pages/settings/connectors/razorpay_byok_setup_page.h"
#include "services/oauth_connection_service.h"
#include "theme/ui/elegant/elegant_confirm_dialog.h"
#include "theme/ui/indeterminate_spinner.h"
#include "widgets/onboarding/connection_plan_rows.h"
#include "services/onboarding_walker_api.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/ui/clamped_text_label.h"
#include "theme/ui/elegant/elegant_text_field.h"
#include "theme/ui/elegant/elegant_tick_box.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/elegant/surfaces/elegant_divider.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/text_action_button.h"
#include "utils/async_errors.h"
#include "utils/json_read.h"
#include "widgets/common/context_utils.h"
#include "widgets/onboarding/onboarding_skeleton.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

namespace OnboardingSubjectsUi {

using Json = nlohmann::ordered_json;
using OnboardingPlanParts::Ink;
using namespace OnboardingStepControls;

std::optional<QString> trimmedText(const Json& json, const char* key)
{
    const std::optional<QString> value = JsonRead::optionalText(json, key);
    if (!value || value->trimmed().isEmpty()) {
        return std::nullopt;
    }
    return value->trimmed();
}

// A present value under `key` that is not a list fails the reading.
void requireList(const Json& config, const char* key)
{
    if (const Json* list = JsonRead::find(config, key); list && !list->is_array()) {
        (void)JsonRead::textFormList(config, key);
    }
}

QList<SubjectProposalEntry> entries(const Json& config, const char* key)
{
    requireList(config, key);
    QList<SubjectProposalEntry> out;
    JsonRead::forEachObject(config, key,
                            [&](const Json& item) { out.append(SubjectProposalEntry::fromJson(item)); });
    return out;
}

} // namespace OnboardingSubjectsUi

using namespace OnboardingSubjectsUi;

SubjectConnectorEntry SubjectConnectorEntry::fromJson(const Json& json)
{
    JsonRead::requireObject(json);
    SubjectConnectorEntry entry;
    entry.slug = JsonRead::strictText(json, "slug");
    entry.label = JsonRead::strictText(json, "label");
    entry.rationale = JsonRead::strictText(json, "rationale");
    entry.integrated = JsonRead::strictFlag(json, "integrated");
    (void)JsonRead::optionalFlag(json, "connected");
    (void)JsonRead::optionalFlag(json, "perLocationCapable");
    return entry;
}

SubjectProposalEntry SubjectProposalEntry::fromJson(const Json& json)
{
    JsonRead::requireObject(json);
    SubjectProposalEntry entry;
    entry.id = JsonRead::strictText(json, "id");
    entry.label = JsonRead::strictText(json, "label");
    entry.category = JsonRead::strictText(json, "category");
    requireList(json, "connectors");
    JsonRead::forEachObject(json, "connectors", [&](const Json& item) {
        entry.connectors.append(SubjectConnectorEntry::fromJson(item));
    });
    entry.description = trimmedText(json, "description");
    entry.watchNote = trimmedText(json, "watchNote");
    return entry;
}

OnboardingSubjectsPage::OnboardingSubjectsPage(Params params, QWidget* parent)
    : OnboardingChoiceStepPage(std::move(params), parent)
{
    setObjectName(QStringLiteral("OnboardingSubjectsPage"));
    installFrame(true, QStringLiteral("What do you want to keep an eye on?"), false);
    auto* field = new ElegantTextField;
    field->setObjectName(QStringLiteral("subjects-custom-field"));
    field->setAccessibleName(QStringLiteral("Add your own"));
    field->setHintText(QStringLiteral("Add your own"));
    field->setPrefix(new LineIconView(AppIcons::plus, 18, &AppTheme::txtTertiary));
    field->setTextInputAction(ElegantTextField::InputAction::done);
    connect(field, &ElegantTextField::submitted, this, [this] { addCustomItem(); });
    field->hide();
    m_customField = field;
    refreshOnForeground(this, [this] { refreshConnections(); });
    bootstrap();
}

OnboardingSubjectsPage::~OnboardingSubjectsPage()
{
    // The field may be out of the column between two renders.
    if (m_customField && !m_customField->parent()) {
        delete m_customField;
    }
}

ElegantTextField* OnboardingSubjectsPage::customField() const
{
    return m_customField;
}

OnboardingChoiceStepPage::View OnboardingSubjectsPage::view() const
{
    if (m_loading) {
        return View::loading;
    }
    if (m_loadError && m_proposals.isEmpty()) {
        return View::loadFailed;
    }
    return View::ready;
}

bool OnboardingSubjectsPage::canContinue() const
{
    return !m_saving && !m_loading && (!m_picks.isEmpty() || !m_custom.isEmpty());
}

// ---- loading ----------------------------------------------------------------------------------

void OnboardingSubjectsPage::bootstrap()
{
    m_loading = true;
    m_loadError.reset();
    render();
    AsyncErrors::detach(runBootstrap());
}

QCoro::Task<void> OnboardingSubjectsPage::runBootstrap()
{
    QPointer<OnboardingSubjectsPage> self(this);
    std::optional<Json> config = co_await readConfig(QStringLiteral("subjects"));
    if (!self || !config) {
        if (self) {
            render();
        }
        co_return;
    }
    try {
        QList<SubjectProposalEntry> proposals = entries(*config, "subjectProposals");
        const quint64 serial = ++m_statusSerial;
        const OnboardingStepControls::ConnectionStatus status =
            co_await OnboardingStepControls::readConnectionStatus();
        if (!self) {
            co_return;
        }
        QList<SubjectProposalEntry> catalog = entries(*config, "catalogOptions");
        const bool expandCatalog = JsonRead::strictFlag(*config, "expandCatalog");
        const bool allowCustom = JsonRead::strictFlag(*config, "allowCustom", true);
        m_title = JsonRead::strictText(*config, "title", QString::fromUtf8(kDefaultTitle));
        m_proposals = std::move(proposals);
        m_catalog = std::move(catalog);
        m_expandCatalog = expandCatalog;
        m_allowCustom = allowCustom;
        if (serial == m_statusSerial) {
            m_connections = status.providers;
            m_productConnections = status.products;
        }
        m_picks = distinctIds(m_proposals);
        m_expanded.clear();
        m_loading = false;
    } catch (...) {
        m_loadError = AsyncErrors::describe(std::current_exception());
        m_loading = false;
    }
    render();
}

void OnboardingSubjectsPage::refreshConnections()
{
    if (m_loading) {
        return;
    }
    AsyncErrors::detach(runRefresh());
}

QCoro::Task<void> OnboardingSubjectsPage::runRefresh()
{
    QPointer<OnboardingSubjectsPage> self(this);
    const quint64 serial = ++m_statusSerial;
    const OnboardingStepControls::ConnectionStatus status =
        co_await OnboardingStepControls::readConnectionStatus();
    if (!self || serial != m_statusSerial) {
        co_return;
    }
    m_connections = status.providers;
    m_productConnections = status.products;
    render();
}

// ---- picking ----------------------------------------------------------------------------------

void OnboardingSubjectsPage::togglePick(const QString& id)
{
    if (m_picks.removeAll(id) > 0) {
        m_expanded.remove(id);
    } else {
        m_picks.append(id);
        m_expanded.insert(id);
    }
    render();
}

void OnboardingSubjectsPage::toggleExpanded(const QString& id)
{
    if (!m_expanded.remove(id)) {
        m_expanded.insert(id);
    }
    render();
}

void OnboardingSubjectsPage::toggleCatalog()
{
    m_expandCatalog = !m_expandCatalog;
    render();
}

void OnboardingSubjectsPage::addCustomItem()
{
    const QString text = m_customField->text().trimmed();
    if (text.isEmpty()) {
        return;
    }
    const QString lower = text.toLower();
    bool taken = false;
    for (const SubjectProposalEntry& proposal : m_proposals) {
        taken = taken || proposal.label.toLower() == lower;
    }
    for (const QString& custom : m_custom) {
        taken = taken || custom.toLower() == lower;
    }
    if (taken) {
        ContextUtils::safeShowSnackBar(this, QString::fromUtf8(kDuplicate));
        return;
    }
    m_custom.append(text);
    m_customField->setText(QString());
    render();
    if (m_customField->editor()) {
        m_customField->editor()->setFocus();
    }
}

void OnboardingSubjectsPage::removeCustom(int index)
{
    if (index < 0 || index >= m_custom.size()) {
        return;
    }
    m_custom.removeAt(index);
    render();
}

// ---- committing -------------------------------------------------------------------------------

Json OnboardingSubjectsPage::continueOutputs() const
{
    Json outputs = Json::object();
    outputs["picks"] = JsonWrite::textList(m_picks);
    outputs["custom"] = JsonWrite::textList(m_custom);
    if (!m_fdeNeeds.isEmpty()) {
        Json needs = Json::array();
        for (const SubjectFdeNeed& need : m_fdeNeeds) {
            Json item = Json::object();
            item["subjectLabel"] = need.subjectLabel.toStdString();
            if (need.toolName && !need.toolName->isEmpty()) {
                item["toolName"] = need.toolName->toStdString();
            }
            if (need.category && !need.category->isEmpty()) {
                item["category"] = need.category->toStdString();
            }
            needs.push_back(std::move(item));
        }
        outputs["fdeNeeds"] = std::move(needs);
    }
    if (!m_connectedProviders.isEmpty()) {
        Json connected = Json::array();
        for (const SubjectConnectedProvider& record : m_connectedProviders) {
            connected.push_back(Json{{"seedId", record.seedId.toStdString()},
                                     {"provider", record.provider.toStdString()}});
        }
        outputs["connectedProviders"] = std::move(connected);
    }
    return outputs;
}

void OnboardingSubjectsPage::onContinue()
{
    if (!canContinue()) {
        return;
    }
    AsyncErrors::detach(runCommit(continueOutputs(), QString::fromUtf8(kCommitFailed)));
}

void OnboardingSubjectsPage::onSkip()
{
    if (m_saving) {
        return;
    }
    AsyncErrors::detach(runCommit(Json{{"skipped", true}}, QString::fromUtf8(kSkipFailed)));
}

QCoro::Task<void> OnboardingSubjectsPage::runCommit(Json outputs, QString failure)
{
    return commitOrWarn(std::move(outputs), QStringLiteral("subjects"), QStringLiteral("pick"), std::move(failure),
                        &m_saving);
}

// ---- connectors -------------------------------------------------------------------------------

namespace OnboardingSubjectsUi {
struct ConnectorRoute {
    const char* slug;
    const char* provider;
    const char* product;
    const char* countedProduct;
};
// The connectors that connect through another provider with a product of their own.
constexpr ConnectorRoute kConnectorRoutes[] = {
    {"whatsapp", "facebook", "meta_whatsapp", "meta_whatsapp"},
    {"instagram", "facebook", "meta_facebook", "meta_instagram"},
    {"youtube", "google", "google_youtube", "google_youtube"},
};

const ConnectorRoute* connectorRoute(const QString& slug)
{
    for (const ConnectorRoute& route : kConnectorRoutes) {
        if (slug == QLatin1String(route.slug)) {
            return &route;
        }
    }
    return nullptr;
}
} // namespace OnboardingSubjectsUi

std::optional<SubjectOAuthCall> OnboardingSubjectsPage::resolveOAuthCall(const QString& slug)
{
    if (const ConnectorRoute* route = connectorRoute(slug)) {
        return SubjectOAuthCall{QString::fromLatin1(route->provider), QString::fromLatin1(route->product)};
    }
    for (const char* own : {"twitter", "linkedin", "facebook", "google", "reddit", "snapchat"}) {
        if (slug == QLatin1String(own)) {
            return SubjectOAuthCall{slug, std::nullopt};
        }
    }
    if (slug.startsWith(QLatin1String("zoho_"))) {
        return SubjectOAuthCall{QStringLiteral("zoho"), slug};
    }
    if (slug == QLatin1String("microsoft")) {
        return SubjectOAuthCall{slug, std::nullopt};
    }
    if (slug.startsWith(QLatin1String("microsoft_"))) {
        return SubjectOAuthCall{QStringLiteral("microsoft"), slug};
    }
    if (slug == QLatin1String("google_workspace")) {
        return SubjectOAuthCall{slug, QStringLiteral("google_workspace_gmail")};
    }
    if (slug.startsWith(QLatin1String("google_workspace_"))) {
        return SubjectOAuthCall{QStringLiteral("google_workspace"), slug};
    }
    if (slug == QLatin1String("google_business_profile")) {
        return SubjectOAuthCall{slug, slug};
    }
    if (slug == QLatin1String("google_ads")) {
        return SubjectOAuthCall{QStringLiteral("google"), slug};
    }
    return std::nullopt;
}

bool OnboardingSubjectsPage::slugHasNativeLaunch(const QString& slug)
{
    return slug == QLatin1String("razorpay") || slug == QLatin1String("app_store_connect") ||
           slug == QLatin1String("google_play_console") || resolveOAuthCall(slug).has_value();
}

QString OnboardingSubjectsPage::connectorName(const SubjectConnectorEntry& connector)
{
    if (!connector.label.isEmpty()) {
        return connector.label;
    }
    static const QList<std::pair<QString, QString>> known{
        {QStringLiteral("twitter"), QStringLiteral("X")},
        {QStringLiteral("linkedin"), QStringLiteral("LinkedIn")},
        {QStringLiteral("facebook"), QStringLiteral("Facebook")},
        {QStringLiteral("instagram"), QStringLiteral("Instagram")},
        {QStringLiteral("youtube"), QStringLiteral("YouTube")},
        {QStringLiteral("whatsapp"), QStringLiteral("WhatsApp")},
        {QStringLiteral("razorpay"), QStringLiteral("Razorpay")},
        {QStringLiteral("zoho_books"), QStringLiteral("Zoho Books")},
        {QStringLiteral("zoho_crm"), QStringLiteral("Zoho CRM")},
        {QStringLiteral("google_workspace"), QStringLiteral("Google Workspace")},
        {QStringLiteral("microsoft"), QStringLiteral("Microsoft")},
    };
    for (const auto& [slug, name] : known) {
        if (slug == connector.slug) {
            return name;
        }
    }
    return connector.slug.isEmpty() ? connector.slug : connector.slug.left(1).toUpper() + connector.slug.mid(1);
}

bool OnboardingSubjectsPage::connectorConnected(const QString& slug) const
{
    if (const ConnectorRoute* route = connectorRoute(slug)) {
        return productConnected(m_productConnections, QString::fromLatin1(route->countedProduct));
    }
    return productConnected(m_productConnections, slug) || m_connections.value(slug, false);
}

bool OnboardingSubjectsPage::hasSetupRequest(const QString& subjectLabel) const
{
    return std::any_of(m_fdeNeeds.begin(), m_fdeNeeds.end(),
                       [&](const SubjectFdeNeed& need) { return need.subjectLabel == subjectLabel; });
}

void OnboardingSubjectsPage::recordConnected(const QString& seedId, const QString& slug)
{
    const SubjectConnectedProvider record{seedId, slug};
    if (!m_connectedProviders.contains(record)) {
        m_connectedProviders.append(record);
    }
}

void OnboardingSubjectsPage::connectConnector(const SubjectConnectorEntry& connector,
                                              const SubjectProposalEntry& subject)
{
    if (m_connectingSlug) {
        return;
    }
    if (!slugHasNativeLaunch(connector.slug)) {
        requestSetup(subject);
        return;
    }
    AsyncErrors::detach(runConnectorConnect(connector, subject.id));
}

QCoro::Task<void> OnboardingSubjectsPage::runConnectorConnect(SubjectConnectorEntry connector, QString seedId)
{
    QPointer<OnboardingSubjectsPage> self(this);
    const QString slug = connector.slug;
    m_connectingSlug = slug;
    render();
    QWidget* setup = nullptr;
    if (slug == QLatin1String("razorpay")) {
        setup = new RazorpayByokSetupPage;
    } else if (slug == QLatin1String("app_store_connect")) {
        setup = new AppStoreConnectSetupPage;
    } else if (slug == QLatin1String("google_play_console")) {
        setup = new GooglePlayConsoleSetupPage;
    }
    if (setup) {
        // The setup pages report no result: the connection counts when the service shows it.
        QCoro::Task<void> pushing = pushConnectorSetupPage(this, setup);
        co_await std::move(pushing);
        if (!self) {
            co_return;
        }
        co_await runRefresh();
        if (!self) {
            co_return;
        }
        m_connectingSlug.reset();
        if (connectorConnected(slug)) {
            recordConnected(seedId, slug);
        }
        render();
        co_return;
    }
    const std::optional<SubjectOAuthCall> call = resolveOAuthCall(slug);
    QCoro::Task<std::optional<QMap<QString, QString>>> signing =
        signIn(this, call->provider, call->product, QString::fromUtf8(kConnectFailed), [this] { return runRefresh(); },
               [this, seedId, slug](bool connected) {
                   m_connectingSlug.reset();
                   if (connected) {
                       recordConnected(seedId, slug);
                   }
                   render();
               });
    (void)co_await std::move(signing);
}

void OnboardingSubjectsPage::requestSetup(const SubjectProposalEntry& subject)
{
    AsyncErrors::detach(runSetupRequest(subject.label, subject.category));
}

QCoro::Task<void> OnboardingSubjectsPage::runSetupRequest(QString subjectLabel, QString category)
{
    QPointer<OnboardingSubjectsPage> self(this);
    // The dialog's body: the line and the tool's name; the typed text is kept as it changes,
    // since the dialog deletes the field when it closes.
    auto typed = std::make_shared<QString>();
    auto* body = new QWidget;
    auto* column = vbox(body, 12);
    column->addWidget(OnboardingPlanParts::text(QStringLiteral("Our team will reach out and get it set up for you."),
                                                TextStyles::cardText, Ink::secondary));
    auto* field = new ElegantTextField;
    field->setObjectName(QStringLiteral("subject-fde-tool"));
    field->setAccessibleName(QStringLiteral("Tool name"));
    field->setHintText(QStringLiteral("Tool name (optional)"));
    field->setAutofocus(true);
    QObject::connect(field, &ElegantTextField::textEdited, body, [typed](const QString& text) { *typed = text; });
    column->addWidget(field);
    ElegantConfirmOptions options;
    options.bodyWidget = body;
    options.cancelLabel = QStringLiteral("Not now");
    QCoro::Task<std::optional<bool>> asking = showElegantConfirm(
        this, QStringLiteral("Which tool do you use for ") + subjectLabel + u'?', QStringLiteral("Confirm"), options);
    const std::optional<bool> answer = co_await std::move(asking);
    if (!self || answer != true || hasSetupRequest(subjectLabel)) {
        co_return;
    }
    SubjectFdeNeed need;
    need.subjectLabel = subjectLabel;
    if (const QString tool = typed->trimmed(); !tool.isEmpty()) {
        need.toolName = tool;
    }
    if (!category.isEmpty()) {
        need.category = category;
    }
    m_fdeNeeds.append(need);
    render();
}

// ---- drawing ----------------------------------------------------------------------------------

QWidget* OnboardingSubjectsPage::detailArea(const SubjectProposalEntry& entry)
{
    if (entry.connectors.isEmpty()) {
        if (!entry.watchNote) {
            return nullptr;
        }
        auto* note = OnboardingPlanParts::text(*entry.watchNote, TextStyles::cardText, Ink::secondary);
        note->setObjectName(QStringLiteral("subject-watch-note"));
        return note;
    }
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("subject-connectors"));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 4, 0, 0);
    column->setSpacing(8);
    for (const SubjectConnectorEntry& connector : entry.connectors) {
        column->addWidget(new ElegantDivider);
        column->addWidget(connectorRow(connector, entry));
    }
    return box;
}

QWidget* OnboardingSubjectsPage::connectorRow(const SubjectConnectorEntry& connector,
                                              const SubjectProposalEntry& subject)
{
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("subject-connector-row"));
    auto* line = hbox(row, 12);
    const QString name = connectorName(connector);
    // A slug the client does not know by sight shows the generic ledger icon.
    const ProviderGlyph::Chrome chrome = ProviderGlyph::chromeOf(connector.slug);
    const bool known = (chrome.color && !chrome.svgAsset.isEmpty()) || chrome.hasIcon;
    line->addWidget(new ProviderGlyph(known ? connector.slug : QStringLiteral("zoho_books")), 0, Qt::AlignTop);
    auto* texts = new QWidget;
    auto* column = vbox(texts, 2);
    auto* title = OnboardingPlanParts::text(name, TextStyles::rowTitle);
    title->setObjectName(QStringLiteral("subject-connector-name"));
    column->addWidget(title);
    if (!connector.rationale.isEmpty()) {
        column->addWidget(OnboardingPlanParts::text(connector.rationale, TextStyles::note, Ink::tertiary));
    }
    const bool requested = hasSetupRequest(subject.label);
    if (!connector.integrated && requested) {
        auto* team = OnboardingPlanParts::text(QStringLiteral("Our team will set this up"), TextStyles::note);
        team->setColorSource([](const QWidget* w) { return AppTheme::successClr(w); });
        team->setObjectName(QStringLiteral("subject-connector-team"));
        column->addWidget(team);
    }
    line->addWidget(texts, 1, Qt::AlignVCenter);
    QWidget* action = nullptr;
    const bool busy = m_connectingSlug.has_value();
    if (connectorConnected(connector.slug)) {
        action = ConnectionPlanRows::pill(QStringLiteral("Connected"), true, true);
    } else if (m_connectingSlug == connector.slug) {
        auto* spinner = new IndeterminateSpinner(20, 2);
        spinner->setColorSource([](const QWidget* w) { return AppTheme::color(AppTheme::accent); });
        spinner->setAccessibleName(QStringLiteral("Connecting"));
        spinner->setObjectName(QStringLiteral("subject-connector-spinner"));
        action = spinner;
    } else if (connector.integrated && slugHasNativeLaunch(connector.slug)) {
        std::function<void()> connectIt;
        if (!busy) {
            connectIt = [this, connector, subject] { connectConnector(connector, subject); };
        }
        PrimaryButton* button = primary(QStringLiteral("Connect"), std::move(connectIt),
                                        QStringLiteral("subject-connector-connect"));
        button->setHeight(36);
        button->setAccessibleName(QStringLiteral("Connect ") + name);
        action = button;
    } else if (!requested) {
        std::function<void()> ask;
        if (!busy) {
            ask = [this, subject] { requestSetup(subject); };
        }
        PrimaryButton* button = primary(QStringLiteral("We'll set this up for you"), std::move(ask),
                                        QStringLiteral("subject-connector-setup"));
        button->setHeight(36);
        button->setAccessibleName(QStringLiteral("We'll set up ") + name + QStringLiteral(" for you"));
        action = button;
    } else {
        action = ConnectionPlanRows::pill(QStringLiteral("On it"), true, false);
    }
    line->addWidget(action, 0, Qt::AlignVCenter);
    return row;
}

QWidget* OnboardingSubjectsPage::subjectCard(const SubjectProposalEntry& entry, int position)
{
    auto* content = new QWidget;
    auto* column = vbox(content, 6);
    auto* head = new QWidget;
    auto* headRow = hbox(head, 8);
    auto* texts = new QWidget;
    auto* textColumn = vbox(texts, 4);
    auto* label = OnboardingPlanParts::text(entry.label, TextStyles::rowTitle);
    label->setObjectName(QStringLiteral("subject-label"));
    textColumn->addWidget(label);
    if (entry.description) {
        auto* description = new ClampedTextLabel(*entry.description, TextStyles::cardText,
                                                 &AppTheme::txtSecondary, 2);
        description->setObjectName(QStringLiteral("subject-description"));
        textColumn->addWidget(description);
    }
    headRow->addWidget(texts, 1);
    const bool open = m_expanded.contains(entry.id);
    if (entry.hasDetail()) {
        auto* chevron = new TextActionButton(
            new LineIconView(open ? AppIcons::chevronUp : AppIcons::chevronDown, 18, &AppTheme::txtTertiary),
            [this, id = entry.id] { toggleExpanded(id); });
        chevron->setObjectName(QStringLiteral("subject-chevron"));
        chevron->setAccessibleName((open ? QStringLiteral("Hide details of ") : QStringLiteral("Show details of ")) +
                                   entry.label);
        headRow->addWidget(chevron, 0, Qt::AlignTop);
    }
    column->addWidget(head);
    if (open) {
        if (QWidget* detail = detailArea(entry)) {
            column->addWidget(detail);
        }
    }
    TickCard card;
    card.ticked = m_picks.contains(entry.id);
    card.striped = position % 2 == 1;
    card.accessibleName = entry.label;
    card.objectName = QStringLiteral("subject-card");
    card.onTick = [this, id = entry.id] { togglePick(id); };
    if (entry.hasDetail()) {
        card.onTap = [this, id = entry.id] { toggleExpanded(id); };
    } else {
        card.onTap = card.onTick;
    }
    return tickCard(card, content);
}

void OnboardingSubjectsPage::render()
{
    const bool fieldFocused = m_customField && m_customField->editor() && m_customField->editor()->hasFocus();
    if (m_customField && m_customField->parent()) {
        m_column->removeWidget(m_customField);
        m_customField->hide();
        m_customField->setParent(nullptr);
    }
    OnboardingPlanParts::clear(m_column);
    switch (view()) {
    case View::loading:
    case View::empty:
        m_column->addWidget(new OnboardingSkeleton);
        break;
    case View::loadFailed:
        m_column->addWidget(errorView(QStringLiteral("We couldn't load the suggestions yet."),
                                      [this] { bootstrap(); }));
        break;
    case View::ready: {
        auto* heading = OnboardingPlanParts::text(m_title, TextStyles::headlineSmall);
        heading->setObjectName(QStringLiteral("subjects-title"));
        m_column->addWidget(heading);
        m_column->addWidget(OnboardingPlanParts::text(
            QStringLiteral("Pick what matters to you. For each one, we will show you what accounts you "
                           "can wire up right now."),
            TextStyles::cardText, Ink::secondary));
        for (int i = 0; i < m_proposals.size(); ++i) {
            m_column->addWidget(subjectCard(m_proposals.at(i), i));
        }
        if (!m_catalog.isEmpty()) {
            auto* header = new QWidget;
            auto* headerRow = hbox(header, 6);
            headerRow->addWidget(OnboardingPlanParts::text(QStringLiteral("More things we can watch"),
                                                           TextStyles::rowHeading));
            headerRow->addWidget(new LineIconView(m_expandCatalog ? AppIcons::chevronUp : AppIcons::chevronDown,
                                                  18, &AppTheme::txtSecondary));
            headerRow->addStretch(1);
            auto* toggle = new TextActionButton(header, [this] { toggleCatalog(); });
            toggle->setObjectName(QStringLiteral("subjects-catalog-toggle"));
            toggle->setAccessibleName(QStringLiteral("More things we can watch"));
            m_column->addWidget(toggle);
            if (m_expandCatalog) {
                for (int i = 0; i < m_catalog.size(); ++i) {
                    m_column->addWidget(subjectCard(m_catalog.at(i), i));
                }
            }
        }
        for (int i = 0; i < m_custom.size(); ++i) {
            auto* row = new QWidget;
            row->setObjectName(QStringLiteral("subjects-custom-row"));
            auto* line = hbox(row, 12);
            auto* tick = new ElegantTickBox(true, [](const QWidget*) { return AppTheme::color(AppTheme::accent); });
            tick->setEnabled(false);
            tick->setAccessibleName(m_custom.at(i));
            line->addWidget(tick);
            line->addWidget(OnboardingPlanParts::text(m_custom.at(i), TextStyles::cardText), 1);
            auto* remove = new TextActionButton(new LineIconView(AppIcons::close, 16, &AppTheme::txtTertiary),
                                                [this, i] { removeCustom(i); });
            remove->setObjectName(QStringLiteral("subjects-custom-remove"));
            remove->setAccessibleName(QStringLiteral("Remove ") + m_custom.at(i));
            line->addWidget(remove);
            m_column->addWidget(row);
        }
        if (m_allowCustom) {
            auto* box = new QWidget;
            auto* line = hbox(box, 8);
            line->addWidget(m_customField, 1);
            m_customField->show();
            line->addWidget(textButton(QStringLiteral("Add"), [this] { addCustomItem(); },
                                       QStringLiteral("subjects-add")));
            m_column->addWidget(box);
            if (fieldFocused && m_customField->editor()) {
                m_customField->editor()->setFocus();
            }
        }
        if (!canContinue() && !m_saving) {
            m_column->addWidget(hint(QString::fromUtf8(kPickHint), QStringLiteral("subjects-hint")));
        }
        std::function<void()> skip;
        std::function<void()> next;
        if (!m_saving) {
            skip = [this] { onSkip(); };
        }
        if (canContinue()) {
            next = [this] { onContinue(); };
        }
        m_column->addWidget(skipAndContinue(QStringLiteral("subjects"), m_saving, std::move(skip), std::move(next)));
        break;
    }
    }
    m_column->addStretch(1);
}
