#include "pages/contacts/people_page_parts.h"

#include "theme/app_theme.h"
#include "theme/people_colours.h"
#include "theme/text_styles.h"
#include "theme/ui/elegant/elegant_text_field.h"
#include "theme/ui/delayed_tooltip.h"
#include "theme/ui/elegant/elegant_modal_sheet.h"
#include "theme/ui/elegant/elegant_route.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/elegant/surfaces/elegant_tone_chip.h"
#include "theme/ui/indeterminate_spinner.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/shell/router_navigator.h"
#include "theme/ui/shell/screen_frame.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/top_bar_icon_button.h"
#include "theme/zoom_scope.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QVBoxLayout>

namespace PeopleParts {

namespace {

constexpr int kPeopleTooltipDelayMs = 500;
constexpr int kPeopleLongPressMs = 500;

} // namespace

StyledTextLabel* mutedCell(const QString& text, bool strong)
{
    auto* label =
        new StyledTextLabel(QString(), strong ? TextStyles::labelStrong : TextStyles::bodySmall);
    label->setProperty("peopleStrong", strong);
    label->setWordWrap(false);
    label->setMinimumWidth(0);
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    DelayedTooltip::install(label, kPeopleTooltipDelayMs);
    setMutedText(label, text);
    return label;
}

void setMutedText(StyledTextLabel* cell, const QString& text)
{
    const bool empty = text.trimmed().isEmpty();
    const bool strong = cell->property("peopleStrong").toBool();
    cell->setText(empty ? QStringLiteral("\u2014") : text);
    cell->setColorSource([empty, strong](const QWidget* w) {
        if (empty) {
            return AppTheme::txtMuted(w);
        }
        return strong ? AppTheme::txtPrimary(w) : AppTheme::txtSecondary(w);
    });
    cell->setToolTip(empty ? QString() : text);
}

LetterAvatar::LetterAvatar(QString letters, double diameter,
                           std::function<QColor(const QWidget*)> fill,
                           std::function<QColor(const QWidget*)> ink)
    : m_letters(std::move(letters))
    , m_diameter(diameter)
    , m_fill(std::move(fill))
    , m_ink(std::move(ink))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    const int side = int(m_diameter);
    setFixedSize(side, side);
}

void LetterAvatar::setLetters(const QString& letters)
{
    if (letters != m_letters) {
        m_letters = letters;
        update();
    }
}

void LetterAvatar::setFillEnd(std::function<QColor(const QWidget*)> end)
{
    m_fillEnd = std::move(end);
    update();
}

void LetterAvatar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = AppTheme::accentAdapted(this, QColor(PeopleColours::kIndigo));
    fill.setAlphaF(0.1);
    if (m_fill) {
        fill = m_fill(this);
    }
    painter.setPen(Qt::NoPen);
    if (m_fillEnd) {
        QLinearGradient gradient(QRectF(rect()).topLeft(), QRectF(rect()).bottomRight());
        gradient.setColorAt(0, fill);
        gradient.setColorAt(1, m_fillEnd(this));
        painter.setBrush(gradient);
    } else {
        painter.setBrush(fill);
    }
    painter.drawEllipse(rect());
    QFont font = painter.font();
    font.setPixelSize(int(m_diameter * 0.42));
    font.setWeight(QFont::DemiBold);
    painter.setFont(font);
    painter.setPen(m_ink ? m_ink(this)
                         : AppTheme::accentAdapted(this, QColor(PeopleColours::kIndigo)));
    painter.drawText(rect(), Qt::AlignCenter, m_letters);
}

QWidget* letterAvatar(const QString& letters, double diameter,
                      std::function<QColor(const QWidget*)> fill,
                      std::function<QColor(const QWidget*)> ink)
{
    return new LetterAvatar(letters, diameter, std::move(fill), std::move(ink));
}

