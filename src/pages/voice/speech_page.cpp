#include "pages/voice/speech_page.h"

#include "theme/app_theme.h"
#include "theme/ui/elegant/elegant_modal_sheet.h"
#include "theme/ui/styled_text_label.h"
#include "utils/async_errors.h"

#include <QBoxLayout>

namespace {

QCoro::Task<void> pushSpeechPage(QWidget* context)
{
    co_await showElegantFullSheetValue(context, new SpeechPage);
}

} // namespace

SpeechPage::SpeechPage(QWidget* parent)
    : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->addStretch(1);
    m_status =
        new StyledTextLabel(QStringLiteral("Unable to start voice service"), AppTheme::bodyMedium,
                            [](const QWidget* w) { return AppTheme::txtSecondary(w); });
    m_status->setAlignment(Qt::AlignHCenter);
    column->addWidget(m_status);
    column->addStretch(1);
    setAccessibleName(QStringLiteral("Voice conversation"));
}

QString SpeechPage::statusText() const
{
    return m_status->text();
}

void SpeechPage::open(QWidget* context)
{
    AsyncErrors::detach(pushSpeechPage(context));
}
