#include "pages/onboarding/ai_consent_page.h"

#include "state/role_based_navigation.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/ui/elegant/surfaces/elegant_bullet_row.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/elegant/surfaces/elegant_section_label.h"
#include "theme/ui/app_drawer.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/shell/onboarding_chrome_shell.h"
#include "theme/ui/scaled_gap.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/text_action_button.h"
#include "theme/ui/themed_scroll_bar.h"
#include "theme/ui/toasts.h"
#include "theme/zoom_scope.h"
#include "widgets/common/context_utils.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr double kMaxWidth = 640;

struct Section {
    const char* title;
    const char* lead;
    QList<const char*> items;
};

const QList<Section>& sections()
{
    static const QList<Section> all{
        {"What gets sent",
         "Only when a feature needs it:",
         {"Emails and calendar entries from accounts you connect, including sender, subject, "
          "body and attendees",
          "Messages and comments from connected accounts",
          "Posts and articles Quobel researches for you", "Notes and documents you write or upload",
          "Voice recordings when you use voice features"}},
        {"Who receives it",
         nullptr,
         {"Amazon Web Services and Microsoft Azure run the AI models that read and write on your "
          "behalf",
          "Microsoft Azure and Google both turn your voice recordings into text, depending on "
          "which feature you use",
          "Google also turns spoken replies into audio, indexes your notes, emails and messages "
          "so Quobel can search them, and receives the search queries Quobel sends for live web "
          "research, alongside Perplexity",
          "Alohaa and Bolna handle voice calls, and HeyGen handles video, only if you use those "
          "features"}},
        {"What we never do",
         nullptr,
         {"Sell your information", "Use it for advertising", "Pass it to data brokers"}},
    };
    return all;
}

// The round badge above the heading.
class Badge final : public QWidget {
public:
    Badge()
    {
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    [[nodiscard]] QSize sizeHint() const override
    {
        const int s = ZoomScope::pxi(this, 56);
        return {s, s};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor accent = AppTheme::tokens(this).accent;
        p.setPen(Qt::NoPen);
        p.setBrush(AppTheme::accentBgTint(this, accent));
        p.drawEllipse(QRectF(rect()));
        const double icon = width() * 0.45;
        AppIcons::paint(p, QRectF((width() - icon) / 2, (height() - icon) / 2, icon, icon),
                        AppIcons::lock, AppTheme::accentText(this, accent));
    }
};

// Keeps the column at most kMaxWidth wide, centred.
class CentredColumn final : public QWidget {
public:
    explicit CentredColumn(QWidget* column)
        : m_column(column)
    {
        column->setParent(this);
        // The scroll area asks the size policy, not the virtual, whether the height follows the
        // width: without this it fits the column into the window and squeezes the sections.
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int w) const override
    {
        return m_column->heightForWidth(columnWidth(w)) > 0
                   ? m_column->heightForWidth(columnWidth(w))
                   : m_column->sizeHint().height();
    }
    [[nodiscard]] QSize sizeHint() const override { return m_column->sizeHint(); }

protected:
    void resizeEvent(QResizeEvent*) override
    {
        const int w = columnWidth(width());
        m_column->setGeometry((width() - w) / 2, 0, w, height());
    }

private:
    [[nodiscard]] int columnWidth(int available) const
    {
        return std::min(available, ZoomScope::pxi(this, kMaxWidth));
    }
    QWidget* m_column;
};

} // namespace

