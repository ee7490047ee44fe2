#include "widgets/strategist_substrate/primitives/strategy_ratification_card.h"

#include "state/strategist/strategy_ratification_sections.h"
#include "theme/data_colours.h"
#include "theme/app_theme.h"
#include "theme/provider_icons.h"
#include "theme/text_styles.h"
#include "theme/ui/common/widget_responsive.h"
#include "theme/ui/elegant/elegant_accordion.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/scaled_gap.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/text_action_button.h"
#include "theme/ui/wrap_layout.h"
#include "theme/zoom_scope.h"
#include "widgets/chat/strategy_draft_chip.h"
#include "widgets/chat/strategy_draft_parts.h"

#include <QFile>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {

namespace Sections = StrategyRatificationSections;

constexpr double kStrategyRatificationCardExpandedPadding = 32;
constexpr double kStrategyRatificationCardCompactPadding = 20;

constexpr AppIcon kShoppingBag{0xE15B, "shopping-bag"};
constexpr AppIcon kCircleOff{0xE401, "circle-off"};

AppIcon sectionIcon(Sections::Kind kind)
{
    switch (kind) {
    case Sections::Kind::track:
        return AppIcons::eye;
    case Sections::Kind::cadence:
        return AppIcons::clock;
    case Sections::Kind::actions:
        return StrategyDraftParts::kZap;
    case Sections::Kind::narrative:
        return AppIcons::lightbulb;
    }
    return AppIcons::circleDot;
}

AppIcon neutralIcon(const QString& platform)
{
    static const QList<std::pair<QString, AppIcon>> kIcons{
        {QStringLiteral("news"), AppIcons::newspaper},
        {QStringLiteral("keyword"), AppIcons::hash},
        {QStringLiteral("keyword-intent"), AppIcons::target},
        {QStringLiteral("keyword-competitor"), AppIcons::users},
        {QStringLiteral("trend"), AppIcons::trendingUp},
        {QStringLiteral("business-app"), AppIcons::briefcase},
        {QStringLiteral("shopify"), kShoppingBag},
        {QStringLiteral("unsupported"), kCircleOff},
    };
    for (const auto& [key, icon] : kIcons) {
        if (key == platform) {
            return icon;
        }
    }
    return AppIcons::circleDot;
}

QColor secondary(const QWidget* w)
{
    return AppTheme::txtSecondary(w);
}

StrategyDraftChip* chipPill(const RatificationAccount& account)
{
    const std::optional<QRgb> brand = DataColours::platformBrand(account.platform);
    std::optional<QString> asset;
    if (brand) {
        asset = providerIconAsset(account.platform);
        if (asset && !QFile::exists(assetResourcePath(*asset))) {
            asset.reset();
        }
    }
    StrategyDraftChip::Style style;
    style.textStyle = TextStyles::chipLabelStrong;
    if (brand && asset) {
        // The near-black of X would vanish on the dark card: there it takes the text colour.
        const bool nearBlack = QColor::fromRgba(*brand).lightnessF() < 0.15;
        const auto color = [rgb = *brand, nearBlack](const QWidget* w) {
            return nearBlack ? AppTheme::darkBlend(w, AppTheme::color(rgb), AppTheme::txtPrimary(w))
                             : AppTheme::color(rgb);
        };
        style.fill = [color](const QWidget* w) { return AppTheme::withOpacity(color(w), 0.09); };
        style.border = [color](const QWidget* w) { return AppTheme::withOpacity(color(w), 0.22); };
        style.borderWidth = 0.5;
        style.text = [color](const QWidget* w) { return AppTheme::withOpacity(color(w), 0.95); };
        style.icon = style.text;
    } else {
        style.fill = [](const QWidget* w) {
            return AppTheme::withOpacity(AppTheme::txtTertiary(w), 0.05);
        };
        style.border = [](const QWidget* w) {
            return AppTheme::withOpacity(AppTheme::txtTertiary(w), 0.18);
        };
        style.text = [](const QWidget* w) { return AppTheme::txtPrimary(w); };
        style.icon = [](const QWidget* w) { return AppTheme::txtSecondary(w); };
    }
    auto* chip = new StrategyDraftChip(account.label, style);
    chip->setObjectName(QStringLiteral("ratificationChip"));
    if (brand && asset) {
        chip->setIconAsset(*asset);
    } else {
        chip->setLineIcon(neutralIcon(account.platform));
    }
    return chip;
}

