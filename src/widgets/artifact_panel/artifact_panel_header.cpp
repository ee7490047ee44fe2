#include "widgets/artifact_panel/artifact_panel_header.h"

#include "models/attachment.h"
#include "models/bound_artifact.h"
#include "services/artifacts/document_format.h"
#include "services/artifacts/write_lease.h"
#include "services/net/translate_error.h"
#include "state/artifact_panel/artifact_panel_controller.h"
#include "state/artifact_panel/editable_artifact.h"
#include "state/artifact_panel/markdown_buffer.h"
#include "state/artifact_panel/viewer_artifacts.h"
#include "state/artifact_panel/xlsx_buffer.h"
#include "state/chat/chat_controller.h"
#include "state/floating_composer_session.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/theme_animator.h"
#include "theme/ui/artifact_panel/panel_chrome.h"
#include "theme/ui/delayed_tooltip.h"
#include "theme/ui/elegant/elegant_confirm_dialog.h"
#include "theme/ui/elegant_popup_menu.h"
#include "theme/ui/toasts.h"
#include "utils/async_errors.h"
#include "utils/console.h"
#include "utils/log_categories.h"
#include "utils/settled.h"
#include "widgets/artifact_panel/artifact_panel_unsaved_guard.h"
#include "widgets/artifact_panel/artifact_view_mode.h"
#include "widgets/artifact_panel/convert_header_action.h"
#include "widgets/artifact_panel/formats/deck_artifact_view.h"
#include "widgets/artifact_panel/formats/deck_version_history.h"
#include "widgets/artifact_panel/formats/image_artifact_view.h"
#include "widgets/artifact_panel/formats/magazine_artifact_view.h"
#include "widgets/artifact_panel/formats/media_edit_views.h"
#include "widgets/artifact_panel/open_studio_action.h"
#include "widgets/artifact_panel/panel_action_icons.h"
#include "widgets/artifact_panel/publish_header_action.h"
#include "widgets/common/context_utils.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QResizeEvent>
#include <QScopeGuard>
#include <QShortcut>
#include <QToolTip>

#include <variant>

namespace {

constexpr AppIcon kHeaderTableIcon{0xE17D, "table"};
constexpr AppIcon kHeaderFilmIcon{0xE0D0, "film"};
constexpr AppIcon kHeaderMusicIcon{0xE122, "music"};
constexpr AppIcon kHeaderDeckIcon{0xE4AE, "presentation"};
constexpr AppIcon kHeaderBookIcon{0xE05F, "book-open"};

AppIcon headerIconFor(const std::optional<DocumentFormat>& format)
{
    if (!format) {
        return AppIcons::fileText;
    }
    switch (*format) {
    case DocumentFormat::csv:
        return kHeaderTableIcon;
    case DocumentFormat::xlsx:
        return kHeaderBookIcon;
    case DocumentFormat::image:
        return AppIcons::image;
    case DocumentFormat::video:
        return kHeaderFilmIcon;
    case DocumentFormat::audio:
        return kHeaderMusicIcon;
    case DocumentFormat::deck:
        return kHeaderDeckIcon;
    case DocumentFormat::magazine:
        return AppIcons::newspaper;
    default:
        return AppIcons::fileText;
    }
}

// The format glyph: a 32-pixel rounded square; with a link to share, a click copies it.
class HeaderGlyph final : public QWidget {
public:
    HeaderGlyph(AppIcon icon, bool clickable, std::function<void()> onTap, QWidget* parent)
        : QWidget(parent)
        , m_icon(icon)
        , m_clickable(clickable)
        , m_onTap(std::move(onTap))
    {
        setObjectName(QStringLiteral("ArtifactPanelHeaderGlyph"));
        setFixedSize(32, 32);
        setCursor(clickable ? Qt::PointingHandCursor : Qt::ArrowCursor);
        setFocusPolicy(clickable ? Qt::TabFocus : Qt::NoFocus);
        DelayedTooltip::install(this);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), 6, 6);
        p.fillPath(path, AppTheme::subtleOverlay(this, m_hovered ? 0.08 : 0.04));
        const QPixmap pix =
            AppIcons::pixmap(m_icon, 20, AppTheme::txtSecondary(this), devicePixelRatioF());
        p.drawPixmap(QPointF(6, 6), pix);
    }
    void enterEvent(QEnterEvent*) override
    {
        m_hovered = m_clickable;
        update();
    }
    void leaveEvent(QEvent*) override
    {
        m_hovered = false;
        update();
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (m_clickable && event->button() == Qt::LeftButton) {
            const auto tap = m_onTap;
            tap();
        }
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        if (m_clickable && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Space)) {
            const auto tap = m_onTap;
            tap();
            return;
        }
        QWidget::keyPressEvent(event);
    }

private:
    AppIcon m_icon;
    bool m_clickable;
    bool m_hovered = false;
    std::function<void()> m_onTap;
};

class HeaderDirtyDot final : public QWidget {
public:
    explicit HeaderDirtyDot(QWidget* parent)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("ArtifactPanelDirtyDot"));
        setToolTip(QStringLiteral("Unsaved changes"));
        setAccessibleName(QStringLiteral("Unsaved changes"));
        DelayedTooltip::install(this);
        setFixedSize(6, 6);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(AppTheme::warningClr(this));
        p.drawEllipse(QRectF(rect()));
    }
};

// One chip of the edit/preview pill.
class HeaderToggleChip final : public QWidget {
public:
    HeaderToggleChip(AppIcon icon, const QString& text, bool selected, std::function<void()> onTap,
                     QWidget* parent)
        : QWidget(parent)
        , m_icon(icon)
        , m_selected(selected)
        , m_onTap(std::move(onTap))
    {
        setObjectName(QStringLiteral("ArtifactPanelToggleChip"));
        setToolTip(text);
        setAccessibleName(text);
        DelayedTooltip::install(this);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::TabFocus);
        setFixedSize(30, 22);
    }
    [[nodiscard]] bool isSelected() const { return m_selected; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (m_selected) {
            QPainterPath path;
            path.addRoundedRect(QRectF(rect()), 11, 11);
            p.fillPath(path, AppTheme::documentCanvas(this));
        }
        const QColor colour =
            m_selected ? AppTheme::txtPrimary(this) : AppTheme::txtSecondary(this);
        const QPixmap pix = AppIcons::pixmap(m_icon, 15, colour, devicePixelRatioF());
        p.drawPixmap(QPointF((width() - 15) / 2.0, (height() - 15) / 2.0), pix);
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton) {
            const auto tap = m_onTap;
            tap();
        }
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Space) {
            const auto tap = m_onTap;
            tap();
            return;
        }
        QWidget::keyPressEvent(event);
    }