AiConsentPage::AiConsentPage(Params params, QWidget* parent)
    : QWidget(parent)
    , m_params(std::move(params))
{
    if (m_params.controller) {
        m_controller = m_params.controller.release();
        m_controller->setParent(this);
        connect(m_controller, &AiConsentController::changed, this, &AiConsentPage::refreshDecision);
        connect(m_controller, &AiConsentController::homeRequested, this,
                [this] { go(homeRoute()); });
        connect(m_controller, &AiConsentController::signedOut, this,
                [this] { go(QStringLiteral("/login")); });
    }
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(ZoomScope::pxi(this, 20), ZoomScope::pxi(this, 28),
                               ZoomScope::pxi(this, 20), ZoomScope::pxi(this, 32));
    layout->setSpacing(0);
    layout->addWidget(new Badge, 0, Qt::AlignHCenter);
    layout->addWidget(new ScaledGap(16));
    auto* heading =
        new StyledTextLabel(QStringLiteral("How Quobel uses AI"), AppTheme::headlineLarge,
                            [](const QWidget* w) { return AppTheme::txtPrimary(w); });
    heading->setAlignment(Qt::AlignHCenter);
    layout->addWidget(heading);
    layout->addWidget(new ScaledGap(8));
    auto* intro = new StyledTextLabel(
        QStringLiteral("To do its work, Quobel sends parts of your information to AI services run "
                       "by other companies."),
        AppTheme::labelMedium, [](const QWidget* w) { return AppTheme::txtSecondary(w); });
    intro->setAlignment(Qt::AlignHCenter);
    layout->addWidget(intro);
    layout->addWidget(new ScaledGap(24));

    for (const Section& section : sections()) {
        auto* card = new ElegantCard;
        QVBoxLayout* inner = card->bodyLayout();
        inner->setSpacing(ZoomScope::pxi(this, 8));
        inner->addWidget(new ElegantSectionLabel(QString::fromUtf8(section.title)));
        if (section.lead) {
            inner->addWidget(
                new StyledTextLabel(QString::fromUtf8(section.lead), AppTheme::labelMedium,
                                    [](const QWidget* w) { return AppTheme::txtSecondary(w); }));
        }
        for (const char* item : section.items) {
            inner->addWidget(new ElegantBulletRow(QString::fromUtf8(item)));
        }
        layout->addWidget(card);
        layout->addWidget(new ScaledGap(16));
    }

    auto* linkContent = new QWidget;
    auto* linkRow = new QHBoxLayout(linkContent);
    linkRow->setContentsMargins(0, 0, 0, 0);
    linkRow->setSpacing(ZoomScope::pxi(this, 6));
    const auto accent = [](const QWidget* w) {
        return AppTheme::accentText(w, AppTheme::tokens(w).accent);
    };
    linkRow->addWidget(new StyledTextLabel(QStringLiteral("Read the full privacy policy"),
                                           AppTheme::labelMedium.withWeight(600), accent));
    linkRow->addWidget(new LineIconView(AppIcons::externalLink, 16, accent));
    auto* link = new TextActionButton(linkContent, [this] { openPrivacyPolicy(); });
    link->setAccessibleName(QStringLiteral("Read the full privacy policy"));
    m_privacyLink = link;
    layout->addWidget(link, 0, Qt::AlignHCenter);

    if (m_params.showDecision) {
        layout->addWidget(new ScaledGap(20));
        m_errorLine = new StyledTextLabel(QString(), AppTheme::labelMedium, [](const QWidget* w) {
            return AppTheme::tokens(w).statusDanger;
        });
        m_errorLine->setObjectName(QStringLiteral("ai-consent-error"));
        m_errorLine->setWordWrap(true);
        m_errorLine->setAlignment(Qt::AlignHCenter);
        m_errorLine->hide();
        layout->addWidget(m_errorLine);
        layout->addWidget(new ScaledGap(8));
        auto* buttons = new QHBoxLayout;
        buttons->setSpacing(ZoomScope::pxi(this, 12));
        m_agree = new PrimaryButton(QStringLiteral("Agree and continue"), [this] { agree(); });
        m_agree->setObjectName(QStringLiteral("ai-consent-agree"));
        m_agree->setAccessibleName(QStringLiteral("Agree and continue"));
        m_agree->setWidth(PrimaryButton::kFill);
        buttons->addWidget(m_agree, 1);
        m_notNowLabel =
            new StyledTextLabel(QStringLiteral("Not now"), TextStyles::labelStrong,
                                [](const QWidget* w) { return AppTheme::txtSecondary(w); });
        m_notNow = new TextActionButton(m_notNowLabel, [this] { notNow(); });
        m_notNow->setObjectName(QStringLiteral("ai-consent-not-now"));
        m_notNow->setAccessibleName(QStringLiteral("Not now"));
        buttons->addWidget(m_notNow);
        layout->addLayout(buttons);
    }
    layout->addStretch(1);

    auto* scroll = new QScrollArea;
    ThemedScrollBar::install(scroll);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(new CentredColumn(column));
    // setWidget turns the fill on; the page background shows through.
    scroll->widget()->setAutoFillBackground(false);
    scroll->viewport()->setAutoFillBackground(false);
    scroll->setAccessibleName(QStringLiteral("How Quobel uses AI"));
    // The statement scrolls on its own: wherever it is placed it takes the height it is given,
    // so it never stands as a small scrolling box in the middle of a settings page.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    if (m_params.inOnboardingFrame) {
        OnboardingChromeShell::Params shell;
        shell.body = scroll;
        shell.theme = m_params.theme;
        page->addWidget(new OnboardingChromeShell(std::move(shell)));
    } else {
        page->addWidget(scroll);
    }
}

QUrl AiConsentPage::defaultPrivacyPolicyUrl()
{
    QString site = AppDrawer::websiteAddress();
    while (site.endsWith(QLatin1Char('/'))) {
        site.chop(1);
    }
    return QUrl(site + QStringLiteral("/privacy"));
}

const std::optional<QString>& AiConsentPage::errorText() const
{
    static const std::optional<QString> none;
    return m_controller ? m_controller->errorText() : none;
}

QString AiConsentPage::homeRoute() const
{
    NavigationContext context = m_params.context;
    if (const QWidget* top = window()) {
        context.windowWidth = top->width();
    }
    return RoleBasedNavigation::homeForBreakpoint(context);
}

void AiConsentPage::go(const QString& route)
{
    const auto go = m_params.go;
    if (go) {
        go(route);
    }
}

void AiConsentPage::agree()
{
    if (m_controller) {
        m_controller->agree();
    }
}

void AiConsentPage::notNow()
{
    if (m_controller) {
        m_controller->notNow();
    }
}

void AiConsentPage::refreshDecision()
{
    if (!m_agree) {
        return;
    }
    const bool idle = !isSaving() && !isSigningOut();
    m_agree->setText(isSaving() ? QStringLiteral("Saving") : QStringLiteral("Agree and continue"));
    m_agree->setOnPressed(idle ? std::function<void()>([this] { agree(); })
                               : std::function<void()>());
    m_notNowLabel->setText(isSigningOut() ? QStringLiteral("Signing out")
                                          : QStringLiteral("Not now"));
    m_notNow->setOnPressed(idle ? std::function<void()>([this] { notNow(); })
                                : std::function<void()>());
    const std::optional<QString>& error = errorText();
    m_errorLine->setText(error.value_or(QString()));
    m_errorLine->setVisible(error.has_value());
}

void AiConsentPage::openPrivacyPolicy()
{
    const QUrl url = m_params.privacyPolicyUrl;
    const auto& openExternal = m_params.openExternal;
    if (url.isValid() && !url.isEmpty() && openExternal && openExternal(url)) {
        return;
    }
    if (ContextUtils::isStillShown(this)) {
        showError(this, QStringLiteral("Could not open link"));
    }
}
