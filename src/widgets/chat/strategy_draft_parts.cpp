#include "widgets/chat/strategy_draft_parts.h"

#include "config/brand_config.h"
#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/scaled_gap.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/text_action_button.h"
#include "theme/zoom_scope.h"
#include "widgets/chat/chat_text_label.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QVBoxLayout>

StrategyDraftAnswers::StrategyDraftAnswers(const QString& objectName, bool busy,
                                           std::function<void()> onRefine, QWidget* parent)
    : QWidget(parent)
    , m_busy(busy)
    , m_onRefine(std::move(onRefine))
{
    setObjectName(objectName);
}

void StrategyDraftAnswers::setBusy(bool busy)
{
    if (m_busy == busy) {
        return;
    }
    m_busy = busy;
    refreshBusy();
}

void StrategyDraftAnswers::addAnswers(QVBoxLayout* column)
{
    column->addLayout(StrategyDraftParts::lockInRow(&m_tweak, &m_lockIn));
}

void StrategyDraftAnswers::refreshAnswers(const std::function<void()>& lockIn)
{
    const auto runCopy = [this](const std::function<void()>& action) {
        return m_busy || !action ? std::function<void()>()
                                 : std::function<void()>([run = action] { run(); });
    };
    m_lockIn->setOnPressed(runCopy(lockIn));
    m_tweak->setOnPressed(runCopy(m_onRefine));
}

StrategyDraftRichText::StrategyDraftRichText(const QString& html, const TextStyle& style,
                                             ColorSource color, QWidget* parent)
    : QLabel(parent)
    , m_style(style)
    , m_color(std::move(color))
{
    setTextFormat(Qt::RichText);
    setWordWrap(true);
    setText(html);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setTextInteractionFlags(Qt::NoTextInteraction);
    applyFont();
}

void StrategyDraftRichText::applyFont()
{
    const QFont wanted = ZoomScope::font(this, m_style);
    if (font() != wanted) {
        setFont(wanted);
    }
}

void StrategyDraftRichText::paintEvent(QPaintEvent* event)
{
    followThemeTextColor(*this, m_color);
    QLabel::paintEvent(event);
}

void StrategyDraftRichText::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::ParentChange) {
        applyFont();
    }
}

void StrategyDraftRichText::showEvent(QShowEvent* event)
{
    applyFont();
    QLabel::showEvent(event);
}

namespace StrategyDraftParts {

namespace {

constexpr double kHairlineOpacity = 0.14;
constexpr double kSurfaceRadius = 16;

class Hairline final : public QWidget {
public:
    using QWidget::QWidget;

    [[nodiscard]] QSize sizeHint() const override { return {1, ZoomScope::pxi(this, 0.5)}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillRect(QRectF(0, 0, width(), ZoomScope::px(this, 0.5)),
                         AppTheme::withOpacity(AppTheme::txtTertiary(this), kHairlineOpacity));
    }
};

// A square of `side` holding `glyph` centred at `glyphShare` of the side in `glyphColor`, over
// what `background` paints into the square.
class GlyphSquare final : public QWidget {
public:
    using Background = std::function<void(QPainter&, const QRectF&, const QWidget*)>;

    GlyphSquare(double side, const AppIcon& glyph, double glyphShare,
                QColor (*glyphColor)(const QWidget*), Background background)
        : m_side(side)
        , m_glyph(glyph)
        , m_glyphShare(glyphShare)
        , m_glyphColor(glyphColor)
        , m_background(std::move(background))
    {
    }

    [[nodiscard]] QSize sizeHint() const override
    {
        const int side = ZoomScope::pxi(this, m_side);
        return {side, side};
    }
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF box(rect());
        painter.setPen(Qt::NoPen);
        m_background(painter, box, this);
        const double side = box.width() * m_glyphShare;
        AppIcons::paint(
            painter, QRectF(box.center().x() - side / 2, box.center().y() - side / 2, side, side),
            m_glyph, m_glyphColor(this));
    }

private:
    double m_side;
    AppIcon m_glyph;
    double m_glyphShare;
    QColor (*m_glyphColor)(const QWidget*);
    Background m_background;
};

// The round avatar of the ribbon: the accent in a diagonal gradient, the stars glyph in the
// accent.
QWidget* avatar()
{
    return new GlyphSquare(
        32, AppIcons::stars, 0.5, [](const QWidget* w) { return AppTheme::tokens(w).accent; },
        [](QPainter& painter, const QRectF& box, const QWidget* w) {
            const QColor accent = AppTheme::tokens(w).accent;
            QLinearGradient gradient(box.topLeft(), box.bottomRight());
            gradient.setColorAt(0, AppTheme::withOpacity(accent, 0.24));
            gradient.setColorAt(1, AppTheme::withOpacity(accent, 0.08));
            painter.setBrush(gradient);
            painter.drawEllipse(box);
        });
}

// The tile of a section heading: a rounded square tinted with the accent at 12 %, the glyph in
// the deep accent.
QWidget* glyphTile(const AppIcon& glyph)
{
    return new GlyphSquare(24, glyph, 0.58, &StrategyDraftParts::deepAccent,
                           [](QPainter& painter, const QRectF& box, const QWidget* tile) {
                               const double radius = ZoomScope::px(tile, 6);
                               painter.setBrush(
                                   AppTheme::withOpacity(AppTheme::tokens(tile).accent, 0.12));
                               painter.drawRoundedRect(box, radius, radius);
                           });
}

} // namespace

