#include "app/router/not_found_page.h"

#include "theme/app_icons.h"
#include "theme/ui/line_icon_view.h"
#include "theme/app_theme.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/shell/page_top_bar.h"
#include "theme/ui/styled_text_label.h"
#include "theme/zoom_scope.h"

#include <QFontDatabase>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {
constexpr double kIconSize = 64;

} // namespace

NotFoundPage::NotFoundPage(const QString& location, std::function<void()> goHome, QWidget* parent)
    : QWidget(parent)
    , m_location(location)
    , m_goHome(std::move(goHome))
{
    setObjectName(QStringLiteral("NotFoundPage"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    PageTopBar::Params barParams;
    barParams.title = tr("Page not found");
    barParams.showBack = true;
    barParams.onBack = [this] {
        if (m_goHome) {
            m_goHome();
        }
    };
    barParams.fallbackRoute = QStringLiteral("/dashboard");
    barParams.leadingWidth = 0;
    auto* bar = new PageTopBar(std::move(barParams), this);
    bar->setObjectName(QStringLiteral("NotFoundTopBar"));
    layout->addWidget(bar);

    auto* body = new QWidget(this);
    auto* column = new QVBoxLayout(body);
    column->setAlignment(Qt::AlignCenter);
    column->setSpacing(16);
    column->addStretch(1);
    column->addWidget(
        new LineIconView(AppIcons::circleExclamationPoint, kIconSize, &AppTheme::txtTertiary, body),
        0, Qt::AlignHCenter);
    auto* title = new StyledTextLabel(tr("We couldn't find that page"), AppTheme::headlineMedium,
                                      StyledTextLabel::ColorSource(), body);
    title->setObjectName(QStringLiteral("NotFoundTitle"));
    title->setAlignment(Qt::AlignHCenter);
    column->addWidget(title, 0, Qt::AlignHCenter);
    auto* where = new QLabel(location, body);
    where->setObjectName(QStringLiteral("NotFoundLocation"));
    where->setTextFormat(Qt::PlainText);
    where->setTextInteractionFlags(Qt::TextSelectableByMouse);
    where->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    where->setAlignment(Qt::AlignHCenter);
    column->addWidget(where, 0, Qt::AlignHCenter);
    auto* home = new PrimaryButton(
        tr("Go home"),
        [this] {
            if (m_goHome) {
                m_goHome();
            }
        },
        body);
    home->setObjectName(QStringLiteral("NotFoundGoHome"));
    column->addWidget(home, 0, Qt::AlignHCenter);
    column->addStretch(1);
    layout->addWidget(body, 1);
}

void NotFoundPage::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), AppTheme::bg(this));
}
