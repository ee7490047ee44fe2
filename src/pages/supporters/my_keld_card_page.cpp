#include "pages/supporters/my_keld_card_page.h"

#include "pages/supporters/supporter_page_parts.h"
#include "state/supporters/supporter_rules.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/control_styles.h"
#include "theme/supporter_colours.h"
#include "theme/text_styles.h"
#include "theme/ui/clean_button.h"
#include "theme/ui/clean_container.h"
#include "theme/ui/elegant/elegant_empty_state.h"
#include "theme/ui/kit/phase_binding.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/page_states.h"
#include "theme/ui/shell/screen_frame.h"
#include "theme/ui/styled_text_label.h"
#include "theme/zoom_scope.h"
#include "theme/ui/kit/state_parts.h"
#include "utils/async_errors.h"

#include <QPointer>
#include <QVBoxLayout>

namespace {

// The QR bytes to show: the Base64 image, else an image carried in the data address.
std::optional<QByteArray> shownQrBytes(const MorvestaCard& card)
{
    if (auto bytes = SupporterRules::qrBytes(card.qrCode(), /*cutDataUrl=*/false)) {
        return bytes;
    }
    if (card.qrCodeDataUrl()) {
        return SupporterRules::qrBytes(*card.qrCodeDataUrl(), /*cutDataUrl=*/true);
    }
    return std::nullopt;
}

// A 56-px round button with its label under it.
QWidget* roundAction(const QString& label, const AppIcon& icon, std::function<void()> run)
{
    auto* box = new QWidget;
    auto* column = SupporterParts::column(box, 8);
    auto* button = new CleanButton(QString(), CleanButtonVariant::secondary, std::move(run));
    button->setAppIcon(icon);
    button->setPadding(QMarginsF(18, 18, 18, 18));
    button->setAccessibleName(label);
    button->setObjectName(label);
    column->addWidget(button, 0, Qt::AlignHCenter);
    column->addWidget(SupporterParts::text(label, TextStyles::caption, AppTheme::txtSecondary, true,
                                           Qt::AlignHCenter));
    return box;
}

} // namespace

MyKeldCardPage::MyKeldCardPage(std::unique_ptr<KeldCardController> controller, QWidget* parent)
    : QWidget(parent)
    , m_controller(controller.release())
{
    Q_ASSERT(m_controller);
    m_controller->setParent(this);
    setObjectName(QStringLiteral("MyKeldCardPage"));
    m_frame = ScreenFrame::install(
        this,
        {.title = QStringLiteral("My Keld Card"),
         .intro =
             PageIntroCard::Params{
                 .pageId = QStringLiteral("quobel-card"),
                 .title = QStringLiteral("Your Keld Card"),
                 .description = QStringLiteral("A QR code that opens a public page of you — share "
                                               "at events to grow your supporter base."),
                 .example = QStringLiteral("printed on the back of your business card, or shown "
                                           "at the door of your next public event."),
             },
         .showBack = true,
         .maxContentWidth = 720,
         .actions = {{.icon = AppIcons::refreshCw,
                      .accessibleName = QStringLiteral("Regenerate Card"),
                      .onPressed = [this] { AsyncErrors::detach(confirmRegenerate()); },
                      .visible = [this] { return offersRegenerate(); },
                      .objectName = QStringLiteral("regenerateCard")}},
         .states = {
             .loading =
                 [] {
                     auto* box = new QWidget;
                     auto* column = SupporterParts::column(box);
                     column->setContentsMargins(16, 16, 16, 16);
                     column->addWidget(new SkeletonLine(0, 400, SkeletonStyles::supporterPass));
                     column->addStretch(1);
                     return box;
                 },
             .empty = [this] { return buildNoCard(); },
             .error = retryStateCard({.icon = AppIcons::circleExclamationPoint,
                                      .actionLabel = QStringLiteral("Try Again")},
                                     StateCardStyles::supporterError, SupporterRules::errorMessage),
             .content = [this] { return buildCard(); },
         }});
    m_states = m_frame->states();
    m_states->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    PhaseSource phases;
    // No card yet is the empty phase; the card is the content.
    phases.phase = [this] {
        const KeldCardController::Phase phase = m_controller->phase();
        return phase == KeldCardController::Phase::noCard ? PageStates::Phase::empty
                                                          : pagePhaseOf(phase);
    };
    phases.errorText = [this] { return m_controller->error().value_or(QString()); };
    phases.retry = [this] { AsyncErrors::detach(m_controller->load()); };
    phases.rebuildContent = true;
    // The generate button of the no-card phase follows the generating flag.
    phases.changed = [this] {
        if (m_controller->phase() != KeldCardController::Phase::noCard) {
            return;
        }
        if (auto* button =
                m_states->current()->findChild<CleanButton*>(QStringLiteral("generateCard"))) {
            const bool generating = m_controller->isGenerating();
            button->setText(generating ? QStringLiteral("Generating…")
                                       : QStringLiteral("Generate card"));
            button->setLoading(generating);
        }
    };
    m_frame->bind(m_controller, std::move(phases));

    connect(m_controller, &KeldCardController::toast, this,
            [this](ToastVariant variant, const QString& title, const QString& message) {
                SupporterParts::toast(this, variant, title, message);
            });
    m_frame->refresh();
    AsyncErrors::detach(m_controller->load());
}

