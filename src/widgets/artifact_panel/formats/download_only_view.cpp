#include "widgets/artifact_panel/formats/download_only_view.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/ui/artifact_panel/panel_chrome.h"
#include "widgets/chat/link_cards/link_card_actions.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

DownloadOnlyView::DownloadOnlyView(ArtifactPanelController* controller, QString title,
                                   QString kindLabel, QString url, QWidget* parent)
    : QWidget(parent)
{
    Q_UNUSED(controller);
    setObjectName(QStringLiteral("DownloadOnlyView"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(32, 32, 32, 32);
    column->setSpacing(8);
    column->addStretch(1);
    auto* icon = new QLabel(this);
    icon->setPixmap(
        AppIcons::pixmap(AppIcons::file, 40, AppTheme::txtTertiary(this), devicePixelRatioF()));
    icon->setAlignment(Qt::AlignCenter);
    column->addWidget(icon);
    auto* name = new QLabel(title, this);
    name->setObjectName(QStringLiteral("DownloadOnlyTitle"));
    TextStyle strong = TextStyles::labelMedium;
    strong.weight = 600;
    name->setFont(strong.font());
    name->setAlignment(Qt::AlignCenter);
    name->setWordWrap(true);
    column->addWidget(name);
    auto* note =
        new QLabel(kindLabel + QStringLiteral(" files open outside the panel for now."), this);
    note->setObjectName(QStringLiteral("DownloadOnlyNote"));
    note->setFont(TextStyles::labelSmall.font());
    note->setAlignment(Qt::AlignCenter);
    note->setWordWrap(true);
    QPalette palette = note->palette();
    palette.setColor(QPalette::WindowText, AppTheme::txtSecondary(this));
    note->setPalette(palette);
    column->addWidget(note);
    std::function<void()> action;
    if (!url.isEmpty()) {
        action = [url] { LinkCardActions::launch(url, QStringLiteral("[ArtifactPanel]")); };
    }
    auto* open = new PanelTextActionButton(AppIcons::externalLink,
                                           QStringLiteral("Open externally or download"),
                                           std::move(action), this);
    open->setObjectName(QStringLiteral("DownloadOnlyOpen"));
    column->addWidget(open, 0, Qt::AlignHCenter);
    column->addStretch(2);
}

void DownloadOnlyView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), AppTheme::documentCanvas(this));
}