private:
    AppIcon m_icon;
    bool m_selected;
    std::function<void()> m_onTap;
};

class HeaderTogglePill final : public QWidget {
public:
    explicit HeaderTogglePill(QWidget* parent)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("ArtifactPanelViewModeToggle"));
        setFixedHeight(26);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), 13, 13);
        p.fillPath(path, AppTheme::subtleOverlay(this, 0.06));
    }
};

bool headerIsEditable(const OpenArtifact& open)
{
    return open.buffer != nullptr;
}

QString headerSheetExportTitle(const QString& title, const QString& sheet)
{
    static const QRegularExpression lastExtension(QStringLiteral("\\.[^.]+$"));
    QString base = title;
    base.remove(lastExtension);
    return base + QStringLiteral(" - ") + sheet + QStringLiteral(".csv");
}

} // namespace

ArtifactPanelHeader::ArtifactPanelHeader(ArtifactPanelController* controller,
                                         ArtifactViewModeController* viewMode, QWidget* parent)
    : QWidget(parent)
    , m_controller(controller)
    , m_viewMode(viewMode)
    , m_row(new QHBoxLayout(this))
{
    setObjectName(QStringLiteral("ArtifactPanelHeader"));
    setFixedHeight(kHeight);
    m_row->setContentsMargins(8, 0, 8, 0);
    m_row->setSpacing(0);
    m_linkCopiedTimer.setSingleShot(true);
    m_linkCopiedTimer.setInterval(kLinkCopiedMs);
    connect(&m_linkCopiedTimer, &QTimer::timeout, this, [this] {
        m_linkCopied = false;
        QToolTip::hideText();
        refresh();
    });
    if (m_viewMode) {
        connect(m_viewMode, &ArtifactViewModeController::changed, this,
                &ArtifactPanelHeader::refresh);
    }
    connect(&ThemeAnimator::instance(), &ThemeAnimator::themeChanged, this,
            qOverload<>(&QWidget::update));
    // Ctrl+S from anywhere in the window while the panel shows: what the Save control does,
    // when it would take a click.
    auto* saveKey = new QShortcut(QKeySequence::Save, this);
    saveKey->setContext(Qt::WindowShortcut);
    connect(saveKey, &QShortcut::activated, this, [this] {
        const auto& open = m_controller ? m_controller->openRecord() : std::nullopt;
        if (open && headerIsEditable(*open) && open->buffer->isDirty() && canSave(*m_controller)) {
            save();
        }
    });
    refresh();
}

ArtifactPanelHeader::~ArtifactPanelHeader()
{
    m_downloadMenu.dismiss();
    m_moreMenu.dismiss();
}

void ArtifactPanelHeader::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), AppTheme::bgSecondary(this));
    p.fillRect(QRectF(0, height() - 0.5, width(), 0.5), AppTheme::bdrHairline(this));
}

QString ArtifactPanelHeader::prettifyFileName(const QString& name)
{
    static const QRegularExpression extension(QStringLiteral("\\.[A-Za-z][A-Za-z0-9]{0,7}$"));
    static const QRegularExpression dashes(QStringLiteral("[-_]+"));
    static const QRegularExpression spaces(QStringLiteral("\\s+"));
    static const QRegularExpression upper(QStringLiteral("[A-Z]"));
    QString text = name;
    text.remove(extension);
    text.replace(dashes, QStringLiteral(" "));
    text.replace(spaces, QStringLiteral(" "));
    text = text.trimmed();
    if (text.isEmpty()) {
        return name;
    }
    if (text.contains(upper)) {
        return text;
    }
    return text.at(0).toUpper() + text.mid(1);
}

bool ArtifactPanelHeader::canSave(const ArtifactPanelController& controller)
{
    const auto& open = controller.openRecord();
    const DocumentEditSession* session = controller.editSession();
    return open && open->canSaveToSource() && session && session->leaseToken &&
           !session->lockedMessage;
}

QString ArtifactPanelHeader::saveTooltip(const ArtifactPanelController& controller)
{
    const auto& open = controller.openRecord();
    const bool dirty = open && open->buffer && open->buffer->isDirty();
    if (canSave(controller)) {
        return dirty ? QStringLiteral("Save") : QStringLiteral("Nothing to save");
    }
    if (open && open->canSaveToSource()) {
        const DocumentEditSession* session = controller.editSession();
        if (session && session->lockedMessage) {
            return QStringLiteral("Locked by another editor");
        }
        if (!session || session->leaseResolved) {
            return QStringLiteral("Saved copy only");
        }
        return QStringLiteral("Preparing to edit");
    }
    return QStringLiteral("Saved copy only");
}

QString ArtifactPanelHeader::signature() const
{
    if (!m_controller) {
        return {};
    }
    const ArtifactPanelController& c = *m_controller;
    const auto& open = c.openRecord();
    QStringList parts;
    parts << (open ? open->id : QStringLiteral("-")) << QString::number(c.isLoading())
          << c.loadingTitle() << QString::number(!c.errorText().isEmpty());
    if (open) {
        parts << open->title << QString::number(open->formatHint ? int(*open->formatHint) : -1)
              << QString::number(open->buffer && open->buffer->isDirty())
              << QString::number(c.isSaving()) << QString::number(c.isConverting())
              << saveTooltip(c) << QString::number(canSave(c))
              << QString::number(std::holds_alternative<UrlSource>(open->source))
              << QString::number(quintptr(open->artifact.get()))
              << QString::number(open->backendArtifactId.has_value())
              << QString::number(c.isOpeningVideoEditor()) << QString::number(canRenderVideo())
              << QString::number(m_renderSending);
    }
    parts << QString::number(m_viewMode ? int(m_viewMode->value()) : -1)
          << QString::number(m_moreBusy) << QString::number(m_linkCopied);
    return parts.join(QLatin1Char('|'));
}

