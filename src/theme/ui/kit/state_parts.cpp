#include "theme/ui/kit/state_parts.h"

#include "theme/app_theme.h"
#include "theme/motion.h"
#include "theme/text_styles.h"
#include "theme/ui/decorated_tap_surface.h"
#include "theme/ui/asset_icon_view.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/ink_tap_surface.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/pagination/shimmer_loader.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/rounded_path.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/text_action_button.h"
#include "theme/zoom_scope.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLinearGradient>
#include <QSpacerItem>
#include <QPainter>
#include <QVariantAnimation>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The colour of `role` in the theme of the widget being painted, read each time it paints.
StyledTextLabel::ColorSource roleInk(ColorRole role)
{
    return [role](const QWidget* w) { return roleColor(AppTheme::tokens(w), role); };
}

QColor skeletonFill(const QWidget* context, const SkeletonStyle& style, bool secondary)
{
    const QColor fill = roleColor(AppTheme::tokens(context), style.fill);
    if (secondary) {
        return AppTheme::withOpacity(fill, style.secondaryOpacity);
    }
    return style.opacity < 1 ? AppTheme::withOpacity(fill, style.opacity) : fill;
}

// The brush of a shape over `rect`: its fill, or with a fade role the soft gradient from the
// fill on the left to the fade colour on the right.
QBrush skeletonBrush(const QWidget* context, const SkeletonStyle& style, bool secondary,
                     const QRectF& rect)
{
    const QColor fill = skeletonFill(context, style, secondary);
    if (style.fadeTo == nullptr) {
        return fill;
    }
    QLinearGradient gradient(rect.topLeft(), rect.topRight());
    gradient.setColorAt(0, fill);
    gradient.setColorAt(1, AppTheme::withOpacity(roleColor(AppTheme::tokens(context), style.fadeTo),
                                                 style.fadeToOpacity));
    return gradient;
}

} // namespace

SkeletonLine::SkeletonLine(double width, double height, const SkeletonStyle& style, bool secondary,
                           QWidget* parent)
    : QWidget(parent)
    , m_width(width)
    , m_height(height)
    , m_style(&style)
    , m_secondary(secondary)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAccessibleName(QStringLiteral("Loading"));
    setSizePolicy(width > 0 ? QSizePolicy::Fixed : QSizePolicy::Expanding, QSizePolicy::Fixed);
}

double SkeletonLine::scaled(double logical) const
{
    return m_style->followsZoom ? ZoomScope::px(this, logical) : logical;
}

QSize SkeletonLine::sizeHint() const
{
    const auto length = [this](double logical) {
        return m_style->followsZoom ? ZoomScope::pxi(this, logical) : qRound(logical);
    };
    return {m_width > 0 ? length(m_width) : 0, length(m_height)};
}

QSize SkeletonLine::minimumSizeHint() const
{
    return {m_width > 0 ? sizeHint().width() : 0, sizeHint().height()};
}

void SkeletonLine::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(skeletonBrush(this, *m_style, m_secondary, QRectF(rect())));
    const double r = scaled(m_style->radius);
    painter.drawRoundedRect(QRectF(rect()), r, r);
}

void SkeletonLine::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange) {
        updateGeometry();
    }
    QWidget::changeEvent(event);
}

SkeletonBlock::SkeletonBlock(QList<SkeletonShape> shapes, const SkeletonStyle& style,
                             double minimumHeight, QWidget* parent)
    : QWidget(parent)
    , m_shapes(std::move(shapes))
    , m_style(&style)
    , m_minimumHeight(minimumHeight)
    , m_sweepValue(ShimmerLoader::kFrom)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    if (style.sweep != nullptr) {
        m_sweep = new QVariantAnimation(this);
        m_sweep->setStartValue(ShimmerLoader::kFrom);
        m_sweep->setEndValue(ShimmerLoader::kTo);
        m_sweep->setEasingCurve(ShimmerLoader::sweepCurve());
        m_sweep->setLoopCount(-1);
        connect(m_sweep, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
            m_sweepValue = v.toDouble();
            update();
        });
    }
    applyMetrics();
    watchWindow();
}