QWidget* mutedIcon(const AppIcon& icon, double size)
{
    auto* view =
        new LineIconView(icon, size, [](const QWidget* w) { return AppTheme::txtTertiary(w); });
    view->setAttribute(Qt::WA_TransparentForMouseEvents);
    return view;
}

TableRow::TableRow(bool striped, bool last, QWidget* parent)
    : InkTapSurface(parent)
    , m_striped(striped)
    , m_last(last)
{
    m_row = new QHBoxLayout(this);
    setPadding(QMarginsF(16, 10, 8, 10));
    m_row->setContentsMargins(16, 10, 8, 10);
    m_row->setSpacing(12);
    m_press = new QTimer(this);
    m_press->setSingleShot(true);
    m_press->setInterval(kPeopleLongPressMs);
    connect(m_press, &QTimer::timeout, this, [this] {
        if (m_onLongPress) {
            m_longPressed = true;
            m_onLongPress();
        }
    });
}

void TableRow::addCell(QWidget* cell, int stretch, int fixed)
{
    if (stretch == 0 && fixed > 0) {
        cell->setFixedWidth(fixed);
    }
    m_row->addWidget(cell, stretch, Qt::AlignVCenter);
}

void TableRow::setLast(bool last)
{
    if (last != m_last) {
        m_last = last;
        update();
    }
}

void TableRow::setOnLongPress(std::function<void()> onLongPress)
{
    m_onLongPress = std::move(onLongPress);
}

void TableRow::paintBackground(QPainter& painter, const QPainterPath& shape)
{
    if (m_striped) {
        QColor fill = AppTheme::txtPrimary(this);
        fill.setAlphaF(0.025);
        painter.fillPath(shape, fill);
    }
}

void TableRow::paintEvent(QPaintEvent* event)
{
    InkTapSurface::paintEvent(event);
    if (m_last) {
        return;
    }
    QPainter painter(this);
    painter.setPen(QPen(AppTheme::dividerClr(this), 1));
    painter.drawLine(QPointF(0, height() - 0.5), QPointF(width(), height() - 0.5));
}

void TableRow::mousePressEvent(QMouseEvent* event)
{
    m_longPressed = false;
    if (event->button() == Qt::LeftButton && m_onLongPress) {
        m_press->start();
    }
    InkTapSurface::mousePressEvent(event);
}

void TableRow::mouseReleaseEvent(QMouseEvent* event)
{
    m_press->stop();
    if (m_longPressed) {
        // The hold was the long press: no tap follows.
        m_longPressed = false;
        event->accept();
        return;
    }
    InkTapSurface::mouseReleaseEvent(event);
}

void TableRow::contextMenuEvent(QContextMenuEvent* event)
{
    if (m_onLongPress) {
        m_onLongPress();
        event->accept();
        return;
    }
    InkTapSurface::contextMenuEvent(event);
}

QWidget* tableHeader(const QStringList& titles, const QList<int>& stretches, int trailing)
{
    auto* header = new QWidget;
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(16, 8, 8, 8);
    row->setSpacing(12);
    for (qsizetype i = 0; i < titles.size(); ++i) {
        auto* title =
            new StyledTextLabel(titles[i], TextStyles::labelSmallStrong,
                                [](const QWidget* w) { return AppTheme::txtSecondary(w); });
        title->setWordWrap(false);
        title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        row->addWidget(title, stretches.value(i, 1));
    }
    auto* spacer = new QWidget;
    spacer->setFixedWidth(trailing);
    row->addWidget(spacer);
    return header;
}

QWidget* sectionHeading(const QString& text)
{
    auto* label = new StyledTextLabel(text, TextStyles::overlineStrong,
                                      [](const QWidget* w) { return AppTheme::txtTertiary(w); });
    return label;
}

PillBox::PillBox(QWidget* parent)
    : QWidget(parent)
{
}

void PillBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(AppTheme::bdrLight(this), 1));
    painter.setBrush(AppTheme::bgSecondary(this));
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.drawRoundedRect(box, box.height() / 2, box.height() / 2);
}

