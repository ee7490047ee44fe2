#include "pages/onboarding/onboarding_subjects_page.h"

#include "pages/onboarding/onboarding_step_controls.h"
#include "pages/settings/connectors/app_store_connect_setup_page.h"
#include "pages/settings/connectors/google_play_console_setup_page.h"
#include "pages/settings/connectors/razorpay_byok_setup_page.h"
#include "theme/ui/elegant/elegant_confirm_dialog.h"
#include "theme/ui/indeterminate_spinner.h"
#include "widgets/onboarding/connection_plan_rows.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/motion.h"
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
#include "theme/ui/turning_chevron.h"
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

} // namespace OnboardingSubjectsUi

using namespace OnboardingSubjectsUi;

OnboardingSubjectsPage::OnboardingSubjectsPage(Params params, QWidget* parent)
    : OnboardingChoiceStepPage(std::move(params), params.controller.get(), parent)
    , m_controller(params.controller.release())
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
    followStep();
    connect(m_controller, &SubjectsController::failed, this,
            [this](const QString& message, bool error) {
                if (error) {
                    ContextUtils::safeShowSnackBar(this, message, ToastVariant::error);
                } else {
                    ContextUtils::safeShowSnackBar(this, message);
                }
            });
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
    if (m_controller->isLoading()) {
        return View::loading;
    }
    if (m_controller->loadError() && m_controller->proposals().isEmpty()) {
        return View::loadFailed;
    }
    return View::ready;
}

// ---- loading, picking and committing ----------------------------------------------------------

void OnboardingSubjectsPage::bootstrap()
{
    m_controller->bootstrap();
}

void OnboardingSubjectsPage::refreshConnections()
{
    m_controller->refreshConnections();
}

void OnboardingSubjectsPage::togglePick(const QString& id)
{
    m_controller->togglePick(id);
    render();
}

void OnboardingSubjectsPage::toggleExpanded(const QString& id)
{
    m_controller->toggleExpanded(id);
    render();
}

void OnboardingSubjectsPage::toggleCatalog()
{
    m_controller->toggleCatalog();
    render();
}

void OnboardingSubjectsPage::addCustomItem()
{
    switch (m_controller->addCustom(m_customField->text())) {
    case SubjectsController::AddOutcome::blank:
        return;
    case SubjectsController::AddOutcome::duplicate:
        ContextUtils::safeShowSnackBar(this, QString::fromUtf8(kDuplicate));
        return;
    case SubjectsController::AddOutcome::added:
        break;
    }
    m_customField->setText(QString());
    render();
    if (m_customField->editor()) {
        m_customField->editor()->setFocus();
    }
}

void OnboardingSubjectsPage::removeCustom(int index)
{
    if (index < 0 || index >= m_controller->custom().size()) {
        return;
    }
    m_controller->removeCustom(index);
    render();
}

Json OnboardingSubjectsPage::continueOutputs() const
{
    return m_controller->continueOutputs();
}

void OnboardingSubjectsPage::onContinue()
{
    m_controller->onContinue();
}

void OnboardingSubjectsPage::onSkip()
{
    m_controller->onSkip();
}

// ---- connectors -------------------------------------------------------------------------------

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
    return connector.slug.isEmpty() ? connector.slug
                                    : connector.slug.left(1).toUpper() + connector.slug.mid(1);
}

void OnboardingSubjectsPage::connectConnector(const SubjectConnectorEntry& connector,
                                              const SubjectProposalEntry& subject)
{
    if (m_controller->connectingSlug()) {
        return;
    }
    if (!slugHasNativeLaunch(connector.slug)) {
        requestSetup(subject);
        return;
    }
    const QString slug = connector.slug;
    QWidget* setup = nullptr;
    if (slug == QLatin1String("razorpay")) {
        setup = new RazorpayByokSetupPage;
    } else if (slug == QLatin1String("app_store_connect")) {
        setup = new AppStoreConnectSetupPage;
    } else if (slug == QLatin1String("google_play_console")) {
        setup = new GooglePlayConsoleSetupPage;
    }
    if (setup) {
        AsyncErrors::detach(runSetupPage(setup, slug, subject.id));
        return;
    }
    m_controller->connectOAuth(connector, subject.id);
}

