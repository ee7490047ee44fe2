#include "widgets/chat/strategy_draft_ratification_card_v3.h"

#include "state/strategist/strategy_draft_digest.h"
#include "theme/app_theme.h"
#include "theme/data_colours.h"
#include "theme/provider_icons.h"
#include "theme/text_styles.h"
#include "theme/ui/clamped_text_label.h"
#include "theme/ui/ink_tap_surface.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/scaled_gap.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/wrap_layout.h"
#include "widgets/chat/strategy_draft_chip.h"
#include "widgets/chat/strategy_draft_parts.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

using Digest = StrategyDraftDigest::Bullet;

constexpr double kSectionGap = 18;

QColor brandColor(const QWidget* context, const QString& platform)
{
    if (platform == QLatin1String("linkedin")) {
        return AppTheme::color(*DataColours::platformBrand(platform));
    }
    if (platform == QLatin1String("twitter")) {
        // The brand's near-black would vanish on the dark card.
        return AppTheme::tokens(context).xMark;
    }
    if (platform == QLatin1String("youtube")) {
        return AppTheme::color(*DataColours::platformBrand(platform));
    }
    return AppTheme::txtSecondary(context);
}

QString escaped(const QString& text)
{
    return text.toHtmlEscaped();
}

void addDivider(QVBoxLayout* column)
{
    StrategyDraftParts::addDivider(column, kSectionGap);
}

StrategyDraftChip* accountChip(const StrategyDraftDigest::Account& account)
{
    const QString platform = account.platform;
    StrategyDraftChip::Style style;
    style.fill = [platform](const QWidget* w) {
        return AppTheme::withOpacity(brandColor(w, platform), 0.10);
    };
    style.border = [platform](const QWidget* w) {
        return AppTheme::withOpacity(brandColor(w, platform), 0.24);
    };
    style.text = [platform](const QWidget* w) { return brandColor(w, platform); };
    style.icon = style.text;
    auto* chip = new StrategyDraftChip(
        StrategyDraftDigest::displayHandle(account.platform, account.handle), style);
    chip->setObjectName(QStringLiteral("strategyDraftAccountChip"));
    chip->setIconAsset(
        providerIconAsset(account.platform, QStringLiteral("assets/icons/website.svg"))
            .value_or(QString()));
    return chip;
}

StrategyDraftChip* topicChip(const QString& topic)
{
    StrategyDraftChip::Style style;
    style.fill = [](const QWidget* w) {
        return AppTheme::withOpacity(AppTheme::tokens(w).accent, 0.07);
    };
    style.border = [](const QWidget* w) {
        return AppTheme::withOpacity(AppTheme::tokens(w).accent, 0.18);
    };
    style.text = &StrategyDraftParts::deepAccent;
    auto* chip = new StrategyDraftChip(topic, style);
    chip->setObjectName(QStringLiteral("strategyDraftTopicChip"));
    return chip;
}

QWidget* chipRow(const QList<StrategyDraftChip*>& chips)
{
    auto* row = new QWidget;
    auto* wrap = new WrapLayout(row, 8, 8);
    wrap->setContentsMargins(0, 0, 0, 0);
    for (StrategyDraftChip* chip : chips) {
        wrap->addWidget(chip);
    }
    return row;
}

// "<label> · " in bold italics in the deep accent, then the reasoning in italics.
QWidget* whyInline(const QString& label, const QString& text)
{
    const QString html =
        QStringLiteral("<span style=\"color:%1; font-weight:700; font-style:italic\">%2 "
                       "\u00B7 </span><i>%3</i>")
            .arg(AppTheme::tokens(nullptr).accentDeep.name(), escaped(label), escaped(text));
    auto* line = new StrategyDraftRichText(html, TextStyles::readingText, &AppTheme::txtSecondary);
    line->setObjectName(QStringLiteral("strategyDraftWhyInline"));
    line->setAccessibleName(label + QStringLiteral(" \u00B7 ") + text);
    line->setContentsMargins(6, 0, 0, 0);
    return line;
}

