#include "theme/ui/shell/conversation_files_icon.h"

#include "services/artifacts/document_format_detector.h"
#include "services/rest/chat/conversation_artifact_service.h"
#include "state/artifact_panel/artifact_panel_controller.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/ui/clamped_text_label.h"
#include "theme/ui/decorated_tap_surface.h"
#include "theme/ui/delayed_tooltip.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/elegant_popup_menu.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/pagination/shimmer_list_item.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/themed_scroll_bar.h"
#include "utils/async_errors.h"
#include "utils/format_utils.h"

#include <QBoxLayout>
#include <QScrollArea>

using namespace Qt::Literals::StringLiterals;

namespace ConversationFilesIconParts {

QColor secondary(const QWidget* w)
{
    return AppTheme::txtSecondary(w);
}

QColor primary(const QWidget* w)
{
    return AppTheme::txtPrimary(w);
}

// One file of the popup: its kind's icon, its name on one line and how long ago it was bound.
// The row is tinted under the pointer; a tap chooses it.
DecoratedTapSurface* fileRow(const BoundArtifact& file, std::function<void()> onTap)
{
    auto* row = new DecoratedTapSurface(Qt::Horizontal, QMarginsF(12, 8, 12, 8),
                                        [](const QWidget*) { return BoxDecoration{}; });
    row->setObjectName(u"filesPopupRow"_s);
    row->setAccessibleName(file.fileName());
    row->setCursor(Qt::PointingHandCursor);
    row->box()->setSpacing(10);
    const AppIcon icon = AppIcons::byCodePoint(DocumentFormatDetector::iconForKind(file.kind()))
                             .value_or(AppIcons::file);
    row->box()->addWidget(new LineIconView(icon, 16, secondary), 0, Qt::AlignVCenter);
    auto* name = new ClampedTextLabel(file.fileName(), TextStyles::compactTitle, primary, 1);
    name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row->box()->addWidget(name, 1, Qt::AlignVCenter);
    auto* when = new StyledTextLabel(FormatUtils::formatRelativeTime(file.boundAt()),
                                     TextStyles::caption, secondary);
    when->setWordWrap(false);
    row->box()->addWidget(when, 0, Qt::AlignVCenter);
    row->setOnTap(std::move(onTap));
    return row;
}

// The popup's whole content, which follows the control's files while it is open. It asks for
// the height of all its rows, and scrolls them when the popup's box is lower than that.
class PopupBody final : public QWidget {
public:
    PopupBody(ConversationFilesIcon* icon)
        : m_icon(icon)
    {
        setObjectName(u"filesPopupBody"_s);
        auto* outer = new QVBoxLayout(this);
        outer->setContentsMargins(0, 0, 0, 0);
        m_scroll = new QScrollArea(this);
        m_scroll->setFrameShape(QFrame::NoFrame);
        ThemedScrollBar::install(m_scroll);
        m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_scroll->setWidgetResizable(true);
        m_scroll->setFocusPolicy(Qt::NoFocus);
        m_scroll->viewport()->setAutoFillBackground(false);
        m_scroll->setStyleSheet(u"QScrollArea { background: transparent; }"_s);
        m_rows = new QWidget;
        m_rows->setAutoFillBackground(false);
        m_column = new QVBoxLayout(m_rows);
        m_column->setContentsMargins(4, 4, 4, 4);
        m_column->setSpacing(0);
        m_scroll->setWidget(m_rows);
        outer->addWidget(m_scroll);
        QObject::connect(icon, &ConversationFilesIcon::filesChanged, this, [this] { rebuild(); });
        rebuild();
    }

    [[nodiscard]] QSize sizeHint() const override { return m_rows->sizeHint(); }
    // One row's height at least; the rest scrolls.
    [[nodiscard]] QSize minimumSizeHint() const override
    {
        const QLayoutItem* first = m_column->count() > 0 ? m_column->itemAt(0) : nullptr;
        const QMargins margins = m_column->contentsMargins();
        return {0, margins.top() + margins.bottom() + (first ? first->sizeHint().height() : 0)};
    }

private:
    void rebuild()
    {
        while (QLayoutItem* item = m_column->takeAt(0)) {
            delete item->widget();
            delete item;
        }
        if (!m_icon) {
            return;
        }
        if (m_icon->isLoading()) {
            for (int i = 0; i < ConversationFilesIcon::kSkeletonRows; ++i) {
                auto* skeleton = new ShimmerListItem(40, QMarginsF(12, 6, 12, 6), false, 1);
                skeleton->setObjectName(u"filesPopupSkeleton"_s);
                m_column->addWidget(skeleton);
            }
        } else if (m_icon->files().isEmpty()) {
            auto* empty = new ElegantCard(new StyledTextLabel(
                u"No files in this conversation yet."_s, TextStyles::cardText, secondary));
            empty->setObjectName(u"filesPopupEmpty"_s);
            m_column->addWidget(empty);
        } else {
            QPointer<ConversationFilesIcon> icon = m_icon;
            for (const BoundArtifact& file : m_icon->files()) {
                m_column->addWidget(fileRow(file, [icon, file] {
                    if (icon) {
                        icon->openFile(file);
                    }
                }));
            }
        }
        m_rows->adjustSize();
        updateGeometry();
        adjustSize();
    }

