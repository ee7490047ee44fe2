#include "widgets/supporters/supporter_widgets.h"

#include "state/supporters/supporter_rules.h"
#include "theme/app_icons.h"
#include "theme/ui/accessible_role.h"
#include "theme/ui/cached_paint.h"
#include "theme/ui/elided_text_cache.h"
#include "theme/app_theme.h"
#include "theme/supporter_colours.h"
#include "theme/text_styles.h"
#include "theme/ui/elegant/elegant_text_field.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/text_action_button.h"
#include "theme/ui/tinted_badge.h"
#include "theme/ui/wrap_layout.h"
#include "theme/zoom_scope.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

using Tone = StyledTextLabel::ColorSource;

Tone fixed(QRgb rgb)
{
    return [rgb](const QWidget*) { return QColor::fromRgba(rgb); };
}

QWidget* chipOf(const QString& text, Tone tone)
{
    return new TintedBadge(text, TextStyles::statusChipLabel, std::move(tone));
}

QWidget* label(const QString& text, const TextStyle& style, Tone tone = {}, bool oneLine = false,
               Qt::Alignment align = Qt::AlignLeft)
{
    auto* l = new StyledTextLabel(text, style, std::move(tone));
    l->setWordWrap(!oneLine);
    l->setAlignment(align);
    return l;
}

// A circle with the name's initial on a faint fill of the status tone, ringed at 40 %.
class RingedInitial final : public QWidget {
public:
    RingedInitial(QString letter, QRgb tone, double diameter)
        : m_letter(std::move(letter))
        , m_tone(tone)
        , m_diameter(diameter)
    {
        setFixedSize(ZoomScope::pxi(this, diameter), ZoomScope::pxi(this, diameter));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        QFont font = this->font();
        font.setPixelSize(std::max(1, int(ZoomScope::px(this, m_diameter * 0.4))));
        font.setWeight(QFont::DemiBold);
        const double width = ZoomScope::px(this, 2);
        // The same few letters in the same tones on every card of a list: drawn once each.
        const QString key = QStringLiteral("ringed-initial|%1|%2|%3|%4")
                                .arg(m_letter)
                                .arg(m_tone, 0, 16)
                                .arg(width)
                                .arg(font.key());
        CachedPaint::paint(painter, rect(), key, [&](QPainter& into, const QSize& size) {
            into.setRenderHint(QPainter::Antialiasing);
            const QColor tone = QColor::fromRgba(m_tone);
            QColor fill = tone;
            fill.setAlphaF(0.1);
            QColor ring = tone;
            ring.setAlphaF(0.4);
            into.setPen(QPen(ring, width));
            into.setBrush(fill);
            const QRectF box(QPointF(), size);
            into.drawEllipse(box.adjusted(width / 2, width / 2, -width / 2, -width / 2));
            into.setFont(font);
            into.setPen(tone);
            into.drawText(box, Qt::AlignCenter, m_letter);
        });
    }

private:
    QString m_letter;
    QRgb m_tone;
    double m_diameter;
};