QCoro::Task<void> OnboardingSubjectsPage::runSetupPage(QWidget* setup, QString slug, QString seedId)
{
    QPointer<OnboardingSubjectsPage> self(this);
    m_controller->beginSetup(slug);
    QCoro::Task<void> pushing = pushConnectorSetupPage(this, setup);
    co_await std::move(pushing);
    if (!self) {
        co_return;
    }
    m_controller->finishSetup(slug, seedId);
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
    column->addWidget(OnboardingPlanParts::text(
        QStringLiteral("Our team will reach out and get it set up for you."), TextStyles::cardText,
        Ink::secondary));
    auto* field = new ElegantTextField;
    field->setObjectName(QStringLiteral("subject-fde-tool"));
    field->setAccessibleName(QStringLiteral("Tool name"));
    field->setHintText(QStringLiteral("Tool name (optional)"));
    field->setAutofocus(true);
    QObject::connect(field, &ElegantTextField::textEdited, body,
                     [typed](const QString& text) { *typed = text; });
    column->addWidget(field);
    ElegantConfirmOptions options;
    options.bodyWidget = body;
    options.cancelLabel = QStringLiteral("Not now");
    QCoro::Task<std::optional<bool>> asking =
        showElegantConfirm(this, QStringLiteral("Which tool do you use for ") + subjectLabel + u'?',
                           QStringLiteral("Confirm"), options);
    const std::optional<bool> answer = co_await std::move(asking);
    if (!self || answer != true) {
        co_return;
    }
    if (m_controller->addSetupRequest(subjectLabel, *typed, category)) {
        render();
    }
}

// ---- drawing ----------------------------------------------------------------------------------

