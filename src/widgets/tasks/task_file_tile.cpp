#include "widgets/tasks/task_file_tile.h"

#include "state/office/task_detail_rules.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/ui/ink_tap_surface.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/top_bar_icon_button.h"
#include "widgets/media_controls/media_tile.h"

#include <QPainter>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

// The tinted tile behind a file's mark, corners of 6.
class TaskFileMark final : public InkTapSurface {
public:
    TaskFileMark(const AppIcon& icon, std::function<void()> onTap)
    {
        setFixedSize(TaskFileTile::kWidth, TaskFileTile::kPreviewHeight);
        setRadius(CornerRadii::all(6));
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(
            new LineIconView(icon, 28,
                             [](const QWidget* w) { return AppTheme::tokens(w).brandSecondary; }),
            0, Qt::AlignCenter);
        setOnTap(std::move(onTap));
    }

protected:
    void paintBackground(QPainter& painter, const QPainterPath&) override
    {
        // File marks are in the brand violet.
        const QColor tint = AppTheme::withOpacity(AppTheme::tokens(this).brandSecondary, 0.10);
        painter.setPen(Qt::NoPen);
        painter.setBrush(tint);
        painter.drawRoundedRect(QRectF(rect()), 6, 6);
    }
};

} // namespace

TaskFileTile::TaskFileTile(const Attachment& attachment, bool playing, Actions actions,
                           QWidget* parent)
    : QWidget(parent)
    , m_attachment(attachment)
    , m_actions(std::move(actions))
{
    setObjectName(u"TaskFileTile"_s);
    setFixedWidth(kWidth);
    setAccessibleName(attachment.fileName());
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    const auto open = [this] {
        if (m_actions.open) {
            m_actions.open();
        }
    };
    QWidget* preview = nullptr;
    const AttachmentFileType type = attachment.fileType();
    if (type == AttachmentFileType::Image || type == AttachmentFileType::Video) {
        m_mark = u"media"_s;
        preview = new MediaTile(MediaAsset{.type = type == AttachmentFileType::Video
                                                       ? MediaAssetType::video
                                                       : MediaAssetType::image,
                                           .url = attachment.url().value_or(QString())},
                                QSize(kWidth, kPreviewHeight), open);
    } else {
        AppIcon icon = AppIcons::file;
        m_mark = u"file"_s;
        if (type == AttachmentFileType::Audio) {
            icon = playing ? AppIcons::pause : AppIcons::play;
            m_mark = playing ? u"pause"_s : u"play"_s;
        } else if (TaskDetailRules::isSpreadsheet(attachment)) {
            icon = AppIcons::layoutGrid;
            m_mark = u"sheet"_s;
        }
        preview = new TaskFileMark(icon, open);
    }
    preview->setAccessibleName(attachment.fileName());
    column->addWidget(preview);
    auto* name =
        new StyledTextLabel(attachment.fileName(), TextStyles::bodySmall, LabelStyles::muted);
    name->setWordWrap(false);
    column->addWidget(name);

    auto* remove = new TopBarIconButton(
        AppIcons::close, u"Remove "_s + attachment.fileName(), this,
        [this] {
            if (m_actions.remove) {
                m_actions.remove();
            }
        },
        this);
    remove->setObjectName(u"taskFileRemove"_s);
    remove->setToolTip(u"Remove"_s);
    remove->setFixedSize(24, 24);
    remove->setAttribute(Qt::WA_StyledBackground);
    remove->setStyleSheet(u"background:palette(base);border-radius:12px;"_s);
    remove->hide();
    m_remove = remove;
}

void TaskFileTile::setHoveredForTesting(bool hovered)
{
    setHovered(hovered);
}

void TaskFileTile::setHovered(bool hovered)
{
    m_remove->setVisible(hovered);
    if (hovered) {
        m_remove->raise();
    }
}

void TaskFileTile::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    setHovered(true);
}

void TaskFileTile::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    setHovered(false);
}

void TaskFileTile::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_remove->move(width() - m_remove->width() - 4, 4);
}
