#include "widgets/chat/studio_open_link.h"

#include "theme/app_theme.h"
#include "theme/ui/indeterminate_spinner.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/text_action_button.h"
#include "utils/async_errors.h"
#include "utils/uri_components.h"
#include "widgets/chat/resolved_entity_row.h"
#include "widgets/chat/resolved_interrupt_navigation.h"

#include <QHBoxLayout>
#include <QPointer>

namespace {
const QString kProjectsPath = QStringLiteral("/projects");

void goToProjects()
{
    ResolvedInterruptNavigation::current().go(kProjectsPath);
}
} // namespace

StudioOpenLink::StudioOpenLink(QString name, std::optional<QString> projectId, QWidget* parent)
    : QWidget(parent)
    , m_name(std::move(name))
    , m_projectId(std::move(projectId))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 2, 0, 2);
    layout->setSpacing(8);
    auto* nameLabel =
        new StyledTextLabel(m_name, AppTheme::caption.withWeight(500), AppTheme::txtPrimary, this);
    nameLabel->setWordWrap(false);
    nameLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    layout->addWidget(nameLabel, 1);
    m_link = new TextActionButton(
        ResolvedEntityRow::buildLinkFace(QStringLiteral("Open studio")),
        [this] { AsyncErrors::detach(open()); }, this);
    m_link->setObjectName(QStringLiteral("studio-link"));
    m_link->setPadding({4, 2, 4, 2});
    m_link->setAccessibleName(QStringLiteral("Open studio: ") + m_name);
    layout->addWidget(m_link);
    m_spinner = new IndeterminateSpinner(11, 1.5, this);
    m_spinner->setColorSource([](const QWidget* context) {
        return AppTheme::accentAdapted(context, AppTheme::tokens(context).brandSecondary);
    });
    m_spinner->setAccessibleName(QStringLiteral("Opening studio"));
    m_spinner->hide();
    layout->addWidget(m_spinner, 0, Qt::AlignVCenter);
    setAccessibleName(m_name);
}

void StudioOpenLink::setOpening(bool opening)
{
    m_opening = opening;
    m_link->setVisible(!opening);
    m_spinner->setVisible(opening);
}

QCoro::Task<void> StudioOpenLink::open()
{
    if (m_opening) {
        co_return;
    }
    if (!m_projectId || m_projectId->isEmpty()) {
        goToProjects();
        co_return;
    }
    setOpening(true);
    QPointer<StudioOpenLink> self(this);
    const QString projectId = *m_projectId;
    // A copy: the navigation may be replaced while the project is read.
    const auto read = ResolvedInterruptNavigation::current().project;
    std::optional<Project> project;
    bool failed = !read;
    if (read) {
        try {
            project = co_await read(projectId);
        } catch (...) {
            failed = true;
        }
    }
    if (!self) {
        co_return;
    }
    if (!isVisible()) {
        setOpening(false);
        co_return;
    }
    try {
        if (failed || !project || !project->hasManuscript() || !project->manuscriptFileUploadId()) {
            goToProjects();
        } else {
            ResolvedInterruptNavigation::current().pushStudio(
                QStringLiteral("/documents/manuscript/") +
                    UriComponents::encodePathComponent(*project->manuscriptFileUploadId()) +
                    QStringLiteral("/editor"),
                projectId);
        }
    } catch (...) {
        // The navigation's own failure reaches the caller.
        if (self) {
            self->setOpening(false);
        }
        throw;
    }
    if (self) {
        self->setOpening(false);
    }
}
