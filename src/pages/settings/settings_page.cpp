#include "pages/settings/settings_page.h"

#include "pages/settings/settings_action_row.h"
#include "pages/settings/settings_column.h"
#include "theme/app_icons.h"

using namespace Qt::Literals::StringLiterals;

SettingsPage::SettingsPage(Environment environment, QWidget* parent)
    : QWidget(parent)
    , m_env(std::move(environment))
{
    auto* column = new SettingsColumn(QMarginsF(16, 20, 16, 32), 12);
    struct Card {
        AppIcon icon;
        QString title;
        QString subtitle;
        QString destination;
    };
    const Card cards[] = {
        {AppIcons::lock, u"Privacy & Settings"_s, u"Theme, notifications, and support"_s,
         u"/settings/privacy"_s},
        {AppIcons::fileText, u"Diagnostics"_s, u"Upload logs, copy IDs, help"_s,
         u"/settings/diagnostics"_s},
    };
    for (const Card& card : cards) {
        auto* row = new SettingsActionRow(card.icon, card.title, card.subtitle);
        row->setTrailing(SettingsActionRow::Trailing::chevron);
        row->setOnTap([this, destination = card.destination] {
            if (m_env.push) {
                m_env.push(destination);
            }
        });
        column->addRow(row);
        m_cards.append(row);
    }
    column->rows()->addStretch(1);
    m_scaffold = SettingsColumn::frame(this, u"Settings"_s, column);
}
