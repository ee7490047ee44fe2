#include "widgets/chat/home_style_input_bar.h"

#include "config/brand_config.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/ui/elegant/elegant_modal_sheet.h"
#include "theme/ui/elegant/elegant_route.h"
#include "theme/ui/styled_text_label.h"
#include "utils/async_errors.h"
#include "widgets/chat/attachment_option_tile.h"
#include "widgets/chat/composer_text_edit.h"

#include <QBoxLayout>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPointer>

namespace {

const QStringList kImageExtensions{
    QStringLiteral("png"),  QStringLiteral("jpg"),  QStringLiteral("jpeg"), QStringLiteral("gif"),
    QStringLiteral("webp"), QStringLiteral("heic"), QStringLiteral("bmp")};

} // namespace

HomeStyleInputBar::HomeStyleInputBar(const ComposerInputs& inputs, const QString& hint,
                                     const QString& disclaimer, QWidget* modeToggle,
                                     QWidget* parent)
    : ChatInputBar(Variant::homeStyle, inputs, hint, parent)
    , m_toggle(modeToggle)
{
    setObjectName(QStringLiteral("HomeStyleInputBar"));
    if (m_toggle) {
        cardColumn()->insertSpacing(0, 8);
        cardColumn()->insertWidget(0, m_toggle, 0, Qt::AlignHCenter);
    }
    if (inputs.showDisclaimer && !disclaimer.isEmpty()) {
        m_disclaimer =
            new StyledTextLabel(disclaimer, TextStyles::note.withSize(11),
                                [](const QWidget* c) { return AppTheme::txtTertiary(c); });
        m_disclaimer->setObjectName(QStringLiteral("ComposerDisclaimer"));
        m_disclaimer->setAlignment(Qt::AlignHCenter);
        m_disclaimer->setWordWrap(true);
        m_disclaimer->setMaximumHeight(m_disclaimer->fontMetrics().lineSpacing() * 2 + 4);
        cardColumn()->addSpacing(8);
        cardColumn()->addWidget(m_disclaimer);
    }
    field()->setContextMenuPolicy(Qt::DefaultContextMenu);
    field()->installEventFilter(this);
}

bool HomeStyleInputBar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == field() && event->type() == QEvent::ContextMenu) {
        auto* menuEvent = static_cast<QContextMenuEvent*>(event);
        QMenu* menu = buildContextMenu();
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(menuEvent->globalPos());
        return true;
    }
    return ChatInputBar::eventFilter(watched, event);
}

QMenu* HomeStyleInputBar::buildContextMenu()
{
    QMenu* menu = field()->createStandardContextMenu();
    menu->addSeparator();
    QAction* pasteImage = menu->addAction(tr("Paste image"));
    pasteImage->setObjectName(QStringLiteral("PasteImageAction"));
    pasteImage->setEnabled(inputs().enabled);
    QPointer<HomeStyleInputBar> self(this);
    connect(pasteImage, &QAction::triggered, this, [self, menu] {
        menu->close();
        if (self) {
            AsyncErrors::detach([](QPointer<HomeStyleInputBar> bar) -> QCoro::Task<void> {
                if (bar) {
                    co_await bar->attachFromClipboard(true);
                }
            }(self));
        }
    });
    return menu;
}

void HomeStyleInputBar::onAttachPressed()
{
    if (inputs().enabled) {
        AsyncErrors::detach(openAttachmentSheet());
    }
}

QWidget* HomeStyleInputBar::buildAttachmentOptions(std::function<void(int)> choose)
{
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("AttachmentSheet"));
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 8);
    column->setSpacing(4);
    auto* subtitle =
        new StyledTextLabel(tr("All Photos"), AppTheme::labelSmall,
                            [](const QWidget* c) { return AppTheme::txtSecondary(c); });
    subtitle->setAlignment(Qt::AlignHCenter);
    column->addWidget(subtitle);
    column->addSpacing(8);
    const struct {
        AppIcon icon;
        QString title;
        QString subtitle;
    } options[] = {
        {AppIcons::image, tr("Choose from library"), tr("Select photos or videos")},
        {AppIcons::camera, tr("Take photo"), tr("Capture a new photo")},
        {AppIcons::fileText, tr("Choose document"), tr("PDF, Word, Excel, etc.")},
    };
    int index = 0;
    for (const auto& option : options) {
        const int i = index++;
        column->addWidget(new AttachmentOptionTile(option.icon, option.title, option.subtitle,
                                                   [choose, i] { choose(i); }));
    }
    return body;
}

QCoro::Task<void> HomeStyleInputBar::openAttachmentSheet()
{
    QPointer<HomeStyleInputBar> self(this);
    QWidget* body = nullptr;
    body = buildAttachmentOptions([&body](int index) {
        if (ElegantRoute* route = ElegantRoute::of(body)) {
            route->pop(index);
        }
    });
    ElegantSheetOptions options;
    options.title = BrandConfig::appName();
    const std::optional<QVariant> chosen = co_await showElegantSheetValue(this, body, options);
    if (!self || !chosen) {
        co_return;
    }
    switch (chosen->toInt()) {
    case 0:
        co_await self->pickFromGallery();
        break;
    case 1:
        co_await self->takePhoto();
        break;
    default:
        co_await self->pickDocument();
        break;
    }
}

QCoro::Task<void> HomeStyleInputBar::stagePicked(QStringList paths)
{
    if (paths.isEmpty()) {
        co_return;
    }
    QList<AttachmentIntake::File> files;
    for (const QString& path : paths) {
        files.append(fileFor(path));
    }
    // One call: the intake keeps the first files that fit and says so.
    co_await addLocalFiles(std::move(files));
}

QCoro::Task<void> HomeStyleInputBar::pickFromGallery()
{
    const int staged = stagedCount();
    if (staged >= kMaxFiles) {
        showMaxFilesError();
        co_return;
    }
    QStringList paths = pickFiles({tr("Choose from library"), kImageExtensions, true},
                                  QStringLiteral("Error picking from gallery: "));
    // The gallery offers no more than there is room for.
    if (paths.size() > kMaxFiles - staged) {
        paths = paths.mid(0, kMaxFiles - staged);
    }
    co_await stagePicked(std::move(paths));
}

QCoro::Task<void> HomeStyleInputBar::takePhoto()
{
    if (stagedCount() >= kMaxFiles) {
        showMaxFilesError();
        co_return;
    }
    // Desktops have no camera capture here: one photo is chosen from the disk.
    const QStringList paths = pickFiles({tr("Take photo"), kImageExtensions, false},
                                        QStringLiteral("Error taking photo: "));
    QStringList one = paths.mid(0, 1);
    co_await stagePicked(std::move(one));
}

QStringList HomeStyleInputBar::documentExtensions()
{
    return {QStringLiteral("pdf"), QStringLiteral("doc"),  QStringLiteral("docx"),
            QStringLiteral("xls"), QStringLiteral("xlsx"), QStringLiteral("txt"),
            QStringLiteral("csv"), QStringLiteral("ppt"),  QStringLiteral("pptx")};
}

QCoro::Task<void> HomeStyleInputBar::pickDocument()
{
    if (stagedCount() >= kMaxFiles) {
        showMaxFilesError();
        co_return;
    }
    const QStringList paths = pickFiles({tr("Choose document"), documentExtensions(), true},
                                        QStringLiteral("Error picking document: "));
    co_await stagePicked(paths);
}
