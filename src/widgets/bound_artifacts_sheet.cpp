#include "widgets/bound_artifacts_sheet.h"

#include "models/bound_artifact.h"
#include "state/artifact_panel/artifact_panel_controller.h"
#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/ui/decorated_tap_surface.h"
#include "theme/ui/elegant/elegant_dialog_surface.h"
#include "theme/ui/elegant/elegant_route.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/picker_divider.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/text_action_button.h"
#include "theme/ui/themed_scroll_bar.h"
#include "theme/ui/top_bar_icon_button.h"
#include "utils/async_errors.h"
#include "widgets/artifact_detach_button.h"
#include "widgets/artifact_kind_chip.h"
#include "widgets/bound_artifact_actions.h"

#include <QBoxLayout>
#include <QScrollArea>

namespace {

QCoro::Task<void> runDialog(QWidget* context, ElegantDialogSurface* surface)
{
    const ElegantRoute::Options options;
    co_await ElegantDialogSurface::run(context, surface, options);
}

QWidget* makeRow(ArtifactPanelController* panel, const QString& conversationId,
                 const BoundArtifact& artifact)
{
    auto* row = new DecoratedTapSurface(Qt::Horizontal, QMarginsF(10, 8, 6, 8), [](const QWidget*) {
        BoxDecoration d;
        d.radius = CornerRadii::all(8);
        return d;
    });
    row->setObjectName(QStringLiteral("BoundArtifactSheetRow"));
    row->setRadius(CornerRadii::all(8));
    row->setHoverFadeMs(BoundArtifactActions::kHoverFadeMs);
    row->setAccessibleName(artifact.fileName());
    QPointer<ArtifactPanelController> guard(panel);
    // The sheet closes first; the opening then goes on without the row.
    const auto openDocument = [row, guard, conversationId, artifact] {
        const QPointer<ArtifactPanelController> panel = guard;
        const QString conversation = conversationId;
        const BoundArtifact document = artifact;
        ElegantDialogSurface::popWith(row);
        BoundArtifactActions::open(nullptr, panel, conversation, document);
    };
    row->setOnTap(openDocument);
    QBoxLayout* box = row->box();
    box->setSpacing(10);
    box->addWidget(new LineIconView(ArtifactKindChip::documentIconForKind(artifact.kind()), 18,
                                    [](const QWidget* w) { return AppTheme::tokens(w).accent; }),
                   0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* name = new StyledTextLabel(artifact.fileName(), AppTheme::compactTitle,
                                     [](const QWidget* c) { return AppTheme::txtPrimary(c); });
    name->setWordWrap(false);
    texts->addWidget(name);
    const QString role = wireText(artifact.role()).toLower();
    auto* meta =
        new StyledTextLabel(artifact.kind() + QStringLiteral(" · ") + role, AppTheme::caption,
                            [](const QWidget* c) { return AppTheme::txtTertiary(c); });
    meta->setObjectName(QStringLiteral("BoundArtifactSheetRowMeta"));
    meta->setWordWrap(false);
    texts->addWidget(meta);
    box->addLayout(texts, 1);
    auto* open = new TextActionButton(
        QObject::tr("Open"), TextStyles::smallAction,
        [](const QWidget* w) { return AppTheme::tokens(w).accent; }, openDocument);
    open->setObjectName(QStringLiteral("BoundArtifactSheetOpen"));
    open->setAccessibleName(QObject::tr("Open %1").arg(artifact.fileName()));
    box->addWidget(open, 0, Qt::AlignVCenter);
    const QString id = artifact.artifactId();
    box->addWidget(new ArtifactDetachButton([guard, conversationId, id] {
                       BoundArtifactActions::detach(guard, conversationId, id);
                   }),
                   0, Qt::AlignVCenter);
    return row;
}

} // namespace

BoundArtifactsSheet::BoundArtifactsSheet(ArtifactPanelController* panel, QString conversationId,
                                         QWidget* parent)
    : QWidget(parent)
    , m_panel(panel)
    , m_conversationId(std::move(conversationId))
{
    setObjectName(QStringLiteral("BoundArtifactsSheet"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* header = new QHBoxLayout;
    header->addWidget(new StyledTextLabel(tr("Documents in this conversation"),
                                          AppTheme::headlineSmall,
                                          [](const QWidget* c) { return AppTheme::txtPrimary(c); }),
                      1, Qt::AlignVCenter);
    auto* close = new TopBarIconButton(AppIcons::close, tr("Close"), this, [this] {
        Q_EMIT closeRequested();
        ElegantDialogSurface::popWith(this);
    });
    close->setObjectName(QStringLiteral("BoundArtifactsSheetClose"));
    header->addWidget(close, 0, Qt::AlignVCenter);
    column->addLayout(header);
    column->addSpacing(4);
    m_count = new StyledTextLabel(QString(), AppTheme::labelMedium,
                                  [](const QWidget* c) { return AppTheme::txtSecondary(c); });
    m_count->setObjectName(QStringLiteral("BoundArtifactsSheetCount"));
    column->addWidget(m_count);
    column->addSpacing(12);
    m_body = new QVBoxLayout;
    m_body->setContentsMargins(0, 0, 0, 0);
    column->addLayout(m_body, 1);
    if (m_panel) {
        connect(m_panel, &ArtifactPanelController::changed, this, [this] {
            // After the current event: a row's own tap may have caused the change.
            QMetaObject::invokeMethod(
                this, [this] { rebuild(); }, Qt::QueuedConnection);
        });
    }
    rebuild();
}

void BoundArtifactsSheet::rebuild()
{
    const QList<BoundArtifact> bound =
        m_panel ? m_panel->boundFor(m_conversationId) : QList<BoundArtifact>{};
    QStringList ids;
    for (const BoundArtifact& artifact : bound) {
        ids.append(artifact.artifactId());
    }
    // The panel notifies for loads too; the rows (and their hover) stay while the list does.
    if (m_list && ids == m_shownIds) {
        return;
    }
    m_shownIds = ids;
    m_countText = countTextFor(int(bound.size()));
    m_count->setText(m_countText);
    m_rows.clear();
    if (m_list) {
        m_list->hide();
        m_list->deleteLater();
        m_list = nullptr;
    }
    if (bound.isEmpty()) {
        auto* empty =
            new StyledTextLabel(tr("No documents bound yet."), AppTheme::labelMedium,
                                [](const QWidget* c) { return AppTheme::txtTertiary(c); });
        empty->setObjectName(QStringLiteral("BoundArtifactsSheetEmpty"));
        empty->setAlignment(Qt::AlignHCenter);
        empty->setContentsMargins(0, 0, 0, 12);
        m_list = empty;
        m_body->addWidget(empty);
        updateGeometry();
        return;
    }
    auto* list = new QWidget;
    auto* rows = new QVBoxLayout(list);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    for (qsizetype i = 0; i < bound.size(); ++i) {
        if (i > 0) {
            rows->addWidget(new PickerDivider);
        }
        QWidget* row = makeRow(m_panel, m_conversationId, bound.at(i));
        rows->addWidget(row);
        m_rows.append(row);
    }
    rows->addStretch(1);
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(list);
    // setWidget turns the fill on; the sheet's card shows through.
    scroll->viewport()->setAutoFillBackground(false);
    list->setAutoFillBackground(false);
    ThemedScrollBar::install(scroll);
    scroll->setMaximumHeight(int(kMaxHeight) - 120);
    scroll->setMinimumHeight(std::min(int(bound.size()) * 57, int(kMaxHeight) - 120));
    m_list = scroll;
    m_body->addWidget(scroll);
    updateGeometry();
}

QString BoundArtifactsSheet::countTextFor(int count)
{
    return QString::number(count) +
           QStringLiteral(" bound — the agent has these in scope when it responds.");
}

void BoundArtifactsSheet::show(QWidget* context, ArtifactPanelController* panel,
                               const QString& conversationId)
{
    auto* surface =
        new ElegantDialogSurface(new BoundArtifactsSheet(panel, conversationId), kMaxWidth);
    // The route owns the surface and ends with the dialog.
    AsyncErrors::detach(runDialog(context, surface));
}
