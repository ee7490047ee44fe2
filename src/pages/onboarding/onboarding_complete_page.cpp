#include "pages/onboarding/onboarding_complete_page.h"

#include "services/net/onboarding_http_override.h"
#include "state/onboarding/onboarding_completion_text.h"
#include "state/role_based_navigation.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/ui/clamped_text_label.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/shell/onboarding_chrome_shell.h"
#include "theme/ui/styled_text_label.h"
#include "theme/zoom_scope.h"
#include "widgets/onboarding/onboarding_layout.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// One tile row, on the card colour or the secondary background.
class CompletionTileRow final : public QWidget {
public:
    CompletionTileRow(qint64 value, const QString& label, const QString& caption, bool alternate)
        : m_alternate(alternate)
    {
        setObjectName(QStringLiteral("completion-tile"));
        setAccessibleName(label + QStringLiteral(": ") + QString::number(value));
        auto* row = new QHBoxLayout(this);
        const int pad = ZoomScope::pxi(this, 14);
        row->setContentsMargins(pad, pad, pad, pad);
        row->setSpacing(ZoomScope::pxi(this, 12));
        auto* number = new StyledTextLabel(
            QString::number(value), AppTheme::headlineMedium.withWeight(700),
            [](const QWidget* w) { return AppTheme::accentText(w, AppTheme::tokens(w).accent); });
        number->setObjectName(QStringLiteral("completion-tile-value"));
        number->setFixedWidth(ZoomScope::pxi(this, 56));
        row->addWidget(number, 0, Qt::AlignTop);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(ZoomScope::pxi(this, 2));
        auto* title = new StyledTextLabel(label, AppTheme::bodyMedium.withWeight(600),
                                          [](const QWidget* w) { return AppTheme::txtPrimary(w); });
        title->setObjectName(QStringLiteral("completion-tile-label"));
        title->setWordWrap(true);
        texts->addWidget(title);
        auto* note = new ClampedTextLabel(
            caption, AppTheme::labelSmall,
            [](const QWidget* w) { return AppTheme::txtSecondary(w); }, 2);
        note->setObjectName(QStringLiteral("completion-tile-caption"));
        texts->addWidget(note);
        row->addLayout(texts, 1);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(),
                         m_alternate ? AppTheme::bgSecondary(this) : AppTheme::bgCard(this));
    }

private:
    bool m_alternate;
};

} // namespace

OnboardingCompletePage::OnboardingCompletePage(Params params, QWidget* parent)
    : QWidget(parent)
    , m_params(std::move(params))
{
    setObjectName(QStringLiteral("OnboardingCompletePage"));
    const WalkerCompletion completion = m_params.completion.value_or(WalkerCompletion{});
    const QDateTime now = m_params.now.value_or(QDateTime::currentDateTime());

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(ZoomScope::pxi(this, 24));

    auto* hero = new QWidget;
    auto* heroColumn = new QVBoxLayout(hero);
    heroColumn->setContentsMargins(0, 0, 0, 0);
    heroColumn->setSpacing(ZoomScope::pxi(this, 12));
    heroColumn->addWidget(
        new LineIconView(
            AppIcons::circleCheck, 56,
            [](const QWidget* w) { return AppTheme::accentText(w, AppTheme::tokens(w).accent); }),
        0, Qt::AlignHCenter);
    auto* heading = new StyledTextLabel(QStringLiteral("You're set up. The engine is at work for "
                                                       "you."),
                                        AppTheme::headlineMedium,
                                        [](const QWidget* w) { return AppTheme::txtPrimary(w); });
    heading->setObjectName(QStringLiteral("completion-heading"));
    heading->setWordWrap(true);
    heading->setAlignment(Qt::AlignHCenter);
    heroColumn->addWidget(heading);
    auto* subline = new StyledTextLabel(OnboardingCompletionText::subline(m_params.completion, now),
                                        AppTheme::bodyMedium,
                                        [](const QWidget* w) { return AppTheme::txtSecondary(w); });
    subline->setObjectName(QStringLiteral("completion-subline"));
    subline->setWordWrap(true);
    subline->setAlignment(Qt::AlignHCenter);
    heroColumn->addWidget(subline);
    column->addWidget(hero);

    auto* card = new ElegantCard;
    card->setObjectName(QStringLiteral("completion-summary"));
    QVBoxLayout* rows = card->bodyLayout();
    rows->setSpacing(0);
    struct Tile {
        qint64 value;
        QString label;
        QString caption;
    };
    QList<Tile> tiles;
    if (!completion.modulesActivated.isEmpty()) {
        tiles.append({completion.modulesActivated.size(),
                      QStringLiteral("Ways we're working for you"),
                      completion.modulesActivated.join(QStringLiteral(" · "))});
    }
    tiles.append({completion.mandatesCount, QStringLiteral("Calls we'll make on your behalf"),
                  QStringLiteral("Judgement calls we'll make so you don't have to think about "
                                 "them")});
    tiles.append({completion.subjectsCount, QStringLiteral("What we're watching for you"),
                  QStringLiteral("People, organisations, places, and topics on your radar")});
    tiles.append({completion.streamsCount, QStringLiteral("Signals streaming in"),
                  QStringLiteral("Sources we listen to around the clock so nothing slips past")});
    tiles.append({completion.connectionsCount, QStringLiteral("Accounts feeding the engine"),
                  QStringLiteral("Accounts we'll post from, reply on, and read signal out of")});
    for (qsizetype index = 0; index < tiles.size(); ++index) {
        const Tile& tile = tiles.at(index);
        rows->addWidget(
            new CompletionTileRow(tile.value, tile.label, tile.caption, index % 2 == 1));
    }
    column->addWidget(card);

    m_open = new PrimaryButton(QStringLiteral("Open dashboard"), [this] { openDashboard(); });
    m_open->setObjectName(QStringLiteral("open-dashboard-button"));
    m_open->setAccessibleName(QStringLiteral("Open dashboard"));
    column->addWidget(m_open, 0, Qt::AlignHCenter);

    QScrollArea* body = OnboardingLayout::scrollColumn(content, 560, 24, 24);
    OnboardingChromeShell::Params shell;
    shell.body = body;
    shell.theme = m_params.theme;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new OnboardingChromeShell(std::move(shell)));
}

void OnboardingCompletePage::openDashboard()
{
    if (OnboardingHttpOverride::isActive()) {
        OnboardingHttpOverride::clear();
    }
    if (m_params.forgetSessionContext) {
        m_params.forgetSessionContext();
    }
    NavigationContext context = m_params.context;
    if (const QWidget* top = window()) {
        context.windowWidth = top->width();
    }
    const QString home = RoleBasedNavigation::homeForBreakpoint(context);
    const auto go = m_params.go;
    if (go) {
        go(home);
    }
}
