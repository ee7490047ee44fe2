#include "pages/settings/settings_contact_page.h"

#include "pages/contact/contact_form_content.h"
#include "pages/settings/settings_column.h"
#include "theme/ui/shell/app_scaffold.h"

#include <QBoxLayout>
#include <QVBoxLayout>

SettingsContactPage::SettingsContactPage(ContactFormContent::Environment environment,
                                         std::function<void()> onClose, QWidget* parent)
    : QWidget(parent)
{
    auto* column = new SettingsColumn(QMarginsF(16, 20, 16, 32), 0);
    m_form = new ContactFormContent(std::move(environment), std::move(onClose));
    column->addRow(m_form);
    column->rows()->addStretch(1);
    m_scaffold = SettingsColumn::frame(this, QStringLiteral("Contact us"), column);
}