StyledTextLabel* text(const QString& value, const TextStyle& style,
                      StyledTextLabel::ColorSource color)
{
    auto* label = new StyledTextLabel(value, style, std::move(color));
    label->setAccessibleName(value);
    return label;
}

StyledTextLabel* text(const QString& value, const TextStyle& style,
                      StyledTextLabel::ColorSource color, const QString& objectName)
{
    StyledTextLabel* label = text(value, style, std::move(color));
    label->setObjectName(objectName);
    return label;
}

QColor deepAccent(const QWidget* context)
{
    return AppTheme::tokens(context).accentDeep;
}

QColor softAccent(const QWidget* context)
{
    return AppTheme::withOpacity(AppTheme::tokens(context).accent, 0.7);
}

LineIconView* rowGlyph(const AppIcon& glyph, double size)
{
    auto* view = new LineIconView(glyph, size, &softAccent);
    view->setTopPadding(2);
    return view;
}

QWidget* surface(QWidget* owner, QVBoxLayout** column)
{
    auto* card = new ElegantCard(nullptr, owner);
    card->setObjectName(QStringLiteral("strategyDraftSurface"));
    card->setRadius(kSurfaceRadius);
    card->setElevation(ElegantElevation::standard);
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(8, 6, 8, 6);
    layout->setSpacing(0);
    card->setChild(content);
    *column = layout;
    return card;
}

QVBoxLayout* sheet(QWidget* owner, const QString& ribbonTitle)
{
    auto* outer = new QVBoxLayout(owner);
    outer->setContentsMargins(0, 0, 0, 0);
    QVBoxLayout* column = nullptr;
    outer->addWidget(surface(owner, &column));
    column->addWidget(ribbon(ribbonTitle));
    column->addWidget(new ScaledGap(16));
    return column;
}

QString byline()
{
    return BrandConfig::brandWord() + QStringLiteral(" \u00B7 just now");
}

QWidget* ribbon(const QString& title)
{
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("strategyDraftRibbon"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    layout->addWidget(avatar(), 0, Qt::AlignVCenter);
    auto* lines = new QVBoxLayout;
    lines->setSpacing(1);
    lines->addWidget(text(title, TextStyles::actionLabel, &AppTheme::txtPrimary,
                          QStringLiteral("strategyDraftRibbonTitle")));
    lines->addWidget(text(byline(), TextStyles::note.withHeight(1.3), &AppTheme::txtTertiary,
                          QStringLiteral("strategyDraftByline")));
    layout->addLayout(lines, 1);
    return row;
}

QWidget* sectionLabel(const AppIcon& glyph, const QString& title)
{
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("strategyDraftSectionLabel"));
    row->setAccessibleName(title);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    layout->addWidget(glyphTile(glyph), 0, Qt::AlignVCenter);
    layout->addWidget(
        text(title, TextStyles::rowHeading.withWeight(700).withHeight(1.3), &AppTheme::txtPrimary),
        1, Qt::AlignVCenter);
    return row;
}

QWidget* subLabel(const QString& value)
{
    return text(value, TextStyles::chipLabelStrong.withSpacing(0.2), &AppTheme::txtPrimary,
                QStringLiteral("strategyDraftSubLabel"));
}

QWidget* hairline()
{
    auto* line = new Hairline;
    line->setObjectName(QStringLiteral("strategyDraftHairline"));
    line->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return line;
}

void addDivider(QVBoxLayout* column, double gap)
{
    column->addWidget(new ScaledGap(gap));
    column->addWidget(hairline());
    column->addWidget(new ScaledGap(gap));
}

QWidget* section(const QString& objectName, const AppIcon& glyph, const QString& title, int spacing,
                 double headingGap, QVBoxLayout** rows)
{
    auto* block = new QWidget;
    block->setObjectName(objectName);
    auto* layout = new QVBoxLayout(block);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    layout->addWidget(sectionLabel(glyph, title));
    if (headingGap > 0) {
        layout->addWidget(new ScaledGap(headingGap));
    }
    *rows = layout;
    return block;
}

QWidget* section(const QString& objectName, const AppIcon& glyph, const QString& title, int spacing,
                 double headingGap, const QList<QWidget*>& rows)
{
    QVBoxLayout* layout = nullptr;
    QWidget* block = section(objectName, glyph, title, spacing, headingGap, &layout);
    for (QWidget* row : rows) {
        layout->addWidget(row);
    }
    return block;
}

QHBoxLayout* lockInRow(TextActionButton** tweak, PrimaryButton** lockIn)
{
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    row->addStretch(1);
    *tweak = new TextActionButton(QStringLiteral("Tweak something"), TextStyles::actionLabel,
                                  &AppTheme::txtSecondary);
    (*tweak)->setAccessibleName(QStringLiteral("Tweak something"));
    row->addWidget(*tweak);
    *lockIn = new PrimaryButton(QStringLiteral("Lock it in"));
    (*lockIn)->setAccessibleName(QStringLiteral("Lock it in"));
    row->addWidget(*lockIn);
    return row;
}

} // namespace StrategyDraftParts