// Chips painted in one widget on one line (the list's cards hold many; one widget each would
// cost more than the card): each its label, 10-px semi-bold, in its tone on a 10 % tint.
class PaintedChips final : public QWidget {
public:
    struct Chip {
        QString text;
        Tone tone;
    };
    explicit PaintedChips(QList<Chip> chips)
        : m_chips(std::move(chips))
    {
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        QStringList names;
        for (const Chip& chip : m_chips) {
            names.append(chip.text);
        }
        setAccessibleName(names.join(QStringLiteral(", ")));
    }
    [[nodiscard]] QSize sizeHint() const override
    {
        const QFontMetricsF metrics(chipFont());
        double width = 0;
        for (const Chip& chip : m_chips) {
            width += metrics.horizontalAdvance(chip.text) + ZoomScope::px(this, 12 + 6);
        }
        return {int(std::ceil(width)), int(std::ceil(metrics.height() + ZoomScope::px(this, 4)))};
    }
    [[nodiscard]] QSize minimumSizeHint() const override { return {0, sizeHint().height()}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setFont(chipFont());
        const QFontMetricsF metrics(painter.font());
        const double padH = ZoomScope::px(this, 6);
        const double gap = ZoomScope::px(this, 6);
        const double h = metrics.height() + ZoomScope::px(this, 4);
        double x = 0;
        for (const Chip& chip : m_chips) {
            const double w = metrics.horizontalAdvance(chip.text) + 2 * padH;
            if (x + w > width()) {
                break;
            }
            const QColor tone = chip.tone ? chip.tone(this) : AppTheme::txtSecondary(this);
            QColor fill = tone;
            fill.setAlphaF(0.1);
            painter.setPen(Qt::NoPen);
            painter.setBrush(fill);
            const QRectF box(x, (height() - h) / 2, w, h);
            painter.drawRoundedRect(box, ZoomScope::px(this, 4), ZoomScope::px(this, 4));
            painter.setPen(tone);
            chipTexts().draw(painter, box, chip.text, painter.font(), Qt::AlignCenter);
            x += w + gap;
        }
    }
    void changeEvent(QEvent* event) override
    {
        if (event->type() == QEvent::FontChange) {
            updateGeometry();
        }
        QWidget::changeEvent(event);
    }

private:
    // The labels of every list's chips, shaped once: a list shows the same few on every card.
    // Kept to the end of the process, never destroyed after the application's fonts are gone.
    static ElidedTextCache& chipTexts()
    {
        static auto* texts = new ElidedTextCache(256);
        return *texts;
    }
    [[nodiscard]] QFont chipFont() const
    {
        QFont font = this->font();
        font.setPixelSize(std::max(1, int(std::lround(ZoomScope::px(this, 10)))));
        font.setWeight(QFont::DemiBold);
        return font;
    }

    QList<Chip> m_chips;
};

QWidget* paintedChips(const EnrichedSupporter& supporter)
{
    const SupportLevel level = supporter.relationship().supportLevel();
    const SupporterStatus status = supporter.relationship().status();
    return new PaintedChips(
        {{SupporterRules::levelListLabel(level), fixed(SupporterColours::levelTone(level))},
         {SupporterRules::statusLabel(status), fixed(SupporterColours::statusTone(status))}});
}

QWidget* chipsRow(const EnrichedSupporter& supporter)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    const SupportLevel level = supporter.relationship().supportLevel();
    const SupporterStatus status = supporter.relationship().status();
    layout->addWidget(
        chipOf(SupporterRules::levelListLabel(level), fixed(SupporterColours::levelTone(level))));
    layout->addWidget(
        chipOf(SupporterRules::statusLabel(status), fixed(SupporterColours::statusTone(status))));
    layout->addStretch(1);
    return row;
}

} // namespace

SupporterCard::SupporterCard(const EnrichedSupporter& supporter, std::function<void()> onOpen,
                             QWidget* parent)
    : QWidget(parent)
    , m_onOpen(std::move(onOpen))
{
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    const QString& name = supporter.supporter().name();
    setAccessibleName(name.isEmpty() ? supporter.supporter().email() : name);
    AccessibleRole::set(this, QAccessible::Button);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(ZoomScope::pxi(this, 16), ZoomScope::pxi(this, 14),
                            ZoomScope::pxi(this, 16), ZoomScope::pxi(this, 14));
    row->setSpacing(ZoomScope::pxi(this, 14));
    row->addWidget(
        new RingedInitial(SupporterRules::initialOf(name),
                          SupporterColours::statusTone(supporter.relationship().status()), 48),
        0, Qt::AlignTop);
    auto* texts = new QWidget;
    auto* column = new QVBoxLayout(texts);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(ZoomScope::pxi(this, 4));
    column->addWidget(label(name, TextStyles::rowTitle, {}, true));
    column->addWidget(
        label(supporter.supporter().email(), TextStyles::bodySmall, AppTheme::txtSecondary, true));
    column->addWidget(paintedChips(supporter));
    if (!supporter.tags().isEmpty()) {
        QList<PaintedChips::Chip> tags;
        for (const QString& tag : supporter.tags()) {
            tags.append({tag, AppTheme::txtSecondary});
        }
        column->addWidget(new PaintedChips(std::move(tags)));
    }
    row->addWidget(texts, 1);
    row->addWidget(new LineIconView(AppIcons::chevronRight, 18, AppTheme::txtTertiary), 0,
                   Qt::AlignVCenter);
}

void SupporterCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const double r = ZoomScope::px(this, 14);
    const double w = ZoomScope::px(this, hasFocus() ? 1.5 : 1);
    const QColor border = hasFocus() ? AppTheme::txtSecondary(this) : AppTheme::bdrLight(this);
    const QColor fill = AppTheme::bgCard(this);
    // The frame of every card of one size looks the same: filled once into a pixmap and copied
    // after that. The border is the outer shape filled in its colour with the card filled
    // inside it: two fills cost a fraction of stroking the outline.
    const QString key = QStringLiteral("supporter-card|%1|%2|%3|%4")
                            .arg(border.rgba(), 0, 16)
                            .arg(fill.rgba(), 0, 16)
                            .arg(r)
                            .arg(w);
    CachedPaint::paint(painter, contentsRect(), key, [&](QPainter& into, const QSize& size) {
        into.setRenderHint(QPainter::Antialiasing);
        const QRectF outer(QPointF(), size);
        into.setPen(Qt::NoPen);
        into.setBrush(border);
        into.drawRoundedRect(outer, r, r);
        into.setBrush(fill);
        into.drawRoundedRect(outer.adjusted(w, w, -w, -w), std::max(0.0, r - w),
                             std::max(0.0, r - w));
    });
}

void SupporterCard::mouseReleaseEvent(QMouseEvent* event)
{
    if (contentsRect().contains(event->pos()) && m_onOpen) {
        const auto open = m_onOpen;
        open();
    }
}

void SupporterCard::keyPressEvent(QKeyEvent* event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
         event->key() == Qt::Key_Space) &&
        m_onOpen) {
        const auto open = m_onOpen;
        open();
        return;
    }
    QWidget::keyPressEvent(event);
}

