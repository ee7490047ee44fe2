#include "pages/onboarding/onboarding_connect_page.h"

#include "pages/onboarding/onboarding_step_controls.h"
#include "services/rest/connections/oauth_asset_picker.h"
#include "theme/app_icons.h"
#include "theme/motion.h"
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
#include "widgets/common/context_utils.h"
#include "widgets/onboarding/connection_plan_rows.h"
#include "widgets/onboarding/onboarding_skeleton.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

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

namespace OnboardingConnectUi {

using OnboardingPlanParts::Ink;
using namespace OnboardingStepControls;

QWidget* spinner()
{
    auto* busy = new IndeterminateSpinner(20, 2);
    busy->setColorSource(
        [](const QWidget* w) { return AppTheme::accentAdapted(w, AppTheme::tokens(w).brand); });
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
    auto* lead =
        OnboardingPlanParts::text(QStringLiteral("Needed for:"), TextStyles::note, Ink::tertiary);
    lead->setWordWrap(false);
    flow->addWidget(lead);
    for (qsizetype i = 0; i < types.size() && i < 2; ++i) {
        auto* chip = new ElegantToneChip(OnboardingConnectChrome::achievementLabel(types.at(i)),
                                         ElegantTone::neutral);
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
QWidget* tileAction(QWidget* settled, bool running, const QString& label, bool enabled,
                    std::function<void()> act, const QString& name)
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
        column->addWidget(
            OnboardingPlanParts::text(gap.rationale, TextStyles::cardText, Ink::secondary));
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

OnboardingConnectStepPage::OnboardingConnectStepPage(Params params, ConnectStepController* step,
                                                     QWidget* parent)
    : OnboardingPlanStepPage(std::move(params), step, parent)
    , m_connectStep(step)
{
    connect(m_connectStep, &OnboardingStepController::changed, this, [this] { render(); });
    connect(m_connectStep, &ConnectStepController::failed, this,
            [this](const QString& message, bool error) {
                if (error) {
                    ContextUtils::safeShowSnackBar(this, message, ToastVariant::error);
                } else {
                    ContextUtils::safeShowSnackBar(this, message);
                }
            });
    refreshOnForeground(this, [this] { refreshConnections(); });
}

void OnboardingConnectStepPage::refreshConnections()
{
    m_connectStep->refreshConnections();
}

void OnboardingConnectStepPage::handleConnect(const QString& provider)
{
    m_connectStep->handleConnect(provider);
}

// ==== connect ===================================================================================

OnboardingConnectPage::OnboardingConnectPage(Params params, QWidget* parent)
    : OnboardingConnectStepPage(std::move(params), params.controller.get(), parent)
    , m_controller(params.controller.release())
{
    setObjectName(QStringLiteral("OnboardingConnectPage"));
    m_controller->setAssetPicker([this](QMap<QString, QString> result) {
        return maybePresentOAuthAssetPickerForResult(this, std::move(result));
    });
    adoptFrame(OnboardingPlanParts::frame(
        true, [this] { goBack(); }, true, m_params.theme,
        QStringLiteral("Let's make sure I've got you right"), std::nullopt,
        m_controller->userName()));
    bootstrap();
}

OnboardingConnectPage::~OnboardingConnectPage() = default;

OnboardingConnectPage::View OnboardingConnectPage::view() const
{
    if (m_controller->isLoading()) {
        return View::loading;
    }
    if (m_controller->loadError() && entries().isEmpty()) {
        return View::loadFailed;
    }
    return entries().isEmpty() ? View::empty : View::ready;
}

void OnboardingConnectPage::bootstrap()
{
    m_controller->bootstrap();
}

void OnboardingConnectPage::selectCompany(const QString& slug)
{
    m_controller->selectCompany(slug);
    render();
}

void OnboardingConnectPage::confirmCompany()
{
    m_controller->confirmCompany();
}

void OnboardingConnectPage::onContinue()
{
    m_controller->onContinue();
}

void OnboardingConnectPage::onSkip()
{
    m_controller->onSkip();
}

void OnboardingConnectPage::goBack()
{
    m_controller->goBack();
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
        column->addWidget(
            OnboardingPlanParts::text(*entry.rationale, TextStyles::cardText, Ink::secondary));
    }
    if (justConnected() == entry.provider) {
        auto* reading = OnboardingPlanParts::text(QString::fromUtf8(kReadingPosts),
                                                  TextStyles::note, Ink::tertiary);
        reading->setObjectName(QStringLiteral("connect-reading-posts"));
        column->addWidget(reading);
        // It fades in when it first shows for this provider, not on every redraw after that.
        if (m_readingShownFor != entry.provider) {
            Motion::fadeIn(reading, kReadingFadeMs, QEasingCurve::OutCubic);
        }
    }
    QWidget* action = tileAction(
        isConnected(entry.provider)
            ? ConnectionPlanRows::pill(QStringLiteral("Connected"), true, true)
            : nullptr,
        connectingProvider() == entry.provider, QStringLiteral("Connect"), !connectingProvider(),
        [this, provider = entry.provider] { handleConnect(provider); }, name);
    return tile(new ProviderGlyph(entry.provider), texts, action, name);
}

QWidget* OnboardingConnectPage::companyPicker()
{
    auto* inner = new QWidget;
    inner->setObjectName(QStringLiteral("connect-company-picker"));
    auto* column = vbox(inner, 10);
    if (companyConfirmed()) {
        QString chosen = QStringLiteral("your page");
        for (const LinkedInCompanyOption& option : m_controller->companyOptions()) {
            if (selectedSlug() && option.slug == *selectedSlug()) {
                chosen = option.displayName;
            }
        }
        auto* row = new QWidget;
        auto* line = hbox(row, 8);
        line->addWidget(new LineIconView(AppIcons::circleCheck, 18,
                                         [](const QWidget* w) { return AppTheme::successClr(w); }));
        auto* text = OnboardingPlanParts::text(QStringLiteral("I'll read ") + chosen + u'.',
                                               TextStyles::cardText);
        text->setObjectName(QStringLiteral("connect-company-confirmed"));
        line->addWidget(text, 1);
        column->addWidget(row);
    } else if (m_controller->isCompanyLoading()) {
        column->addWidget(new ShimmerLoader(std::nullopt, 14, 6));
    } else {
        column->addWidget(OnboardingPlanParts::text(
            QStringLiteral("Which LinkedIn page should I read?"), TextStyles::rowHeading));
        column->addWidget(OnboardingPlanParts::text(
            QStringLiteral(
                "I'll read this page's posts to learn your voice and track what's resonating."),
            TextStyles::cardText, Ink::secondary));
        auto* chips = new QWidget;
        auto* flow = new WrapLayout(chips, 8, 8);
        for (const LinkedInCompanyOption& option : m_controller->companyOptions()) {
            auto* chipBody = new QWidget;
            auto* chipRow = hbox(chipBody, 6);
            const bool selected = selectedSlug() && *selectedSlug() == option.slug;
            if (selected) {
                chipRow->addWidget(new LineIconView(AppIcons::check, 14, [](const QWidget* w) {
                    return AppTheme::tokens(w).accent;
                }));
            }
            if (!option.isCompany) {
                chipRow->addWidget(new LineIconView(AppIcons::users, 14, &AppTheme::txtSecondary));
            }
            auto* label = OnboardingPlanParts::text(
                option.displayName, selected ? TextStyles::rowTitle : TextStyles::cardText);
            label->setWordWrap(false);
            if (selected) {
                label->setColorSource([](const QWidget* w) {
                    return AppTheme::accentAdapted(w, AppTheme::tokens(w).accent);
                });
            }
            chipRow->addWidget(label);
            if (option.isCompany) {
                chipRow->addWidget(
                    new ElegantToneChip(QStringLiteral("Page"), ElegantTone::neutral));
            }
            auto* chip = new ElegantCard(chipBody);
            chip->setObjectName(QStringLiteral("connect-company-chip"));
            chip->setAccessibleName(option.displayName);
            chip->setElevation(ElegantElevation::flat);
            chip->setAccent(selected ? AppTheme::tokens(chip).accent : AppTheme::bdrLight(chip));
            chip->setElevation(selected ? ElegantElevation::standard : ElegantElevation::flat);
            chip->setOnTap([this, slug = option.slug] { selectCompany(slug); });
            flow->addWidget(chip);
        }
        column->addWidget(chips);
        if (m_controller->companyError()) {
            auto* error =
                OnboardingPlanParts::text(*m_controller->companyError(), TextStyles::cardText);
            error->setColorSource(
                [](const QWidget* w) { return AppTheme::tokens(w).statusDanger; });
            error->setObjectName(QStringLiteral("connect-company-error"));
            column->addWidget(error);
        }
        std::function<void()> confirmIt;
        if (selectedSlug() && !m_controller->isCompanySaving()) {
            confirmIt = [this] { confirmCompany(); };
        }
        column->addWidget(endRow({primary(
            m_controller->isCompanySaving() ? QStringLiteral("Saving…") : QStringLiteral("Confirm"),
            std::move(confirmIt), QStringLiteral("connect-company-confirm"))}));
    }
    return new ElegantCard(inner);
}

void OnboardingConnectPage::render()
{
    OnboardingPlanParts::clear(m_column);
    switch (view()) {
    case View::loading:
        m_column->addWidget(onboardingSkeleton());
        break;
    case View::loadFailed:
        m_column->addWidget(
            errorView(QStringLiteral("We couldn't pull up your accounts to connect yet."),
                      m_controller->loadError().value_or(QString()), [this] { bootstrap(); }));
        break;
    case View::empty: {
        std::function<void()> skip;
        if (!isCommitting()) {
            skip = [this] { onSkip(); };
        }
        m_column->addWidget(emptyView(
            QStringLiteral("connect-empty"),
            QStringLiteral(
                "Nothing to connect right now. We'll wire accounts in when we need them."),
            QStringLiteral("Keep going. When an account is needed to deliver an outcome you "
                           "picked, we'll ask for it "
                           "then."),
            {primary(QStringLiteral("Keep going"), std::move(skip),
                     QStringLiteral("connect-keep-going"))}));
        break;
    }
    case View::ready: {
        m_column->addWidget(hero(QStringLiteral("Let's make sure I've got you right"),
                                 QStringLiteral("Let me read your accounts to learn about you.")));
        auto* section = OnboardingPlanParts::text(QStringLiteral("Which of these do you use?"),
                                                  TextStyles::rowHeading);
        m_column->addWidget(section);
        m_column->addWidget(OnboardingPlanParts::text(
            QStringLiteral("Connect the ones you use. I'll start learning from these right away."),
            TextStyles::cardText, Ink::secondary));
        qsizetype lastLinkedIn = -1;
        for (qsizetype i = 0; i < entries().size(); ++i) {
            if (isLinkedIn(entries().at(i).provider)) {
                lastLinkedIn = i;
            }
        }
        const bool showPicker =
            companyChoiceNeeded() || m_controller->isCompanyLoading() || companyConfirmed();
        for (qsizetype i = 0; i < entries().size(); ++i) {
            m_column->addWidget(providerTile(entries().at(i)));
            if (i == lastLinkedIn && showPicker) {
                m_column->addWidget(companyPicker());
            }
        }
        const bool allowed = canContinue();
        if (!allowed && !isCommitting()) {
            m_column->addWidget(hint(continueHint(), QStringLiteral("connect-hint")));
        }
        std::function<void()> next;
        if (allowed) {
            next = [this] { onContinue(); };
        }
        m_column->addWidget(
            endRow({primary(isCommitting() ? QStringLiteral("Saving…") : QStringLiteral("Continue"),
                            std::move(next), QStringLiteral("connect-continue"))}));
        std::function<void()> skip;
        if (!isCommitting()) {
            skip = [this] { onSkip(); };
        }
        auto* skipRow = new QWidget;
        auto* skipLine = new QHBoxLayout(skipRow);
        skipLine->setContentsMargins(0, 0, 0, 0);
        skipLine->addWidget(textButton(QStringLiteral("Skip for now, I'll connect later"),
                                       std::move(skip), QStringLiteral("connect-skip")),
                            0, Qt::AlignHCenter);
        m_column->addWidget(skipRow);
        break;
    }
    }
    m_column->addStretch(1);
    m_readingShownFor = justConnected();
}

// ==== conditional connect =======================================================================

OnboardingConditionalConnectPage::OnboardingConditionalConnectPage(Params params, QWidget* parent)
    : OnboardingConnectStepPage(std::move(params), params.controller.get(), parent)
    , m_controller(params.controller.release())
{
    setObjectName(QStringLiteral("OnboardingConditionalConnectPage"));
    installFrame(true, QStringLiteral("One last thing: these unlock what you asked for"), false);
    bootstrap();
}

OnboardingConditionalConnectPage::~OnboardingConditionalConnectPage() = default;

OnboardingConditionalConnectPage::View OnboardingConditionalConnectPage::view() const
{
    if (m_controller->isLoading()) {
        return View::loading;
    }
    if (m_controller->loadError() && gaps().isEmpty()) {
        return View::loadFailed;
    }
    if (gaps().isEmpty()) {
        return m_controller->hasEmptyCommitFailed() ? View::emptyFailed : View::empty;
    }
    return View::ready;
}

void OnboardingConditionalConnectPage::bootstrap()
{
    m_controller->bootstrap();
}

void OnboardingConditionalConnectPage::requestAssisted(const QString& category)
{
    if (m_controller->requestingCategory()) {
        return;
    }
    AsyncErrors::detach(runAssisted(category));
}

QCoro::Task<void> OnboardingConditionalConnectPage::runAssisted(QString category)
{
    QPointer<OnboardingConditionalConnectPage> self(this);
    ElegantConfirmOptions options;
    options.body = QStringLiteral(
        "We'll send a request so a specialist can reach out and help you get this set up.");
    options.cancelLabel = QStringLiteral("Not now");
    QCoro::Task<std::optional<bool>> asking = showElegantConfirm(
        this, QStringLiteral("Get help connecting"), QStringLiteral("Yes, send for me"), options);
    const std::optional<bool> answer = co_await std::move(asking);
    // The dialog answers after the page may have closed.
    if (!self || answer != true) {
        co_return;
    }
    m_controller->requestAssisted(category);
}

void OnboardingConditionalConnectPage::onContinue()
{
    m_controller->onContinue();
}

void OnboardingConditionalConnectPage::onSkip()
{
    m_controller->onSkip();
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
    QWidget* action = tileAction(
        settled, connectingProvider() == gap.provider, QStringLiteral("Connect"),
        !m_controller->isBusy(), [this, provider = gap.provider] { handleConnect(provider); },
        name);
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
                  : QStringLiteral("We don't have a one-click connection for this yet. Our team "
                                   "can set it up with you."),
        TextStyles::note, Ink::tertiary);
    note->setObjectName(QStringLiteral("connect-assisted-note"));
    column->addWidget(note);
    const QString category = gap.category.value_or(QString());
    QWidget* action = tileAction(
        requested ? ConnectionPlanRows::pill(QStringLiteral("On it"), true, false) : nullptr,
        m_controller->requestingCategory() == category, QStringLiteral("Request setup"),
        !m_controller->isBusy(), [this, category] { requestAssisted(category); }, name);
    const QString glyphKey = QStringLiteral("assisted:") +
                             (QStringList{QStringLiteral("erp"), QStringLiteral("crm"),
                                          QStringLiteral("pos"), QStringLiteral("camera_iot")}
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
        m_column->addWidget(onboardingSkeleton());
        break;
    case View::loadFailed:
        m_column->addWidget(
            errorView(QStringLiteral("We couldn't pull up the accounts you still need to connect."),
                      m_controller->loadError().value_or(QString()), [this] { bootstrap(); }));
        break;
    case View::emptyFailed:
        m_column->addWidget(
            errorView(QString::fromUtf8(kEmptyCommitFailed),
                      QStringLiteral("Nothing else is needed here; try saving again."),
                      [this] { bootstrap(); }));
        break;
    case View::ready: {
        m_column->addWidget(
            hero(QStringLiteral("One last thing: these unlock what you asked for"),
                 QStringLiteral("The outcomes you picked rely on these accounts. Connect them now "
                                "and we can deliver everything you asked for end-to-end.")));
        for (const ConditionalConnectionGap& gap : gaps()) {
            m_column->addWidget(gap.isAssisted() ? assistedTile(gap) : gapTile(gap));
        }
        const bool allowed = allGapsSatisfied() && !isCommitting();
        if (!allowed && !isCommitting()) {
            m_column->addWidget(hint(
                QStringLiteral("Wire each account so we can deliver what you asked for. If now "
                               "isn't the moment, skip and we'll nudge you later."),
                QStringLiteral("connect-hint")));
        }
        std::function<void()> skip;
        std::function<void()> next;
        if (!isCommitting()) {
            skip = [this] { onSkip(); };
        }
        if (allowed) {
            next = [this] { onContinue(); };
        }
        m_column->addWidget(skipAndContinue(QStringLiteral("connect"), isCommitting(),
                                            std::move(skip), std::move(next)));
        break;
    }
    }
    m_column->addStretch(1);
}