bool SkeletonBlock::isSweeping() const
{
    return m_sweep != nullptr && m_sweep->state() == QAbstractAnimation::Running;
}

void SkeletonBlock::setSweepForTest(double value)
{
    m_sweepValue = value;
    update();
}

void SkeletonBlock::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_sweep != nullptr && !Motion::repeat(m_sweep, ShimmerLoader::kPeriodMs)) {
        // Less motion: the shapes stand plain, without a band left where a sweep stopped.
        m_sweepValue = ShimmerLoader::kFrom;
        update();
    }
}

void SkeletonBlock::hideEvent(QHideEvent* event)
{
    if (m_sweep != nullptr) {
        m_sweep->stop();
    }
    QWidget::hideEvent(event);
}

void SkeletonBlock::applyMetrics()
{
    const double scale = m_style->followsZoom ? ZoomScope::px(this, 1.0) : 1.0;
    setMinimumHeight(qRound(m_minimumHeight * scale));
    if (!m_style->keepsRoom) {
        return;
    }
    double fromLeft = 0;
    double fromRight = 0;
    double centred = 0;
    for (const SkeletonShape& shape : m_shapes) {
        if (shape.rect.width() <= 0 || shape.windowShare > 0) {
            continue;
        }
        const double reach = shape.rect.left() + shape.rect.width();
        switch (shape.anchor) {
        case SkeletonShape::Anchor::left:
            fromLeft = std::max(fromLeft, reach);
            break;
        case SkeletonShape::Anchor::right:
            fromRight = std::max(fromRight, reach);
            break;
        case SkeletonShape::Anchor::centre:
            centred = std::max(centred, shape.rect.width());
            break;
        }
    }
    setMinimumWidth(qRound(std::max(fromLeft + fromRight, centred) * scale));
}

void SkeletonBlock::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (m_style->followsZoom &&
        (event->type() == QEvent::ParentChange || event->type() == QEvent::FontChange)) {
        applyMetrics();
    }
    if (event->type() == QEvent::ParentChange) {
        watchWindow();
    }
}

void SkeletonBlock::watchWindow()
{
    const bool shares = std::any_of(m_shapes.begin(), m_shapes.end(),
                                    [](const SkeletonShape& s) { return s.windowShare > 0; });
    if (!shares || window() == m_window) {
        return;
    }
    if (m_window) {
        m_window->removeEventFilter(this);
    }
    m_window = window();
    if (m_window != this) {
        m_window->installEventFilter(this);
    }
}

bool SkeletonBlock::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_window && event->type() == QEvent::Resize) {
        update();
    }
    return QWidget::eventFilter(watched, event);
}

void SkeletonBlock::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const double scale = m_style->followsZoom ? ZoomScope::px(this, 1.0) : 1.0;
    for (const SkeletonShape& shape : m_shapes) {
        const QRectF rect = shape.placed(width(), scale, window()->width(), m_style->fitsWidth);
        if (m_style->sweep != nullptr) {
            // Each shape as a shimmer block draws it: its fill, then the band across it.
            if (rect.isEmpty()) {
                continue;
            }
            QPainterPath path;
            if (shape.kind == SkeletonShape::Kind::circle) {
                path.addEllipse(rect);
            } else {
                path = roundedRectPath(rect, CornerRadii::all(shape.radius * scale));
            }
            painter.fillPath(
                path, shape.tint != nullptr
                          ? AppTheme::withOpacity(roleColor(AppTheme::tokens(this), shape.tint),
                                                  shape.tintOpacity)
                          : skeletonFill(this, *m_style, shape.secondary));
            ShimmerLoader::paintBand(painter, path, rect, m_sweepValue,
                                     roleColor(AppTheme::tokens(this), m_style->sweep));
            continue;
        }
        if (shape.tint != nullptr) {
            painter.setBrush(AppTheme::withOpacity(roleColor(AppTheme::tokens(this), shape.tint),
                                                   shape.tintOpacity));
        } else {
            painter.setBrush(skeletonBrush(this, *m_style, shape.secondary, rect));
        }
        if (shape.kind == SkeletonShape::Kind::circle) {
            painter.drawEllipse(rect);
        } else {
            painter.drawRoundedRect(rect, shape.radius * scale, shape.radius * scale);
        }
    }
}