SupporterDetailBody::SupporterDetailBody(const EnrichedSupporter& supporter, bool canManage,
                                         Intents intents, QWidget* parent)
    : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(ZoomScope::pxi(this, 20), ZoomScope::pxi(this, 8),
                               ZoomScope::pxi(this, 20), ZoomScope::pxi(this, 20));
    column->setSpacing(ZoomScope::pxi(this, 12));
    const QString& name = supporter.supporter().name();
    column->addWidget(
        new RingedInitial(SupporterRules::initialOf(name),
                          SupporterColours::statusTone(supporter.relationship().status()), 80),
        0, Qt::AlignHCenter);
    column->addWidget(label(name, TextStyles::headlineSmall, {}, false, Qt::AlignHCenter));
    column->addWidget(label(supporter.supporter().email(), TextStyles::bodySmall,
                            AppTheme::txtSecondary, false, Qt::AlignHCenter));
    auto* chips = chipsRow(supporter);
    static_cast<QHBoxLayout*>(chips->layout())->insertStretch(0, 1);
    column->addWidget(chips);

    auto* header = new QHBoxLayout;
    header->addWidget(label(QStringLiteral("Tags"), TextStyles::rowTitle), 1);
    if (canManage && intents.addTag) {
        auto* add = new TextActionButton(QStringLiteral("+ Add"), TextStyles::labelMedium,
                                         fixed(SupporterColours::kIndigo), intents.addTag);
        add->setAccessibleName(QStringLiteral("Add tag"));
        add->setObjectName(QStringLiteral("addTag"));
        header->addWidget(add);
    }
    column->addLayout(header);
    if (supporter.tags().isEmpty()) {
        column->addWidget(
            label(QStringLiteral("No tags yet"), TextStyles::bodySmall, AppTheme::txtTertiary));
    } else {
        auto* tags = new QWidget;
        auto* wrap = new WrapLayout(tags);
        wrap->setContentsMargins(0, 0, 0, 0);
        for (const QString& tag : supporter.tags()) {
            auto* chip = new QWidget;
            auto* chipRow = new QHBoxLayout(chip);
            chipRow->setContentsMargins(0, 0, 0, 0);
            chipRow->setSpacing(2);
            chipRow->addWidget(chipOf(tag, fixed(SupporterColours::kIndigo)), 0, Qt::AlignVCenter);
            if (canManage && intents.removeTag) {
                const auto remove = intents.removeTag;
                auto* removeButton =
                    new TextActionButton(QStringLiteral("×"), TextStyles::labelMedium,
                                         AppTheme::txtSecondary, [remove, tag] { remove(tag); });
                removeButton->setAccessibleName(QStringLiteral("Remove tag ") + tag);
                chipRow->addWidget(removeButton, 0, Qt::AlignVCenter);
            }
            wrap->addWidget(chip);
        }
        column->addWidget(tags);
    }
    if (supporter.relationship().message() && !supporter.relationship().message()->isEmpty()) {
        column->addWidget(label(QStringLiteral("Message"), TextStyles::rowTitle));
        column->addWidget(label(*supporter.relationship().message(), TextStyles::bodySmall,
                                AppTheme::txtSecondary));
    }
    if (supporter.relationship().skills() && !supporter.relationship().skills()->isEmpty()) {
        column->addWidget(label(QStringLiteral("Skills"), TextStyles::rowTitle));
        auto* skills = new QWidget;
        auto* wrap = new WrapLayout(skills);
        wrap->setContentsMargins(0, 0, 0, 0);
        for (const QString& skill : *supporter.relationship().skills()) {
            wrap->addWidget(chipOf(skill, fixed(SupporterColours::kBlue)));
        }
        column->addWidget(skills);
    }
    column->addWidget(label(QStringLiteral("Joined ") +
                                SupporterRules::joinedDate(supporter.relationship().createdAt()),
                            TextStyles::caption, AppTheme::txtTertiary));
    column->addStretch(1);
}

AddTagBody::AddTagBody(QStringList known, QStringList carried,
                       std::function<void(const QString&)> onText, QWidget* parent)
    : QWidget(parent)
    , m_known(std::move(known))
    , m_carried(std::move(carried))
    , m_onText(std::move(onText))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(ZoomScope::pxi(this, 8));
    m_field = new ElegantTextField;
    m_field->setHintText(QStringLiteral("Enter tag name..."));
    m_field->setAccessibleName(QStringLiteral("Tag name"));
    m_field->setAutofocus(true);
    column->addWidget(m_field);
    m_list = new QWidget;
    m_list->setMaximumHeight(ZoomScope::pxi(this, 120));
    new QVBoxLayout(m_list);
    m_list->layout()->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_list);
    connect(m_field, &ElegantTextField::textEdited, this, [this](const QString& text) {
        if (m_onText) {
            m_onText(text);
        }
        suggest(text);
    });
}

QString AddTagBody::text() const
{
    return m_field->text().trimmed();
}

void AddTagBody::suggest(const QString& typed)
{
    m_suggestions = SupporterRules::tagSuggestions(m_known, typed, m_carried);
    QLayout* layout = m_list->layout();
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    for (const QString& suggestion : std::as_const(m_suggestions)) {
        auto* button =
            new TextActionButton(suggestion, TextStyles::labelMedium, {}, [this, suggestion] {
                m_field->setText(suggestion);
                if (m_onText) {
                    m_onText(suggestion);
                }
                suggest(QString());
            });
        layout->addWidget(button);
    }
}