void ArtifactPanelHeader::refresh()
{
    const auto& open = m_controller ? m_controller->openRecord() : std::nullopt;
    const std::optional<QString> openId = open ? std::optional(open->id) : std::nullopt;
    if (openId != m_openId) {
        m_openId = openId;
        m_linkCopiedTimer.stop();
        m_linkCopied = false;
    }
    const QString next = signature();
    if (next == m_signature) {
        return;
    }
    m_signature = next;
    m_needs.clear();
    rebuild();
    settleFit();
}

void ArtifactPanelHeader::settleFit()
{
    if (m_settling || width() <= 0 || !m_controller || !m_controller->openRecord()) {
        return;
    }
    m_settling = true;
    const auto settled = qScopeGuard([this] { m_settling = false; });
    // Each round builds one form whose width is not known yet; the forms are few.
    for (int round = 0; round <= kNarrow + m_movable.size() + 1; ++round) {
        const int last = kNarrow + int(m_movable.size());
        int target = last;
        for (int fit = kFull; fit < last; ++fit) {
            const auto need = m_needs.constFind(fit);
            if (need == m_needs.cend() || *need <= width()) {
                target = fit;
                break;
            }
        }
        if (target == m_fit && m_needs.contains(target)) {
            return;
        }
        m_fit = std::min(target, last);
        rebuild();
    }
}

bool ArtifactPanelHeader::event(QEvent* event)
{
    const bool handled = QWidget::event(event);
    // An action that shows, hides or changes its size on its own (a lookup answered) changes
    // the room the row needs: every form is measured again.
    if (event->type() == QEvent::LayoutRequest && !m_settling && m_controller &&
        m_controller->openRecord() && m_needs.contains(m_fit) &&
        m_row->minimumSize().width() != m_needs.value(m_fit)) {
        m_needs.clear();
        settleFit();
    }
    return handled;
}

void ArtifactPanelHeader::rebuild()
{
    const auto isKept = [this](QWidget* w) {
        for (const KeptControl& control : std::as_const(m_kept)) {
            if (control.widget == w) {
                return true;
            }
        }
        return false;
    };
    while (QLayoutItem* item = m_row->takeAt(0)) {
        if (QWidget* w = item->widget(); w && !isKept(w)) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    for (KeptControl& control : m_kept) {
        control.used = false;
    }
    m_actionNames.clear();
    const auto dropUnused = qScopeGuard([this] {
        for (auto it = m_kept.begin(); it != m_kept.end();) {
            if (!it->used) {
                if (it->widget) {
                    it->widget->hide();
                    it->widget->deleteLater();
                }
                it = m_kept.erase(it);
            } else {
                ++it;
            }
        }
    });
    if (!m_controller) {
        setVisible(false);
        return;
    }
    const auto& open = m_controller->openRecord();
    if (open) {
        setVisible(true);
        buildRow();
        return;
    }
    if (!m_controller->isLoading() && m_controller->errorText().isEmpty()) {
        setVisible(false);
        return;
    }
    setVisible(true);
    m_row->setContentsMargins(8, 0, 8, 0);
    m_movable.clear();
    m_overflow.clear();
    buildPlaceholder();
}

void ArtifactPanelHeader::addAction(QWidget* widget, const QString& name)
{
    m_row->addWidget(widget);
    m_actionNames << name;
}

void ArtifactPanelHeader::addMovable(QWidget* widget, const QString& name)
{
    // Only into a menu that can open now.
    if (m_moreButton) {
        m_movable.append({name, widget});
    }
}

QWidget* ArtifactPanelHeader::kept(const QString& slot, const QString& key,
                                   const std::function<QWidget*()>& make)
{
    auto it = m_kept.find(slot);
    if (it != m_kept.end() && it->key == key && it->widget) {
        it->used = true;
        return it->widget;
    }
    if (it != m_kept.end() && it->widget) {
        it->widget->hide();
        it->widget->deleteLater();
    }
    QWidget* widget = make();
    m_kept.insert(slot, KeptControl{key, widget, true});
    return widget;
}

void ArtifactPanelHeader::buildPlaceholder()
{
    auto* icon = new QLabel(this);
    icon->setPixmap(AppIcons::pixmap(AppIcons::fileText, 20, AppTheme::txtSecondary(this),
                                     devicePixelRatioF()));
    m_row->addWidget(icon);
    m_row->addSpacing(8);
    const QString shownTitle = m_controller->loadingTitle().isEmpty()
                                   ? QStringLiteral("Document")
                                   : m_controller->loadingTitle();
    auto* title = new QLabel(prettifyFileName(shownTitle), this);
    title->setObjectName(QStringLiteral("ArtifactPanelHeaderTitle"));
    TextStyle style = TextStyles::labelMedium;
    style.weight = 600;
    title->setFont(style.font());
    title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_row->addWidget(title, 1);
    addAction(
        new PanelIconButton(
            QStringLiteral("Close"), AppIcons::close, [this] { close(); }, std::nullopt, 20, this),
        QStringLiteral("Close"));
}

namespace {

// Shows at once what a layout would show on the next turn: the widgets it holds, and those of
// their layouts, that nobody hid.
void showLaidOut(QLayout* layout)
{
    for (int i = 0; layout && i < layout->count(); ++i) {
        QWidget* widget = layout->itemAt(i)->widget();
        if (!widget) {
            showLaidOut(layout->itemAt(i)->layout());
            continue;
        }
        if (widget->isHidden() && !widget->testAttribute(Qt::WA_WState_ExplicitShowHide)) {
            widget->show();
        }
        if (!widget->isHidden()) {
            showLaidOut(widget->layout());
        }
    }
}

} // namespace

void ArtifactPanelHeader::buildRow()
{
    const int margin = isCompact() ? 4 : 8;
    m_row->setContentsMargins(margin, 0, margin, 0);
    m_movable.clear();
    m_overflow.clear();
    m_moreButton = nullptr;
    buildFull(*m_controller->openRecord());
    // A widget added to a shown row appears only on the event loop's next turn, and until then
    // it takes no room: shown now, so that the row is measured as it will look.
    showLaidOut(m_row);
    const bool narrow = m_fit >= kNarrow;
    for (auto* button : findChildren<PanelIconButton*>()) {
        button->setNarrow(narrow);
    }
    // The last actions that do not fit move into the More menu, the rightmost first.
    const int moved = std::min(std::max(m_fit - kNarrow, 0), int(m_movable.size()));
    for (int i = int(m_movable.size()) - moved; i < m_movable.size(); ++i) {
        m_overflow.append(m_movable.at(i).first);
        if (QWidget* widget = m_movable.at(i).second) {
            widget->hide();
        }
    }
    // The actions that hold a button of their own learn its new size now.
    for (int i = 0; i < m_row->count(); ++i) {
        if (QWidget* widget = m_row->itemAt(i)->widget()) {
            widget->updateGeometry();
        }
    }
    m_row->invalidate();
    m_needs.insert(m_fit, m_row->minimumSize().width());
}

void ArtifactPanelHeader::addGap()
{
    if (!isCompact()) {
        m_row->addSpacing(4);
    }
}

void ArtifactPanelHeader::addDivider()
{
    auto* divider = new PanelChromeDivider(this);
    if (!isCompact()) {
        addAction(divider, QStringLiteral("|"));
        return;
    }
    // The same line with 4 pixels each side: the divider drawn inside a narrower box.
    auto* box = new QWidget(this);
    box->setObjectName(QStringLiteral("PanelChromeDivider"));
    box->setFixedSize(divider->width() - 8, divider->height());
    divider->setParent(box);
    divider->move(-4, 0);
    addAction(box, QStringLiteral("|"));
}

void ArtifactPanelHeader::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    settleFit();
}