    QPointer<ConversationFilesIcon> m_icon;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_rows = nullptr;
    QVBoxLayout* m_column = nullptr;
};

} // namespace ConversationFilesIconParts

ConversationFilesIcon::ConversationFilesIcon(QString conversationId, double popupWidth,
                                             ArtifactPanelController* controller, QWidget* parent)
    : QWidget(parent)
    , m_conversationId(std::move(conversationId))
    , m_popupWidth(popupWidth)
{
    setObjectName(u"ConversationFilesIcon"_s);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    const auto decoration = [](const QWidget*) {
        BoxDecoration d;
        d.radius = CornerRadii::all(8);
        return d;
    };
    m_button = new DecoratedTapSurface(Qt::Horizontal, QMarginsF(8, 4, 8, 4), decoration);
    m_button->setObjectName(u"filesIconButton"_s);
    m_button->setAccessibleName(u"Files in this conversation"_s);
    m_button->setToolTip(u"Files in this conversation"_s);
    DelayedTooltip::install(m_button, kTooltipDelayMs);
    m_button->box()->setSpacing(4);
    m_button->box()->addWidget(
        new LineIconView(AppIcons::fileText, 18, ConversationFilesIconParts::secondary), 0,
        Qt::AlignVCenter);
    m_badge = new StyledTextLabel(QString(), TextStyles::labelSmallStrong,
                                  [](const QWidget* w) { return AppTheme::tokens(w).onAccent; });
    m_badge->setObjectName(u"filesIconBadge"_s);
    m_badge->setWordWrap(false);
    auto* pill =
        new DecoratedTapSurface(Qt::Horizontal, QMarginsF(6, 1, 6, 1), [](const QWidget* context) {
            BoxDecoration d;
            d.radius = CornerRadii::all(8);
            d.fill = AppTheme::tokens(context).accent;
            return d;
        });
    pill->setAttribute(Qt::WA_TransparentForMouseEvents);
    pill->box()->addWidget(m_badge);
    m_button->box()->addWidget(pill, 0, Qt::AlignVCenter);
    m_button->setOnTap([this] { openPopup(); });
    row->addWidget(m_button);
    setController(controller);
    sync();
    reload();
}

ConversationFilesIcon::~ConversationFilesIcon()
{
    disconnect(m_listener);
    m_popup.dismiss();
}

QString ConversationFilesIcon::badgeText() const
{
    return QString::number(m_files.size());
}

QSize ConversationFilesIcon::sizeHint() const
{
    return m_files.isEmpty() ? QSize(0, 0) : QWidget::sizeHint();
}

void ConversationFilesIcon::sync()
{
    const bool shown = !m_files.isEmpty();
    m_badge->setText(badgeText());
    m_button->setVisible(shown);
    setFocusPolicy(Qt::NoFocus);
    if (shown) {
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    } else {
        setFixedSize(0, 0);
    }
    updateGeometry();
}

void ConversationFilesIcon::setConversationId(const QString& conversationId)
{
    if (conversationId == m_conversationId) {
        return;
    }
    m_conversationId = conversationId;
    reload();
}

void ConversationFilesIcon::setController(ArtifactPanelController* controller)
{
    if (controller == m_controller) {
        return;
    }
    disconnect(m_listener);
    m_controller = controller;
    if (m_controller) {
        m_seenRefresh = m_controller->conversationArtifactsRefresh();
        m_listener = connect(m_controller, &ArtifactPanelController::changed, this,
                             &ConversationFilesIcon::onControllerChanged);
    }
}

void ConversationFilesIcon::onControllerChanged()
{
    if (!m_controller) {
        return;
    }
    const int refresh = m_controller->conversationArtifactsRefresh();
    if (refresh == m_seenRefresh) {
        return;
    }
    m_seenRefresh = refresh;
    const std::optional<QString>& forId = m_controller->artifactsRefreshConversationId();
    if (!forId || *forId == m_conversationId) {
        reload();
    }
}

void ConversationFilesIcon::reload()
{
    AsyncErrors::detach(load());
}

QCoro::Task<void> ConversationFilesIcon::load()
{
    QPointer<ConversationFilesIcon> self(this);
    const quint64 generation = ++m_generation;
    // The list shown so far stays (the badge keeps its count; an open popup shows the
    // skeleton).
    m_loading = true;
    Q_EMIT filesChanged();
    auto reading = m_controller ? m_controller->conversationFiles(m_conversationId)
                                : ConversationArtifactService::list(m_conversationId);
    QList<BoundArtifact> files = co_await std::move(reading);
    if (!self || generation != m_generation) {
        co_return;
    }
    m_loading = false;
    m_files = std::move(files);
    sync();
    Q_EMIT filesChanged();
}

void ConversationFilesIcon::openPopup()
{
    if (m_files.isEmpty() || !m_popup.isDismissed()) {
        return;
    }
    ElegantPopupOptions options;
    options.align = PopupAlign::end;
    options.menuWidth = m_popupWidth;
    options.header = new ConversationFilesIconParts::PopupBody(this);
    m_popup = showElegantPopup(m_button, {}, {}, options);
}

void ConversationFilesIcon::openFile(const BoundArtifact& file)
{
    m_popup.dismiss();
    if (m_controller) {
        m_controller->openFromBoundArtifact(file, m_conversationId);
    }
}
