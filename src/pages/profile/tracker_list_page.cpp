#include "pages/profile/tracker_list_page.h"

#include "theme/app_theme.h"
#include "theme/ui/shell/app_scaffold.h"
#include "theme/ui/shell/router_navigator.h"
#include "theme/ui/shell/shell_navigator.h"
#include "theme/ui/styled_text_label.h"

#include <QVBoxLayout>

TrackerListPage::TrackerListPage(QString type, QWidget* parent)
    : QWidget(parent)
    , m_type(std::move(type))
{
    setObjectName(QStringLiteral("TrackerListPage"));
    auto* body = new QWidget;
    auto* bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(16, 24, 16, 16);
    auto* empty = new StyledTextLabel(tr("Nothing tracked here yet."), AppTheme::bodySmall,
                                      [](const QWidget* w) { return AppTheme::txtSecondary(w); });
    empty->setAlignment(Qt::AlignHCenter);
    bodyLayout->addWidget(empty);
    bodyLayout->addStretch(1);

    AppScaffold::Params params;
    params.title = titleFor(m_type);
    params.body = body;
    params.showBack = true;
    params.onBack = [this] {
        if (RouterNavigator* navigator = RouterNavigator::nearestOf(this)) {
            navigator->pop();
        }
    };
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new AppScaffold(std::move(params)));
}

void TrackerListPage::open(QWidget* context, const QString& type)
{
    if (RouterNavigator* navigator = shellNavigatorOf(context)) {
        navigator->push({new TrackerListPage(type)});
    }
}

QString TrackerListPage::titleFor(const QString& type)
{
    static const QHash<QString, QString> kTitles{
        {QStringLiteral("news"), QStringLiteral("News")},
        {QStringLiteral("twitter"), QStringLiteral("Twitter")},
        {QStringLiteral("youtube"), QStringLiteral("YouTube")},
        {QStringLiteral("facebook"), QStringLiteral("Facebook")},
        {QStringLiteral("instagram"), QStringLiteral("Instagram")},
        {QStringLiteral("reddit"), QStringLiteral("Reddit")}};
    return kTitles.value(type, type);
}