QList<SkeletonShape> skeletonRow(const QList<SkeletonRowCell>& cells, double gap)
{
    double kept = gap * qMax(0, int(cells.size()) - 1);
    int stretches = 0;
    for (const SkeletonRowCell& cell : cells) {
        kept += cell.stretch > 0 ? 0 : cell.shape.rect.width();
        stretches += qMax(0, cell.stretch);
    }
    QList<SkeletonShape> shapes;
    double fixedBefore = 0;
    double sharedBefore = 0;
    for (const SkeletonRowCell& cell : cells) {
        SkeletonShape shape = cell.shape;
        const double share =
            cell.stretch > 0 && stretches > 0 ? double(cell.stretch) / stretches : 0;
        shape.rect.moveLeft(fixedBefore);
        shape.rowKept = kept;
        shape.rowBefore = sharedBefore;
        shape.rowShare = share;
        shapes.append(shape);
        fixedBefore += (cell.stretch > 0 ? 0 : shape.rect.width()) + gap;
        sharedBefore += share;
    }
    return shapes;
}

namespace {
// One placeholder card: the design system's card holding a block of `shapes`, `height` high
// (0: as high as the shapes reach plus their top gap again below them), at most `maxWidth` wide
// (0: no limit).
QWidget* placeholderCard(const QList<SkeletonShape>& shapes, const SkeletonStyle& style,
                         double height, double maxWidth)
{
    if (height <= 0) {
        double top = shapes.isEmpty() ? 0 : shapes.first().rect.top();
        double bottom = 0;
        for (const SkeletonShape& shape : shapes) {
            top = std::min(top, shape.rect.top());
            bottom = std::max(bottom, shape.rect.bottom());
        }
        height = bottom + top;
    }
    auto* card = new ElegantCard(new SkeletonBlock(shapes, style, height));
    if (maxWidth > 0) {
        card->setMaximumWidth(qRound(maxWidth));
    }
    return card;
}
} // namespace

QWidget* skeletonCards(const QList<QList<SkeletonShape>>& cards, const SkeletonStyle& style,
                       int spacing, double cardMaxWidth)
{
    auto* column = new QWidget;
    column->setAccessibleName(QStringLiteral("Loading"));
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    for (const QList<SkeletonShape>& shapes : cards) {
        layout->addWidget(placeholderCard(shapes, style, 0, cardMaxWidth));
    }
    return column;
}

QWidget* skeletonCards(int count, const QList<SkeletonShape>& shapes, const SkeletonStyle& style,
                       int spacing, double cardMaxWidth)
{
    return skeletonCards(QList<QList<SkeletonShape>>(qMax(0, count), shapes), style, spacing,
                         cardMaxWidth);
}

QWidget* skeletonColumn(const SkeletonColumn& column, const SkeletonStyle& style)
{
    auto* box = new QWidget;
    box->setObjectName(column.name);
    box->setAccessibleName(QStringLiteral("Loading"));
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(qRound(column.spacing));
    if (!column.lead.isEmpty()) {
        double reach = 0;
        for (const SkeletonShape& shape : column.lead) {
            reach = std::max(reach, shape.rect.bottom());
        }
        layout->addWidget(new SkeletonBlock(column.lead, style, reach));
    }
    if (!column.note.isEmpty()) {
        auto* note = new StyledTextLabel(column.note, column.noteStyle, roleInk(column.noteColour));
        note->setObjectName(column.noteName);
        note->setWordWrap(true);
        layout->addWidget(note);
    }
    for (int i = 0; i < column.cards; ++i) {
        layout->addWidget(placeholderCard(column.cardShapes, style, 0, 0));
    }
    return box;
}