void ArtifactPanelHeader::buildFull(const OpenArtifact& open)
{
    ArtifactPanelController& c = *m_controller;
    const bool editable = headerIsEditable(open);
    const bool dirty = editable && open.buffer->isDirty();
    const std::optional<DocumentFormat> format = open.formatHint;
    const bool markdown = format == DocumentFormat::markdown;
    const bool csv = format == DocumentFormat::csv;
    const auto* urlSource = std::get_if<UrlSource>(&open.source);
    const bool shareable = urlSource && !urlSource->url.isEmpty();

    auto* glyph = new HeaderGlyph(
        headerIconFor(format), shareable, [this] { copyLink(); }, this);
    if (m_linkCopied) {
        glyph->setToolTip(QStringLiteral("Link copied"));
    } else if (shareable) {
        glyph->setToolTip(QStringLiteral("Click to copy link to\n") + open.title);
    } else {
        glyph->setToolTip(open.title);
    }
    glyph->setAccessibleName(open.title);
    m_row->addWidget(glyph);
    if (dirty) {
        m_row->addSpacing(6);
        m_row->addWidget(new HeaderDirtyDot(this));
    }
    const QString artifactKey = QString::number(quintptr(open.artifact.get()), 16);
    if (auto deck = std::dynamic_pointer_cast<DeckArtifact>(open.artifact)) {
        m_row->addSpacing(8);
        m_row->addWidget(kept(QStringLiteral("deck"), artifactKey + open.title, [&] {
            return new DeckHeaderActions(m_controller, deck, open.title, this);
        }));
    } else if (auto magazine = std::dynamic_pointer_cast<MagazineArtifact>(open.artifact)) {
        m_row->addSpacing(8);
        m_row->addWidget(kept(QStringLiteral("magazine"), artifactKey + open.title, [&] {
            return new MagazineHeaderActions(m_controller, magazine, open.title, this);
        }));
    } else if (auto image = std::dynamic_pointer_cast<ImageArtifact>(open.artifact)) {
        m_row->addSpacing(8);
        const std::optional<QString> conversation = actionConversationId();
        m_row->addWidget(kept(QStringLiteral("image"),
                              artifactKey + open.title + conversation.value_or(QString()), [&] {
                                  return new ImageHeaderActions(image, open.backendArtifactId,
                                                                open.title, conversation, this);
                              }));
    }
    m_row->addStretch(1);

    if (markdown && m_viewMode) {
        auto* pill = new HeaderTogglePill(this);
        auto* pillRow = new QHBoxLayout(pill);
        pillRow->setContentsMargins(2, 2, 2, 2);
        pillRow->setSpacing(0);
        QPointer<ArtifactViewModeController> mode = m_viewMode;
        pillRow->addWidget(new HeaderToggleChip(
            AppIcons::pencil, QStringLiteral("Edit"), mode->value() == ArtifactViewMode::edit,
            [mode] {
                if (mode) {
                    mode->setValue(ArtifactViewMode::edit);
                }
            },
            pill));
        pillRow->addWidget(new HeaderToggleChip(
            AppIcons::eye, QStringLiteral("Preview"), mode->value() == ArtifactViewMode::preview,
            [mode] {
                if (mode) {
                    mode->setValue(ArtifactViewMode::preview);
                }
            },
            pill));
        pill->setFixedWidth(pill->minimumSizeHint().width());
        addAction(pill, QStringLiteral("Edit/Preview"));
        addDivider();
    }

    bool first = true;
    const auto gap = [this, &first] {
        if (!first) {
            addGap();
        }
        first = false;
    };
    if (markdown || csv) {
        gap();
        addAction(
            new PanelIconButton(
                QStringLiteral("Copy"), AppIcons::copy, [this] { copy(); }, std::nullopt, 18, this),
            QStringLiteral("Copy"));
    }
    const bool storedHtml = format == DocumentFormat::deck || format == DocumentFormat::magazine;
    if (!storedHtml) {
        QWidget* versions =
            kept(QStringLiteral("versions"),
                 open.backendArtifactId.value_or(QString()) + QLatin1Char('|') +
                     c.activeConversationId().value_or(QString()),
                 [&] {
                     return new PreviousVersionsButton(m_controller, open.backendArtifactId,
                                                       c.activeConversationId(), 18, this);
                 });
        if (!versions->isHidden()) {
            gap();
        }
        addAction(versions, QStringLiteral("Previous versions"));
    }
    if (editable) {
        gap();
        if (c.isSaving()) {
            addAction(new PanelBusyIndicator(this), QStringLiteral("Save"));
        } else {
            const bool enabled = canSave(c) && dirty;
            auto* button = new PanelIconButton(
                saveTooltip(c), AppIcons::upload,
                enabled ? std::function<void()>([this] { save(); }) : std::function<void()>(),
                enabled ? std::optional<QColor>(AppTheme::tokens(this).accent) : std::nullopt, 18,
                this);
            button->setObjectName(QStringLiteral("ArtifactPanelSave"));
            button->setAccessibleName(QStringLiteral("Save"));
            addAction(button, QStringLiteral("Save"));
        }
    }
    gap();
    if (c.isConverting()) {
        addAction(new PanelBusyIndicator(this), QStringLiteral("Download"));
    } else {
        const bool withMenu = markdown || csv;
        // The menu anchors at the button, which exists only once it is built.
        auto holder = std::make_shared<QPointer<QWidget>>();
        std::function<void()> action;
        if (!c.isSaving()) {
            action = [this, holder, withMenu] {
                if (withMenu) {
                    toggleDownloadMenu(*holder);
                } else {
                    exportNative();
                }
            };
        }
        auto* download = new PanelIconButton(QStringLiteral("Download"), AppIcons::arrowDownToLine,
                                             std::move(action), std::nullopt, 18, this);
        *holder = download;
        download->setObjectName(QStringLiteral("ArtifactPanelDownload"));
        addAction(download, QStringLiteral("Download"));
    }
    if (editable) {
        addDivider();
        if (c.isConverting() || m_moreBusy) {
            addAction(new PanelBusyIndicator(this), QStringLiteral("More"));
        } else {
            auto holder = std::make_shared<QPointer<QWidget>>();
            auto* more = new PanelIconButton(
                QStringLiteral("More"), AppIcons::moreHorizontal,
                [this, holder] { toggleMoreMenu(*holder); }, std::nullopt, 18, this);
            *holder = more;
            m_moreButton = more;
            more->setObjectName(QStringLiteral("ArtifactPanelMore"));
            addAction(more, QStringLiteral("More"));
        }
    }
    addPlacedActions(open, editable);
    if (markdown) {
        gap();
        if (m_renderSending) {
            addAction(new PanelBusyIndicator(this), QStringLiteral("Render video"));
        } else {
            const bool enabled = canRenderVideo();
            auto* render =
                new PanelIconButton(QStringLiteral("Render video"), kHeaderFilmIcon,
                                    enabled ? std::function<void()>([this] { renderVideo(); })
                                            : std::function<void()>(),
                                    std::nullopt, 18, this);
            render->setObjectName(QStringLiteral("ArtifactPanelRenderVideo"));
            render->setAccessibleName(QStringLiteral("Render video"));
            addMovable(render, QStringLiteral("Render video"));
            addAction(render, QStringLiteral("Render video"));
        }
    }
    const bool video = format == DocumentFormat::video;
    if (video) {
        gap();
        if (c.isOpeningVideoEditor()) {
            addAction(new PanelBusyIndicator(this), QStringLiteral("Edit video"));
        } else {
            auto* edit = new PanelIconButton(
                QStringLiteral("Edit video"), AppIcons::pencil, [this] { editVideo(); },
                std::nullopt, 18, this);
            edit->setObjectName(QStringLiteral("ArtifactPanelEditVideo"));
            edit->setAccessibleName(QStringLiteral("Edit video"));
            addAction(edit, QStringLiteral("Edit video"));
        }
    }
    std::optional<PublishArtifactKind> publishKind;
    if (format == DocumentFormat::deck) {
        publishKind = PublishArtifactKind::deck;
    } else if (format == DocumentFormat::image) {
        publishKind = PublishArtifactKind::image;
    } else if (video) {
        publishKind = PublishArtifactKind::video;
    } else if (markdown) {
        publishKind = PublishArtifactKind::markdown;
    }
    if (publishKind) {
        gap();
        QPointer<ArtifactPanelController> controller = m_controller;
        auto* publish = new PublishHeaderAction(
            m_composer, open.backendArtifactId, actionConversationId(), *publishKind,
            [controller]() -> QString {
                if (!controller || !controller->openRecord() ||
                    !controller->openRecord()->artifact) {
                    return {};
                }
                return controller->openRecord()->artifact->fingerprint();
            },
            18, this);
        addMovable(publish, QStringLiteral("Publish"));
        addAction(publish, QStringLiteral("Publish"));
    }
    if (markdown || csv || editable || video || publishKind) {
        addDivider();
    } else {
        addGap();
    }
    auto* closeButton = new PanelIconButton(
        QStringLiteral("Close"), AppIcons::close, [this] { close(); }, std::nullopt, 18, this);
    closeButton->setObjectName(QStringLiteral("ArtifactPanelClose"));
    addAction(closeButton, QStringLiteral("Close"));

    debugPrint(lcArtifacts(),
               QStringLiteral("[Header#ctrl") + QString::number(quintptr(&c), 16) +
                   QStringLiteral("] build: buffer=") +
                   (open.artifact ? QString::fromLatin1(open.artifact->metaObject()->className())
                                  : QStringLiteral("none")) +
                   QStringLiteral(" isDirty=") +
                   (dirty ? QStringLiteral("true") : QStringLiteral("false")) +
                   QStringLiteral(" canEdit=") +
                   (editable ? QStringLiteral("true") : QStringLiteral("false")) +
                   QStringLiteral(" canSave=") +
                   (canSave(c) ? QStringLiteral("true") : QStringLiteral("false")));
}

