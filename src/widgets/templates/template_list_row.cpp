#include "widgets/templates/template_list_row.h"

#include "state/templates/template_rules.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/ui/cached_paint.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/top_bar_icon_button.h"
#include "theme/zoom_scope.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

// A tooltip shown as the plain text it is, whatever it holds.
QString templateRowPlainTip(const QString& text)
{
    return u"<qt>"_s + text.toHtmlEscaped() + u"</qt>"_s;
}

QColor templateRowFixed(QColor colour, double opacity = 1.0)
{
    if (opacity < 1.0) {
        colour.setAlphaF(colour.alphaF() * opacity);
    }
    return colour;
}

// The key part naming a colour exactly (its 16-bit channels), so a kept picture follows a theme
// change.
QString templateRowColourKey(const QColor& colour)
{
    return QString::number(colour.rgba64(), 16);
}

// The faint tint of a row at an odd position, over the card's rounded box. Every tinted row has
// the same box, so the antialiased fill is drawn once into a kept picture and copied after that.
class TemplateRowTint final : public QWidget {
public:
    explicit TemplateRowTint(ElegantCard* card)
        : QWidget(card)
        , m_card(card)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        card->installEventFilter(this);
        setGeometry(card->rect());
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_card && event->type() == QEvent::Resize) {
            setGeometry(m_card->rect());
            raise();
        }
        return QWidget::eventFilter(watched, event);
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const double r = ZoomScope::px(this, m_card->radius());
        const QColor tint = AppTheme::subtleOverlay(this, 0.025);
        const QString key =
            u"templateRowTint|"_s + templateRowColourKey(tint) + u"|"_s + QString::number(r);
        CachedPaint::paint(painter, rect(), key, [r, tint](QPainter& into, const QSize& size) {
            into.setRenderHint(QPainter::Antialiasing);
            QPainterPath path;
            path.addRoundedRect(QRectF(QPointF(0, 0), QSizeF(size)), r, r);
            into.fillPath(path, tint);
        });
    }

private:
    ElegantCard* m_card;
};

} // namespace

TemplateStatusChip::TemplateStatusChip(MessageTemplateStatus status,
                                       std::optional<QString> rejectionReason,
                                       std::optional<QString> label, std::optional<QString> tooltip,
                                       QWidget* parent)
    : QWidget(parent)
    , m_status(status)
{
    const QString text = label.value_or(TemplateRules::defaultStatusLabel(status));
    m_label = new StyledTextLabel(
        text, TextStyles::labelSmallStrong.withSpacing(0.2),
        [this](const QWidget*) { return labelColor(); }, this);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(ZoomScope::pxi(this, 10), ZoomScope::pxi(this, 4),
                               ZoomScope::pxi(this, 10), ZoomScope::pxi(this, 4));
    layout->addWidget(m_label);
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    setAccessibleName(text);
    setObjectName(u"templateStatusChip"_s);
    if (status == MessageTemplateStatus::rejected && rejectionReason &&
        !rejectionReason->isEmpty()) {
        m_tooltips.append(*rejectionReason);
    }
    if (tooltip && !tooltip->isEmpty()) {
        m_tooltips.append(*tooltip);
    }
    if (!m_tooltips.isEmpty()) {
        setToolTip(templateRowPlainTip(m_tooltips.last()));
        setAccessibleDescription(m_tooltips.join(u"\n"_s));
    }
}

QString TemplateStatusChip::label() const
{
    return m_label->text();
}

QColor TemplateStatusChip::fillColor() const
{
    switch (m_status) {
    case MessageTemplateStatus::pendingApproval:
        return templateRowFixed(AppTheme::tokens(this).toneWarningWash, 0.55);
    case MessageTemplateStatus::approved:
        return templateRowFixed(AppTheme::tokens(this).toneSuccess, 10.0 / 255.0);
    case MessageTemplateStatus::rejected:
        return templateRowFixed(AppTheme::tokens(this).toneDangerWash, 0.6);
    case MessageTemplateStatus::paused:
        return templateRowFixed(AppTheme::tokens(this).toneWarningWash, 0.35);
    case MessageTemplateStatus::draft:
    case MessageTemplateStatus::failed:
        break;
    }
    return AppTheme::withOpacity(AppTheme::bdrNeutral(this), 0.1);
}

