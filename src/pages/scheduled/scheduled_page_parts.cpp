#include "pages/scheduled/scheduled_page_parts.h"

#include "theme/app_theme.h"
#include "theme/control_styles.h"
#include "theme/broadcast_colours.h"
#include "theme/text_styles.h"
#include "state/scheduled/scheduled_screen.h"
#include "theme/ui/band_box.h"
#include "theme/ui/centered_list_view.h"
#include "theme/ui/common/widget_responsive.h"
#include "theme/zoom_scope.h"
#include "theme/ui/elegant/elegant_list_controls.h"
#include "theme/ui/kit/screen_layout.h"
#include "theme/ui/shell/screen_frame.h"
#include "utils/text_controller.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/text_action_button.h"
#include "theme/ui/toasts.h"
#include "theme/ui/top_bar_icon_button.h"

#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QVBoxLayout>

namespace {
// The list's padding at its sides (logical pixels); the controls above it line up with it.
constexpr double kListSidePadding = 16;
} // namespace

namespace ScheduledParts {

namespace {

class ScheduledAvatar final : public QWidget {
public:
    ScheduledAvatar(QString letter, int size)
        : m_letter(std::move(letter))
    {
        setFixedSize(size, size);
        setAccessibleName(m_letter);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QLinearGradient fill(0, 0, width(), height());
        fill.setColorAt(0, QColor::fromRgba(BroadcastColours::kBrand));
        fill.setColorAt(1, QColor::fromRgba(BroadcastColours::kBrandEnd));
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawEllipse(QRectF(rect()));
        QFont font = painter.font();
        font.setPixelSize(qMax(9, height() * 2 / 5));
        font.setBold(true);
        painter.setFont(font);
        painter.setPen(QColor::fromRgba(BroadcastColours::kOnBrand));
        painter.drawText(rect(), Qt::AlignCenter, m_letter);
    }

private:
    QString m_letter;
};

class ScheduledPill final : public QWidget {
public:
    explicit ScheduledPill(ColorFn colour)
        : m_colour(std::move(colour))
    {
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor tint = m_colour(this);
        tint.setAlphaF(0.1);
        painter.setPen(Qt::NoPen);
        painter.setBrush(tint);
        painter.drawRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
    }

private:
    ColorFn m_colour;
};

QColor scheduledSecondary(const QWidget* w)
{
    return AppTheme::txtSecondary(w);
}

} // namespace

QVBoxLayout* column(QWidget* box, int spacing)
{
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

QList<QList<SkeletonShape>> loadingShapes(int cards, int bars, int barHeight)
{
    QList<QList<SkeletonShape>> shapes;
    for (int c = 0; c < cards; ++c) {
        QList<SkeletonShape> card;
        for (int b = 0; b < bars; ++b) {
            const int width = b == 0 ? (c == 0 ? 260 : 220) : 160 - 20 * (b - 1);
            card.append(
                SkeletonShape::bar(QRectF(0, b * (barHeight + 10), qMax(width, 80), barHeight)));
        }
        shapes.append(card);
    }
    return shapes;
}

QWidget* loadingBody(int cards, int bars)
{
    auto* body =
        Kit::column({.margins = {16, 16, 16, 16}},
                    {skeletonCards(loadingShapes(cards, bars), SkeletonStyles::shimmer, 12, 1280),
                     Kit::stretch()});
    body->setObjectName(u"scheduledSkeleton"_s);
    return body;
}

QWidget* centredLine(const QString& text, const QString& objectName)
{
    auto* box = new QWidget;
    auto* layout = column(box);
    layout->setContentsMargins(24, 32, 24, 24);
    auto* line = new StyledTextLabel(text, TextStyles::bodyMedium, scheduledSecondary);
    line->setAlignment(Qt::AlignCenter);
    line->setObjectName(objectName);
    layout->addWidget(line);
    layout->addStretch(1);
    return box;
}

QWidget* manageButton(const QObject* context, std::function<QList<ElegantPopupItem>()> items,
                      std::function<void(const QVariant&)> chosen, bool enabled)
{
    auto* button = TopBarIconButton::opening(
        AppIcons::moreHorizontal, QStringLiteral("Manage"), context,
        [context, items = std::move(items), chosen = std::move(chosen)](QWidget* at) {
            QList<ElegantPopupItem> shown = items();
            if (shown.isEmpty()) {
                return;
            }
            ElegantPopupOptions options;
            options.align = PopupAlign::end;
            showElegantPopup(at, std::move(shown), context, chosen, options);
        });
    button->setToolTip(QStringLiteral("Manage"));
    button->setObjectName(QStringLiteral("scheduledManage"));
    button->setEnabled(enabled);
    return button;
}

ElegantPopupItem item(const QString& label, int value, bool destructive)
{
    ElegantPopupItem entry;
    entry.label = label;
    entry.value = value;
    entry.destructive = destructive;
    return entry;
}

ChipLook projectLook(ProjectStatus status)
{
    static const QHash<ProjectStatus, ChipLook> kChips = {
        {ProjectStatus::active, {u"Active"_s, ElegantTone::success}},
        {ProjectStatus::done, {u"Done"_s, ElegantTone::neutral}},
        {ProjectStatus::abandoned, {u"Set aside"_s, ElegantTone::neutral}},
        {ProjectStatus::unknown, {u"Unknown"_s, ElegantTone::neutral}}};
    return kChips.value(status);
}

void feedbackToasts(QWidget* page, ScheduledScreen* controller)
{
    QObject::connect(
        controller, &ScheduledScreen::feedback, page,
        [page](ScheduledScreen::Feedback kind, const QString& title, const QString& message) {
            if (kind == ScheduledScreen::Feedback::success) {
                showSuccess(page, title, message);
            } else {
                showError(page, title, message);
            }
        });
}

QWidget* list(int count, std::function<QWidget*(int index)> row, int spacing)
{
    CenteredListView::Params params;
    params.itemCount = count;
    params.padding = QMarginsF(kListSidePadding, 8, kListSidePadding, 24);
    params.itemBuilder = [row = std::move(row), spacing](QWidget*, int index) -> QWidget* {
        auto* box = new QWidget;
        auto* layout = column(box);
        layout->setContentsMargins(0, 0, 0, spacing);
        layout->addWidget(row(index));
        return box;
    };
    auto* view = new CenteredListView(std::move(params));
    view->setObjectName(QStringLiteral("scheduledList"));
    return view;
}

QWidget* avatar(const QString& name, int size)
{
    return new ScheduledAvatar(name.isEmpty() ? QStringLiteral("?") : name.left(1).toUpper(), size);
}

QWidget* tonePill(const AppIcon& icon, const QString& label, ColorFn colour, bool small)
{
    auto* pill = new ScheduledPill(colour);
    auto* row = new QHBoxLayout(pill);
    row->setContentsMargins(small ? 8 : 10, small ? 3 : 5, small ? 8 : 10, small ? 3 : 5);
    row->setSpacing(5);
    row->addWidget(new LineIconView(icon, small ? 11 : 13, colour));
    auto* text =
        new StyledTextLabel(label, small ? TextStyles::badgeLabel : TextStyles::tagLabel, colour);
    row->addWidget(text);
    pill->setAccessibleName(label);
    pill->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    return pill;
}

} // namespace ScheduledParts

ScheduledListShell::ScheduledListShell(Params params, QWidget* parent)
    : QWidget(parent)
    , m_search(new TextController({}, this))
{
    ElegantListControls::Params controls;
    controls.searchController = m_search;
    controls.searchHint = params.searchHint;
    if (!params.extraLabel.isEmpty()) {
        auto* extra = new TextActionButton(
            params.extraLabel, TextStyles::actionLabel,
            [](const QWidget* w) { return AppTheme::tokens(w).accent; }, std::move(params.onExtra));
        extra->setAccessibleName(params.extraLabel);
        extra->setObjectName(QStringLiteral("scheduledExtraAction"));
        controls.actions = {extra};
    }
    m_controls = new ElegantListControls(std::move(controls));
    m_controls->setObjectName(QStringLiteral("scheduledControls"));
    m_controls->hide();
    // The controls' card lines up with the list's rows: the rows' band less the list's side
    // padding, plus the gutter the card keeps on each side when the page is wide.
    auto* header = new BandBox(m_controls, [](const QWidget* context, int available) {
        const int rows = CenteredListView::bandWidthFor(context, available) -
                         2 * ZoomScope::pxi(context, kListSidePadding);
        if (!WidgetResponsive::isExpanded(context)) {
            return rows;
        }
        return rows + 2 * ZoomScope::pxi(context, ElegantListControls::kCardGutter);
    });
    m_frame = ScreenFrame::install(this, {.title = params.title,
                                          .intro = params.intro,
                                          .showBack = true,
                                          .fullWidth = true,
                                          .header = header,
                                          .states = std::move(params.builders),
                                          .onRefresh = std::move(params.onRefresh)});
    m_states = m_frame->states();
    m_states->setObjectName(QStringLiteral("scheduledStates"));
}

void ScheduledListShell::setControlsVisible(bool visible)
{
    m_controls->setVisible(visible);
}
