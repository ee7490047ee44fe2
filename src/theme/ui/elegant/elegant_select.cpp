#include "theme/ui/elegant/elegant_select.h"

#include "theme/app_theme.h"
#include "theme/ui/elegant/elegant_dropdown_button.h"
#include "theme/ui/elegant_popup_menu.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QPointer>

ElegantSelect::ElegantSelect(QList<ElegantSelectOption> options, QVariant value, QWidget* parent)
    : QWidget(parent)
    , m_options(std::move(options))
    , m_value(std::move(value))
    , m_placeholder(tr("Select"))
    , m_pill(new ElegantDropdownButton)
{
    setObjectName(QStringLiteral("ElegantSelect"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pill);
    m_pill->setPillHeight(kPillHeight);
    m_pill->setFillRole(&AppTheme::bgSecondary);
    connect(m_pill, &ElegantDropdownButton::tapped, this, [this] { openMenu(); });
    setFocusProxy(m_pill);
    refresh();
}

void ElegantSelect::setOptions(QList<ElegantSelectOption> options)
{
    m_options = std::move(options);
    refresh();
}

void ElegantSelect::setValue(const QVariant& value)
{
    m_value = value;
    refresh();
}

void ElegantSelect::setPlaceholder(const QString& placeholder)
{
    m_placeholder = placeholder;
    refresh();
}

QString ElegantSelect::shownText() const
{
    for (const ElegantSelectOption& option : m_options) {
        if (option.value == m_value) {
            return option.label;
        }
    }
    return m_placeholder;
}

void ElegantSelect::refresh()
{
    m_pill->setLabel(shownText());
}

ElegantPopupHandle ElegantSelect::openMenu()
{
    if (!isEnabled()) {
        return {};
    }
    QList<ElegantPopupItem> items;
    items.reserve(m_options.size());
    for (const ElegantSelectOption& option : std::as_const(m_options)) {
        ElegantPopupItem item;
        item.value = option.value;
        item.label = option.label;
        item.selected = option.value == m_value;
        items.append(item);
    }
    const QPointer<ElegantSelect> self(this);
    ElegantPopupOptions options;
    options.menuWidth = m_menuWidth;
    return showElegantPopup(
        m_pill, std::move(items),
        [self](const QVariant& value) {
            if (self) {
                Q_EMIT self->changed(value);
            }
        },
        options);
}

void ElegantSelect::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::EnabledChange) {
        if (isEnabled()) {
            m_pill->setGraphicsEffect(nullptr);
        } else {
            auto* dim = new QGraphicsOpacityEffect(m_pill);
            dim->setOpacity(0.5);
            m_pill->setGraphicsEffect(dim);
        }
    }
}
