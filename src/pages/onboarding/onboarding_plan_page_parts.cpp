#include "pages/onboarding/onboarding_plan_page_parts.h"

#include "state/onboarding/onboarding_step_controller.h"
#include "state/onboarding/walker_progress_read.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/kit/state_parts.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/shell/onboarding_chrome_shell.h"
#include "theme/ui/styled_text_label.h"
#include "utils/async_errors.h"
#include "utils/timestamp.h"
#include "widgets/onboarding/onboarding_layout.h"
#include "widgets/onboarding/onboarding_progress_strip.h"

#include <QDateTime>
#include <QHBoxLayout>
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

QWidget* placeholder(int bars, const QString& warmingLine, int cards)
{
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("plan-placeholder"));
    box->setAccessibleName(QStringLiteral("Loading"));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    if (bars > 0) {
        // The title bar, then the text bars, across the column 12 apart.
        QList<SkeletonShape> shapes;
        double top = 0;
        for (int i = 0; i < bars; ++i) {
            const double height = i == 0 ? 26 : 14;
            shapes.append(SkeletonShape::bar({0, top, 0, height}, 6));
            top += height + 12;
        }
        column->addWidget(new SkeletonBlock(shapes, SkeletonStyles::onboarding, top - 12));
    }
    if (!warmingLine.isEmpty()) {
        auto* line = text(warmingLine, TextStyles::cardText, Ink::secondary);
        line->setObjectName(QStringLiteral("plan-warming"));
        column->addWidget(line);
    }
    if (cards > 0) {
        // Each card: three bars across it, 10 apart.
        static const QList<SkeletonShape> cardShapes{SkeletonShape::bar({0, 0, 0, 18}, 6),
                                                     SkeletonShape::bar({0, 28, 0, 12}, 6),
                                                     SkeletonShape::bar({0, 50, 0, 12}, 6)};
        for (int i = 0; i < cards; ++i) {
            column->addWidget(
                new ElegantCard(new SkeletonBlock(cardShapes, SkeletonStyles::onboarding, 62)));
        }
    }
    return box;
}

QWidget* messageCard(const QString& title, const QString& body, const QString& actionLabel,
                     std::function<void()> action)
{
    auto* inner = new QWidget;
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto* heading = text(title, TextStyles::rowHeading);
    heading->setObjectName(QStringLiteral("plan-message-title"));
    column->addWidget(heading);
    if (!body.isEmpty()) {
        column->addWidget(text(body, TextStyles::cardText, Ink::secondary));
    }
    if (action) {
        auto* button = new PrimaryButton(actionLabel, std::move(action));
        button->setObjectName(QStringLiteral("plan-message-action"));
        button->setAccessibleName(actionLabel);
        column->addSpacing(4);
        column->addWidget(button, 0, Qt::AlignLeft);
    }
    return new ElegantCard(inner);
}

QWidget* successCard(const QString& line, const QString& detail)
{
    auto* inner = new QWidget;
    auto* row = new QHBoxLayout(inner);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    auto* icon = new LineIconView(AppIcons::circleCheck, 20,
                                  [](const QWidget* w) { return AppTheme::successClr(w); });
    row->addWidget(icon, 0, Qt::AlignTop);
    auto* texts = new QWidget;
    auto* column = new QVBoxLayout(texts);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto* first = text(line, TextStyles::rowTitle);
    first->setObjectName(QStringLiteral("plan-success-line"));
    column->addWidget(first);
    if (!detail.isEmpty()) {
        column->addWidget(text(detail, TextStyles::cardText, Ink::secondary));
    }
    row->addWidget(texts, 1);
    auto* card = new ElegantCard(inner);
    card->setObjectName(QStringLiteral("plan-success-card"));
    card->setAccent(AppTheme::successClr(card));
    return card;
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
