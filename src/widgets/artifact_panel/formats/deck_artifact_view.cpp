#include "widgets/artifact_panel/formats/deck_artifact_view.h"

#include "services/artifacts/artifact_io.h"
#include "services/artifacts/deck_magazine_io.h"
#include "state/artifact_panel/artifact_panel_controller.h"
#include "state/artifact_panel/viewer_artifacts.h"
#include "state/navigation_sink.h"
#include "theme/app_theme.h"
#include "theme/motion.h"
#include "theme/ui/artifact_panel/panel_chrome.h"
#include "theme/ui/elegant/elegant_dialog_surface.h"
#include "theme/ui/elegant/segmented_control.h"
#include "theme/ui/elegant_popup_menu.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/toasts.h"
#include "utils/async_errors.h"
#include "utils/uri_components.h"
#include "widgets/artifact_panel/formats/deck_version_history.h"
#include "widgets/artifact_panel/formats/signed_download.h"
#include "widgets/artifact_panel/formats/signed_web_preview.h"
#include "widgets/artifact_panel/panel_action_icons.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QVariantAnimation>

DeckTapZone::DeckTapZone(Side side, std::function<void()> action, QWidget* parent)
    : QWidget(parent)
    , m_side(side)
    , m_action(std::move(action))
{
    setObjectName(side == Side::left ? QStringLiteral("DeckBackZone")
                                     : QStringLiteral("DeckForwardZone"));
    setAccessibleName(side == Side::left ? QStringLiteral("Previous slide")
                                         : QStringLiteral("Next slide"));
    setMouseTracking(true);
    setCursor(Qt::PointingHandCursor);
    m_fade = new QVariantAnimation(this);
    connect(m_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_opacity = value.toDouble();
        update();
    });
}

void DeckTapZone::setZoneEnabled(bool enabled)
{
    if (m_enabled == enabled) {
        return;
    }
    m_enabled = enabled;
    setCursor(enabled ? Qt::PointingHandCursor : Qt::ArrowCursor);
    update();
}

void DeckTapZone::press()
{
    if (m_enabled && m_action) {
        m_action();
    }
}

void DeckTapZone::paintEvent(QPaintEvent*)
{
    if (!m_enabled) {
        return;
    }
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setOpacity(m_opacity);
    const double diameter = 36;
    const double x = m_side == Side::left ? 12 : width() - 12 - diameter;
    const QRectF circle(x, (height() - diameter) / 2, diameter, diameter);
    QColor fill = AppTheme::txtPrimary(this);
    fill = AppTheme::isDark(this) ? AppTheme::bg(this) : fill;
    fill.setAlphaF(0.6);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawEllipse(circle);
    const AppIcon glyph = m_side == Side::left ? AppIcons::chevronLeft : AppIcons::chevronRight;
    const QPixmap icon = AppIcons::pixmap(
        glyph, 18, AppTheme::isDark(this) ? AppTheme::txtPrimary(this) : AppTheme::bg(this),
        devicePixelRatioF());
    p.drawPixmap(QPointF(circle.center().x() - 9, circle.center().y() - 9), icon);
}

void DeckTapZone::enterEvent(QEnterEvent*)
{
    m_hovered = true;
    Motion::run(m_fade, m_opacity, kHoverOpacity, kFadeMs, QEasingCurve::Linear);
}

void DeckTapZone::leaveEvent(QEvent*)
{
    m_hovered = false;
    Motion::run(m_fade, m_opacity, kRestOpacity, kFadeMs, QEasingCurve::Linear);
}

void DeckTapZone::mouseReleaseEvent(QMouseEvent*)
{
    press();
}

DeckArtifactView::DeckArtifactView(ArtifactPanelController* controller,
                                   std::shared_ptr<DeckArtifact> artifact, QWidget* parent)
    : QWidget(parent)
    , m_artifact(std::move(artifact))
    , m_preview(new SignedWebPreview(
          controller, m_artifact->url(), m_artifact->backendArtifactId(),
          SignedWebPreviewTexts{PanelActionIcons::presentation,
                                QStringLiteral("Loading presentation\u2026"),
                                QStringLiteral("Couldn't load this presentation. Try again.")},
          PreviewWebOptions{true, true}, &DeckArtifactView::presentUrl, this))
    , m_back(new DeckTapZone(
          DeckTapZone::Side::left, [this] { navigate(false); }, this))
    , m_forward(new DeckTapZone(
          DeckTapZone::Side::right, [this] { navigate(true); }, this))
{
    setObjectName(QStringLiteral("DeckArtifactView"));
    setFocusPolicy(Qt::StrongFocus);
    connect(m_preview, &SignedWebPreview::stateChanged, this, [this] { syncZones(); });
    connect(m_preview, &SignedWebPreview::loadFinished, this, [this] { refreshSlideCounter(); });
    syncZones();
}

