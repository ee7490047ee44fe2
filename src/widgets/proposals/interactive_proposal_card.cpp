#include "widgets/proposals/interactive_proposal_card.h"

#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/ui/scaled_gap.h"
#include "theme/ui/styled_text_label.h"
#include "theme/zoom_scope.h"

#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QVBoxLayout>

namespace {

constexpr double kDescriptionOpacity = 0.7;

// The short bar under the hero title: 40 × 2, accent to deep accent.
class AccentBar final : public QWidget {
public:
    using QWidget::QWidget;

    [[nodiscard]] QSize sizeHint() const override
    {
        return {ZoomScope::pxi(this, 40), ZoomScope::pxi(this, 2)};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        QLinearGradient gradient(0, 0, width(), 0);
        const KeldTokens& tokens = AppTheme::tokens(this);
        gradient.setColorAt(0, tokens.accent);
        gradient.setColorAt(1, tokens.accentDeep);
        painter.fillRect(rect(), gradient);
    }
};

// The 4 px red dot in front of a field's error.
class ErrorDot final : public QWidget {
public:
    using QWidget::QWidget;

    [[nodiscard]] QSize sizeHint() const override
    {
        const int side = ZoomScope::pxi(this, 4);
        return {side, side};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(AppTheme::tokens(this).toneCritical);
        painter.drawEllipse(QRectF(rect()));
    }
};

StyledTextLabel* label(const QString& text, const TextStyle& style,
                       StyledTextLabel::ColorSource color, const QString& name)
{
    auto* widget = new StyledTextLabel(text, style, std::move(color));
    widget->setObjectName(name);
    widget->setAccessibleName(text);
    return widget;
}

QWidget* errorLine(const QString& message)
{
    auto* line = new QWidget;
    line->setObjectName(QStringLiteral("proposalFieldError"));
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    row->addWidget(new ErrorDot, 0, Qt::AlignVCenter);
    row->addWidget(label(
                       message, TextStyles::compactTitle.withSpacing(0.1),
                       [](const QWidget* w) { return AppTheme::tokens(w).toneCritical; },
                       QStringLiteral("proposalFieldErrorText")),
                   1);
    line->setAccessibleName(message);
    return line;
}

QWidget* buildFieldBlock(QWidget* context, const ProposalFieldSchema& field, const QString& error)
{
    auto* block = new QWidget;
    block->setObjectName(QStringLiteral("proposalField_") + field.key);
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* caption = label(
        field.label.toUpper(), TextStyles::chipLabel.withSize(10.5).withSpacing(0.9),
        [](const QWidget* w) { return AppTheme::txtTertiary(w); },
        QStringLiteral("proposalFieldLabel"));
    caption->setAccessibleName(field.label);
    column->addWidget(caption);
    if (!field.description.isEmpty()) {
        column->addWidget(new ScaledGap(2));
        column->addWidget(label(
            field.description, TextStyles::labelMedium,
            [](const QWidget* w) {
                return AppTheme::withOpacity(AppTheme::txtTertiary(w),
                                             AppTheme::txtTertiary(w).alphaF() *
                                                 kDescriptionOpacity);
            },
            QStringLiteral("proposalFieldDescription")));
    }
    column->addWidget(new ScaledGap(4));
    if (field.builder) {
        if (QWidget* control = field.builder(context)) {
            column->addWidget(control);
        }
    }
    if (!error.isEmpty()) {
        column->addWidget(new ScaledGap(6));
        column->addWidget(errorLine(error));
    }
    block->setAccessibleName(field.label);
    return block;
}

} // namespace

InteractiveProposalCard::InteractiveProposalCard(Config config, QWidget* parent)
    : ElegantCard(nullptr, parent)
    , m_heading(config.heading)
    , m_heroTitle(config.heroTitle)
{
    setObjectName(QStringLiteral("InteractiveProposalCard"));
    setElevation(ElegantElevation::standard);
    setRadius(6);
    setPadding(QMarginsF(kPadding, kPadding, kPadding, kPadding));
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* headingRow = new QHBoxLayout;
    headingRow->setContentsMargins(0, 0, 0, 0);
    headingRow->setSpacing(8);
    headingRow->addWidget(label(
                              config.heading, TextStyles::rowHeading.withSize(16),
                              [](const QWidget* w) { return AppTheme::txtPrimary(w); },
                              QStringLiteral("proposalHeading")),
                          1);
    if (config.headingTrailing) {
        headingRow->addWidget(config.headingTrailing, 0, Qt::AlignVCenter);
    }
    column->addLayout(headingRow);

    if (!config.heroTitle.isEmpty()) {
        column->addWidget(new ScaledGap(16));
        column->addWidget(label(
            config.heroTitle, TextStyles::cardHeading,
            [](const QWidget* w) { return AppTheme::txtPrimary(w); },
            QStringLiteral("proposalHeroTitle")));
        column->addWidget(new ScaledGap(8));
        column->addWidget(new AccentBar, 0, Qt::AlignLeft);
    }
    if (!config.heardText.isEmpty()) {
        column->addWidget(new ScaledGap(12));
        column->addWidget(label(
            QStringLiteral("We heard you say"), TextStyles::sectionLabel,
            [](const QWidget* w) { return AppTheme::txtPrimary(w); },
            QStringLiteral("proposalHeardLabel")));
        column->addWidget(new ScaledGap(6));
        column->addWidget(label(
            config.heardText, AppTheme::bodyMedium,
            [](const QWidget* w) { return AppTheme::txtSecondary(w); },
            QStringLiteral("proposalHeardText")));
    }
    if (config.badge) {
        column->addWidget(new ScaledGap(16));
        column->addWidget(config.badge);
    }
    for (const ProposalFieldSchema& field : config.schema) {
        column->addWidget(new ScaledGap(16));
        QWidget* block = buildFieldBlock(this, field, config.fieldErrors.value(field.key));
        column->addWidget(block);
        m_keys.append(field.key);
        m_blocks.insert(field.key, block);
    }
    if (config.afterFields) {
        column->addWidget(new ScaledGap(20));
        column->addWidget(config.afterFields);
    }
    setChild(content);
    setAccessibleName(config.heading);
}

QWidget* InteractiveProposalCard::fieldBlock(const QString& key) const
{
    return m_blocks.value(key).data();
}