void ArtifactPanelHeader::addPlacedActions(const OpenArtifact& open, bool editable)
{
    Q_UNUSED(editable);
    auto markdown = std::dynamic_pointer_cast<MarkdownBuffer>(open.artifact);
    if (!markdown || open.formatHint != DocumentFormat::markdown) {
        return;
    }
    QWidget* studio = kept(
        QStringLiteral("studio"),
        QString::number(quintptr(markdown.get()), 16) + open.backendArtifactId.value_or(QString()),
        [&] {
            return new OpenStudioAction(m_controller, markdown, open.backendArtifactId, 18, this);
        });
    // Shown again if an earlier build moved it into the More menu.
    studio->setVisible(static_cast<OpenStudioAction*>(studio)->isShown());
    if (!studio->isHidden()) {
        addGap();
        addMovable(studio, QStringLiteral("Open studio"));
    }
    addAction(studio, QStringLiteral("Open studio"));
    addGap();
    std::weak_ptr<MarkdownBuffer> buffer = markdown;
    auto* convert = new ConvertHeaderAction(
        m_composer, open.backendArtifactId, actionConversationId(), markdown,
        [buffer]() -> QString {
            const auto live = buffer.lock();
            return live ? live->fingerprint() : QString();
        },
        18, this);
    addMovable(convert, QStringLiteral("Convert"));
    addAction(convert, QStringLiteral("Convert"));
}

