#include "pages/settings/ai_data_settings_page.h"

#include "pages/onboarding/ai_consent_page.h"
#include "theme/ui/app_scaffold.h"

#include <QVBoxLayout>

AiDataSettingsPage::AiDataSettingsPage(QWidget* parent)
    : QWidget(parent)
{
    m_disclosure = new AiConsentPage(AiConsentPage::Params{});
    AppScaffold::Params params;
    params.title = QStringLiteral("AI and your data");
    params.body = m_disclosure;
    params.showBack = true;
    m_scaffold = new AppScaffold(std::move(params));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_scaffold);
}