QString DeckArtifactView::presentUrl(const QString& url)
{
    return url.contains(QLatin1Char('#')) ? url : url + QStringLiteral("#present");
}

std::optional<std::pair<int, int>> DeckArtifactView::parseCounter(const QString& text)
{
    static const QRegularExpression exact(QStringLiteral("^(\\d+)/(\\d+)$"));
    const QRegularExpressionMatch match = exact.match(text);
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    return std::pair{match.captured(1).toInt(), match.captured(2).toInt()};
}

QString DeckArtifactView::counterScript()
{
    return QStringLiteral(
        "(function(){var el=document.querySelector('.slide-number-a');"
        "var t=el?(el.textContent||''):'';var m=t.match(/(\\d+)\\s*\\/\\s*(\\d+)/);"
        "return m?(m[1]+'/'+m[2]):null;})()");
}

QString DeckArtifactView::navigateScript(bool forward)
{
    const QString key = forward ? QStringLiteral("ArrowRight") : QStringLiteral("ArrowLeft");
    const QString code = forward ? QStringLiteral("39") : QStringLiteral("37");
    return QStringLiteral("(function(){document.dispatchEvent(new KeyboardEvent('keydown',"
                          "{key:'%1',code:'%1',keyCode:%2,which:%2,bubbles:true,"
                          "cancelable:true}));return %3;})()")
        .arg(key, code, counterScript());
}

bool DeckArtifactView::zonesShown() const
{
    const auto& state = m_preview->state();
    return state.showsPage() && !state.isLoading();
}

void DeckArtifactView::syncZones()
{
    const bool shown = zonesShown();
    m_back->setVisible(shown);
    m_forward->setVisible(shown);
    m_back->setZoneEnabled(!m_index || *m_index > 1);
    m_forward->setZoneEnabled(!m_index || !m_count || *m_index < *m_count);
    if (shown) {
        m_back->raise();
        m_forward->raise();
    }
    if (!m_preview->state().showsPage()) {
        m_index.reset();
        m_count.reset();
    }
}

void DeckArtifactView::navigate(bool forward)
{
    PreviewWebView* view = m_preview->webView();
    if (!view || !zonesShown()) {
        return;
    }
    QPointer self(this);
    view->runScript(navigateScript(forward), [self](std::optional<QString> result) {
        if (self) {
            self->applyCounterResult(result);
        }
    });
}

void DeckArtifactView::refreshSlideCounter()
{
    PreviewWebView* view = m_preview->webView();
    if (!view) {
        return;
    }
    QPointer self(this);
    view->runScript(counterScript(), [self](std::optional<QString> result) {
        if (self) {
            self->applyCounterResult(result);
        }
    });
}

void DeckArtifactView::applyCounterResult(const std::optional<QString>& result)
{
    if (!result) {
        return;
    }
    const auto counter = parseCounter(*result);
    if (!counter) {
        return;
    }
    m_index = counter->first;
    m_count = counter->second;
    syncZones();
}

void DeckArtifactView::keyPressEvent(QKeyEvent* event)
{
    if (event->isAutoRepeat()) {
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Right) {
        navigate(true);
        return;
    }
    if (event->key() == Qt::Key_Left) {
        navigate(false);
        return;
    }
    QWidget::keyPressEvent(event);
}

void DeckArtifactView::resizeEvent(QResizeEvent*)
{
    m_preview->setGeometry(rect());
    const int third = width() / 3;
    m_back->setGeometry(0, 0, third, height());
    m_forward->setGeometry(width() - third, 0, third, height());
}

void DeckArtifactView::showEvent(QShowEvent*)
{
    if (!m_focusTaken) {
        m_focusTaken = true;
        setFocus(Qt::OtherFocusReason);
    }
}