QStringList ArtifactPanelHeader::actionNames() const
{
    return m_actionNames;
}

void ArtifactPanelHeader::setComposerSession(FloatingComposerSession* composer)
{
    if (m_composer == composer) {
        return;
    }
    if (m_composer) {
        disconnect(m_composer, nullptr, this, nullptr);
    }
    m_composer = composer;
    if (m_composer) {
        connect(m_composer, &FloatingComposerSession::changed, this, &ArtifactPanelHeader::refresh);
    }
    refresh();
}

std::optional<QString> ArtifactPanelHeader::actionConversationId() const
{
    if (!m_controller || !m_controller->openRecord()) {
        return std::nullopt;
    }
    const OpenArtifact& open = *m_controller->openRecord();
    return open.openedFromConversationId ? open.openedFromConversationId
                                         : m_controller->activeConversationId();
}

bool ArtifactPanelHeader::canRenderVideo() const
{
    return m_controller && m_controller->openRecord() &&
           m_controller->openRecord()->backendArtifactId && actionConversationId() && m_composer &&
           m_composer->attachedChat();
}

void ArtifactPanelHeader::editVideo()
{
    if (!m_controller) {
        return;
    }
    AsyncErrors::detach(MediaEditActions::editVideo(m_controller, QPointer<QWidget>(this)));
}

namespace {

// Asks the assistant for a narrated video of the open script; sending shows as busy until the
// send has started or failed.
QCoro::Task<void> headerRenderVideo(QPointer<ArtifactPanelHeader> header,
                                    QPointer<ChatController> chat, QString artifactId,
                                    QString fingerprint)
{
    ChatTurnOptions turn;
    turn.activeArtifactId = artifactId;
    turn.activeArtifactFingerprint = fingerprint;
    bool started = false;
    try {
        started = co_await chat->sendMessage(
            QStringLiteral("Turn the open script into a motion graphics video with narration."),
            std::move(turn));
    } catch (...) {
        if (header) {
            header->finishRenderVideo();
        }
        throw;
    }
    if (!header) {
        co_return;
    }
    if (started) {
        showSuccess(header, QStringLiteral("Sent"),
                    QStringLiteral("Check the conversation, I'll drop the video there for you to "
                                   "review."));
    } else {
        showError(header, QStringLiteral("Couldn't send that"),
                  QStringLiteral("Try again in a moment."));
    }
    header->finishRenderVideo();
}

} // namespace

void ArtifactPanelHeader::renderVideo()
{
    if (m_renderSending || !canRenderVideo()) {
        return;
    }
    const OpenArtifact& open = *m_controller->openRecord();
    const auto markdown = std::dynamic_pointer_cast<MarkdownBuffer>(open.artifact);
    if (!markdown) {
        return;
    }
    if (markdown->rawMarkdown().trimmed().isEmpty()) {
        showError(this, QStringLiteral("Nothing to render"),
                  QStringLiteral("Add some script text first."));
        return;
    }
    m_renderSending = true;
    refresh();
    AsyncErrors::detach(headerRenderVideo(this, m_composer->attachedChat(), *open.backendArtifactId,
                                          markdown->fingerprint()));
}

void ArtifactPanelHeader::finishRenderVideo()
{
    m_renderSending = false;
    refresh();
}

void ArtifactPanelHeader::copyLink()
{
    if (!m_controller || !m_controller->openRecord()) {
        return;
    }
    const auto* source = std::get_if<UrlSource>(&m_controller->openRecord()->source);
    if (!source || source->url.isEmpty()) {
        return;
    }
    QGuiApplication::clipboard()->setText(source->url);
    m_linkCopied = true;
    m_linkCopiedTimer.start();
    refresh();
    if (auto* glyph = findChild<QWidget*>(QStringLiteral("ArtifactPanelHeaderGlyph"))) {
        QToolTip::showText(glyph->mapToGlobal(QPoint(0, glyph->height())),
                           QStringLiteral("Link copied"), glyph);
    }
}

void ArtifactPanelHeader::copy()
{
    if (!m_controller || !m_controller->openRecord()) {
        return;
    }
    const auto& open = *m_controller->openRecord();
    QString text;
    if (auto markdown = std::dynamic_pointer_cast<MarkdownBuffer>(open.artifact)) {
        text = markdown->rawMarkdown();
    } else if (open.buffer) {
        text = QString::fromUtf8(open.buffer->serialize());
    } else {
        return;
    }
    QGuiApplication::clipboard()->setText(text);
    showSuccess(this, QStringLiteral("Copied"));
}

namespace {

QCoro::Task<void> headerRunSave(QPointer<ArtifactPanelHeader> header,
                                QPointer<ArtifactPanelController> controller)
{
    auto saving = settle([&] { return controller->saveToSource(); });
    std::exception_ptr failure = (co_await std::move(saving)).failure;
    // A document changed elsewhere is a warning, not a failure.
    std::optional<QString> stale;
    if (failure) {
        try {
            std::rethrow_exception(failure);
        } catch (const StaleDocumentException& error) {
            stale = error.message();
            failure = nullptr;
        } catch (...) {
        }
    }
    if (!header || !header->isVisible()) {
        co_return;
    }
    if (stale) {
        ContextUtils::safeShowSnackBar(header, *stale, ToastVariant::warning);
    } else if (failure) {
        showError(header, QStringLiteral("Could not save"), friendlyErrorMessage(failure));
    }
}

QCoro::Task<void> headerRunExport(QPointer<ArtifactPanelHeader> header,
                                  QPointer<ArtifactPanelController> controller,
                                  std::optional<DocumentFormat> format, bool native)
{
    if (native) {
        consolePrint(lcArtifacts(), QStringLiteral("[SaveAs] tapped — calling exportAs"));
    }
    auto exporting = settle([&] { return controller->exportAs(format); });
    const std::exception_ptr failure = (co_await std::move(exporting)).failure;
    if (!failure && native) {
        consolePrint(lcArtifacts(), QStringLiteral("[SaveAs] exportAs returned"));
    }
    if (failure) {
        consolePrint(lcArtifacts(),
                     QStringLiteral("[SaveAs] exportAs threw: ") + friendlyErrorMessage(failure));
        if (header && header->isVisible()) {
            showError(header, QStringLiteral("Could not export"), friendlyErrorMessage(failure));
        }
    }
}

QCoro::Task<void> headerRunConverted(QPointer<ArtifactPanelHeader> header,
                                     QPointer<ArtifactPanelController> controller, QString target)
{
    auto converting = settle([&] { return controller->exportMarkdownConverted(target); });
    const std::exception_ptr failure = (co_await std::move(converting)).failure;
    if (failure) {
        consolePrint(lcArtifacts(), QStringLiteral("[DownloadAs] ") + target +
                                        QStringLiteral(" conversion failed: ") +
                                        friendlyErrorMessage(failure));
        if (header && header->isVisible()) {
            showError(header, target == QLatin1String("pdf")
                                  ? QStringLiteral("Couldn't prepare the PDF just now")
                                  : QStringLiteral("Couldn't prepare the Word file just now"));
        }
    }
}

} // namespace

