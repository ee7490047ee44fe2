#include "theme/ui/page_states.h"

#include "theme/control_styles.h"
#include "theme/text_styles.h"
#include "theme/ui/circular_loader.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/rebuilt_part.h"
#include "theme/ui/scaled_gap.h"
#include "theme/ui/styled_text_label.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace {

// A column centred in the body, with 24 of room on every side.
QWidget* centredColumn(QVBoxLayout*& column)
{
    auto* host = new QWidget;
    auto* outer = new QVBoxLayout(host);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(new ScaledGap(24));
    outer->addStretch(1);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(new ScaledGap(0, 24));
    column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    row->addLayout(column, 1);
    row->addWidget(new ScaledGap(0, 24));
    outer->addLayout(row);
    outer->addStretch(1);
    outer->addWidget(new ScaledGap(24));
    return host;
}

// The first control inside `part` that Tab reaches, on along the window's whole focus chain from
// `from`: the rows a list builds after it join the chain at its end, not after the list, so the
// chain within `part` does not hold them.
QWidget* firstTabStopAfter(QWidget* from, QWidget* part)
{
    for (QWidget* w = from->nextInFocusChain(); w && w != from; w = w->nextInFocusChain()) {
        if ((w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && !w->focusProxy() &&
            w->isEnabled() && w->isVisibleTo(part) && part->isAncestorOf(w)) {
            return w;
        }
    }
    return nullptr;
}

StyledTextLabel* centredText(const QString& text)
{
    auto* label = new StyledTextLabel(text, TextStyles::bodyMedium, LabelStyles::muted);
    label->setAlignment(Qt::AlignHCenter);
    label->setAccessibleName(text);
    return label;
}

} // namespace

PageStates::PageStates(Builders builders, QWidget* parent)
    : QWidget(parent)
    , m_builders(std::move(builders))
{
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
}

void PageStates::showLoading()
{
    if (m_phase == Phase::loading) {
        return;
    }
    enter(Phase::loading, keptOrBuilt(Phase::loading, m_builders.keepLoading, false,
                                      m_builders.loading ? m_builders.loading
                                                         : Build(&PageStates::defaultLoading)));
}

void PageStates::showEmpty(bool rebuild)
{
    if (m_phase == Phase::empty && !rebuild) {
        return;
    }
    const Build build =
        m_builders.empty ? m_builders.empty
                         : Build([] { return defaultEmpty(QStringLiteral("Nothing here yet.")); });
    enter(Phase::empty, keptOrBuilt(Phase::empty, m_builders.keepEmpty, rebuild, build));
}

void PageStates::showError(const QString& message, std::function<void()> retry)
{
    if (m_phase == Phase::error && m_errorMessage == message) {
        return;
    }
    m_errorMessage = message;
    enter(Phase::error, m_builders.error ? m_builders.error(message, std::move(retry))
                                         : defaultError(message, std::move(retry)));
}

void PageStates::showContent(bool rebuild)
{
    if (m_builders.contentView) {
        QWidget* view = m_builders.contentView();
        if (m_phase == Phase::content && m_current == view) {
            return;
        }
        if (!m_views.contains(view)) {
            m_views.append(view);
        }
        enter(Phase::content, view);
        return;
    }
    if (m_phase == Phase::content && !rebuild) {
        return;
    }
    Q_ASSERT(m_builders.content);
    const Build build = m_builders.content ? m_builders.content : Build([] { return new QWidget; });
    enter(Phase::content, keptOrBuilt(Phase::content, m_builders.keepContent, rebuild, build));
}

QWidget* PageStates::keptOrBuilt(Phase phase, bool keep, bool rebuild, const Build& build)
{
    QPointer<QWidget>& slot = m_kept.at(std::size_t(phase));
    if (keep && slot && !rebuild) {
        return slot;
    }
    // A widget built anew replaces the kept one: gone now unless it is shown (then entering the
    // new one removes it).
    const QPointer<QWidget> stale = slot;
    slot = nullptr;
    if (stale && stale != m_current) {
        stale->deleteLater();
    }
    QWidget* widget = build();
    if (keep) {
        slot = widget;
    }
    return widget;
}

bool PageStates::isKept(const QWidget* widget) const
{
    const auto same = [widget](const QPointer<QWidget>& kept) { return kept == widget; };
    return std::any_of(m_kept.begin(), m_kept.end(), same) ||
           std::any_of(m_views.begin(), m_views.end(), same);
}

void PageStates::enter(Phase phase, QWidget* widget)
{
    if (phase != Phase::error) {
        m_errorMessage.clear();
    }
    // The focus is noted before the old phase goes (hiding it would send the focus on along the
    // window's focus chain, as far as the window's caption buttons) and given back to the new one.
    const PartFocus focus(m_current, this, PartFocus::Name::ownOrContainer);
    const bool firstShown =
        (phase == Phase::content || phase == Phase::empty) && !m_shown.at(std::size_t(phase));
    // A shown page whose window has no focus yet (the first focus went nowhere).
    const bool focusUnplaced = isVisible() && !window()->focusWidget();
    if (m_current && m_current != widget) {
        // The old phase may hold the control whose press got here.
        m_current->hide();
        m_layout->removeWidget(m_current);
        if (!isKept(m_current)) {
            m_current->deleteLater();
        }
    }
    m_phase = phase;
    m_current = widget;
    m_layout->addWidget(widget);
    widget->show();
    QWidget* placed = QApplication::focusWidget();
    if (placed && widget->isAncestorOf(placed) && placed->hasFocus()) {
        // A control of the new phase took the focus as it was shown (an editor opened there
        // that asks for it): it keeps it.
    } else if (firstShown && m_builders.focusFirstShown && (focus.held() || focusUnplaced)) {
        QWidget* first = widget->focusWidget();
        if (!first || !first->isVisibleTo(widget)) {
            QWidget* from = focus.widget() ? focus.widget() : focus.held() ? this : window();
            first = firstTabStopAfter(from, widget);
        }
        (first ? first : widget)->setFocus(Qt::OtherFocusReason);
    } else if (focus.byKeyboard()) {
        returnFocus(focus, widget, this);
    } else if (focus.held()) {
        // Not moved by the keyboard (a press, the window's first focus): the same control when
        // the new phase has it, else the host, so that no control shows a ring it was not given.
        QWidget* again = focus.counterpart(widget);
        (again ? again : static_cast<QWidget*>(this))->setFocus(Qt::OtherFocusReason);
    }
    m_shown.at(std::size_t(phase)) = true;
    Q_EMIT phaseChanged(phase);
}

QWidget* PageStates::defaultLoading()
{
    QVBoxLayout* column = nullptr;
    QWidget* host = centredColumn(column);
    auto* loader = new CircularLoader;
    loader->setAccessibleName(QStringLiteral("Loading"));
    column->addWidget(loader, 0, Qt::AlignHCenter);
    return host;
}

QWidget* PageStates::defaultEmpty(const QString& text)
{
    QVBoxLayout* column = nullptr;
    QWidget* host = centredColumn(column);
    column->addWidget(centredText(text));
    return host;
}

QWidget* PageStates::defaultError(const QString& message, std::function<void()> retry)
{
    QVBoxLayout* column = nullptr;
    QWidget* host = centredColumn(column);
    column->addWidget(centredText(message));
    if (retry) {
        column->addWidget(new ScaledGap(16));
        auto* button =
            new PrimaryButton(ButtonStyles::quiet, QStringLiteral("Retry"), std::move(retry));
        button->setAccessibleName(QStringLiteral("Retry"));
        column->addWidget(button, 0, Qt::AlignHCenter);
    }
    return host;
}