QCoro::Task<std::optional<int>> chooseFromSheet(QWidget* context, QString title,
                                                QList<SheetEntry> entries)
{
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const SheetEntry& entry = entries[i];
        auto* row = new InkTapSurface;
        row->setObjectName(QStringLiteral("sheetEntry"));
        row->setAccessibleName(entry.title);
        row->setRadius(CornerRadii::all(10));
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(12, 10, 12, 10);
        line->setSpacing(14);
        line->addWidget(new LineIconView(entry.icon, 20,
                                         [](const QWidget* w) { return AppTheme::txtPrimary(w); }));
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        texts->addWidget(new StyledTextLabel(entry.title, TextStyles::rowTitle));
        if (!entry.subtitle.isEmpty()) {
            texts->addWidget(
                new StyledTextLabel(entry.subtitle, TextStyles::bodySmall,
                                    [](const QWidget* w) { return AppTheme::txtSecondary(w); }));
        }
        line->addLayout(texts, 1);
        const int index = int(i);
        row->setOnTap([row, index] {
            if (ElegantRoute* route = ElegantRoute::of(row)) {
                route->pop(index);
            }
        });
        column->addWidget(row);
    }
    auto showing = showElegantSheet<int>(context, content, ElegantSheetOptions{title, false});
    co_return co_await std::move(showing);
}

const AppIcon& visibilityIcon(bool isPrivate)
{
    return isPrivate ? AppIcons::lock : AppIcons::globe;
}

void popPage(const QWidget* page)
{
    RouterNavigator* navigator = RouterNavigator::nearestOf(page);
    if (navigator && navigator->canPop()) {
        navigator->pop();
    }
}

FieldFocus::FieldFocus(QWidget* page, std::function<QList<ElegantTextField*>()> fields)
    : QObject(page)
    , m_page(page)
    , m_fields(std::move(fields))
{
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget*, QWidget* now) { follow(now); });
}

void FieldFocus::follow(QWidget* now)
{
    bool focused = false;
    for (ElegantTextField* input : m_fields()) {
        if (now && (now == input || input->isAncestorOf(now))) {
            focused = true;
        }
    }
    if (focused != m_focused) {
        m_focused = focused;
        Q_EMIT focusChanged(focused);
    }
}

void FieldFocus::dismiss()
{
    if (QWidget* focused = QApplication::focusWidget(); focused && m_page->isAncestorOf(focused)) {
        focused->clearFocus();
    }
    if (m_focused) {
        m_focused = false;
        Q_EMIT focusChanged(false);
    }
}

PageChrome::ActionFactory hideKeyboardAction(QPointer<FieldFocus> focus)
{
    const ScreenAction action{.icon = AppIcons::chevronDown,
                              .accessibleName = QStringLiteral("Hide keyboard"),
                              .onPressed = [focus] { focus->dismiss(); },
                              .visible = [focus] { return focus && focus->isFocused(); }};
    return [focus, action](QWidget* parent) -> QWidget* {
        // Without its focus (the form is gone) the button stays hidden and takes no press.
        TopBarIconButton* hide = ScreenFrame::actionButton(action, focus, parent);
        if (focus) {
            QObject::connect(focus, &FieldFocus::focusChanged, hide,
                             [hide, action] { ScreenFrame::applyActionState(hide, action); });
        }
        return hide;
    };
}

SaveActionBox saveActionBox(QWidget* parent, const SaveAction& action)
{
    auto* box = new QWidget(parent);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    auto* save = new TopBarIconButton(AppIcons::check, action.label, action.save, box);
    auto* spinner = new IndeterminateSpinner(20, 2, box);
    row->addWidget(save);
    row->addWidget(spinner);
    const auto follow = [save, spinner, saving = action.saving, ready = action.ready] {
        const bool busy = saving();
        save->setVisible((!ready || ready()) && !busy);
        spinner->setVisible(busy);
    };
    follow();
    return {box, follow};
}

} // namespace PeopleParts