QWidget* skeletonCards(const SkeletonCardList& list, const SkeletonStyle& style)
{
    auto* body = new QWidget;
    body->setObjectName(list.name);
    auto* column = new QVBoxLayout(body);
    const QMarginsF& m = list.margins;
    column->setContentsMargins(qRound(m.left()), qRound(m.top()), qRound(m.right()),
                               qRound(m.bottom()));
    column->setSpacing(qRound(list.spacing));
    for (int i = 0; i < list.count; ++i) {
        column->addWidget(placeholderCard(list.shapes, style, list.height, list.cardMaxWidth));
    }
    column->addStretch(1);
    return body;
}

StateCard::StateCard(const StateCardContent& content, const StateCardStyle& style, QWidget* parent)
    : QWidget(parent)
    , m_style(&style)
{
    setObjectName(QStringLiteral("StateCard"));
    QWidget* body = this;
    ElegantCard* card = nullptr;
    if (style.carded) {
        body = new QWidget;
        card = new ElegantCard(body);
        if (style.cardMaxWidth > 0) {
            card->setMaximumWidth(qRound(style.cardMaxWidth));
        }
    }
    const bool hasIcon = content.icon.codePoint != 0 || !content.iconAsset.isEmpty();
    QWidget* mark = nullptr;
    if (hasIcon) {
        const ColorRole role = style.icon;
        const double opacity = style.iconOpacity;
        const auto markColour = [role, opacity](const QWidget* w) {
            return AppTheme::withOpacity(roleColor(AppTheme::tokens(w), role), opacity);
        };
        if (!content.iconAsset.isEmpty()) {
            mark = new AssetIconView(content.iconAsset, style.iconSize, markColour);
        } else {
            mark = new LineIconView(content.icon, style.iconSize, markColour);
        }
        mark->setObjectName(content.iconName);
    }
    QBoxLayout* layout = nullptr;
    if (!style.carded && style.panelFill) {
        const StateCardStyle* record = &style;
        auto* panel =
            new DecoratedTapSurface(Qt::Vertical, style.margins, [record](const QWidget* context) {
                const KeldTokens& tokens = AppTheme::tokens(context);
                BoxDecoration d;
                d.radius = CornerRadii::all(record->panelRadius);
                d.fill = roleColor(tokens, record->panelFill);
                if (record->panelBorder) {
                    d.borderColor = roleColor(tokens, record->panelBorder);
                    d.borderWidth = 1;
                }
                return d;
            });
        panel->setObjectName(QStringLiteral("stateCardPanel"));
        auto* outer = new QVBoxLayout(this);
        outer->setContentsMargins(0, 0, 0, 0);
        outer->setSpacing(0);
        outer->addWidget(panel);
        layout = panel->box();
        m_panel = true;
    } else if (!style.carded && style.tapRadius > 0) {
        m_tapBlock = new InkTapSurface;
        m_tapBlock->setObjectName(QStringLiteral("stateCardBlock"));
        m_tapBlock->setRadius(CornerRadii::all(style.tapRadius));
        m_tapBlock->setAccessibleName(content.title.isEmpty() ? content.message : content.title);
        layout = new QVBoxLayout(m_tapBlock);
        // The block pads its content itself, with the zoom.
        m_tapBlock->setPadding(style.margins);
        m_tapBlock->setOnTap(content.onTap);
        m_tapRoom = new QVBoxLayout(this);
        m_tapRoom->setSpacing(0);
        m_tapRoom->addWidget(m_tapBlock);
    } else if (style.actionBeside) {
        m_row = new QHBoxLayout(body);
        layout = new QVBoxLayout;
        m_row->addLayout(layout, 1);
    } else if (style.iconBeside && hasIcon) {
        m_beside = new QHBoxLayout(body);
        auto* texts = new QWidget;
        layout = new QVBoxLayout(texts);
        m_beside->addWidget(mark, 0, Qt::AlignTop);
        m_beside->addWidget(texts, 1);
    } else {
        layout = new QVBoxLayout(body);
    }
    m_column = layout;
    m_card = card;
    applyMetrics();
    applyAccent();
    const bool leftAligned = style.leftAligned || style.actionBeside;
    const Qt::Alignment sideways = leftAligned ? Qt::AlignLeft : Qt::AlignHCenter;
    if (!style.carded && style.topStretch > 0) {
        layout->addStretch(style.topStretch);
    }
    if (hasIcon && !m_beside) {
        layout->addWidget(mark, 0, sideways);
        if (style.markSpace > 0) {
            m_markSpace = new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Fixed);
            layout->addSpacerItem(m_markSpace);
            applyMetrics();
        }
    }
    const auto addText = [layout, leftAligned](const QString& text, const TextStyle& textStyle,
                                               ColorRole role, const QString& name) {
        // A record without a role leaves the label its own text colour.
        StyledTextLabel::ColorSource colour;
        if (role) {
            colour = roleInk(role);
        }
        auto* label = new StyledTextLabel(text, textStyle, std::move(colour));
        label->setObjectName(name);
        if (!leftAligned) {
            label->setAlignment(Qt::AlignHCenter);
        }
        label->setWordWrap(true);
        layout->addWidget(label);
    };
    const auto named = [](const QString& name, const char* fallback) {
        return name.isEmpty() ? QString::fromLatin1(fallback) : name;
    };
    if (!content.title.isEmpty()) {
        addText(content.title, style.titleStyle, style.title,
                named(content.titleName, "stateCardTitle"));
    }
    if (!content.message.isEmpty()) {
        addText(content.message, style.messageStyle, style.message,
                named(content.messageName, "stateCardMessage"));
    }
    if (!content.actionLabel.isEmpty() && content.action) {
        if (style.actionSpace > 0) {
            m_actionSpace = new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Fixed);
            layout->addSpacerItem(m_actionSpace);
            applyMetrics();
        }
        QWidget* button = nullptr;
        if (style.textAction) {
            const bool legible = style.legibleAction;
            const bool adapted = style.adaptedAction;
            const ColorRole role = style.actionColour;
            button = new TextActionButton(
                content.actionLabel, style.actionStyle,
                [legible, adapted, role](const QWidget* w) {
                    const QColor ink =
                        role ? roleColor(AppTheme::tokens(w), role) : AppTheme::tokens(w).accent;
                    if (adapted) {
                        return AppTheme::accentAdapted(w, ink);
                    }
                    return legible ? AppTheme::accentText(w, ink) : ink;
                },
                content.action);
        } else {
            auto* primary = new PrimaryButton(content.actionLabel, content.action);
            if (style.actionHeight > 0) {
                primary->setHeight(style.actionHeight);
            }
            button = primary;
        }
        button->setAccessibleName(content.actionLabel);
        button->setObjectName(named(content.actionName, "stateCardAction"));
        if (m_row != nullptr) {
            m_row->addWidget(button, 0, Qt::AlignVCenter);
        } else {
            layout->addWidget(button, 0, sideways);
        }
        m_action = button;
    }
    if (!content.buttons.isEmpty()) {
        auto* row = new QHBoxLayout;
        row->setSpacing(12);
        if (!leftAligned) {
            row->addStretch(1);
        }
        for (QWidget* button : content.buttons) {
            row->addWidget(button);
        }
        row->addStretch(1);
        layout->addLayout(row);
    }
    if (!style.carded) {
        if (style.bottomStretch > 0) {
            layout->addStretch(style.bottomStretch);
        }
        return;
    }
    // The card at the top of the body, centred.
    auto* outer = new QVBoxLayout(this);
    const QMarginsF& b = style.bodyMargins;
    outer->setContentsMargins(qRound(b.left()), qRound(b.top()), qRound(b.right()),
                              qRound(b.bottom()));
    outer->setSpacing(0);
    // Centred by stretches, not by an alignment, so that a wrapped text gets its height: across
    // the band, or at the width the card asks for with the stretches sharing the rest.
    auto* band = new QHBoxLayout;
    band->setSpacing(0);
    if (style.spansBand) {
        band->addWidget(card);
    } else {
        band->addStretch(1);
        band->addWidget(card, style.cardFillsWidth ? 100 : 0);
        band->addStretch(1);
    }
    outer->addLayout(band);
    if (style.bottomStretch > 0) {
        outer->addStretch(style.bottomStretch);
    }
}

