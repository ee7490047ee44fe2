#include "widgets/dashboard/scope_switcher_chip.h"

#include "theme/ui/accessible_role.h"

#include "state/scope_context_view_model.h"
#include "state/scope_menu_rules.h"
#include "theme/app_icons.h"
#include "theme/ui/elegant/surfaces/elegant_tone_chip.h"
#include "theme/ui/line_icon_view.h"
#include "utils/console.h"
#include "utils/log_categories.h"
#include "widgets/home_v2/tile_parts.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include <stdexcept>

namespace {
namespace ScopeChipLocal {
QCoro::Task<void> setScope(QPointer<ScopeContextViewModel> scope, std::optional<QString> id)
{
    if (!scope) {
        co_return;
    }
    try {
        co_await scope->setCurrent(std::move(id));
    } catch (const std::exception& error) {
        consolePrint(lcDash(), QStringLiteral("[V2Dashboard] Scope change failed: ") +
                                   QString::fromUtf8(error.what()));
    }
}
} // namespace ScopeChipLocal
} // namespace

ScopeSwitcherChip::ScopeSwitcherChip(QPointer<ScopeContextViewModel> scope,
                                     std::function<void()> onAddAnother, QWidget* parent)
    : QWidget(parent)
    , m_scope(std::move(scope))
    , m_onAddAnother(std::move(onAddAnother))
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    AccessibleRole::set(this, QAccessible::ComboBox);
    auto* row = TileParts::row(this, 0, 0, 0, 0, 4);
    m_chip = new ElegantToneChip(QString(), ElegantTone::neutral, true);
    m_chip->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(m_chip);
    auto* chevron = new LineIconView(AppIcons::chevronDown, 14, TileParts::kSecondary);
    chevron->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(chevron);
    row->addStretch(1);
    if (m_scope) {
        connect(m_scope, &ScopeContextViewModel::changed, this, [this] { refresh(); });
    }
    refresh();
}

QString ScopeSwitcherChip::label() const
{
    const std::optional<Subject> current = m_scope ? m_scope->currentSubject() : std::nullopt;
    return current ? QStringLiteral("Focused on ") + current->name()
                   : QStringLiteral("Everything you run");
}

void ScopeSwitcherChip::refresh()
{
    const bool shown = m_scope && !m_scope->availableSubjects().isEmpty();
    setVisible(shown);
    m_chip->setLabel(label());
    setAccessibleName(label());
}

QList<ElegantPopupItem> ScopeSwitcherChip::menuItems() const
{
    QList<ElegantPopupItem> items;
    if (!m_scope) {
        return items;
    }
    const std::optional<QString> current = m_scope->currentSubjectId();
    ElegantPopupItem everything;
    everything.value = kEverything;
    everything.label = QStringLiteral("Everything you run");
    everything.iconAsset = QStringLiteral("assets/icons/target.svg");
    everything.selected = !current;
    items.append(everything);
    const QList<Subject> subjects = ScopeMenuRules::alphabetical(m_scope->availableSubjects());
    for (const Subject& subject : subjects) {
        ElegantPopupItem item;
        item.value = subject.id();
        item.label = subject.name();
        item.selected = current == subject.id();
        items.append(item);
    }
    ElegantPopupItem add;
    add.value = kAddAnother;
    add.label = ScopeMenuRules::addAnotherLabel(m_scope->availableSubjects());
    add.icon = AppIcons::plus;
    add.dividerBefore = true;
    items.append(add);
    return items;
}

void ScopeSwitcherChip::openSwitcher()
{
    ElegantPopupOptions options;
    options.menuWidth = 280;
    (void)showElegantPopup(
        this, menuItems(), this, [this](const QVariant& value) { choose(value); }, options);
}

void ScopeSwitcherChip::choose(const QVariant& value)
{
    const QString id = value.toString();
    if (id == kAddAnother) {
        if (m_onAddAnother) {
            m_onAddAnother();
        }
        return;
    }
    ScopeChipLocal::setScope(m_scope,
                             id == kEverything ? std::nullopt : std::optional<QString>(id));
}

void ScopeSwitcherChip::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        event->accept();
        openSwitcher();
        return;
    }
    QWidget::mousePressEvent(event);
}

void ScopeSwitcherChip::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
        event->key() == Qt::Key_Space) {
        openSwitcher();
        return;
    }
    QWidget::keyPressEvent(event);
}
