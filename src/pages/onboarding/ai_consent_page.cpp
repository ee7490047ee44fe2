#include "pages/onboarding/ai_consent_page.h"

#include "services/ui_bridge.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/ui/elegant/surfaces/elegant_bullet_row.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/elegant/surfaces/elegant_section_label.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/scaled_gap.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/text_action_button.h"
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
        const QColor accent = AppTheme::color(AppTheme::accent);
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
        return AppTheme::accentText(w, AppTheme::color(AppTheme::accent));
    };
    linkRow->addWidget(new StyledTextLabel(QStringLiteral("Read the full privacy policy"),
                                           AppTheme::labelMedium.withWeight(600), accent));
    linkRow->addWidget(new LineIconView(AppIcons::externalLink, 16, accent));
    auto* link = new TextActionButton(linkContent, [this] { openPrivacyPolicy(); });
    link->setAccessibleName(QStringLiteral("Read the full privacy policy"));
    m_privacyLink = link;
    layout->addWidget(link, 0, Qt::AlignHCenter);
    layout->addStretch(1);

    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(new CentredColumn(column));
    // setWidget turns the fill on; the page background shows through.
    scroll->widget()->setAutoFillBackground(false);
    scroll->viewport()->setAutoFillBackground(false);
    scroll->setAccessibleName(QStringLiteral("How Quobel uses AI"));
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->addWidget(scroll);
}

void AiConsentPage::openPrivacyPolicy()
{
    const QUrl url = m_params.privacyPolicyUrl;
    if (url.isValid() && !url.isEmpty() && UiBridge::instance().openExternal(url)) {
        return;
    }
    if (ContextUtils::isStillShown(this)) {
        showError(this, QStringLiteral("Could not open link"));
    }
}
