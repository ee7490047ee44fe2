#include "pages/studio/studio_workspace_page.h"

#include "pages/placeholder/placeholder_page.h"

#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

StudioWorkspacePage::StudioWorkspacePage(QString fileId, ManuscriptOpenPayload payload,
                                         QWidget* parent)
    : QWidget(parent)
    , m_fileId(std::move(fileId))
    , m_payload(std::move(payload))
{
    setObjectName(u"StudioWorkspacePage"_s);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* placeholder = new PlaceholderPage(
        u"StudioWorkspacePage"_s, u"/documents/manuscript/:fileId/editor"_s,
        {{u"fileId"_s, m_fileId}, {u"projectId"_s, m_payload.projectId}}, this);
    placeholder->setIcon(AppIcons::fileText);
    layout->addWidget(placeholder);
}