void ArtifactPanelHeader::save()
{
    if (m_controller && !m_controller->isSaving()) {
        AsyncErrors::detach(headerRunSave(this, m_controller));
    }
}

void ArtifactPanelHeader::exportNative()
{
    if (m_controller) {
        AsyncErrors::detach(headerRunExport(this, m_controller, std::nullopt, true));
    }
}

void ArtifactPanelHeader::exportMarkdown()
{
    if (m_controller) {
        AsyncErrors::detach(headerRunExport(this, m_controller, DocumentFormat::markdown, false));
    }
}

void ArtifactPanelHeader::downloadConverted(const QString& target)
{
    if (m_controller) {
        AsyncErrors::detach(headerRunConverted(this, m_controller, target));
    }
}

void ArtifactPanelHeader::close()
{
    if (m_controller) {
        ArtifactPanelUnsavedGuard::closeAsking(this, m_controller);
    }
}

void ArtifactPanelHeader::toggleDownloadMenu(QWidget* anchor)
{
    if (!m_downloadMenu.isDismissed()) {
        m_downloadMenu.dismiss();
        m_downloadMenu = ElegantPopupHandle();
        return;
    }
    if (!anchor || !m_controller || !m_controller->openRecord()) {
        return;
    }
    const bool markdown = m_controller->openRecord()->formatHint == DocumentFormat::markdown;
    QList<ElegantPopupItem> items;
    if (markdown) {
        items.append(
            {.value = 0, .label = QStringLiteral("Markdown (.md)"), .icon = AppIcons::fileText});
        items.append(
            {.value = 2, .label = QStringLiteral("PDF (.pdf)"), .icon = AppIcons::fileText});
        items.append(
            {.value = 3, .label = QStringLiteral("Word (.docx)"), .icon = AppIcons::fileText});
    } else {
        items.append({.value = 0, .label = QStringLiteral("CSV (.csv)"), .icon = kHeaderTableIcon});
        items.append(
            {.value = 1, .label = QStringLiteral("Markdown (.md)"), .icon = AppIcons::fileText});
    }
    ElegantPopupOptions options;
    options.align = PopupAlign::end;
    options.menuWidth = 200;
    m_downloadMenu = showElegantPopup(
        anchor, items, this,
        [this](const QVariant& value) {
            m_downloadMenu = ElegantPopupHandle();
            switch (value.toInt()) {
            case 0:
                exportNative();
                break;
            case 1:
                exportMarkdown();
                break;
            case 2:
                downloadConverted(QStringLiteral("pdf"));
                break;
            default:
                downloadConverted(QStringLiteral("docx"));
                break;
            }
        },
        options);
}

QList<ArtifactPanelHeader::MoreAction> ArtifactPanelHeader::moreActions() const
{
    QList<MoreAction> actions;
    if (!m_controller || !m_controller->openRecord() || !m_controller->openRecord()->buffer) {
        return actions;
    }
    const ArtifactPanelController& c = *m_controller;
    const OpenArtifact& open = *c.openRecord();
    const auto& active = c.activeConversationId();
    if (active && open.openedFromConversationId != active &&
        !c.currentIsBoundToActiveConversation()) {
        actions << MoreAction::addToConversation;
    }
    actions << MoreAction::saveAsNew;
    if (auto sheet = std::dynamic_pointer_cast<XlsxBuffer>(open.artifact);
        sheet && sheet->activeSheetName()) {
        actions << MoreAction::exportSheetAsCsv;
    }
    if (open.buffer->isDirty()) {
        actions << MoreAction::discard;
    }
    return actions;
}

QString ArtifactPanelHeader::moreActionLabel(const ArtifactPanelController& controller,
                                             MoreAction action)
{
    const auto& open = controller.openRecord();
    switch (action) {
    case MoreAction::addToConversation:
        return open && open->backendArtifactId ? QStringLiteral("Add to conversation")
                                               : QStringLiteral("Save and add to conversation");
    case MoreAction::saveAsNew:
        return QStringLiteral("Save as new document");
    case MoreAction::exportSheetAsCsv: {
        const auto sheet = open ? std::dynamic_pointer_cast<XlsxBuffer>(open->artifact) : nullptr;
        return QStringLiteral("Export \u201C") +
               (sheet ? sheet->activeSheetName().value_or(QString()) : QString()) +
               QStringLiteral("\u201D as CSV");
    }
    case MoreAction::discard:
        return QStringLiteral("Discard changes");
    }
    return {};
}

void ArtifactPanelHeader::toggleMoreMenu(QWidget* anchor)
{
    if (!m_moreMenu.isDismissed()) {
        m_moreMenu.dismiss();
        m_moreMenu = ElegantPopupHandle();
        return;
    }
    if (!anchor || !m_controller) {
        return;
    }
    const QList<ElegantPopupItem> items = moreMenuItems();
    if (items.isEmpty()) {
        return;
    }
    m_moreMenu = showElegantPopup(anchor, items, this, [this](const QVariant& value) {
        m_moreMenu = ElegantPopupHandle();
        chooseMoreEntry(value);
    });
}

