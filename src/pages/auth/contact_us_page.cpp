#include "pages/auth/contact_us_page.h"

#include "theme/ui/shell/page_back_button.h"
#include "theme/ui/shell/page_top_bar.h"
#include "widgets/auth_layout.h"

#include <QVBoxLayout>

ContactUsPage::ContactUsPage(ContactFormContent::Environment environment, ThemeProvider* theme,
                             QWidget* parent)
    : QWidget(parent)
{
    // Sent: leave as the back control does (pop when a page lies below, else the fallback).
    m_form = new ContactFormContent(std::move(environment), [this] {
        if (PageBackButton* back = m_frame ? m_frame->topBar()->backButton() : nullptr) {
            back->goBack();
        }
    });
    AuthLayout::Params params;
    params.title = QStringLiteral("Get in touch");
    params.subtitle = QStringLiteral(
        "Drop your email and we'll reach out shortly. Add a line about what's on your mind if "
        "you'd like the first reply to actually be useful.");
    params.child = m_form;
    params.showBack = true;
    params.theme = theme;
    m_frame = new AuthLayout(std::move(params));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_frame);
}
