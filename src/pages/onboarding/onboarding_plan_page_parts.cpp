#include "pages/onboarding/onboarding_plan_page_parts.h"

#include "state/onboarding/onboarding_step_controller.h"
#include "state/onboarding/walker_progress_read.h"
#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/ui/kit/state_parts.h"
#include "theme/ui/shell/onboarding_chrome_shell.h"
#include "theme/ui/styled_text_label.h"
#include "utils/async_errors.h"
#include "utils/timestamp.h"
#include "widgets/onboarding/onboarding_layout.h"
#include "widgets/onboarding/onboarding_progress_strip.h"

#include <QDateTime>
#include <QLayoutItem>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace OnboardingPlanParts {

QString mattersLabel(const QString& matters)
{
    const QString lower = matters.toLower();
    if (lower == QLatin1String("critical")) {
        return QStringLiteral("Critical");
    }
    if (lower == QLatin1String("important")) {
        return QStringLiteral("Important");
    }
    return QStringLiteral("Routine");
}

ElegantTone mattersTone(const QString& matters)
{
    const QString lower = matters.toLower();
    if (lower == QLatin1String("critical")) {
        return ElegantTone::critical;
    }
    if (lower == QLatin1String("important")) {
        return ElegantTone::warning;
    }
    return ElegantTone::neutral;
}

QString streamLabel(const QString& stream)
{
    static const QList<std::pair<QString, QString>> known{
        {QStringLiteral("all"), QStringLiteral("Everywhere")},
        {QStringLiteral("twitter"), QStringLiteral("X")},
        {QStringLiteral("news"), QStringLiteral("News")},
        {QStringLiteral("instagram"), QStringLiteral("Instagram")},
        {QStringLiteral("facebook"), QStringLiteral("Facebook")},
        {QStringLiteral("linkedin"), QStringLiteral("LinkedIn")},
        {QStringLiteral("reddit"), QStringLiteral("Reddit")},
        {QStringLiteral("youtube"), QStringLiteral("YouTube")},
        {QStringLiteral("trends"), QStringLiteral("Trends")},
        {QStringLiteral("meta-ads"), QStringLiteral("Ads")},
    };
    const QString lower = stream.toLower();
    for (const auto& [name, label] : known) {
        if (name == lower) {
            return label;
        }
    }
    if (stream.isEmpty()) {
        return stream;
    }
    return stream.left(1).toUpper() + stream.mid(1);
}

std::optional<QString> lockedInDay(const std::optional<QString>& iso)
{
    if (!iso) {
        return std::nullopt;
    }
    const std::optional<Timestamp> parsed = Timestamp::parseIso8601(*iso);
    if (!parsed) {
        return std::nullopt;
    }
    const QDateTime local = parsed->toQDateTime().toLocalTime();
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const int month = local.date().month();
    if (month < 1 || month > 12) {
        return std::nullopt;
    }
    return QString::number(local.date().day()) + u' ' + QString::fromLatin1(kMonths[month - 1]);
}

bool isOnboardingPath(const QString& path)
{
    return path.startsWith(QLatin1String("/onboarding/"));
}

StyledTextLabel* text(const QString& value, const TextStyle& style, Ink ink)
{
    auto* label = new StyledTextLabel(value, style, [ink](const QWidget* w) {
        switch (ink) {
        case Ink::secondary:
            return AppTheme::txtSecondary(w);
        case Ink::tertiary:
            return AppTheme::txtTertiary(w);
        case Ink::primary:
            break;
        }
        return AppTheme::txtPrimary(w);
    });
    label->setWordWrap(true);
    return label;
}

SkeletonColumn loadingColumn(int bars, const QString& warmingLine, int cards)
{
    SkeletonColumn column;
    column.name = QStringLiteral("plan-placeholder");
    // The title bar, then the text bars, across the column 12 apart.
    double top = 0;
    for (int i = 0; i < bars; ++i) {
        const double height = i == 0 ? 26 : 14;
        column.lead.append(SkeletonShape::bar({0, top, 0, height}, 6));
        top += height + 12;
    }
    column.note = warmingLine;
    column.noteName = QStringLiteral("plan-warming");
    // Each card: three bars across it, 10 apart.
    column.cards = cards;
    column.cardShapes = {SkeletonShape::bar({0, 0, 0, 18}, 6),
                         SkeletonShape::bar({0, 28, 0, 12}, 6),
                         SkeletonShape::bar({0, 50, 0, 12}, 6)};
    return column;
}

Frame frame(bool showBack, std::function<void()> onBack, bool showSkip, ThemeProvider* theme,
            const QString& accessibleName, std::optional<WalkerProgress> progress,
            const QString& userName)
{
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    QScrollArea* body = OnboardingLayout::scrollColumn(content, 1008, 24, 32);
    body->setAccessibleName(accessibleName);
    OnboardingChromeShell::Params params;
    params.body = body;
    auto* strip = new OnboardingProgressStrip({progress, {}, userName});
    params.progressStrip = strip;
    params.showBack = showBack;
    params.onBack = showBack ? std::move(onBack) : std::function<void()>{};
    params.showSkip = showSkip;
    params.theme = theme;
    Frame result;
    result.shell = new OnboardingChromeShell(std::move(params));
    result.column = column;
    result.strip = strip;
    return result;
}

OnboardingProgressStrip* readingStrip(std::shared_ptr<const OnboardingWalkerApi> api,
                                      const QString& userName)
{
    auto* strip = new OnboardingProgressStrip({std::nullopt, {}, userName});
    // The read lives with the strip: a strip gone aborts it.
    auto* read = new WalkerProgressRead(std::move(api), strip);
    QObject::connect(read, &WalkerProgressRead::progressRead, strip,
                     [strip](const WalkerProgress& progress) { strip->setProgress(progress); });
    read->start();
    return strip;
}

void clear(QVBoxLayout* layout)
{
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
}

} // namespace OnboardingPlanParts

OnboardingPlanStepPage::OnboardingPlanStepPage(Params params, OnboardingStepController* step,
                                               QWidget* parent)
    : QWidget(parent)
    , m_params(std::move(params))
    , m_step(step)
{
    Q_ASSERT(m_step);
    m_step->setParent(this);
    connect(m_step, &OnboardingStepController::leave, this,
            [this](const QString& route) { go(route); });
}

OnboardingPlanStepPage::~OnboardingPlanStepPage() = default;

void OnboardingPlanStepPage::installFrame(bool showSkip, const QString& accessibleName,
                                          bool showBack)
{
    const bool onboarding = showBack && m_step->isOnboardingPath();
    adoptFrame(OnboardingPlanParts::frame(
        onboarding, [this] { m_step->back(); }, showSkip, m_params.theme, accessibleName,
        std::nullopt, m_step->userName()));
}

void OnboardingPlanStepPage::adoptFrame(const OnboardingPlanParts::Frame& frame, bool readProgress)
{
    m_shell = frame.shell;
    m_column = frame.column;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_shell);
    QPointer<OnboardingProgressStrip> strip(frame.strip);
    connect(m_step, &OnboardingStepController::progressLoaded, this,
            [strip](const WalkerProgress& progress) {
                if (strip) {
                    strip->setProgress(progress);
                }
            });
    if (readProgress) {
        m_step->loadProgress();
    }
}

void OnboardingPlanStepPage::go(const QString& route)
{
    if (m_params.go) {
        const auto go = m_params.go;
        go(route);
    }
}