QWidget* OnboardingSubjectsPage::detailArea(const SubjectProposalEntry& entry)
{
    if (entry.connectors.isEmpty()) {
        if (!entry.watchNote) {
            return nullptr;
        }
        auto* note =
            OnboardingPlanParts::text(*entry.watchNote, TextStyles::cardText, Ink::secondary);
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
    line->addWidget(new ProviderGlyph(known ? connector.slug : QStringLiteral("zoho_books")), 0,
                    Qt::AlignTop);
    auto* texts = new QWidget;
    auto* column = vbox(texts, 2);
    auto* title = OnboardingPlanParts::text(name, TextStyles::rowTitle);
    title->setObjectName(QStringLiteral("subject-connector-name"));
    column->addWidget(title);
    if (!connector.rationale.isEmpty()) {
        column->addWidget(
            OnboardingPlanParts::text(connector.rationale, TextStyles::note, Ink::tertiary));
    }
    const bool requested = hasSetupRequest(subject.label);
    if (!connector.integrated && requested) {
        auto* team = OnboardingPlanParts::text(QStringLiteral("Our team will set this up"),
                                               TextStyles::note);
        team->setColorSource([](const QWidget* w) { return AppTheme::successClr(w); });
        team->setObjectName(QStringLiteral("subject-connector-team"));
        column->addWidget(team);
    }
    line->addWidget(texts, 1, Qt::AlignVCenter);
    QWidget* action = nullptr;
    const bool busy = m_controller->connectingSlug().has_value();
    if (connectorConnected(connector.slug)) {
        action = ConnectionPlanRows::pill(QStringLiteral("Connected"), true, true);
    } else if (m_controller->connectingSlug() == connector.slug) {
        auto* spinner = new IndeterminateSpinner(20, 2);
        spinner->setColorSource([](const QWidget* w) { return AppTheme::tokens(w).accent; });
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
        button->setAccessibleName(QStringLiteral("We'll set up ") + name +
                                  QStringLiteral(" for you"));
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
    const bool open = m_controller->expanded().contains(entry.id);
    const bool wasOpen = m_drawnOpen.contains(entry.id);
    if (entry.hasDetail()) {
        // Turns upside down as the detail opens, and back as it closes.
        auto* chevron = new TextActionButton(
            new TurningChevron(AppIcons::chevronDown, 18, &AppTheme::txtTertiary, wasOpen ? 180 : 0,
                               open ? 180 : 0, kChevronTurnMs),
            [this, id = entry.id] { toggleExpanded(id); });
        chevron->setObjectName(QStringLiteral("subject-chevron"));
        chevron->setAccessibleName(
            (open ? QStringLiteral("Hide details of ") : QStringLiteral("Show details of ")) +
            entry.label);
        headRow->addWidget(chevron, 0, Qt::AlignTop);
    }
    column->addWidget(head);
    if (open) {
        if (QWidget* detail = detailArea(entry)) {
            column->addWidget(detail);
            if (!wasOpen) {
                Motion::fadeIn(detail, kDetailFadeMs, QEasingCurve::Linear);
            }
        }
    }
    TickCard card;
    card.ticked = m_controller->picks().contains(entry.id);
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
    const bool fieldFocused =
        m_customField && m_customField->editor() && m_customField->editor()->hasFocus();
    if (m_customField && m_customField->parent()) {
        m_column->removeWidget(m_customField);
        m_customField->hide();
        m_customField->setParent(nullptr);
    }
    OnboardingPlanParts::clear(m_column);
    switch (view()) {
    case View::loading:
    case View::empty:
        m_column->addWidget(onboardingSkeleton());
        break;
    case View::loadFailed:
        m_column->addWidget(errorView(QStringLiteral("We couldn't load the suggestions yet."),
                                      [this] { bootstrap(); }));
        break;
    case View::ready: {
        auto* heading = OnboardingPlanParts::text(m_controller->title(), TextStyles::headlineSmall);
        heading->setObjectName(QStringLiteral("subjects-title"));
        m_column->addWidget(heading);
        m_column->addWidget(OnboardingPlanParts::text(
            QStringLiteral(
                "Pick what matters to you. For each one, we will show you what accounts you "
                "can wire up right now."),
            TextStyles::cardText, Ink::secondary));
        for (int i = 0; i < m_controller->proposals().size(); ++i) {
            m_column->addWidget(subjectCard(m_controller->proposals().at(i), i));
        }
        if (!m_controller->catalog().isEmpty()) {
            auto* header = new QWidget;
            auto* headerRow = hbox(header, 6);
            headerRow->addWidget(OnboardingPlanParts::text(
                QStringLiteral("More things we can watch"), TextStyles::rowHeading));
            headerRow->addWidget(new LineIconView(
                m_controller->catalogOpen() ? AppIcons::chevronUp : AppIcons::chevronDown, 18,
                &AppTheme::txtSecondary));
            headerRow->addStretch(1);
            auto* toggle = new TextActionButton(header, [this] { toggleCatalog(); });
            toggle->setObjectName(QStringLiteral("subjects-catalog-toggle"));
            toggle->setAccessibleName(QStringLiteral("More things we can watch"));
            m_column->addWidget(toggle);
            if (m_controller->catalogOpen()) {
                for (int i = 0; i < m_controller->catalog().size(); ++i) {
                    m_column->addWidget(subjectCard(m_controller->catalog().at(i), i));
                }
            }
        }
        for (int i = 0; i < m_controller->custom().size(); ++i) {
            auto* row = new QWidget;
            row->setObjectName(QStringLiteral("subjects-custom-row"));
            auto* line = hbox(row, 12);
            auto* tick = new ElegantTickBox(
                true, [](const QWidget* w) { return AppTheme::tokens(w).accent; });
            tick->setEnabled(false);
            tick->setAccessibleName(m_controller->custom().at(i));
            line->addWidget(tick);
            line->addWidget(
                OnboardingPlanParts::text(m_controller->custom().at(i), TextStyles::cardText), 1);
            auto* remove =
                new TextActionButton(new LineIconView(AppIcons::close, 16, &AppTheme::txtTertiary),
                                     [this, i] { removeCustom(i); });
            remove->setObjectName(QStringLiteral("subjects-custom-remove"));
            remove->setAccessibleName(QStringLiteral("Remove ") + m_controller->custom().at(i));
            line->addWidget(remove);
            m_column->addWidget(row);
        }
        if (m_controller->allowCustom()) {
            auto* box = new QWidget;
            auto* line = hbox(box, 8);
            line->addWidget(m_customField, 1);
            m_customField->show();
            line->addWidget(textButton(
                QStringLiteral("Add"), [this] { addCustomItem(); },
                QStringLiteral("subjects-add")));
            m_column->addWidget(box);
            if (fieldFocused && m_customField->editor()) {
                m_customField->editor()->setFocus();
            }
        }
        // The hint keeps its line while hidden, so un-picking the last item does not move the
        // buttons under the pointer.
        StyledTextLabel* pickHint =
            hint(QString::fromUtf8(kPickHint), QStringLiteral("subjects-hint"));
        QSizePolicy kept = pickHint->sizePolicy();
        kept.setRetainSizeWhenHidden(true);
        pickHint->setSizePolicy(kept);
        pickHint->setVisible(!canContinue() && !m_controller->isCommitting());
        m_column->addWidget(pickHint);
        std::function<void()> skip;
        std::function<void()> next;
        if (!m_controller->isCommitting()) {
            skip = [this] { onSkip(); };
        }
        if (canContinue()) {
            next = [this] { onContinue(); };
        }
        m_column->addWidget(skipAndContinue(QStringLiteral("subjects"),
                                            m_controller->isCommitting(), std::move(skip),
                                            std::move(next)));
        break;
    }
    }
    m_column->addStretch(1);
    m_drawnOpen = m_controller->expanded();
}