ElegantCard* cardedStateCard(const StateCardContent& content, const StateCardStyle& style)
{
    Q_ASSERT(!style.carded);
    auto* card = new ElegantCard(new StateCard(content, style));
    if (style.cardAccent != nullptr) {
        card->setAccentSource(roleInk(style.cardAccent));
    }
    return card;
}

std::function<QWidget*(const QString& message, std::function<void()> retry)>
errorStateCard(StateCardContent content, const StateCardStyle& style, QString objectName)
{
    const StateCardStyle* record = &style;
    return [content = std::move(content), record,
            objectName = std::move(objectName)](const QString& message, std::function<void()>) {
        StateCardContent shown = content;
        shown.message = message;
        auto* card = new StateCard(shown, *record);
        card->setObjectName(objectName);
        return card;
    };
}

std::function<QWidget*(const QString& message, std::function<void()> retry)>
retryStateCard(StateCardContent content, const StateCardStyle& style,
               std::function<QString(const QString&)> messageOf)
{
    const StateCardStyle* record = &style;
    return [content = std::move(content), record, messageOf = std::move(messageOf)](
               const QString& message, std::function<void()> retry) -> QWidget* {
        StateCardContent shown = content;
        shown.message = messageOf ? messageOf(message) : message;
        shown.action = std::move(retry);
        return new StateCard(shown, *record);
    };
}