MyKeldCardPage::~MyKeldCardPage()
{
    // The controller goes before the frame: its last changes reach no frame.
    disconnect(m_controller, nullptr, this, nullptr);
}

AppScaffold* MyKeldCardPage::scaffold() const
{
    return m_frame->scaffold();
}

bool MyKeldCardPage::offersRegenerate() const
{
    return m_controller->card().has_value() && m_controller->canGenerate();
}

QCoro::Task<void> MyKeldCardPage::confirmRegenerate()
{
    if (m_controller->isGenerating() || !m_controller->canGenerate()) {
        co_return;
    }
    QPointer self(this);
    auto asking = SupporterParts::confirmRegeneration(this);
    const bool confirmed = co_await std::move(asking);
    if (!self || !confirmed) {
        co_return;
    }
    auto generating = self->m_controller->generate();
    co_await std::move(generating);
}

QWidget* MyKeldCardPage::buildNoCard()
{
    QWidget* action = nullptr;
    if (m_controller->canGenerate()) {
        auto* generate =
            new CleanButton(QStringLiteral("Generate card"), CleanButtonVariant::primary,
                            [this] { AsyncErrors::detach(m_controller->generate()); });
        generate->setObjectName(QStringLiteral("generateCard"));
        generate->setAccessibleName(QStringLiteral("Generate card"));
        generate->setAppIcon(AppIcons::plus);
        action = generate;
    }
    auto* holder = new QWidget;
    auto* column = SupporterParts::column(holder);
    column->setContentsMargins(16, 24, 16, 24);
    column->addWidget(new ElegantEmptyState(
        {.icon = AppIcons::layoutGrid,
         .title = QStringLiteral("No Keld Card yet"),
         .message = QStringLiteral("Generate your unique Keld Card to recruit supporters."),
         .action = action}));
    column->addStretch(1);
    return holder;
}

QWidget* MyKeldCardPage::buildCard()
{
    const MorvestaCard& card = *m_controller->card();
    auto* body = new QWidget;
    auto* column = SupporterParts::column(body, 0);
    column->setContentsMargins(16, 16, 16, 24);

    auto* previewInner = new QWidget;
    auto* preview = SupporterParts::column(previewInner, 12);
    preview->setContentsMargins(24, 24, 24, 24);
    if (const auto& leader = card.leader()) {
        if (leader->avatarUrl() && !leader->avatarUrl()->isEmpty()) {
            preview->addWidget(
                new SupporterParts::InitialAvatar(
                    SupporterRules::initialOf(leader->name()), 64,
                    [](const QWidget*) { return QColor::fromRgba(SupporterColours::kIndigo); },
                    false),
                0, Qt::AlignHCenter);
        }
        preview->addWidget(SupporterParts::text(leader->name(), TextStyles::rowHeading, {}, false,
                                                Qt::AlignHCenter));
        if (leader->introduction() && !leader->introduction()->isEmpty()) {
            auto* intro = new StyledTextLabel(*leader->introduction(), TextStyles::bodySmall,
                                              AppTheme::txtSecondary);
            intro->setAlignment(Qt::AlignHCenter);
            intro->setMaxLines(2);
            preview->addWidget(intro);
        }
    }
    auto* frame = new CleanContainer(SupporterParts::qrImage(shownQrBytes(card), 200));
    frame->setPadding(QMarginsF(16, 16, 16, 16));
    frame->setBorderRadius(12);
    preview->addWidget(frame, 0, Qt::AlignHCenter);
    auto* previewBox = SupporterParts::box(previewInner);
    previewBox->setBorderRadius(20);
    column->addWidget(previewBox);

    column->addSpacing(ZoomScope::pxi(body, 32));
    auto* actions = new QHBoxLayout;
    actions->setSpacing(ZoomScope::pxi(body, 32));
    actions->addStretch(1);
    actions->addWidget(roundAction(QStringLiteral("Copy Link"), AppIcons::copy,
                                   [this] { m_controller->copyLink(); }));
    actions->addWidget(roundAction(QStringLiteral("Download"), AppIcons::arrowDownToLine,
                                   [this] { AsyncErrors::detach(m_controller->downloadQr()); }));
    actions->addStretch(1);
    column->addLayout(actions);

    column->addSpacing(ZoomScope::pxi(body, 40));
    column->addWidget(SupporterParts::text(QStringLiteral("Share this link to recruit supporters"),
                                           TextStyles::labelMedium, AppTheme::txtSecondary, false,
                                           Qt::AlignHCenter));
    column->addSpacing(ZoomScope::pxi(body, 8));
    auto* link = new StyledTextLabel(card.supportLink(), TextStyles::compactText);
    link->setWordWrap(false);
    link->setObjectName(QStringLiteral("supportLink"));
    QFont mono = link->font();
    mono.setFamily(QStringLiteral("monospace"));
    mono.setStyleHint(QFont::Monospace);
    link->setFont(mono);
    auto* linkBox = SupporterParts::box(link);
    linkBox->setPadding(QMarginsF(14, 10, 14, 10));
    linkBox->setBackgroundColor(std::nullopt);
    linkBox->setBorderRadius(10);
    column->addWidget(linkBox);
    column->addStretch(1);
    return SupporterParts::scrolling(body);
}
