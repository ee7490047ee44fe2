#include "app/start_page.h"

#include "config/brand_config.h"
#include "services/app_version.h"

#include <QLabel>
#include <QVBoxLayout>

StartPage::StartPage(const QString& location, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("StartPage"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(48, 48, 48, 48);
    layout->setSpacing(8);
    layout->addStretch(1);

    auto* title = new QLabel(BrandConfig::appName(), this);
    QFont titleFont = title->font();
    titleFont.setPointSizeF(titleFont.pointSizeF() * 2.0);
    titleFont.setWeight(QFont::DemiBold);
    title->setFont(titleFont);
    title->setAlignment(Qt::AlignHCenter);
    title->setAccessibleName(title->text());

    const bool signIn = location == QLatin1String("/login");
    auto* subtitle = new QLabel(signIn ? tr("Sign in to continue.")
                                       : tr("Your workspace is getting ready."),
                                this);
    subtitle->setAlignment(Qt::AlignHCenter);
    subtitle->setForegroundRole(QPalette::PlaceholderText);

    auto* where = new QLabel(location, this);
    where->setObjectName(QStringLiteral("StartPageLocation"));
    where->setAlignment(Qt::AlignHCenter);
    where->setForegroundRole(QPalette::PlaceholderText);
    where->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* version = new QLabel(AppVersion::displayString(), this);
    version->setAlignment(Qt::AlignHCenter);
    version->setForegroundRole(QPalette::PlaceholderText);

    layout->addWidget(title);
    layout->addWidget(subtitle);
    layout->addSpacing(16);
    layout->addWidget(where);
    layout->addStretch(1);
    layout->addWidget(version);
}