DeckHeaderActions::DeckHeaderActions(ArtifactPanelController* controller,
                                     std::shared_ptr<DeckArtifact> artifact, QString title,
                                     QWidget* parent)
    : PanelActionRow(parent)
    , m_controller(controller)
    , m_artifact(std::move(artifact))
    , m_title(std::move(title))
    , m_download(new SignedDownloadAction(
          this, controller,
          SignedDownloadTexts{QStringLiteral("Saved"), QStringLiteral("This preview timed out"),
                              QStringLiteral("Refresh to reload it."),
                              QStringLiteral("Couldn't download this presentation"),
                              QStringLiteral("Please try again.")}))
    , m_row(new QHBoxLayout(this))
{
    setObjectName(QStringLiteral("DeckHeaderActions"));
    m_download->setSource(m_artifact->url(), m_artifact->backendArtifactId(), m_title,
                          DocumentFormat::deck);
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(4);
    connect(m_download, &SignedDownloadAction::busyChanged, this, [this] { rebuild(); });
    rebuild();
}

DeckHeaderActions::~DeckHeaderActions()
{
    m_menu.dismiss();
}

void DeckHeaderActions::rebuild()
{
    while (QLayoutItem* item = m_row->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    auto* open = new PanelTextActionButton(
        AppIcons::pencil, QStringLiteral("Open in editor"), [this] { openEditor(); }, this);
    open->setAccessibleName(QStringLiteral("Open in editor"));
    m_row->addWidget(open);
    auto* exportButton = new PanelTextActionButton(
        AppIcons::upload,
        m_exporting ? QStringLiteral("Exporting\u2026") : QStringLiteral("Export"),
        m_exporting ? std::function<void()>()
                    : std::function<void()>([this] { toggleExportMenu(); }),
        this);
    exportButton->setAccessibleName(QStringLiteral("Export"));
    m_exportButton = exportButton;
    m_row->addWidget(exportButton);
    const bool busy = m_download->isBusy();
    auto* download = new PanelTextActionButton(
        AppIcons::arrowDownToLine,
        busy ? QStringLiteral("Saving\u2026") : QStringLiteral("Download"),
        busy ? std::function<void()>() : std::function<void()>([this] { m_download->start(); }),
        this);
    download->setAccessibleName(QStringLiteral("Download"));
    m_row->addWidget(download);
    auto* history = new PanelIconButton(
        QStringLiteral("Version history"), PanelActionIcons::history,
        [this] { openVersionHistory(); }, std::nullopt, 18, this);
    history->setAccessibleName(QStringLiteral("Version history"));
    m_row->addWidget(history);
    fitActions();
}

void DeckHeaderActions::openEditor()
{
    NavigationSink::instance().pushWithExtra(
        QStringLiteral("/documents/deck/") +
            UriComponents::encodePathComponent(m_artifact->backendArtifactId()) +
            QStringLiteral("/editor"),
        m_artifact);
}

void DeckHeaderActions::toggleExportMenu()
{
    if (!m_menu.isDismissed()) {
        m_menu.dismiss();
        m_menu = ElegantPopupHandle();
        return;
    }
    if (!m_exportButton) {
        return;
    }
    QList<ElegantPopupItem> items;
    items.append(
        {.value = 0, .label = QStringLiteral("PowerPoint (.pptx)"), .icon = AppIcons::fileText});
    items.append({.value = 1, .label = QStringLiteral("PDF (.pdf)"), .icon = AppIcons::fileText});
    items.append({.value = 2, .label = QStringLiteral("Images (.png)"), .icon = AppIcons::image});
    ElegantPopupOptions options;
    options.menuWidth = 200;
    m_menu = showElegantPopup(
        m_exportButton, items, this,
        [this](const QVariant& value) {
            m_menu = ElegantPopupHandle();
            const int choice = value.toInt();
            if (choice == 0) {
                exportAs(QStringLiteral("pptx"));
            } else if (choice == 1) {
                exportAs(QStringLiteral("pdf"));
            } else {
                handlePngExport();
            }
        },
        options);
}

void DeckHeaderActions::handlePngExport()
{
    AsyncErrors::detach(runPngExport());
}

QCoro::Task<void> DeckHeaderActions::runPngExport()
{
    QPointer self(this);
    const std::optional<int> scale = co_await PngScaleDialog::show(this);
    if (!self || !scale) {
        co_return;
    }
    exportAs(QStringLiteral("png"), scale);
}

void DeckHeaderActions::exportAs(const QString& format, std::optional<int> scale)
{
    if (m_exporting) {
        return;
    }
    AsyncErrors::detach(runExport(format, format == QLatin1String("png") ? scale : std::nullopt));
}

QCoro::Task<void> DeckHeaderActions::runExport(QString format, std::optional<int> scale)
{
    QPointer self(this);
    m_exporting = true;
    rebuild();
    try {
        const DeckExportResult result =
            co_await DeckMagazineIO::exportDeck(m_artifact->backendArtifactId(), format, scale);
        if (!self) {
            co_return;
        }
        const QByteArray bytes = co_await ArtifactIO::fetchUrl(result.downloadUrl, true, true);
        if (!self) {
            co_return;
        }
        std::optional<QString> path;
        if (format == QLatin1String("png")) {
            const QString name = !result.fileName.isEmpty()
                                     ? result.fileName
                                     : m_title + QStringLiteral("-") +
                                           QString::number(scale.value_or(1)) +
                                           QStringLiteral("x.zip");
            path = co_await ArtifactIO::saveRawBytesAs(bytes, QStringLiteral("zip"), name);
        } else {
            const DocumentFormat target =
                format == QLatin1String("pdf") ? DocumentFormat::pdf : DocumentFormat::pptx;
            const QString name = !result.fileName.isEmpty()
                                     ? result.fileName
                                     : ArtifactIO::documentFilename(m_title, target);
            path = co_await ArtifactIO::saveBytesAs(bytes, name, target);
        }
        if (self && path) {
            showSuccess(this, QStringLiteral("Saved"));
        }
    } catch (const DeckExportUnavailableException& error) {
        if (self) {
            showError(this, QStringLiteral("That export isn't ready yet"), error.message());
        }
    } catch (const std::exception& error) {
        if (self) {
            showError(this, QStringLiteral("Could not export"), deckErrorMessage(error));
        }
    }
    if (self) {
        m_exporting = false;
        rebuild();
    }
}

void DeckHeaderActions::openVersionHistory()
{
    AsyncErrors::detach(DeckVersionHistorySheet::show(m_controller, m_artifact, this, m_title));
}

QCoro::Task<std::optional<int>> PngScaleDialog::show(QWidget* context)
{
    auto* segmented = new ElegantSegmentedControl({{1, QStringLiteral("1x size")},
                                                   {2, QStringLiteral("2x size")},
                                                   {3, QStringLiteral("3x size")}},
                                                  1);
    segmented->setObjectName(QStringLiteral("PngScaleChoice"));
    QObject::connect(segmented, &ElegantSegmentedControl::changed, segmented,
                     [segmented](const QVariant& value) { segmented->setValue(value); });
    QPointer<ElegantSegmentedControl> choice(segmented);
    auto* cancel = ElegantDialogSurface::makeSecondaryButton(QStringLiteral("Cancel"), [choice] {
        if (choice) {
            ElegantDialogSurface::popWith(choice);
        }
    });
    auto* confirm = ElegantDialogSurface::makePrimaryButton(QStringLiteral("Export"), [choice] {
        if (choice) {
            ElegantDialogSurface::popWith(choice, choice->value());
        }
    });
    QWidget* column = ElegantDialogSurface::makeColumn(
        QList<QWidget*>{ElegantDialogSurface::makeTitle(QStringLiteral("Export as images")),
                        ElegantDialogSurface::makeBody(QStringLiteral(
                            "Every slide saves as its own image. Choose a size. Larger sizes look "
                            "sharper when you zoom in or print.")),
                        segmented,
                        ElegantDialogSurface::makeButtonRow(QList<QWidget*>{cancel, confirm}, {8})},
        {8, 16, 20});
    auto* surface = new ElegantDialogSurface(column, 360);
    surface->setObjectName(QStringLiteral("PngScaleDialog"));
    surface->setMainAction(
        [choice] {
            if (choice) {
                ElegantDialogSurface::popWith(choice, choice->value());
            }
        },
        confirm);
    const std::optional<QVariant> value = co_await ElegantDialogSurface::run(context, surface, {});
    if (!value || !value->isValid()) {
        co_return std::nullopt;
    }
    const int scale = value->toInt();
    co_return scale >= 1 && scale <= 3 ? std::optional<int>(scale) : std::nullopt;
}
