#include "pages/settings/settings_contact_page.h"

#include "pages/contact/contact_form_content.h"
#include "pages/settings/settings_column.h"
#include "theme/ui/app_scaffold.h"

#include <QBoxLayout>
#include <QVBoxLayout>

SettingsContactPage::SettingsContactPage(std::function<void()> onClose, QWidget* parent)
    : QWidget(parent)
{
    auto* column = new SettingsColumn(QMarginsF(16, 20, 16, 32), 0);
    m_form = new ContactFormContent(std::move(onClose));
    column->addRow(m_form);
    column->rows()->addStretch(1);
    AppScaffold::Params params;
    params.title = QStringLiteral("Contact us");
    params.body = column;
    params.showBack = true;
    params.scrollable = true;
    m_scaffold = new AppScaffold(std::move(params));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_scaffold);
}
