#include "pages/onboarding/legacy_onboarding_summary_page.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/control_styles.h"
#include "theme/ui/clean_container.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/page_states.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/shell/page_top_bar.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/text_action_button.h"
#include "theme/ui/toasts.h"
#include "theme/ui/wrap_layout.h"
#include "theme/zoom_scope.h"
#include "utils/async_errors.h"
#include "widgets/common/context_utils.h"
#include "widgets/onboarding/legacy/step_list_tint_box.h"
#include "widgets/onboarding/onboarding_layout.h"
#include "widgets/onboarding/onboarding_skeleton.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>

using namespace Qt::Literals::StringLiterals;
using namespace StepListPalette;

namespace {

using SummarySource = StepListTintBox::ColorSource;

SummarySource summaryColor(QColor color)
{
    return [color](const QWidget*) { return color; };
}

const SummarySource kSummaryTertiary = [](const QWidget* w) {
    return AppTheme::tokens(w).txtTertiary;
};
const SummarySource kSummarySecondaryBg = [](const QWidget* w) {
    return AppTheme::tokens(w).bgSecondary;
};

QWidget* summaryBadge(const OnboardingSummaryPage::Badge& badge)
{
    using Tone = OnboardingSummaryPage::BadgeTone;
    SummarySource text = kSummaryTertiary;
    SummarySource fill = [](const QWidget* w) { return AppTheme::tokens(w).bgCard; };
    switch (badge.tone) {
    case Tone::success:
        text = summaryColor(QColor::fromRgb(kSuccess));
        fill = summaryColor(AppTheme::withOpacity(QColor::fromRgb(kSuccess), 0.12));
        break;
    case Tone::warning:
        text = summaryColor(QColor::fromRgb(kWarning));
        fill = summaryColor(AppTheme::withOpacity(QColor::fromRgb(kWarning), 0.14));
        break;
    case Tone::error:
        text = summaryColor(QColor::fromRgb(kFailure));
        fill = summaryColor(AppTheme::withOpacity(QColor::fromRgb(kFailure), 0.12));
        break;
    case Tone::neutral:
        break;
    }
    auto* box = new StepListTintBox(fill, {}, 8, 0);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(ZoomScope::pxi(box, 12), ZoomScope::pxi(box, 6),
                            ZoomScope::pxi(box, 12), ZoomScope::pxi(box, 6));
    row->addWidget(new StyledTextLabel(badge.label,
                                       TextStyles::caption.withWeight(600).withHeight(1.3), text));
    return box;
}

QWidget* summaryStepRow(const OnboardingStepSummary& step)
{
    AppIcon icon = AppIcons::circleDot;
    SummarySource glyph = kSummaryTertiary;
    SummarySource labelText = kSummaryTertiary;
    SummarySource labelFill = kSummarySecondaryBg;
    switch (step.status) {
    case OnboardingStepState::completed:
        icon = AppIcons::checkCircle;
        glyph = labelText = summaryColor(QColor::fromRgb(kSuccess));
        labelFill = summaryColor(tint(kSuccessTint, 0x1F));
        break;
    case OnboardingStepState::failed:
        icon = AppIcons::close;
        glyph = labelText = summaryColor(QColor::fromRgb(kFailure));
        labelFill = summaryColor(tint(kFailure, 0x1F));
        break;
    case OnboardingStepState::skipped:
        icon = AppIcons::chevronRight;
        break;
    case OnboardingStepState::pending:
    case OnboardingStepState::inProgress:
        break;
    }
    auto* card = new CleanContainer;
    card->setPadding(QMarginsF(16, 16, 16, 16));
    card->setFixedLogicalWidth(CleanContainer::kFill);
    auto* body = new QWidget;
    auto* row = new QHBoxLayout(body);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(ZoomScope::pxi(body, 12));
    row->addWidget(new LineIconView(icon, 24, glyph));
    auto* text = new QVBoxLayout;
    text->setSpacing(ZoomScope::pxi(body, 2));
    text->addWidget(new StyledTextLabel(step.title, AppTheme::labelLarge, LabelStyles::primary));
    if (step.message && !step.message->isEmpty()) {
        auto* message =
            new StyledTextLabel(*step.message, TextStyles::caption, LabelStyles::tertiary);
        message->setWordWrap(true);
        text->addWidget(message);
    }
    row->addLayout(text, 1);
    auto* label = new StepListTintBox(labelFill, {}, 4, 0);
    auto* labelRow = new QHBoxLayout(label);
    labelRow->setContentsMargins(ZoomScope::pxi(body, 8), ZoomScope::pxi(body, 4),
                                 ZoomScope::pxi(body, 8), ZoomScope::pxi(body, 4));
    labelRow->addWidget(new StyledTextLabel(OnboardingSummaryPage::statusLabel(step.status),
                                            TextStyles::captionEmphasis.withHeight(1.3),
                                            labelText));
    row->addWidget(label, 0, Qt::AlignVCenter);
    card->setChild(body);
    return card;
}

QLabel* summaryCentredLine(const QString& text)
{
    auto* label = new QLabel(text);
    label->setAlignment(Qt::AlignHCenter);
    label->setWordWrap(true);
    return label;
}

// The QR image of a data URL or bare base64 text; a placeholder when it is not base64.
QWidget* summaryQr(const QString& dataUrl)
{
    const qsizetype comma = dataUrl.lastIndexOf(QLatin1Char(','));
    const QString payload = comma >= 0 ? dataUrl.mid(comma + 1) : dataUrl;
    const auto decoded =
        QByteArray::fromBase64Encoding(payload.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    QPixmap image;
    if (decoded && !decoded.decoded.isEmpty()) {
        image.loadFromData(decoded.decoded);
    }
    auto* box = new StepListTintBox(summaryColor(QColor::fromRgba(kQrBackground)),
                                    summaryColor(QColor::fromRgba(kQrBorder)), 6, 1);
    box->setAccessibleName(u"Supporter QR code"_s);
    auto* layout = new QVBoxLayout(box);
    const int pad = ZoomScope::pxi(box, 12);
    layout->setContentsMargins(pad, pad, pad, pad);
    if (!decoded) {
        auto* placeholder = new QWidget;
        placeholder->setFixedSize(ZoomScope::pxi(box, 200), ZoomScope::pxi(box, 200));
        auto* inner = new QVBoxLayout(placeholder);
        inner->addWidget(new LineIconView(AppIcons::image, 64, kSummaryTertiary), 0,
                         Qt::AlignCenter);
        layout->addWidget(placeholder);
        return box;
    }
    auto* picture = new QLabel;
    const int side = ZoomScope::pxi(box, 200);
    if (!image.isNull()) {
        picture->setPixmap(image.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }
    picture->setFixedSize(side, side);
    picture->setAlignment(Qt::AlignCenter);
    layout->addWidget(picture);
    return box;
}

} // namespace

OnboardingSummaryPage::OnboardingSummaryPage(Environment environment, QWidget* parent)
    : QWidget(parent)
    , m_controller(std::move(environment.controller))
    , m_copyText(std::move(environment.copyText))
{
    Q_ASSERT(m_controller);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The page is drawn without the shell, so its own bar keeps the window's controls and drag
    // area clear of the content.
    layout->addWidget(new PageTopBar(PageTopBar::Params{}));
    PageStates::Builders builders;
    builders.loading = [] { return onboardingStepListSkeleton(5); };
    builders.error = [this](const QString& message, std::function<void()>) {
        auto* box = new QWidget;
        auto* column = new QVBoxLayout(box);
        column->setSpacing(ZoomScope::pxi(box, 12));
        column->addStretch(1);
        auto* disc = new StepListTintBox(
            summaryColor(AppTheme::withOpacity(QColor::fromRgb(kFailure), 0.1)), {}, 32, 0);
        disc->setFixedSize(ZoomScope::pxi(box, 64), ZoomScope::pxi(box, 64));
        auto* discLayout = new QHBoxLayout(disc);
        discLayout->addWidget(
            new LineIconView(AppIcons::close, 32, summaryColor(QColor::fromRgb(kFailure))), 0,
            Qt::AlignCenter);
        column->addWidget(disc, 0, Qt::AlignHCenter);
        auto* heading = new StyledTextLabel(u"Could not load summary"_s, AppTheme::headlineSmall,
                                            LabelStyles::primary);
        column->addWidget(heading, 0, Qt::AlignHCenter);
        auto* text = new StyledTextLabel(message, AppTheme::bodyMedium, LabelStyles::muted);
        text->setWordWrap(true);
        text->setAlignment(Qt::AlignHCenter);
        column->addWidget(text);
        auto* buttons = new QHBoxLayout;
        buttons->setSpacing(ZoomScope::pxi(box, 12));
        buttons->addStretch(1);
        QPointer<LegacyOnboardingSummaryController> controller(m_controller.get());
        auto* retry = new PrimaryButton(ButtonStyles::quiet, u"Retry"_s, [controller] {
            if (controller) {
                AsyncErrors::detach(controller->fetchSummary());
            }
        });
        retry->setAccessibleName(u"Retry"_s);
        buttons->addWidget(retry);
        auto* anyway = new PrimaryButton(u"Continue Anyway"_s, [controller] {
            if (controller) {
                AsyncErrors::detach(controller->goHome());
            }
        });
        anyway->setAccessibleName(u"Continue Anyway"_s);
        buttons->addWidget(anyway);
        buttons->addStretch(1);
        column->addLayout(buttons);
        column->addStretch(1);
        return box;
    };
    builders.content = [this] { return buildContent(); };
    m_states = new PageStates(std::move(builders));
    layout->addWidget(m_states);
    // The summary is built anew whenever it changes.
    m_phases = phasesOf(m_controller.get());
    m_phases.rebuildContent = true;
    connect(m_controller.get(), &LegacyOnboardingSummaryController::changed, this,
            &OnboardingSummaryPage::refresh);
    connect(m_controller.get(), &LegacyOnboardingSummaryController::navigateTo, this,
            [this](const QString& location) { ContextUtils::safeNavigate(this, location); });
    refresh();
    AsyncErrors::detach(m_controller->fetchSummary());
}

OnboardingSummaryPage::~OnboardingSummaryPage() = default;

PrimaryButton* OnboardingSummaryPage::continueButton() const
{
    return m_continue.data();
}

QList<OnboardingSummaryPage::Badge>
OnboardingSummaryPage::badgesFor(const OnboardingSummary& summary)
{
    const double rate = summary.successRate();
    const BadgeTone tone = rate >= 80   ? BadgeTone::success
                           : rate >= 50 ? BadgeTone::warning
                                        : BadgeTone::error;
    QList<Badge> badges{{QString::number(qint64(std::round(rate))) + u"% success"_s, tone},
                        {QString::number(summary.completedCount) + u"/"_s +
                             QString::number(summary.totalCount) + u" steps"_s,
                         BadgeTone::neutral}};
    const QString duration = summary.formattedDuration();
    if (!duration.isEmpty()) {
        badges.append({u"in "_s + duration, BadgeTone::neutral});
    }
    return badges;
}

QString OnboardingSummaryPage::statusLabel(OnboardingStepState state)
{
    switch (state) {
    case OnboardingStepState::completed:
        return u"Done"_s;
    case OnboardingStepState::failed:
        return u"Failed"_s;
    case OnboardingStepState::skipped:
        return u"Skipped"_s;
    case OnboardingStepState::pending:
    case OnboardingStepState::inProgress:
        break;
    }
    return u"Pending"_s;
}

void OnboardingSummaryPage::refresh()
{
    applyPhase(m_states, m_phases);
}

QWidget* OnboardingSummaryPage::buildContent()
{
    m_stepList = nullptr;
    m_supporter = nullptr;
    m_qr = nullptr;
    m_copy = nullptr;
    const std::optional<OnboardingSummary>& summary = m_controller->summary();
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // The success card.
    auto* success = new CleanContainer;
    success->setPadding(QMarginsF(24, 24, 24, 24));
    success->setFixedLogicalWidth(CleanContainer::kFill);
    success->setBackgroundColor(tint(kSuccessTint, 0x0A));
    success->setBorderColor(tint(kSuccessTint, 0x1F));
    auto* successBody = new QWidget;
    auto* successColumn = new QVBoxLayout(successBody);
    successColumn->setContentsMargins(0, 0, 0, 0);
    successColumn->setSpacing(ZoomScope::pxi(content, 12));
    auto* disc = new StepListTintBox(
        summaryColor(AppTheme::withOpacity(QColor::fromRgb(kSuccess), 0.10)), {}, 36, 0);
    disc->setFixedSize(ZoomScope::pxi(content, 72), ZoomScope::pxi(content, 72));
    auto* discLayout = new QHBoxLayout(disc);
    discLayout->addWidget(
        new LineIconView(AppIcons::checkCircle, 36, summaryColor(QColor::fromRgb(kSuccess))), 0,
        Qt::AlignCenter);
    successColumn->addWidget(disc, 0, Qt::AlignHCenter);
    auto* heading = new StyledTextLabel(u"You're all set!"_s,
                                        TextStyles::headlineLarge.withSpacing(0).withHeight(1.3),
                                        summaryColor(QColor::fromRgb(kSuccess)));
    successColumn->addWidget(heading, 0, Qt::AlignHCenter);
    auto* line = new StyledTextLabel(u"Your account has been configured and is ready to use."_s,
                                     AppTheme::bodyMedium, LabelStyles::muted);
    line->setAlignment(Qt::AlignHCenter);
    line->setWordWrap(true);
    successColumn->addWidget(line);
    if (summary) {
        auto* badges = new QWidget;
        auto* wrap = new WrapLayout(badges, 8, 6);
        for (const Badge& badge : badgesFor(*summary)) {
            wrap->addWidget(summaryBadge(badge));
        }
        successColumn->addWidget(badges, 0, Qt::AlignHCenter);
    }
    success->setChild(successBody);
    column->addWidget(success);

    // The steps.
    if (summary && !summary->steps.isEmpty()) {
        column->addSpacing(ZoomScope::pxi(content, 24));
        auto* list = new QWidget;
        auto* rows = new QVBoxLayout(list);
        rows->setContentsMargins(0, 0, 0, 0);
        rows->setSpacing(ZoomScope::pxi(content, 8));
        rows->addWidget(new StyledTextLabel(u"SETUP SUMMARY"_s, AppTheme::overlineStrong,
                                            LabelStyles::tertiary));
        for (const OnboardingStepSummary& step : summary->steps) {
            rows->addWidget(summaryStepRow(step));
        }
        m_stepList = list;
        column->addWidget(list);
    }

    // The supporter card.
    if (summary && summary->supporterCard) {
        const SupporterCardSummary& card = *summary->supporterCard;
        column->addSpacing(ZoomScope::pxi(content, 24));
        auto* section = new QWidget;
        auto* sectionColumn = new QVBoxLayout(section);
        sectionColumn->setContentsMargins(0, 0, 0, 0);
        sectionColumn->setSpacing(ZoomScope::pxi(content, 8));
        sectionColumn->addWidget(new StyledTextLabel(u"YOUR KELD CARD"_s, AppTheme::overlineStrong,
                                                     LabelStyles::tertiary));
        auto* box = new CleanContainer;
        box->setPadding(QMarginsF(24, 24, 24, 24));
        box->setFixedLogicalWidth(CleanContainer::kFill);
        auto* boxBody = new QWidget;
        auto* boxColumn = new QVBoxLayout(boxBody);
        boxColumn->setContentsMargins(0, 0, 0, 0);
        boxColumn->setSpacing(ZoomScope::pxi(content, 12));
        auto* share = new StyledTextLabel(u"Share this QR code to grow your supporter base"_s,
                                          AppTheme::bodyMedium, LabelStyles::muted);
        share->setAlignment(Qt::AlignHCenter);
        share->setWordWrap(true);
        boxColumn->addWidget(share);
        if (card.qrCodeDataUrl) {
            m_qr = summaryQr(*card.qrCodeDataUrl);
            boxColumn->addWidget(m_qr, 0, Qt::AlignHCenter);
            boxColumn->addSpacing(ZoomScope::pxi(content, 4));
        }
        auto* linkRow = new StepListTintBox(kSummarySecondaryBg, {}, 6, 0);
        auto* linkLayout = new QHBoxLayout(linkRow);
        linkLayout->setContentsMargins(ZoomScope::pxi(content, 12), ZoomScope::pxi(content, 8),
                                       ZoomScope::pxi(content, 8), ZoomScope::pxi(content, 8));
        auto* link =
            new StyledTextLabel(card.supportLink, TextStyles::caption, LabelStyles::primary);
        linkLayout->addWidget(link, 1, Qt::AlignVCenter);
        auto* copy = new TextActionButton(
            new LineIconView(AppIcons::copy, 18, summaryColor(QColor::fromRgb(kAccent))),
            [this] { copyLink(); });
        copy->setAccessibleName(u"Copy link"_s);
        m_copy = copy;
        linkLayout->addWidget(copy);
        boxColumn->addWidget(linkRow);
        box->setChild(boxBody);
        sectionColumn->addWidget(box);
        m_supporter = section;
        column->addWidget(section);
    }

    column->addSpacing(ZoomScope::pxi(content, 32));
    QPointer<LegacyOnboardingSummaryController> controller(m_controller.get());
    m_continue = new PrimaryButton(u"Continue to Dashboard"_s, [controller] {
        if (controller) {
            AsyncErrors::detach(controller->goHome());
        }
    });
    m_continue->setAppIcon(AppIcons::arrowRight);
    m_continue->setAccessibleName(u"Continue to Dashboard"_s);
    column->addWidget(m_continue, 0, Qt::AlignHCenter);
    column->addStretch(1);
    return OnboardingLayout::scrollColumn(content, 1280, 20, 20);
}

void OnboardingSummaryPage::copyLink()
{
    const std::optional<OnboardingSummary>& summary = m_controller->summary();
    if (!summary || !summary->supporterCard) {
        return;
    }
    const QString link = summary->supporterCard->supportLink;
    if (m_copyText) {
        m_copyText(link);
    } else if (QClipboard* clipboard = QGuiApplication::clipboard()) {
        clipboard->setText(link);
    }
    showSuccess(this, u"Link copied"_s);
}