QWidget* trackBody(const StrategyRatificationDisplay& display)
{
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    bool first = true;
    for (const RatificationAccountGroup& group : display.accountGroups) {
        if (!first) {
            column->addWidget(new ScaledGap(16));
        }
        first = false;
        column->addWidget(StrategyDraftParts::text(group.label, TextStyles::eyebrow, secondary,
                                                   QStringLiteral("ratificationSubLabel")));
        if (!group.accounts.isEmpty()) {
            column->addWidget(new ScaledGap(8));
            auto* chips = new QWidget;
            auto* wrap = new WrapLayout(chips, 8, 8);
            wrap->setContentsMargins(0, 0, 0, 0);
            for (const RatificationAccount& account : group.accounts) {
                wrap->addWidget(chipPill(account));
            }
            column->addWidget(chips);
        }
    }
    return body;
}

// A small round bullet in the accent at 65 %, level with the first line.
class ActionBullet final : public QWidget {
public:
    using QWidget::QWidget;

    [[nodiscard]] QSize sizeHint() const override
    {
        return {ZoomScope::pxi(this, 6),
                int(TextStyles::labelMedium.withHeight(1.45).lineHeight(ZoomScope::of(this)))};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(AppTheme::withOpacity(AppTheme::tokens(this).accent, 0.65));
        const double side = ZoomScope::px(this, 6);
        painter.drawEllipse(QRectF(0, (height() - side) / 2, side, side));
    }
};

QWidget* actionsBody(const StrategyRatificationDisplay& display)
{
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    for (const RatificationAction& action : display.actions) {
        auto* row = new QHBoxLayout;
        row->setSpacing(10);
        row->addWidget(new ActionBullet, 0, Qt::AlignTop);
        row->addWidget(StrategyDraftParts::text(action.text,
                                                TextStyles::labelMedium.withHeight(1.45), secondary,
                                                QStringLiteral("ratificationAction")),
                       1);
        column->addLayout(row);
    }
    return body;
}

QWidget* sectionBody(const StrategyRatificationDisplay& display, Sections::Kind kind)
{
    switch (kind) {
    case Sections::Kind::track:
        return trackBody(display);
    case Sections::Kind::cadence:
        return StrategyDraftParts::text(display.cadenceText,
                                        TextStyles::labelMedium.withHeight(1.45), secondary,
                                        QStringLiteral("ratificationCadence"));
    case Sections::Kind::actions:
        return actionsBody(display);
    case Sections::Kind::narrative:
        return StrategyDraftParts::text(display.rationale, TextStyles::labelMedium.withHeight(1.65),
                                        secondary, QStringLiteral("ratificationRationale"));
    }
    return new QWidget;
}

QWidget* sectionHeader(const Sections::Section& section)
{
    auto* header = new QWidget;
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    const auto deep = &StrategyDraftParts::deepAccent;
    row->addWidget(new LineIconView(sectionIcon(section.kind), 16, deep), 0, Qt::AlignVCenter);
    auto* title = StrategyDraftParts::text(section.title.toUpper(),
                                           TextStyles::overlineStrong.withSpacing(1.0), deep,
                                           QStringLiteral("ratificationSectionTitle"));
    // One line: a wrapping title makes the accordion guess its header height from a narrow width.
    title->setWordWrap(false);
    row->addWidget(title, 1, Qt::AlignVCenter);
    return header;
}

} // namespace

StrategyRatificationPrimitive::StrategyRatificationPrimitive(StrategyRatificationDisplay display,
                                                             QWidget* parent)
    : QWidget(parent)
    , m_display(std::move(display))
{
    setObjectName(QStringLiteral("strategyRatificationPrimitive"));
    m_outer = new QVBoxLayout(this);
    m_outer->setContentsMargins(0, 0, 0, 0);
    rebuild();
}

void StrategyRatificationPrimitive::setDisplay(StrategyRatificationDisplay display)
{
    m_display = std::move(display);
    rebuild();
}