void StateCard::applyMetrics()
{
    const auto length = [this](double logical) {
        return m_style->followsZoom ? ZoomScope::pxi(this, logical) : qRound(logical);
    };
    if (m_tapRoom != nullptr) {
        const QMarginsF& b = m_style->bodyMargins;
        m_tapRoom->setContentsMargins(length(b.left()), length(b.top()), length(b.right()),
                                      length(b.bottom()));
    }
    // A panel and a tap block pad their content themselves, with the zoom.
    if (!m_panel && m_tapBlock == nullptr) {
        const QMarginsF& m = m_style->margins;
        QBoxLayout* outer = m_row != nullptr ? m_row : (m_beside != nullptr ? m_beside : m_column);
        outer->setContentsMargins(length(m.left()), length(m.top()), length(m.right()),
                                  length(m.bottom()));
    }
    if (m_beside != nullptr) {
        m_column->setContentsMargins(0, 0, 0, 0);
        m_beside->setSpacing(length(m_style->iconGap));
    }
    m_column->setSpacing(length(m_style->spacing));
    if (m_row != nullptr) {
        m_column->setContentsMargins(0, 0, 0, 0);
        m_row->setSpacing(length(m_style->besideSpacing));
    }
    const auto room = [&length](QSpacerItem* spacer, double logical) {
        if (spacer) {
            spacer->changeSize(0, length(logical), QSizePolicy::Minimum, QSizePolicy::Fixed);
        }
    };
    room(m_markSpace, m_style->markSpace);
    room(m_actionSpace, m_style->actionSpace);
    m_column->invalidate();
}

void StateCard::applyAccent()
{
    if (m_card != nullptr && m_style->cardAccent != nullptr) {
        m_card->setAccentSource(roleInk(m_style->cardAccent));
    }
}

void StateCard::changeEvent(QEvent* event)
{
    if (m_style->followsZoom &&
        (event->type() == QEvent::FontChange || event->type() == QEvent::ParentChange)) {
        applyMetrics();
    }
    QWidget::changeEvent(event);
}
