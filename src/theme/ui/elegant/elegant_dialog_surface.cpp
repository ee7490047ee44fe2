#include "theme/ui/elegant/elegant_dialog_surface.h"

#include "theme/app_theme.h"
#include "theme/control_styles.h"
#include "theme/text_styles.h"
#include "theme/ui/elegant/elegant_route.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/text_action_button.h"
#include "theme/zoom_scope.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {
constexpr double kSecondaryRadius = 4;
constexpr double kPrimaryHeight = 44;
constexpr double kPrimaryRadius = 8;
} // namespace

ElegantDialogSurface::ElegantDialogSurface(QWidget* content, double maxWidth, QWidget* parent)
    : BarrierSurface(SheetStyles::dialog.scrim, parent)
    , m_maxWidth(maxWidth)
{
    setObjectName(QStringLiteral("ElegantDialogSurface"));
    const SheetStyle& style = SheetStyles::dialog;
    m_card = new ElegantCard(content, this);
    m_card->setObjectName(QStringLiteral("dialogCard"));
    m_card->setPadding(style.padding);
    m_card->setElevation(ElegantElevation::lifted);
    m_card->setRadius(style.radius.topLeft);
    // No empty card shows while the content is still to be built.
    m_card->setVisible(content != nullptr);
}

void ElegantDialogSurface::setContent(QWidget* content)
{
    m_card->setChild(content);
    m_card->setVisible(content != nullptr);
    place();
}

QWidget* ElegantDialogSurface::content() const
{
    return m_card->child();
}

void ElegantDialogSurface::setMainAction(std::function<void()> action, QWidget* focus)
{
    m_mainAction = std::move(action);
    m_focus = focus;
}

QRect ElegantDialogSurface::cardRect() const
{
    return m_card->geometry();
}

void ElegantDialogSurface::place()
{
    const int inset = ZoomScope::pxi(this, kInset);
    const int room = std::max(0, width() - 2 * inset);
    const int w = std::min(room, ZoomScope::pxi(this, m_maxWidth));
    int h = m_card->hasHeightForWidth() ? m_card->heightForWidth(w) : m_card->sizeHint().height();
    h = std::clamp(h, 0, std::max(0, height() - 2 * inset));
    m_card->setGeometry(centredBox(w, h));
}

void ElegantDialogSurface::focusInEvent(QFocusEvent* event)
{
    // A click on the barrier or the card's empty space hands the focus back to the main action.
    BarrierSurface::focusInEvent(event);
    if (event->reason() == Qt::MouseFocusReason && m_focus) {
        m_focus->setFocus(Qt::OtherFocusReason);
    }
}

void ElegantDialogSurface::keyPressEvent(QKeyEvent* event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && m_mainAction &&
        event->modifiers() == Qt::NoModifier) {
        event->accept();
        // A copy: the action may end the route and delete this surface.
        const auto action = m_mainAction;
        action();
        return;
    }
    BarrierSurface::keyPressEvent(event);
}

StyledTextLabel* ElegantDialogSurface::makeTitle(const QString& text)
{
    auto* label = new StyledTextLabel(text, TextStyles::headlineSmall, LabelStyles::primary);
    label->setObjectName(QStringLiteral("dialogTitle"));
    return label;
}

StyledTextLabel* ElegantDialogSurface::makeBody(const QString& text)
{
    auto* label = new StyledTextLabel(text, TextStyles::bodyMedium, LabelStyles::muted);
    label->setObjectName(QStringLiteral("dialogBody"));
    return label;
}

StyledTextLabel* ElegantDialogSurface::makeMessage(const QString& text)
{
    auto* label = new StyledTextLabel(text, TextStyles::bodyMedium, LabelStyles::primary);
    label->setObjectName(QStringLiteral("dialogMessage"));
    return label;
}

QWidget* ElegantDialogSurface::makeSecondaryButton(const QString& label,
                                                   std::function<void()> onPressed)
{
    auto* button = new TextActionButton(label, TextStyles::labelStrong, &AppTheme::txtSecondary,
                                        std::move(onPressed));
    button->setRadius(CornerRadii::all(kSecondaryRadius));
    button->setText(label);
    button->setAccessibleName(label);
    return button;
}

PrimaryButton* ElegantDialogSurface::makePrimaryButton(const QString& label,
                                                       std::function<void()> onPressed)
{
    auto* button = new PrimaryButton(label, std::move(onPressed));
    button->setHeight(kPrimaryHeight);
    button->setRadius(CornerRadii::all(kPrimaryRadius));
    button->setAccessibleName(label);
    return button;
}

QWidget* ElegantDialogSurface::makeButtonRow(const QList<QWidget*>& buttons,
                                             const QList<double>& gaps)
{
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("dialogButtons"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addStretch(1);
    for (qsizetype i = 0; i < buttons.size(); ++i) {
        layout->addWidget(buttons.at(i), 0, Qt::AlignVCenter);
        if (i < gaps.size() && i + 1 < buttons.size()) {
            layout->addSpacing(qRound(gaps.at(i)));
        }
    }
    return row;
}

QCoro::Task<std::optional<QVariant>> ElegantDialogSurface::run(QWidget* context,
                                                               ElegantDialogSurface* surface,
                                                               ElegantRoute::Options options)
{
    ElegantRoute* route = ElegantRoute::open(context, surface, options);
    if (!route) {
        co_return std::nullopt;
    }
    // After the push: the host notes the focus to give back before moving it into the entry.
    if (surface->m_focus) {
        surface->m_focus->setFocus(Qt::TabFocusReason);
    }
    std::optional<QVariant> value = co_await route->result();
    co_return value;
}

void ElegantDialogSurface::popWith(QWidget* from, const QVariant& value)
{
    if (auto* route = ElegantRoute::of(from)) {
        route->pop(value);
    }
}

QWidget* ElegantDialogSurface::makeColumn(const QList<QWidget*>& children,
                                          const QList<double>& gaps)
{
    auto* column = new QWidget;
    column->setObjectName(QStringLiteral("dialogColumn"));
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (qsizetype i = 0; i < children.size(); ++i) {
        layout->addWidget(children.at(i));
        if (i < gaps.size() && i + 1 < children.size()) {
            layout->addSpacing(qRound(gaps.at(i)));
        }
    }
    return column;
}