QColor TemplateStatusChip::labelColor() const
{
    switch (m_status) {
    case MessageTemplateStatus::pendingApproval:
        return templateRowFixed(AppTheme::tokens(this).toneWarning);
    case MessageTemplateStatus::approved:
        return templateRowFixed(AppTheme::tokens(this).toneSuccessStrong);
    case MessageTemplateStatus::rejected:
        return templateRowFixed(AppTheme::tokens(this).statusDanger);
    case MessageTemplateStatus::paused:
        return templateRowFixed(AppTheme::tokens(this).toneMuted);
    case MessageTemplateStatus::draft:
    case MessageTemplateStatus::failed:
        break;
    }
    return AppTheme::txtTertiary(this);
}

void TemplateStatusChip::paintEvent(QPaintEvent*)
{
    // Chips of one status share their pill's size, so the antialiased pill is drawn once into a
    // kept picture and copied after that.
    QPainter painter(this);
    const QColor fill = fillColor();
    CachedPaint::paint(painter, rect(), u"templateStatusChip|"_s + templateRowColourKey(fill),
                       [fill](QPainter& into, const QSize& size) {
                           into.setRenderHint(QPainter::Antialiasing);
                           into.setPen(Qt::NoPen);
                           into.setBrush(fill);
                           const QRectF box(QPointF(0, 0), QSizeF(size));
                           into.drawRoundedRect(box, box.height() / 2, box.height() / 2);
                       });
}

TemplateListRow::TemplateListRow(Params params, QWidget* parent)
    : QWidget(parent)
    , m_params(std::move(params))
{
    const MessageTemplate& t = m_params.messageTemplate;
    setObjectName(u"templateListRow"_s);
    auto* content = new QWidget;
    auto* line = new QHBoxLayout(content);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(ZoomScope::pxi(this, 12));
    auto* texts = new QWidget;
    auto* column = new QVBoxLayout(texts);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(ZoomScope::pxi(this, 2));
    auto* name = new StyledTextLabel(t.templateName(), TextStyles::rowTitle, AppTheme::txtPrimary);
    name->setObjectName(u"templateName"_s);
    name->setWordWrap(false);
    name->setToolTip(templateRowPlainTip(t.templateName()));
    column->addWidget(name);
    auto* subtitle =
        new StyledTextLabel(m_params.subtitle, TextStyles::rowSubtitle, AppTheme::txtSecondary);
    subtitle->setObjectName(u"templateSubtitle"_s);
    subtitle->setWordWrap(false);
    column->addWidget(subtitle);
    line->addWidget(texts, 1);
    m_chip = new TemplateStatusChip(t.status(), t.rejectionReason(), m_params.statusLabel,
                                    m_params.statusTooltip);
    line->addWidget(m_chip, 0, Qt::AlignVCenter);

    const auto openMenu = [this](QWidget* button) {
        ElegantPopupOptions options;
        options.align = PopupAlign::end;
        // The menu closes on the turn after its button goes, so a choice can still come once the
        // page has built this row anew: the row is its context.
        showElegantPopup(
            button, menuEntries(), this,
            [this](const QVariant& value) { choose(value.toString()); }, options);
    };
    m_menu =
        TopBarIconButton::opening(AppIcons::moreHorizontal, u"Template actions"_s, this, openMenu);
    m_menu->setObjectName(u"templateRowMenu"_s);
    m_menu->setToolTip(u"Template actions"_s);
    m_menu->setIconColor(AppTheme::txtTertiary);
    line->addWidget(m_menu, 0, Qt::AlignVCenter);

    auto* card = new ElegantCard(content);
    if (m_params.alternate) {
        new TemplateRowTint(card);
    }
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(card);
    setAccessibleName(t.templateName() + u", "_s + m_chip->label());
}

QList<ElegantPopupItem> TemplateListRow::menuEntries() const
{
    const MessageTemplateStatus status = m_params.messageTemplate.status();
    ElegantPopupItem edit;
    edit.value = u"edit"_s;
    edit.label = TemplateRules::editEntryLabel(status);
    edit.icon = AppIcons::pencil;
    edit.enabled = m_params.editable;
    return {edit, destructivePopupItem(u"delete"_s, u"Remove"_s, AppIcons::trash2)};
}

void TemplateListRow::choose(const QString& entry)
{
    if (entry == u"edit"_s) {
        if (m_params.editable && m_params.onEdit) {
            const auto onEdit = m_params.onEdit;
            onEdit();
        }
    } else if (entry == u"delete"_s && m_params.onDelete) {
        const auto onDelete = m_params.onDelete;
        onDelete();
    }
}