// A group of the track section, `gap` under what comes before: its sub-label, the chips, then
// the reasoning when there is one.
void addChipGroup(QVBoxLayout* track, double gap, const QString& label,
                  const QList<StrategyDraftChip*>& chips, const QString& whyLabel,
                  const std::optional<QString>& why)
{
    track->addWidget(new ScaledGap(gap));
    track->addWidget(StrategyDraftParts::subLabel(label));
    track->addWidget(new ScaledGap(8));
    track->addWidget(chipRow(chips));
    if (why) {
        track->addWidget(new ScaledGap(8));
        track->addWidget(whyInline(whyLabel, *why));
    }
}

// One row of "What I will do": a disclosure glyph, then the cadence (when given) above the
// title or, once opened, the whole text.
class BulletRow final : public InkTapSurface {
public:
    explicit BulletRow(const Digest& bullet)
        : m_bullet(bullet)
    {
        setObjectName(QStringLiteral("strategyDraftBullet"));
        setProperty("bulletIndex", bullet.index);
        setRadius(CornerRadii::all(8));
        auto* row = new QHBoxLayout(this);
        row->setSpacing(10);
        m_glyph = StrategyDraftParts::rowGlyph(AppIcons::chevronRight, 16);
        m_glyph->setObjectName(QStringLiteral("strategyDraftBulletGlyph"));
        row->addWidget(m_glyph, 0, Qt::AlignTop);
        auto* lines = new QVBoxLayout;
        lines->setSpacing(2);
        if (bullet.cadence) {
            auto* cadence =
                new StyledTextLabel(*bullet.cadence, TextStyles::eyebrow.withSpacing(0.8),
                                    &StrategyDraftParts::deepAccent);
            cadence->setObjectName(QStringLiteral("strategyDraftBulletCadence"));
            lines->addWidget(cadence);
        }
        m_text = new StyledTextLabel(bullet.title, TextStyles::cardText.withWeight(500),
                                     &AppTheme::txtPrimary);
        m_text->setObjectName(QStringLiteral("strategyDraftBulletText"));
        lines->addWidget(m_text);
        row->addLayout(lines, 1);
        setPadding(QMarginsF(6, 6, 8, 6));
        setExpanded(false);
    }

    void setExpanded(bool expanded)
    {
        m_glyph->setIcon(expanded ? AppIcons::chevronDown : AppIcons::chevronRight,
                         &StrategyDraftParts::softAccent);
        m_text->setText(expanded ? m_bullet.body : m_bullet.title);
        setAccessibleName(m_text->text());
    }

private:
    Digest m_bullet;
    LineIconView* m_glyph = nullptr;
    StyledTextLabel* m_text = nullptr;
};

} // namespace

StrategyDraftRatificationCardV3::StrategyDraftRatificationCardV3(StrategyDraftPayloadV1 draft,
                                                                 bool busy,
                                                                 std::function<void()> onFinalize,
                                                                 std::function<void()> onRefine,
                                                                 QWidget* parent)
    : StrategyDraftAnswers(QStringLiteral("strategyDraftRatificationCard"), busy,
                           std::move(onRefine), parent)
    , m_draft(std::move(draft))
    , m_onFinalize(std::move(onFinalize))
{
    build();
    refreshBusy();
}

