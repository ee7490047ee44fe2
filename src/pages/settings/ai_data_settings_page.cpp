#include "pages/settings/ai_data_settings_page.h"

#include "pages/onboarding/ai_consent_page.h"
#include "pages/settings/settings_column.h"
#include "theme/ui/shell/app_scaffold.h"

#include <QVBoxLayout>

AiDataSettingsPage::AiDataSettingsPage(QWidget* parent)
    : QWidget(parent)
{
    m_disclosure = new AiConsentPage(AiConsentPage::Params{});
    m_scaffold =
        SettingsColumn::frame(this, QStringLiteral("AI and your data"), m_disclosure, false);
}