void StrategyRatificationPrimitive::rebuild()
{
    delete m_content;
    m_sections.clear();

    auto* card = new ElegantCard;
    card->setObjectName(QStringLiteral("ratificationSurface"));
    card->setRadius(16);
    card->setElevation(ElegantElevation::lifted);
    auto* content = new QWidget;
    m_column = new QVBoxLayout(content);
    m_column->setSpacing(0);
    card->setChild(content);
    m_content = card;
    m_outer->addWidget(card);

    auto* hero = StrategyDraftParts::text(
        m_display.title, TextStyles::displayMedium.withSize(24).withSpacing(-0.2),
        [](const QWidget* w) { return AppTheme::txtPrimary(w); },
        QStringLiteral("ratificationTitle"));
    m_column->addWidget(hero);
    m_column->addWidget(new ScaledGap(8));
    m_column->addWidget(StrategyDraftParts::text(m_display.narrative,
                                                 TextStyles::readingText.withSize(15), secondary,
                                                 QStringLiteral("ratificationNarrative")));
    m_column->addWidget(new ScaledGap(20));

    const QList<Sections::Section> sections = Sections::sectionsFor(m_display);
    for (int position = 0; position < sections.size(); ++position) {
        const Sections::Section& section = sections.at(position);
        ElegantAccordion::Options options;
        options.expanded = position == m_open;
        options.accessibleName = section.title;
        if (section.count) {
            auto* count = StrategyDraftParts::text(
                QString::number(*section.count), TextStyles::smallAction,
                [](const QWidget* w) { return AppTheme::txtTertiary(w); },
                QStringLiteral("ratificationSectionCount"));
            count->setWordWrap(false);
            options.trailing = count;
        }
        auto* accordion = new ElegantAccordion(sectionHeader(section),
                                               sectionBody(m_display, section.kind), options);
        accordion->setObjectName(QStringLiteral("ratificationSection"));
        connect(accordion, &ElegantAccordion::expansionChanged, this,
                [this, position](bool) { openSection(position); });
        if (position > 0) {
            m_column->addWidget(new ScaledGap(8));
        }
        m_column->addWidget(accordion);
        m_sections.append(accordion);
    }
    m_column->addWidget(new ScaledGap(24));
    applyLayoutMode();
}

void StrategyRatificationPrimitive::applyLayoutMode()
{
    // Only the padding and the actions change with the layout: the sections keep their
    // widgets, so a section that is opening goes on opening.
    m_expandedLayout = WidgetResponsive::isExpanded(this);
    const int pad = int(m_expandedLayout ? kStrategyRatificationCardExpandedPadding
                                         : kStrategyRatificationCardCompactPadding) -
                    16;
    m_column->setContentsMargins(pad, pad, pad, pad);
    buildActions();
}

void StrategyRatificationPrimitive::buildActions()
{
    delete m_actions;
    auto* actions = new QWidget;
    actions->setObjectName(QStringLiteral("ratificationActions"));
    m_primary = new PrimaryButton(m_display.primaryLabel);
    m_primary->setAccessibleName(m_display.primaryLabel);
    m_primary->setHeight(44);
    // Never disabled here: the caller guards against repeated taps.
    const auto lockIn = m_display.onLockIn;
    m_primary->setOnPressed([lockIn] {
        if (lockIn) {
            lockIn();
        }
    });
    m_secondary =
        new TextActionButton(m_display.secondaryLabel, TextStyles::actionLabel, secondary);
    m_secondary->setAccessibleName(m_display.secondaryLabel);
    const auto tweak = m_display.onTweak;
    m_secondary->setOnPressed([tweak] {
        if (tweak) {
            tweak();
        }
    });
    if (m_expandedLayout) {
        auto* row = new QHBoxLayout(actions);
        row->setContentsMargins(0, 2, 0, 2);
        row->setSpacing(8);
        row->addStretch(1);
        row->addWidget(m_secondary, 0, Qt::AlignVCenter);
        row->addWidget(m_primary, 0, Qt::AlignVCenter);
    } else {
        auto* column = new QVBoxLayout(actions);
        column->setContentsMargins(0, 2, 0, 0);
        column->setSpacing(8);
        m_primary->setWidth(PrimaryButton::kFill);
        column->addWidget(m_primary);
        column->addWidget(m_secondary, 0, Qt::AlignHCenter);
    }
    m_actions = actions;
    m_column->addWidget(actions);
}

void StrategyRatificationPrimitive::openSection(int position)
{
    if (!isVisible()) {
        return;
    }
    m_open = StrategyRatificationSections::afterTap(m_open, position);
    applyOpen();
}

void StrategyRatificationPrimitive::applyOpen()
{
    for (int position = 0; position < m_sections.size(); ++position) {
        m_sections.at(position)->setExpanded(position == m_open);
    }
}

void StrategyRatificationPrimitive::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Not inside the resize: the rebuild replaces the widgets being laid out.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (WidgetResponsive::isExpanded(this) != m_expandedLayout) {
                applyLayoutMode();
            }
        },
        Qt::QueuedConnection);
}