void StrategyDraftRatificationCardV3::build()
{
    namespace Parts = StrategyDraftParts;
    namespace D = StrategyDraftDigest;
    QVBoxLayout* column = Parts::sheet(this, QStringLiteral("Drafted for you"));
    auto* hero =
        new ClampedTextLabel(D::heroTitle(m_draft), TextStyles::hero, &AppTheme::txtPrimary, 3);
    hero->setObjectName(QStringLiteral("strategyDraftHeroTitle"));
    hero->setAccessibleName(hero->text());
    column->addWidget(hero);
    column->addWidget(new ScaledGap(6));
    auto* intro = new StyledTextLabel(
        QStringLiteral("Here's what I'd put in motion for you. Tap anything to change, or lock it "
                       "in below."),
        TextStyles::readingText, &AppTheme::txtSecondary);
    intro->setObjectName(QStringLiteral("strategyDraftIntro"));
    column->addWidget(intro);
    addDivider(column);

    const QList<D::Account> accounts = D::allAccounts(m_draft);
    const QStringList topics = D::allTopics(m_draft);
    if (!accounts.isEmpty() || !topics.isEmpty()) {
        QVBoxLayout* track = nullptr;
        QWidget* section =
            Parts::section(QStringLiteral("strategyDraftTrackSection"), AppIcons::eye,
                           QStringLiteral("What I will track for you"), 0, 0, &track);
        if (!accounts.isEmpty()) {
            QList<StrategyDraftChip*> chips;
            for (const D::Account& account : accounts) {
                chips.append(accountChip(account));
            }
            addChipGroup(track, 12, QStringLiteral("Accounts"), chips,
                         QStringLiteral("Why these accounts"), D::accountsReasoning(m_draft));
        }
        if (!topics.isEmpty()) {
            QList<StrategyDraftChip*> chips;
            for (const QString& topic : topics) {
                chips.append(topicChip(topic));
            }
            addChipGroup(track, accounts.isEmpty() ? 12 : 20, QStringLiteral("Topics"), chips,
                         QStringLiteral("Why these topics"), D::topicsReasoning(m_draft));
        }
        column->addWidget(section);
        addDivider(column);
    }

    if (const qint64 minutes = D::minCadenceMinutes(m_draft); minutes > 0) {
        const QString checked = D::checkedWords(!accounts.isEmpty(), !topics.isEmpty());
        const QString words = D::cadenceWords(minutes);
        auto* prose = new StrategyDraftRichText(
            QStringLiteral("I can check %1 <span style=\"color:%2; font-weight:700\">%3</span>.")
                .arg(escaped(checked), AppTheme::tokens(this).accentDeep.name(), escaped(words)),
            TextStyles::readingText, &AppTheme::txtSecondary);
        prose->setObjectName(QStringLiteral("strategyDraftCadenceProse"));
        prose->setAccessibleName(QStringLiteral("I can check ") + checked + u' ' + words + u'.');
        column->addWidget(Parts::section(QStringLiteral("strategyDraftCadenceSection"),
                                         AppIcons::clock, QStringLiteral("How often I will check"),
                                         0, 10, {prose}));
        addDivider(column);
    }

    const QList<D::Bullet> bullets = D::bullets(m_draft);
    if (!bullets.isEmpty()) {
        QList<QWidget*> rows;
        for (const D::Bullet& bullet : bullets) {
            auto* row = new BulletRow(bullet);
            if (bullet.expandable) {
                const int index = bullet.index;
                row->setOnTap([this, index] { toggleRow(index); });
            }
            m_rows.append(row);
            rows.append(row);
        }
        column->addWidget(Parts::section(QStringLiteral("strategyDraftActionsSection"), Parts::kZap,
                                         QStringLiteral("What I will do"), 2, 6, rows));
        addDivider(column);
    }

    if (const QString narrative = m_draft.narrative().trimmed(); !narrative.isEmpty()) {
        auto* text = new StyledTextLabel(narrative, TextStyles::readingText, [](const QWidget* w) {
            return AppTheme::txtSecondary(w);
        });
        text->setObjectName(QStringLiteral("strategyDraftNarrative"));
        text->setAccessibleName(narrative);
        column->addWidget(
            Parts::section(QStringLiteral("strategyDraftNarrativeSection"), AppIcons::lightbulb,
                           QStringLiteral("Why I think this will work"), 0, 10, {text}));
        column->addWidget(new ScaledGap(22));
    }

    addAnswers(column);
}

void StrategyDraftRatificationCardV3::refreshBusy()
{
    refreshAnswers(m_onFinalize);
}

void StrategyDraftRatificationCardV3::toggleRow(int index)
{
    const QList<StrategyDraftDigest::Bullet> bullets = StrategyDraftDigest::bullets(m_draft);
    if (index < 0 || index >= bullets.size() || !bullets.at(index).expandable) {
        return;
    }
    if (!m_expanded.remove(index)) {
        m_expanded.insert(index);
    }
    refreshRow(index);
}

void StrategyDraftRatificationCardV3::refreshRow(int index)
{
    if (index >= 0 && index < m_rows.size() && m_rows.at(index)) {
        static_cast<BulletRow*>(m_rows.at(index).data())->setExpanded(m_expanded.contains(index));
    }
}

QWidget* StrategyDraftRatificationCardV3::bulletRow(int index) const
{
    return index >= 0 && index < m_rows.size() ? m_rows.at(index).data() : nullptr;
}