QList<ElegantPopupItem> ArtifactPanelHeader::moreMenuItems() const
{
    QList<ElegantPopupItem> items;
    if (!m_controller) {
        return items;
    }
    for (const MoreAction action : moreActions()) {
        ElegantPopupItem item{.value = int(action),
                              .label = moreActionLabel(*m_controller, action)};
        switch (action) {
        case MoreAction::addToConversation:
            item.icon = AppIcons::messageSquareText;
            break;
        case MoreAction::saveAsNew:
            item.icon = AppIcons::copy;
            break;
        case MoreAction::exportSheetAsCsv:
            item.icon = kHeaderTableIcon;
            break;
        case MoreAction::discard:
            item = destructivePopupItem(item.value, item.label, AppIcons::refreshCw);
            break;
        }
        items.append(item);
    }
    for (const auto& [name, widget] : m_movable) {
        if (!m_overflow.contains(name)) {
            continue;
        }
        ElegantPopupItem item{.value = name, .label = name};
        item.dividerBefore = name == m_overflow.first() && !items.isEmpty();
        if (name == QLatin1String("Open studio")) {
            item.icon = PanelActionIcons::studio;
        } else if (name == QLatin1String("Convert")) {
            item.icon = PanelActionIcons::convert;
            const auto* convert = qobject_cast<const ConvertHeaderAction*>(widget.data());
            item.enabled = convert && convert->isActionEnabled();
        } else if (name == QLatin1String("Render video")) {
            item.icon = kHeaderFilmIcon;
            item.enabled = canRenderVideo();
        } else if (name == QLatin1String("Publish")) {
            item.icon = PanelActionIcons::publish;
            const auto* publish = qobject_cast<const PublishHeaderAction*>(widget.data());
            item.enabled = publish && publish->isActionEnabled();
        }
        items.append(item);
    }
    return items;
}

void ArtifactPanelHeader::chooseMoreEntry(const QVariant& value)
{
    if (value.typeId() != QMetaType::QString) {
        runMoreAction(MoreAction(value.toInt()));
        return;
    }
    const QString name = value.toString();
    QPointer<QWidget> widget;
    for (const auto& movable : std::as_const(m_movable)) {
        if (movable.first == name && m_overflow.contains(name)) {
            widget = movable.second;
        }
    }
    if (name == QLatin1String("Render video")) {
        renderVideo();
    } else if (auto* studio = qobject_cast<OpenStudioAction*>(widget.data())) {
        studio->open();
    } else if (auto* convert = qobject_cast<ConvertHeaderAction*>(widget.data())) {
        if (convert->isActionEnabled()) {
            convert->open();
        }
    } else if (auto* publish = qobject_cast<PublishHeaderAction*>(widget.data())) {
        if (publish->isActionEnabled()) {
            publish->open();
        }
    }
}

namespace {

QCoro::Task<void> headerRunSaveAsNew(QPointer<ArtifactPanelHeader> header,
                                     QPointer<ArtifactPanelController> controller)
{
    auto saving = settle([&] { return controller->saveAsNewDocument(); });
    const Settled<QString> saved = co_await std::move(saving);
    if (!header) {
        co_return;
    }
    if (saved.failure) {
        showError(header, QStringLiteral("Could not save a copy"),
                  friendlyErrorMessage(saved.failure));
    } else {
        showSuccess(header, QStringLiteral("Saved as new document"),
                    *saved.value + QStringLiteral(" was added to your library."));
    }
}

} // namespace

void ArtifactPanelHeader::runMoreAction(MoreAction action)
{
    if (!m_controller || !m_controller->openRecord()) {
        return;
    }
    const OpenArtifact open = *m_controller->openRecord();
    switch (action) {
    case MoreAction::addToConversation: {
        struct Runner {
            static QCoro::Task<void> run(QPointer<ArtifactPanelHeader> header,
                                         QPointer<ArtifactPanelController> controller,
                                         OpenArtifact open)
            {
                const std::optional<QString> conversation = controller->activeConversationId();
                if (!conversation) {
                    co_return;
                }
                if (!open.backendArtifactId) {
                    ElegantConfirmOptions options;
                    options.body = QStringLiteral(
                        "A copy of this document will be saved to your library so the agent can "
                        "reference it. The snapshot won't sync if the original changes.");
                    const std::optional<bool> yes = co_await showElegantConfirm(
                        header, QStringLiteral("Save snapshot to your library?"),
                        QStringLiteral("Save snapshot"), options);
                    if (yes != true || !header || !controller) {
                        co_return;
                    }
                }
                header->m_moreBusy = true;
                header->refresh();
                std::exception_ptr failure;
                QString id;
                if (open.backendArtifactId) {
                    id = *open.backendArtifactId;
                } else {
                    auto uploading = settle([&] {
                        return controller->uploadSnapshot(open.buffer, open.title, open.formatHint);
                    });
                    auto uploaded = co_await std::move(uploading);
                    failure = uploaded.failure;
                    if (!failure) {
                        id = *uploaded.value;
                    }
                }
                if (!failure) {
                    if (!header || !controller) {
                        co_return;
                    }
                    const auto* source = std::get_if<UrlSource>(&open.source);
                    BoundArtifact bound(BoundArtifact::Fields{
                        .artifactId = id,
                        .kind = open.buffer ? open.buffer->kind() : QString(),
                        .fileName = open.title,
                        .summary = open.summary,
                        .role = BoundArtifactRole::Referenced,
                        .downloadUrl = source && !source->url.isEmpty()
                                           ? std::optional<QString>(source->url)
                                           : std::nullopt,
                    });
                    controller->bindToConversation(*conversation, bound);
                    showSuccess(header, QStringLiteral("Added to conversation"),
                                open.title + QStringLiteral(" is now in scope."));
                }
                if (!header) {
                    co_return;
                }
                if (failure) {
                    showError(header, QStringLiteral("Could not add to conversation"),
                              friendlyErrorMessage(failure));
                }
                header->m_moreBusy = false;
                header->refresh();
            }
        };
        AsyncErrors::detach(Runner::run(this, m_controller, open));
        return;
    }
    case MoreAction::saveAsNew:
        AsyncErrors::detach(headerRunSaveAsNew(this, m_controller));
        return;
    case MoreAction::exportSheetAsCsv: {
        const auto sheet = std::dynamic_pointer_cast<XlsxBuffer>(open.artifact);
        if (!sheet || !sheet->activeSheetName()) {
            return;
        }
        const QString name = *sheet->activeSheetName();
        m_controller->openFromBytes(sheet->exportSheetAsCsv(name),
                                    headerSheetExportTitle(open.title, name));
        return;
    }
    case MoreAction::discard:
        m_controller->discardChanges();
        return;
    }
}
